// kuvtool show, find and merge end to end: the built program on map files.
#include <gtest/gtest.h>

#include <sstream>

#include "files/KUVFile.h"
#include "support/MapFileWriter.h"
#include "support/TestFiles.h"

namespace {

using kuvtest::MapFileBytes;
using kuvtest::TBytes;
using kuvtest::TRun;
using kuvtest::TTestGf;
using kuvtest::TTestMapFile;

class MapToolsCommandTest : public testing::Test {
 protected:
  // Each test gets a fresh TTestDir folder, and Run hands its path to RunProgram. Save writes a
  // map made by MapFileBytes into that folder and returns its path.
  TRun Run(const std::vector<std::string>& args) { return kuvtest::RunProgram(KUVTOOL_PATH, args, Dir.Path); }
  std::string Save(const std::string& name, const TTestMapFile& file) {
    const std::string path = Dir / name;
    kuvtest::SaveBytes(path, MapFileBytes(file));
    return path;
  }

  kuvtest::TTempDir Dir;
};

// KFs 10 to 14 get the same terrain, which show prints as "Gebirge" and find counts as "Gebirge in
// 5 KF". The expected show lines below give what each of the other values prints as.
TTestGf Ford() {
  TTestGf gf;
  gf.X = 10;
  gf.Y = 30;
  gf.K(1).Terrain = 101;
  gf.K(1).StreamDirection = 4;
  gf.K(2).Terrain = 200;
  gf.K(2).TradeCenter = 3;
  gf.K(2).Building = 51;
  gf.K(2).BridgeDirection = 5;
  gf.K(2).SpecialBuilding = 41;
  gf.K(2).River = 1 << 2;
  gf.K(2).Road = 1 << 7;
  gf.K(7).River = 1 << 5;
  for (int n = 10; n < 15; ++n) gf.K(n).Terrain = 500;
  gf.Owners = {"Kara"};
  gf.Notes = {"Furt über den Fluß"};
  gf.TradeCenters = {{1, -1, true}};
  return gf;
}

// Stygien holds the ford at (10,30) and a tower at (90,2). Eldrien holds a market at (3,4). The
// tests address these as 1E+40, 1C'-40 and 2E'-47.
TTestMapFile Sample() {
  TTestMapFile file;
  TTestGf tower;
  tower.X = 90;
  tower.Y = 2;
  tower.K(3).Terrain = 300;
  tower.K(3).Building = 20;
  tower.Notes = {"ÜBER den Pass"};
  file.Stygien = {Ford(), tower};
  TTestGf market;
  market.X = 3;
  market.Y = 4;
  market.K(1).Terrain = 200;
  market.K(1).TradeCenter = 3;
  market.Owners = {"Bors"};
  file.Eldrien = {market};
  return file;
}

// Each line is ended by "\n", including the last, so an empty list gives "".
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(MapToolsCommandTest, ShowPrintsEveryKFTheRestAndTheStatistics) {
  const std::string map = Save("Quolmira.map", Sample());
  std::vector<std::string> expected = {
      "Stygien 1E+40 (10,30)",
      "KF  1: Strom (fliesst SW)",
      "KF  2: Ebene, Stadt, Strombrücke (NW), Ruine; Fluss SE; Drachenstrasse Est",
  };
  // KF numbers below 10 get a leading blank, so " 3" lines up with "48".
  for (int n = 3; n <= 48; ++n) {
    const std::string number = (n < 10 ? " " : "") + std::to_string(n);
    std::string line = "KF " + number + ": " + (n >= 10 && n < 15 ? "Gebirge" : "Unbekannt");
    if (n == 7) line += "; Fluss NW";
    expected.push_back(line);
  }
  // With 48 KFs, the one water KF (KF 1) is 1/48 = 2,08 %, and the six land KFs (KF 2 and KFs 10
  // to 14) are 6/48 = 12,50 %. Percentages use a decimal comma.
  for (const char* line : {"Besitzer: Kara", "HZ-Einträge:", "  Festung, ohne KF, möglich", "  Stadt, KF 2",
                           "Notizen:", "  Furt über den Fluß", "Statistik:", "  Wasser KF: 1 (2,08%), REH 4",
                           "  Land KF: 6 (12,50%), REH 4", "  Unwirtlich: nein"})
    expected.emplace_back(line);

  // The plane coordinate, X,Y alone, and X,Y after --world stygien all select the ford and must
  // print the same text.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", map, "1E+40"},
                                               {"show", map, "10,30"},
                                               {"show", "--world", "stygien", map, "1E+40"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, Lines(expected));
  }

  // The plane digit picks the world; X,Y takes --world; an empty cell shows an empty GF.
  TRun run = Run({"show", map, "2E'-47"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Out.starts_with("Eldrien 2E'-47 (3,4)\nKF  1: Ebene, Stadt\n")) << run.Out;
  EXPECT_EQ(Run({"show", map, "--world", "eldrien", "3,4"}).Out, run.Out);
  run = Run({"show", map, "1A+0"});
  // Coordinate 1A+0 is cell (50,26), which holds no stored GF. show still prints all 48 KFs and
  // the default owner, trade center and note lines.
  EXPECT_TRUE(run.Out.starts_with("Stygien 1A+0 (50,26): kein GF gespeichert\nKF  1: Unbekannt\n")) << run.Out;
  EXPECT_NE(run.Out.find("Besitzer: Niemand\nHZ-Einträge: keine\nNotizen: keine\n"), std::string::npos);

  // A missing position, the positions 2J+0, 1A+51 and 101,0, and --world eldrien with a plane-1
  // coordinate must all exit with status 2 and print nothing on stdout.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", map}, {"show", map, "2J+0"}, {"show", map, "1A+51"},
        {"show", "--world", "eldrien", map, "1A+0"}, {"show", map, "101,0"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    run = Run(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
  }
}

TEST_F(MapToolsCommandTest, FindPrintsOneLinePerHit) {
  const std::string map = Save("Quolmira.map", Sample());
  struct TCase {
    std::vector<std::string> Args;
    std::string Out;
  };
  // Matching ignores case, including for "ÜBER". Text searches both notes and owners. The tower is
  // listed before the ford although the ford is stored first. Several options must all hold for
  // the same GF. "Drache" finds nothing although the ford's KF 2 prints "Drachenstrasse".
  const std::vector<TCase> cases = {
      {{"--text", "über"},
       "Stygien 1C'-40 (90,2): Notiz: ÜBER den Pass\nStygien 1E+40 (10,30): Notiz: Furt über den Fluß\n"},
      {{"--text=BORS"}, "Eldrien 2E'-47 (3,4): Besitzer: Bors\n"},
      {{"--trade-center", "stadt"},
       "Stygien 1E+40 (10,30): Stadt in KF 2\nEldrien 2E'-47 (3,4): Stadt in KF 1\n"},
      {{"--building", "Tower"}, "Stygien 1C'-40 (90,2): Turm in KF 3\n"},
      {{"--building", "ruine"}, "Stygien 1E+40 (10,30): Ruine in KF 2\n"},
      {{"--terrain", "Gebirge", "--text", "furt"}, "Stygien 1E+40 (10,30): Notiz: Furt über den Fluß; Gebirge in 5 KF\n"},
      {{"--text", "kara", "--building", "Turm"}, ""},
      {{"--text", "Drache"}, ""},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args{"find", map};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, c.Out);
  }

  const struct {
    std::vector<std::string> Args;
    std::string Message;
  } bad[] = {
      {{"find", map}, "kuvtool find: give at least one of --text, --trade-center, --building, --terrain\n"},
      {{"find", map, "--terrain", "Sumpf"}, "kuvtool find: unknown terrain Sumpf (Nichts, Unbetretbar, Unbekannt,"},
      {{"find", map, "--trade-center", "Burg"}, "kuvtool find: unknown trade center Burg (Festung, Markt, Stadt,"},
      {{"find", "--text", "x"}, "kuvtool find: FILE is missing\n"},
  };
  // Each refusal exits with status 2. Where a list of valid names follows, only the start of
  // stderr is compared.
  for (const auto& c : bad) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with(c.Message)) << run.Err;
  }
}

TEST_F(MapToolsCommandTest, MergeWritesTheTakeOverToOutAndPrintsTheReport) {
  TTestMapFile mine;
  TTestGf home = Ford();
  // The KF 1 value kept here differs from theirs, and the expected report lists it as the one
  // conflict.
  home.K(1).Terrain = 102;     // a conflict with their stream
  home.K(10).Terrain = 2;      // unknown: filled from theirs
  home.Notes = {"Heimat"};
  mine.Stygien = {home};
  const std::string mineFile = Save("mine.map", mine);
  const std::string theirsFile = Save("theirs.map", Sample());
  const TBytes mineBytes = kuvtest::LoadBytes(mineFile);
  const TBytes theirsBytes = kuvtest::LoadBytes(theirsFile);
  const std::string out = Dir / "out.map";

  TRun run = Run({"merge", mineFile, theirsFile, "-o", out});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  // The 3 changed GFs are the home GF and the tower in Stygien plus the market in Eldrien. The
  // tower and the market are taken over whole. Home gains KF 10 and the note. Its owners match
  // theirs, so none are taken.
  EXPECT_EQ(run.Out, "Karte aus " + theirsFile +
                         " (Version 7)\n"
                         "Geänderte GF: 3 (Stygien 2, Eldrien 1)\n"
                         "GF ganz übernommen: 2\n"
                         "KF ergänzt: 1 in 1 GF\n"
                         "GF mit neuen Notizen: 1\n"
                         "GF mit übernommenen Besitzern: 0\n"
                         "Konflikte (eigene KF behalten): 1 KF in 1 GF\n"
                         "  Stygien 1E+40: KF 1\n");
  // Merging writes only the output file and leaves both inputs byte for byte as they were.
  EXPECT_EQ(kuvtest::LoadBytes(mineFile), mineBytes);
  EXPECT_EQ(kuvtest::LoadBytes(theirsFile), theirsBytes);

  // What the file holds: mine with the KF and the note added, their other GFs whole.
  TTestMapFile expected = kuvtest::LoadedFileAs7(mine);
  TTestGf& merged = expected.Stygien[0];
  merged.K(10).Terrain = 500;
  // The taken-over note is appended after the GF's own note.
  merged.Notes = {"Heimat", "Furt über den Fluß"};
  const TTestMapFile theirs = kuvtest::LoadedFileAs7(Sample());
  expected.Stygien.push_back(theirs.Stygien[1]);
  expected.Eldrien = theirs.Eldrien;
  // The output is read back with the program's own reader, then compared GF by GF in both worlds.
  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile reader(stygien, eldrien);
  reader.GFOwnerList = &owners;
  reader.Read(out);
  EXPECT_EQ(kuvtest::ToTestGfs(stygien), expected.Stygien);
  EXPECT_EQ(kuvtest::ToTestGfs(eldrien), expected.Eldrien);

  // Merging a file with itself writes what resave writes.
  const std::string again = Dir / "again.map";
  const std::string resaved = Dir / "resaved.map";
  run = Run({"merge", theirsFile, theirsFile, "--output", again});
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("Nichts übernommen"), std::string::npos) << run.Out;
  EXPECT_EQ(Run({"resave", theirsFile, resaved}).Status, 0);
  // With nothing to take over, the report says "Nichts übernommen", and the output equals the file
  // resave writes.
  EXPECT_EQ(kuvtest::LoadBytes(again), kuvtest::LoadBytes(resaved));
}

TEST_F(MapToolsCommandTest, MergeRefusesBadArgumentsAndWritesNothingOnAnUnreadableFile) {
  const std::string mineFile = Save("mine.map", Sample());
  const std::string bad = Dir / "bad.map";
  kuvtest::SaveBytes(bad, kuvtest::TByteWriter().Str("KUVX").Int(7).Bytes);
  const std::string out = Dir / "out.map";

  // An unreadable theirs file is refused with exit status 1 and the reader's message.
  TRun run = Run({"merge", mineFile, bad, "-o", out});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Die Datei " + bad + " ist kein KuvManager-Datenfile\n");
  // An unreadable mine file is refused the same way.
  run = Run({"merge", bad, mineFile, "-o", out});
  EXPECT_EQ(run.Status, 1);
  // The cases are: no -o, a missing second file, -o naming either input, and -o without a path.
  // All are argument errors with exit status 2.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"merge", mineFile, mineFile}, {"merge", mineFile, "-o", out},
        {"merge", mineFile, bad, "-o", mineFile}, {"merge", mineFile, bad, "-o", bad}, {"merge", mineFile, bad, "-o"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    run = Run(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
  }
  // None of the refused merges created out.map or any other file.
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"bad.map", "mine.map"}));
}

}  // namespace
