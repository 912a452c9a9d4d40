// kuvtool end to end: the built program run on files, its output and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/MapFileWriter.h"
#include "support/TestFiles.h"
#include "support/UnusualFiles.h"

namespace {

using kuvtest::MapFileBytes;
using kuvtest::TBytes;
using kuvtest::TTestGf;
using kuvtest::TTestMapFile;

using kuvtest::ReadText;
using kuvtest::TRun;

// Each test gets a fresh TTestDir folder, and Run hands its path to RunProgram along with the
// arguments. Tests then compare Dir.Entries() with the files they made themselves, so any extra
// file a command leaves behind fails the test.
class KuvToolTest : public testing::Test {
 protected:
  // Runs kuvtool with the arguments (each quoted for the shell).
  TRun Run(const std::vector<std::string>& args) { return kuvtest::RunProgram(KUVTOOL_PATH, args, Dir.Path); }

  kuvtest::TTempDir Dir;
};

// Fills a different field in each of KFs 1 to 9, adds one note and one trade center entry, and
// sets the owners given. A round trip through any file version therefore has many fields to lose.
TTestGf Gf(int32_t x, int32_t y, std::vector<std::string> owners) {
  TTestGf gf;
  gf.X = x;
  gf.Y = y;
  gf.Owners = std::move(owners);
  gf.Notes = {"Notiz"};
  gf.K(1).Terrain = 101;
  gf.K(1).StreamDirection = 3;
  gf.K(2).Terrain = 4;
  gf.K(2).StreamDirection = 5;
  gf.K(3).Building = 41;
  gf.K(4).Building = 51;
  gf.K(4).BridgeDirection = 2;
  gf.K(5).TradeCenter = 3;
  gf.K(6).Rapids = 7;
  gf.K(7).Channel = 9;
  gf.K(8).Wadi = 1;
  gf.K(9).Gate = 2;
  gf.TradeCenters = {{2, 5, true}};
  return gf;
}

// Stygien holds three full GFs. Eldrien holds one full GF and a second entry with only X = 9 and
// the owner Dana set. The owners across all five entries are Kara, Bors and Dana, with Kara in two
// GFs.
TTestMapFile Sample(int version) {
  TTestMapFile file;
  file.Version = version;
  file.Stygien = {Gf(1, 2, {"Kara"}), Gf(3, 4, {"Bors", "Kara"}), Gf(5, 6, {})};
  TTestGf empty;
  empty.X = 9;
  empty.Owners = {"Dana"};
  file.Eldrien = {Gf(100, 77, {}), empty};
  return file;
}

TEST_F(KuvToolTest, InfoPrintsFourLines) {
  struct TCase {
    int Version;
    int Owners;  // versions before 7 know only "Niemand"
  };
  // For version 7 the expected owner count is 3: Kara, Bors and Dana, with Kara counted once
  // although two GFs name her. Versions 1 to 6 expect 1.
  for (const TCase& c : {TCase{1, 1}, TCase{2, 1}, TCase{3, 1}, TCase{4, 1}, TCase{5, 1}, TCase{6, 1}, TCase{7, 3}}) {
    SCOPED_TRACE(c.Version);
    const std::string map = Dir / "Quolmira.map";
    const TBytes bytes = MapFileBytes(Sample(c.Version));
    kuvtest::SaveBytes(map, bytes);
    const TRun run = Run({"info", map});
    EXPECT_EQ(run.Status, 0);
    // Sample gives Eldrien two entries, yet the expected line is "Eldrien: 1 GF", so the entry
    // with only X and an owner is not counted.
    EXPECT_EQ(run.Out, "version: " + std::to_string(c.Version) + "\nStygien: 3 GF\nEldrien: 1 GF\nowners: " +
                           std::to_string(c.Owners) + "\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(kuvtest::LoadBytes(map), bytes);  // info writes nothing
    // Besides leaving the map's bytes alone, info must not create any side file in the folder.
    EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Quolmira.map"});
  }
}

// bad.map holds only a four-character header other than the reader's and the number 7. cut.map is
// a valid version 7 file cut to half its length, so reading runs out in the middle.
TEST_F(KuvToolTest, ReadErrorsExitWithTheMessage) {
  const std::string bad = Dir / "bad.map";
  kuvtest::SaveBytes(bad, kuvtest::TByteWriter().Str("KUVX").Int(7).Bytes);
  const std::string cut = Dir / "cut.map";
  TBytes bytes = MapFileBytes(Sample(7));
  bytes.resize(bytes.size() / 2);
  kuvtest::SaveBytes(cut, bytes);
  struct TCase {
    std::string File;
    std::string Message;
  };
  const TCase cases[] = {
      {bad, "Die Datei " + bad + " ist kein KuvManager-Datenfile\n"},
      {cut, "Stream read error\n"},
      {Dir / "fehlt.map", "Unable to open file \"" + (Dir / "fehlt.map") + "\": No such file or directory\n"},
  };
  // Every broken file is tried with both info and resave. Each run must exit with status 1, print
  // nothing on stdout and print exactly the reader's message on stderr.
  for (const TCase& c : cases) {
    for (const char* command : {"info", "resave"}) {
      SCOPED_TRACE(c.File + " " + command);
      const TRun run = Run({command, c.File});
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, c.Message);
    }
  }
  // A resave without OUTFILE would rewrite cut.map itself, so the failed read must leave its bytes
  // as they were.
  EXPECT_EQ(kuvtest::LoadBytes(cut), bytes);
}

TEST_F(KuvToolTest, BadArgumentsExitWithUsage) {
  const std::string map = Dir / "Quolmira.map";
  kuvtest::SaveBytes(map, MapFileBytes(Sample(7)));
  // The cases are: no command, an unknown command, a missing MAPFILE, one argument too many, an
  // option info does not take, resave without a file, resave with three files, and an option
  // resave does not take.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"unbekannt"}, {"info"}, {"info", map, "mehr"}, {"info", "--world", "stygien", map},
      {"resave"}, {"resave", map, map, map}, {"resave", "--force", map},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // Only parts of stderr are checked, so the usage may come after an error line.
    EXPECT_NE(run.Err.find("usage: kuvtool COMMAND [ARGUMENTS]\n"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("  info MAPFILE"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("  resave MAPFILE [OUTFILE]"), std::string::npos) << run.Err;
  }
  // None of the refused calls may create a file.
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Quolmira.map"});
}

TEST_F(KuvToolTest, HelpGoesToStandardOutput) {
  const TRun run = Run({"--help"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_TRUE(run.Out.starts_with("usage: kuvtool")) << run.Out;
  EXPECT_EQ(run.Err, "");
}

// The words of a text with line breaks and runs of blanks made single blanks.
std::string Words(const std::string& text) {
  // Reading with >> skips every blank, tab and line break. For example, "a\n   b  c" gives "a b
  // c", and empty text gives "".
  std::istringstream in(text);
  std::string word, words;
  while (in >> word) words += (words.empty() ? "" : " ") + word;
  return words;
}

// These are the commands whose own --help output CommandHelpPrintsTheCommandsUsageAndRunsNothing
// checks.
const std::vector<std::string> Commands = {"export-gf", "export-marked", "export-region", "info", "resave"};

TEST_F(KuvToolTest, FullUsageNamesEveryCommandWithItsWholeSynopsis) {
  const std::vector<std::string> synopses = {
      "export-gf MAPFILE --world stygien|eldrien --at POS --format svg|png [--style classic|simplified|protocol] "
      "OUTFILE",
      "export-marked MAPFILE --world stygien|eldrien --marks POS[;POS...] --format pdf|multipage-pdf|kvx "
      "[--style classic|simplified|protocol] OUTFILE",
      "export-region MAPFILE --world stygien|eldrien --from POS --to POS --format pdf|multipage-pdf|svg|png "
      "[--style classic|simplified|protocol] [--zoom PERCENT] OUTFILE",
      "info MAPFILE",
      "resave MAPFILE [OUTFILE]",
  };
  // Each of the three spellings must print the full usage on stdout and exit with status 0.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    SCOPED_TRACE(args[0]);
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_TRUE(run.Out.starts_with("usage: kuvtool COMMAND [ARGUMENTS]\n")) << run.Out;
    // Wrapping keeps every word of a synopsis, in order.
    const std::string words = Words(run.Out);
    // The program may wrap a synopsis over several indented lines. Matching against the joined
    // words rather than the raw output lets such a synopsis still be found.
    for (const std::string& synopsis : synopses) EXPECT_NE(words.find(synopsis), std::string::npos) << synopsis;
    for (const char* part : {"POS is a grid position X,Y", "Exit status: 0", "--version"})
      EXPECT_NE(run.Out.find(part), std::string::npos) << part;
    std::istringstream lines(run.Out);
    // Lines are limited to 80 by size(), which counts bytes, so a line with non-ASCII letters must
    // be shorter in characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
  // Printing help must not write any file into the empty folder.
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{});
}

TEST_F(KuvToolTest, CommandHelpPrintsTheCommandsUsageAndRunsNothing) {
  const std::string map = Dir / "Quolmira.map";
  const TBytes bytes = MapFileBytes(Sample(3));
  kuvtest::SaveBytes(map, bytes);
  for (const std::string& command : Commands) {
    // --help wins wherever it stands, even among arguments that would fail.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{command, "--help"}, {command, map, "--help"}, {command, "-h", "--bogus"},
          {command, "--world", "eldrien", map, Dir / "out", "--help"}}) {
      SCOPED_TRACE(testing::PrintToString(args));
      const TRun run = Run(args);
      EXPECT_EQ(run.Status, 0);
      EXPECT_EQ(run.Err, "");
      // The usage printed is the one for the command asked about, not the general one, even when
      // other arguments come before or after --help.
      EXPECT_TRUE(run.Out.starts_with("usage: kuvtool " + command + " MAPFILE")) << run.Out;
      EXPECT_NE(run.Out.find("Exit status: 0"), std::string::npos) << run.Out;
      std::istringstream lines(run.Out);
      for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
  }
  // Each command tells its own story.
  EXPECT_NE(Run({"resave", "--help"}).Out.find("version 7 to OUTFILE"), std::string::npos);
  EXPECT_NE(Run({"export-region", "--help"}).Out.find("multipage-pdf  A4 portrait pages"), std::string::npos);
  EXPECT_NE(Run({"export-marked", "--help"}).Out.find("kvx            the exchange file"), std::string::npos);
  // Some forms name the map and an output file, yet the map keeps its bytes and no output appears.
  EXPECT_EQ(kuvtest::LoadBytes(map), bytes);
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Quolmira.map"});
}

TEST_F(KuvToolTest, VersionIsTheProjectVersion) {
  const TRun run = Run({"--version"});
  EXPECT_EQ(run.Status, 0);
  // KUV_VERSION is a macro compiled into the test itself, so this holds whatever version the
  // project is built with.
  EXPECT_EQ(run.Out, std::string("kuvtool ") + KUV_VERSION + "\n");
  EXPECT_EQ(run.Err, "");
}

TEST_F(KuvToolTest, HelpOfAnUnknownCommandIsABadArgument) {
  // Unlike a known command, where --help wins over every other argument, an unknown command stays
  // an error: exit status 2, with its name reported before the usage.
  const TRun run = Run({"unbekannt", "--help"});
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_TRUE(run.Err.starts_with("kuvtool: unknown command unbekannt\nusage: kuvtool")) << run.Err;
}

TEST_F(KuvToolTest, ResaveOfEveryVersionGivesTheVersion7Bytes) {
  for (int version = 1; version <= 7; ++version) {
    SCOPED_TRACE(version);
    const TTestMapFile sample = Sample(version);
    const std::string in = Dir / "alt.map";
    const std::string out = Dir / "neu.map";
    kuvtest::SaveBytes(in, MapFileBytes(sample));
    const TRun run = Run({"resave", in, out});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    // For every input version the output must equal the bytes of LoadedFileAs7(sample) written as
    // version 7.
    EXPECT_EQ(kuvtest::LoadBytes(out), MapFileBytes(kuvtest::LoadedFileAs7(sample)));
    // The input file must stay unchanged.
    EXPECT_EQ(kuvtest::LoadBytes(in), MapFileBytes(sample));
  }
}

TEST_F(KuvToolTest, ResaveWithoutOutfileRewritesTheMapFile) {
  const std::string map = Dir / "Quolmira.map";
  const TTestMapFile sample = Sample(3);
  kuvtest::SaveBytes(map, MapFileBytes(sample));
  const TRun run = Run({"resave", map});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
  // Without OUTFILE the map file itself is replaced, and the listing shows that no temporary or
  // backup file is left beside it.
  EXPECT_EQ(kuvtest::LoadBytes(map), MapFileBytes(kuvtest::LoadedFileAs7(sample)));
  EXPECT_EQ(Dir.Entries(), std::vector<std::string>{"Quolmira.map"});
}

TEST_F(KuvToolTest, FailedResaveLeavesOutfileUntouched) {
  const std::string bad = Dir / "bad.map";
  TBytes cut = MapFileBytes(Sample(7));
  // Only the first 100 bytes of a version 7 file remain, so the read fails before anything could
  // be written.
  cut.resize(100);
  kuvtest::SaveBytes(bad, cut);
  const std::string out = Dir / "out.map";
  const TBytes old{1, 2, 3};
  kuvtest::SaveBytes(out, old);

  TRun run = Run({"resave", bad, out});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "Stream read error\n");
  // A failed read leaves the existing output's three bytes untouched.
  EXPECT_EQ(kuvtest::LoadBytes(out), old);

  // A write that fails: the target is a folder that holds a file.
  const std::string good = Dir / "good.map";
  kuvtest::SaveBytes(good, MapFileBytes(Sample(7)));
  const std::string folder = Dir / "folder.map";
  std::filesystem::create_directory(folder);
  kuvtest::SaveBytes(folder + "/inside", old);
  run = Run({"resave", good, folder});
  EXPECT_EQ(run.Status, 1);
  // A folder as OUTFILE is refused by name with the same message used for any path that is not a
  // regular file. The file inside the folder is not touched.
  EXPECT_EQ(run.Err, "Die Datei " + folder + " ist keine gewöhnliche Datei\n");
  EXPECT_EQ(kuvtest::LoadBytes(folder + "/inside"), old);
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"bad.map", "folder.map", "good.map", "out.map"}));
}

// Files that are no map, or of a size no map has: refused at once, each by name,
// and left as they are; neither reading nor writing waits on a FIFO.
TEST_F(KuvToolTest, UnusualFilesAreRefusedAtOnceAndLeftAsTheyAre) {
  const std::string good = Dir / "good.map";
  kuvtest::SaveBytes(good, MapFileBytes(Sample(7)));
  for (const kuvtest::TNotRegularFile& kind : kuvtest::NotRegularFiles()) {
    SCOPED_TRACE(kind.Name);
    const std::string path = Dir / (std::string(kind.Name) + ".map");
    kind.Make(path);
    // symlink_status reads a link itself rather than its target. A link compared before and after
    // must therefore still be a link, not replaced by a file.
    const auto type = std::filesystem::symlink_status(path).type();
    const std::string refusal = "Die Datei " + path + " ist keine gewöhnliche Datei\n";
    // Each kind of path is tried as info's input, as resave's input and as resave's output. All
    // three must be refused with the same single line.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", path}, {"resave", path},
                                                 {"resave", good, path}}) {
      SCOPED_TRACE(args.front() + " " + args.back());
      const TRun run = Run(args);
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, refusal);
    }
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
  }

  struct TCase {
    const char* Name;
    uint64_t Size;
    std::string Message;
  };
  const std::string large = Dir / "large.map";
  // The limit admits exactly 1 GiB. A file of 2^30 + 1 bytes is refused for its size before
  // reading, while one of exactly 2^30 zero bytes passes that check and fails in the parser with
  // "Invalid value for property".
  for (const TCase& c : {TCase{"AboveOneGiB", (uint64_t{1} << 30) + 1,
                               "Die Datei " + large + " ist größer als 1 GiB und wird nicht gelesen\n"},
                         TCase{"ZerosOfAGiB", uint64_t{1} << 30, "Invalid value for property\n"}}) {
    SCOPED_TRACE(c.Name);
    // MakeSparse leaves the whole length as a hole, so a GiB-long file takes almost no disk space.
    kuvtest::MakeSparse(large, c.Size);
    const TRun run = Run({"info", large});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, c.Message);
    // Neither refusal changes the file's length.
    EXPECT_EQ(std::filesystem::file_size(large), c.Size);
  }
}

// A valid file with one GF of thousands of owners and entries: read whole, the owners
// counted once each.
TEST_F(KuvToolTest, InfoReadsAGFOfThousandsOfOwnersAndEntries) {
  TTestGf gf = Gf(50, 26, {});
  for (int i = 0; i < 5000; ++i) {
    // i % 4000 over 5000 rounds gives "Besitzer 0" to "Besitzer 3999", and 1000 of these names
    // appear twice. Gf itself adds no owners, so info must report 4000.
    gf.Owners.push_back("Besitzer " + std::to_string(i % 4000));
    gf.TradeCenters.push_back({1 + i % 5, 1 + i % 48, i % 2 == 0});
  }
  TTestMapFile file;
  file.Stygien = {gf};
  const std::string map = Dir / "Quolmira.map";
  kuvtest::SaveBytes(map, MapFileBytes(file));
  const TRun run = Run({"info", map});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, "version: 7\nStygien: 1 GF\nEldrien: 0 GF\nowners: 4000\n");
  EXPECT_EQ(run.Err, "");
}

// The parser breaks its messages with CR, as the program's boxes take them; in a
// terminal each line stands on its own.
TEST_F(KuvToolTest, MessagesBreakTheirLinesWithLF) {
  const std::string map = Dir / "Quolmira.map";
  kuvtest::SaveBytes(map, MapFileBytes(Sample(7)));
  // "3A+0" has a first character that is neither '1' nor '2', so the coordinate is refused with
  // exit status 2 before any file is written.
  const TRun run = Run({"export-gf", map, "--at", "3A+0", "--format", "svg", Dir / "gf.svg"});
  EXPECT_EQ(run.Status, 2);
  // The parser's message holds two lines. On stderr they must be separated by LF only, with no CR
  // anywhere.
  EXPECT_EQ(run.Err.find('\r'), std::string::npos) << run.Err;
  EXPECT_TRUE(run.Err.starts_with("kuvtool export-gf: bad coordinate 3A+0: 3 ist keine korrekte Ebenenbezeichnung\n"
                                  "Das erste Zeichen muss entweder '1' oder '2' sein.\n"))
      << run.Err;
}

}  // namespace
