// Taking over a fellow player's map: the rules GF by GF, reading the other file of
// any version completely first, the plan, applying it headless and the report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "files/KUVFile.h"
#include "files/Merge.h"
#include "support/MapFileWriter.h"
#include "support/TestFiles.h"

namespace {

using kuvtest::TTestGf;
using kuvtest::TTestMapFile;
using kuvtest::ToTestGf;

using TMaker = std::function<std::unique_ptr<TGF>()>;

// A default GF; the cases treat it as blank, so a cell holding one is taken over whole, just like
// a cell with no GF.
std::unique_ptr<TGF> Fresh() { return std::make_unique<TGF>(); }

// A GF with plains on KF 1..10 and the given owners and notes.
std::unique_ptr<TGF> Known(std::vector<std::string> owners = {}, std::vector<std::string> notes = {}) {
  auto gf = Fresh();
  for (int n = 1; n <= 10; ++n) gf->Kf(n).SetTerrain(TPlain());
  // The default owners are cleared only when names are given, so Known() keeps whatever owners a
  // fresh GF starts with, which the nobody cases below rely on.
  if (!owners.empty()) gf->Owners.clear();
  for (const std::string& name : owners) gf->Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{name}));
  gf->Notes = std::move(notes);
  return gf;
}

// Theirs: water on KF 20 with a river on its east side, a city on it, highland on KF 1.
std::unique_ptr<TGF> Theirs(std::vector<std::string> owners = {"Kara"}, std::vector<std::string> notes = {"Furt"}) {
  auto gf = Known(std::move(owners), std::move(notes));
  gf->Kf(1).SetTerrain(THighland());
  gf->Kf(20).SetTerrain(TWater());
  gf->Kf(20).SetTradeCenter(TCity());
  // The expected GFs below spell this river as River = 1 << 1 on KF 20.
  gf->AddRiver(20, 1);
  // KF 33 stays unknown here, so this entry shows up only where their GF is taken whole; the
  // KF-by-KF expectations below carry no fortress entry.
  gf->TradeCenters.push_back({TradeCenterFortress, 33, true});
  return gf;
}

// One row of the table: makers for mine, theirs and the expected merged GF, plus the fields
// TGFMergeResult must report. The defaults mean a case reports nothing taken, filled or new.
struct TMergeCase {
  TMergeCase(const char* name, TMaker mine, TMaker theirs, TMaker expected, bool takenWhole = false, int filled = 0,
             bool newNotes = false, bool newOwners = false, std::vector<int> conflicts = {})
      : Name(name), Mine(std::move(mine)), Theirs(std::move(theirs)), Expected(std::move(expected)),
        TakenWhole(takenWhole), KFsFilled(filled), NewNotes(newNotes), NewOwners(newOwners),
        Conflicts(std::move(conflicts)) {}
  const char* Name;
  TMaker Mine;  // null: the cell holds no GF
  TMaker Theirs;
  TMaker Expected;  // null: mine does not change
  // True when theirs replaced a missing or blank GF of mine.
  bool TakenWhole;
  // Number of KF unknown in mine and taken from theirs.
  int KFsFilled;
  bool NewNotes;
  bool NewOwners;
  // KF numbers known on both sides with different contents, ascending, e.g. {1, 20}.
  std::vector<int> Conflicts;
};

// Lets gtest name a failing parameter by its Name instead of dumping the struct's bytes.
void PrintTo(const TMergeCase& c, std::ostream* os) { *os << c.Name; }

class MergeGFTest : public testing::TestWithParam<TMergeCase> {};

TEST_P(MergeGFTest, FollowsTheRules) {
  const TMergeCase& c = GetParam();
  // A null maker hands MergeGF a null pointer, standing for a cell that holds no GF.
  const std::unique_ptr<TGF> mine = c.Mine ? c.Mine() : nullptr;
  const std::unique_ptr<TGF> theirs = c.Theirs();
  TKUVCoord coord;
  coord.Letter = 'K';
  coord.Number = -7;
  TGFMergeResult result;
  // MergeGF returns a new GF when mine changes and null when mine stays as it is; the counts
  // arrive through result either way.
  const std::unique_ptr<TGF> merged = MergeGF(mine.get(), *theirs, coord, result);

  if (c.Expected) {
    ASSERT_NE(merged, nullptr);
    // Both sides go through ToTestGf at the same position, so only contents are compared.
    EXPECT_EQ(ToTestGf(*merged, 0, 0), ToTestGf(*c.Expected(), 0, 0));
    EXPECT_EQ(merged->Coord, coord);
  } else {
    EXPECT_EQ(merged, nullptr);
  }
  EXPECT_EQ(result.TakenWhole, c.TakenWhole);
  EXPECT_EQ(result.KFsFilled, c.KFsFilled);
  EXPECT_EQ(result.NewNotes, c.NewNotes);
  EXPECT_EQ(result.NewOwners, c.NewOwners);
  EXPECT_EQ(result.ConflictKFs, c.Conflicts);
}

// Besides the commented rows: notes are appended without blank or whitespace lines and without
// repeating a line already present, keeping first appearance order; owners are taken only when
// mine has the default ones, so Dana against Kara changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeGFTest,
    testing::Values(
        TMergeCase{"MissingGFTakesTheirsWhole", nullptr, [] { return Theirs(); }, [] { return Theirs(); }, true},
        TMergeCase{"EmptyGFTakesTheirsWhole", Fresh, [] { return Theirs(); }, [] { return Theirs(); }, true},
        // Empty to the map file, but owned: not blank, so its KF go one by one.
        TMergeCase{"OwnedEmptyGFFilledKFByKF",
                   [] {
                     // Mine has no known KF but is owned by Dana. Eleven KF are filled (plains on
                     // 1 to 10, of which KF 1 is their highland, plus KF 20). "Furt" is a new
                     // note, and Dana stays, so no owners are taken.
                     auto gf = Fresh();
                     gf->Owners.clear();
                     gf->Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{"Dana"}));
                     return gf;
                   },
                   [] { return Theirs(); },
                   [] {
                     auto gf = Known({"Dana"}, {"Furt"});
                     gf->Kf(1).SetTerrain(THighland());
                     gf->Kf(20).SetTerrain(TWater());
                     gf->Kf(20).SetTradeCenter(TCity());
                     gf->Kf(20).River = 1 << 1;
                     return gf;
                   },
                   false, 11, true, false},
        // A wall on unknown KF 1: not blank either; their KF 1 replaces it whole.
        TMergeCase{"AnythingOnAnUnknownKFKeepsTheGF",
                   [] {
                     // Mine's owners are still the default ones, so Kara is taken and NewOwners is
                     // true.
                     auto gf = Fresh();
                     gf->AddWall(1, 0);
                     return gf;
                   },
                   [] { return Theirs(); },
                   [] {
                     auto gf = Known({"Kara"}, {"Furt"});
                     gf->Kf(1).SetTerrain(THighland());
                     gf->Kf(20).SetTerrain(TWater());
                     gf->Kf(20).SetTradeCenter(TCity());
                     gf->Kf(20).River = 1 << 1;  // their KF whole: its own sides only
                     return gf;
                   },
                   false, 11, true, true},
        TMergeCase{"UnknownKFFilledWithEntryFollowing",
                   [] { return Known({"Bors"}, {"Furt"}); },
                   [] { return Theirs(); },
                   [] {
                     // Mine knows KF 1 as plain where theirs has highland: conflict {1}, mine's
                     // plain kept. Only KF 20, unknown to mine, is filled, giving KFsFilled 1.
                     auto gf = Known({"Bors"}, {"Furt"});
                     gf->Kf(20).SetTerrain(TWater());
                     gf->Kf(20).SetTradeCenter(TCity());  // entry (City, 20, real) follows
                     gf->Kf(20).River = 1 << 1;
                     return gf;
                   },
                   false, 1, false, false, {1}},
        TMergeCase{"PossibleEntryBecomesReal",
                   [] {
                     // The market entry already names KF 20; the expectation keeps it but with its
                     // flag turned from true to false once KF 20 is filled from theirs.
                     auto gf = Known({"Bors"}, {"Furt"});
                     gf->TradeCenters.push_back({TradeCenterMarket, 20, true});
                     return gf;
                   },
                   [] { return Theirs(); },
                   [] {
                     auto gf = Known({"Bors"}, {"Furt"});
                     gf->TradeCenters.push_back({TradeCenterMarket, 20, false});
                     gf->Kf(20).SetTerrain(TWater());
                     gf->Kf(20).SetTradeCenter(TCity());
                     gf->Kf(20).River = 1 << 1;
                     return gf;
                   },
                   false, 1, false, false, {1}},
        TMergeCase{"ConflictKeepsMineAndChangesNothing",
                   [] {
                     // Mine equals theirs except a tower on KF 20 and rocky KF 1. Both KF
                     // conflict, nothing else is new, and Bors is no default owner, so MergeGF
                     // returns null.
                     auto gf = Theirs({"Bors"});
                     gf->Kf(20).SetBuilding(TTower());
                     gf->Kf(1).SetTerrain(TRocky());
                     return gf;
                   },
                   [] { return Theirs(); },
                   nullptr,
                   false, 0, false, false, {1, 20}},
        TMergeCase{"TheirUnknownKFLeavesMine", [] { return Known({"Bors"}); }, [] {
                     // Their GF knows no KF; only the note "x" is added to mine.
                     auto gf = Fresh();
                     gf->Notes = {"x"};
                     return gf;
                   },
                   [] { return Known({"Bors"}, {"x"}); }, false, 0, true},
        TMergeCase{"NotesAppendedOnceWithoutBlankLines",
                   [] { return Known({"Bors"}, {"Furt", "Heer"}); },
                   [] { return Known({"Kara"}, {"Maut", "Heer", "", "  ", "Maut", "Brücke"}); },
                   [] { return Known({"Bors"}, {"Furt", "Heer", "Maut", "Brücke"}); },
                   false, 0, true},
        TMergeCase{"OwnersTakenFromNobody",
                   [] { return Known(); },
                   [] { return Known({"Kara", "Bors"}); },
                   [] { return Known({"Kara", "Bors"}); },
                   false, 0, false, true},
        TMergeCase{"OwnersOfMineKept", [] { return Known({"Dana"}); }, [] { return Known({"Kara"}); }, nullptr},
        TMergeCase{"NobodyOfTheirsTakesNothing", [] { return Known(); }, [] { return Known(); }, nullptr}));

// ---- Files ----

class MergeFileTest : public testing::Test {
 protected:
  // Temporary directory for the files each test writes.
  kuvtest::TTempDir Dir;
  TGFOwnerList Owners;
  // The two maps, constructed with plane numbers 1 and 2.
  TGFMap Stygien{1};
  TGFMap Eldrien{2};

  // Serialises both fixture maps into memory, so a test can compare the saved form byte for byte.
  std::vector<uint8_t> Bytes() {
    struct TSink final : TByteSink {
      void Write(const uint8_t* data, size_t size) override { Out.insert(Out.end(), data, data + size); }
      std::vector<uint8_t> Out;
    } sink;
    TKUVMapDataFile(Stygien, Eldrien).WriteTo(sink);
    return sink.Out;
  }
  // Loads a map file into the fixture maps; owner names read from it go into Owners.
  void ReadMine(const std::string& file) {
    TKUVMapDataFile reader(Stygien, Eldrien);
    reader.GFOwnerList = &Owners;
    reader.Read(file);
  }
};

// A GF in the test form at (x, y) with the same three KF filled each time, so two GFs made here
// differ only in position, owners and notes.
TTestGf TestGf(int32_t x, int32_t y, std::vector<std::string> owners, std::vector<std::string> notes) {
  TTestGf gf;
  gf.X = x;
  gf.Y = y;
  gf.Owners = std::move(owners);
  gf.Notes = std::move(notes);
  gf.K(3).Terrain = 300;
  gf.K(4).Terrain = 101;
  gf.K(4).StreamDirection = 2;
  gf.K(4).TradeCenter = 3;
  gf.K(5).Building = 51;
  gf.K(5).Terrain = 200;
  gf.K(5).BridgeDirection = 4;
  return gf;
}

TEST_F(MergeFileTest, UnreadableFilesRaiseTheReadersMessage) {
  TTestMapFile cut;
  cut.Stygien = {TestGf(1, 2, {"Kara"}, {"a"})};
  kuvtest::TBytes cutBytes = kuvtest::MapFileBytes(cut);
  // Cutting off the last ten bytes ends the file in mid-record, so the reader runs out of stream.
  cutBytes.resize(cutBytes.size() - 10);
  TTestMapFile future;
  // Version 8 lies just past the versions 1 to 7 read by the next test.
  future.Version = 8;
  struct TCase {
    std::string Name;
    kuvtest::TBytes Bytes;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {"other.map", kuvtest::TByteWriter().Str("KUVX").Int(7).Bytes,
       "Die Datei " + (Dir / "other.map") + " ist kein KuvManager-Datenfile"},
      {"future.map", kuvtest::MapFileBytes(future), "Die Datei " + (Dir / "future.map") + " hat eine unbekannte Versionsnummer"},
      {"cut.map", cutBytes, "Stream read error"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    kuvtest::SaveBytes(Dir / c.Name, c.Bytes);
    try {
      (void)ReadOtherMapFile(Dir / c.Name);
      // ADD_FAILURE rather than FAIL keeps the loop going over the remaining cases.
      ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
  }
  // A missing file raises the open error type instead of a reader message.
  EXPECT_THROW((void)ReadOtherMapFile(Dir / "missing.map"), EFileOpenError);
}

TEST_F(MergeFileTest, EveryVersionIsTakenOver) {
  for (int version = 1; version <= 7; ++version) {
    SCOPED_TRACE(version);
    TTestMapFile file;
    file.Version = version;
    file.Stygien = {TestGf(1, 2, {"Kara"}, {"Furt"})};
    file.Eldrien = {TestGf(100, 77, {"Bors"}, {})};
    kuvtest::SaveBytes(Dir / "other.map", kuvtest::MapFileBytes(file));
    const std::unique_ptr<TOtherMapFile> theirs = ReadOtherMapFile(Dir / "other.map");
    EXPECT_EQ(theirs->Version, version);

    TGFMap stygien(1), eldrien(2);
    TGFOwnerList owners;
    // Both maps are empty, so each of their two GFs is taken whole and has no Before GF.
    const TMergePlan plan = PlanMerge(stygien, eldrien, owners, *theirs);
    ASSERT_EQ(plan.Changes.size(), 2u);
    EXPECT_EQ(plan.GFsTaken, 2);
    EXPECT_EQ(plan.ChangedPositions(1), (std::vector<TIntegerPoint>{{1, 2}}));
    EXPECT_EQ(plan.ChangedPositions(2), (std::vector<TIntegerPoint>{{100, 77}}));
    EXPECT_EQ(plan.Changes[0].Before, nullptr);
    // Planning only reads; the maps stay empty until ApplyMerge.
    EXPECT_EQ(stygien.StoredCount() + eldrien.StoredCount(), 0) << "planning changes nothing";

    ApplyMerge(plan, stygien, eldrien, owners);
    // The state a plain read of the same file would give, in version 7 form.
    const TTestMapFile expected = kuvtest::LoadedFileAs7(file);
    EXPECT_EQ(kuvtest::ToTestGfs(stygien), expected.Stygien);
    EXPECT_EQ(kuvtest::ToTestGfs(eldrien), expected.Eldrien);
    std::vector<std::string> names;
    for (const auto& owner : owners) names.push_back(owner->Name);
    // Only version 7 files carry owner names here; older versions leave the owner list at
    // "Niemand".
    const std::vector<std::string> expectedNames =
        version == 7 ? std::vector<std::string>{"Kara", "Bors"} : std::vector<std::string>{"Niemand"};
    EXPECT_EQ(names, expectedNames);
  }
}

TEST_F(MergeFileTest, MergingAFileWithItselfChangesNothing) {
  TTestMapFile file;
  file.Stygien = {TestGf(1, 2, {"Kara"}, {"Furt"}), TestGf(50, 26, {}, {"Heer", ""}), TestGf(3, 3, {"Niemand"}, {})};
  TTestGf ownedOnly;  // empty but owned: kept in the file, dropped by the reader
  ownedOnly.X = 7;
  ownedOnly.Owners = {"Dana"};
  file.Eldrien = {TestGf(0, 0, {"Bors", "Kara"}, {}), ownedOnly};
  kuvtest::SaveBytes(Dir / "Quolmira.map", kuvtest::MapFileBytes(file));
  ReadMine(Dir / "Quolmira.map");
  (void)Stygien.getElement(9, 9);  // a cell looked at
  // Taken after the lookup, so both snapshots see the map in the same state.
  const std::vector<uint8_t> before = Bytes();

  const std::unique_ptr<TOtherMapFile> theirs = ReadOtherMapFile(Dir / "Quolmira.map");
  const TMergePlan plan = PlanMerge(Stygien, Eldrien, Owners, *theirs);
  EXPECT_TRUE(plan.Changes.empty());
  EXPECT_TRUE(plan.Conflicts.empty());
  EXPECT_TRUE(plan.NewOwners.empty());
  ApplyMerge(plan, Stygien, Eldrien, Owners);
  // A plan with no changes must leave the saved form byte for byte as it was.
  EXPECT_EQ(Bytes(), before);
}

TEST_F(MergeFileTest, PlanCountsConflictsAndNewOwners) {
  TTestMapFile mine;
  TTestGf conflict = TestGf(10, 10, {"Kara"}, {});
  conflict.K(3).Terrain = 400;  // their 300
  mine.Stygien = {conflict};
  kuvtest::SaveBytes(Dir / "Quolmira.map", kuvtest::MapFileBytes(mine));
  ReadMine(Dir / "Quolmira.map");

  TTestMapFile other;
  TTestGf theirConflict = TestGf(10, 10, {"Bors"}, {"neu"});
  // Mine lacks KF 9, so it is filled (one KF in one GF), and "neu" counts as new notes. Mine's
  // owner Kara is kept, so no owners are taken. The second GF at (11, 10) is missing in mine and
  // is taken whole.
  theirConflict.K(9).Terrain = 500;
  other.Stygien = {theirConflict, TestGf(11, 10, {"Dana", "Kara"}, {})};
  kuvtest::SaveBytes(Dir / "other.map", kuvtest::MapFileBytes(other));
  const TMergePlan plan = PlanMerge(Stygien, Eldrien, Owners, *ReadOtherMapFile(Dir / "other.map"));

  EXPECT_EQ(plan.GFsTaken, 1);
  EXPECT_EQ(plan.KFsFilled, 1);
  EXPECT_EQ(plan.GFsFilled, 1);
  EXPECT_EQ(plan.GFsWithNewNotes, 1);
  EXPECT_EQ(plan.GFsWithNewOwners, 0);
  ASSERT_EQ(plan.Conflicts.size(), 1u);
  EXPECT_EQ(plan.Conflicts[0].Position, (TIntegerPoint{10, 10}));
  // Worked: Stygien index (10, 10) gives letter 'A' + 10 = 'K', mark ' since 10 < 26, and number
  // 50 - 10 = 40.
  EXPECT_EQ(plan.Conflicts[0].Coord.ParserText(), "1K'+40");
  EXPECT_EQ(ConflictKFText(plan.Conflicts[0]), "KF 3");
  // Only Dana is new; Kara is already in the owner list read from mine.
  EXPECT_EQ(plan.NewOwners, std::vector<std::string>{"Dana"});
  // The changed-GF total of 2 counts the GF taken whole plus the GF filled KF by KF.
  EXPECT_EQ(MergeReportLines(plan),
            (std::vector<std::string>{"Karte aus " + (Dir / "other.map") + " (Version 7)",
                                      "Geänderte GF: 2 (Stygien 2, Eldrien 0)", "GF ganz übernommen: 1",
                                      "KF ergänzt: 1 in 1 GF", "GF mit neuen Notizen: 1",
                                      "GF mit übernommenen Besitzern: 0",
                                      "Konflikte (eigene KF behalten): 1 KF in 1 GF"}));
}

}  // namespace
