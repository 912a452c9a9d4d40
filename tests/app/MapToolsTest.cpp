// Getting about the map and the alliance: "Gehe zu", the find panel, and taking over a
// fellow player's map as one undo step, through the main window's menus.
#include "AppFixture.h"

namespace {

using kuvtest::TTestGf;
using kuvtest::TTestMapFile;

// Each test starts on the map page. The helpers reach the dialogs owned by the main window.
class MapToolsTest : public apptest::AppTest {
 protected:
  void SetUp() override { StartOnMapPage(); }

  // ViewShown returns the view of whichever world tab is active.
  TGFMapEditor& ViewShown() const { return MapPage().CurrentMapEditor(); }
  int WorldShown() const { return MapPage().GFMapPageControl.ActivePageIndex(); }
  TGoToForm& GoTo() const { return Main().GoToForm; }
  TFindForm& Find() const { return Main().FindForm; }
  TMergeReportForm& Report() const { return Main().MergeReportForm; }

  // The user types a coordinate into "Gehe zu" and presses OK.
  void GoToCoord(const std::string& text) {
    // The dialog is opened through the main window's Edit menu. The ASSERT returns only from this
    // helper if the dialog fails to appear; the calling test goes on.
    Main().EditGoToMenuItem.Click();
    ASSERT_TRUE(GoTo().Form.Visible());
    GoTo().CoordCombo.UserSetText(text);
    GoTo().OkButton.Click();
  }
};

// ---- Gehe zu ----

struct TGoToCase {
  // World is the tab the entry should show, and Cell is the expected selection. Message is the
  // parser's text, empty for a valid entry.
  const char* Text;
  int World;  // page index of the world tab, -1 for a wrong entry
  TIntegerPoint Cell;
  const char* Message;
};

// Only the entry text is printed, so failing parameters show up as the coordinate typed.
void PrintTo(const TGoToCase& c, std::ostream* os) { *os << c.Text; }

class GoToTest : public MapToolsTest, public testing::WithParamInterface<TGoToCase> {};

// A valid entry closes the dialog, switches to its world and selects and centres its GF. A wrong
// entry keeps the dialog open with the parser's message, leaves the tab as it was and adds nothing
// to the history.
TEST_P(GoToTest, SelectsAndCentresTheGFOfItsWorldOrShowsTheParsersMessage) {
  const TGoToCase& c = GetParam();
  // From the other world's tab, so that the tab must change.
  ShowWorld(c.World == TMapPageForm::EldrienPageIndex ? TMapPageForm::StygienPageIndex
                                                      : TMapPageForm::EldrienPageIndex);
  const int before = WorldShown();
  GoToCoord(c.Text);
  if (c.World < 0) {
    EXPECT_TRUE(GoTo().Form.Visible()) << "the dialog stays open";
    EXPECT_EQ(GoTo().MessageLabel.Caption(), c.Message);
    EXPECT_EQ(WorldShown(), before);
    EXPECT_TRUE(GoTo().History().empty());
    return;
  }
  EXPECT_FALSE(GoTo().Form.Visible());
  EXPECT_EQ(GoTo().MessageLabel.Caption(), "");
  EXPECT_EQ(WorldShown(), c.World);
  TGFMapEditor& view = ViewShown();
  EXPECT_EQ(view.SelectedCell(), c.Cell);
  TGFMapEditor centred;
  centred.CenterOn(c.Cell.X, c.Cell.Y);
  EXPECT_EQ(view.HorzScrollBar.Position(), centred.HorzScrollBar.Position());
  EXPECT_EQ(view.VertScrollBar.Position(), centred.VertScrollBar.Position());
}

// The corner cases show Stygien's last row at index 77 and Eldrien's at 74. The padded entry shows
// that surrounding spaces and tabs are ignored. Multi-line messages separate their lines with \r.
INSTANTIATE_TEST_SUITE_P(
    Entries, GoToTest,
    testing::Values(TGoToCase{"1A+0", TMapPageForm::StygienPageIndex, {50, 26}, ""},
                    TGoToCase{"2A+0", TMapPageForm::EldrienPageIndex, {50, 25}, ""},
                    TGoToCase{"1B'-7", TMapPageForm::StygienPageIndex, {57, 1}, ""},
                    TGoToCase{"2L'-11", TMapPageForm::EldrienPageIndex, {39, 10}, ""},
                    // The corners: first and last rows, both ends of the numbers.
                    TGoToCase{"1A'+50", TMapPageForm::StygienPageIndex, {0, 0}, ""},
                    TGoToCase{"1Z\"-50", TMapPageForm::StygienPageIndex, {100, 77}, ""},
                    TGoToCase{"2A'-50", TMapPageForm::EldrienPageIndex, {0, 0}, ""},
                    TGoToCase{"2Z\"+50", TMapPageForm::EldrienPageIndex, {100, 74}, ""},
                    TGoToCase{"  1J-3 \t", TMapPageForm::StygienPageIndex, {53, 35}, ""},
                    TGoToCase{"2J+0", -1, {}, "Auf Eldrien gibt es keine J-Koordinatenreihe"},
                    TGoToCase{"1A+51", -1, {}, "Die Zahl muss zwischen -50 und +50 liegen"},
                    TGoToCase{"1B'7", -1, {}, "7 ist kein + oder -"},
                    TGoToCase{"", -1, {}, "Die Koordinate ist zu kurz"},
                    TGoToCase{"3A+0", -1, {},
                              "3 ist keine korrekte Ebenenbezeichnung\rDas erste Zeichen muss entweder '1' oder '2' "
                              "sein."}));

TEST_F(MapToolsTest, GoToRemembersTheLastEntriesNewestFirst) {
  // Tracing the entries: "bad" is never stored, and re-entering "1A+0" moves it to the front
  // instead of repeating it. That leaves 1A+0, 1B'-7, 2A+0.
  for (const char* text : {"1A+0", "2A+0", "1B'-7", "bad", "1A+0"}) GoToCoord(text);
  EXPECT_EQ(GoTo().History(), (std::vector<std::string>{"1A+0", "1B'-7", "2A+0"}));
  GoTo().CancelButton.Click();
  // After twelve more entries the list is capped at HistoryLength. "1A+11" is at the front, and
  // older entries drop off the end down to "1A+2".
  for (int i = 0; i < 12; ++i) GoToCoord("1A+" + std::to_string(i));
  ASSERT_EQ(GoTo().History().size(), TGoToForm::HistoryLength);
  EXPECT_EQ(GoTo().History().front(), "1A+11");
  EXPECT_EQ(GoTo().History().back(), "1A+2");
  // Opened again, the field holds the newest entry.
  Main().EditGoToMenuItem.Click();
  EXPECT_EQ(GoTo().CoordCombo.Text(), "1A+11");
}

TEST_F(MapToolsTest, GoToFromTheMapPopupAndCancel) {
  ASSERT_TRUE(MapPage().GFMapPopupMenu.Contains(MapPage().GoToMenuItem));
  MapPage().GoToMenuItem.Click();
  EXPECT_TRUE(GoTo().Form.Visible());
  const TIntegerPoint before = ViewShown().SelectedCell();
  GoTo().CoordCombo.UserSetText("2K'-13");
  // Cancel closes the dialog without parsing the typed entry, so the selection stays where it was.
  GoTo().CancelButton.Click();
  EXPECT_FALSE(GoTo().Form.Visible());
  EXPECT_EQ(ViewShown().SelectedCell(), before);
}

// ---- Suchen ----

class FindPanelTest : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    // The ford and the raid both hold "über" in their notes, the raid in capitals. The ford and
    // the Eldrien market each hold a city.
    TGF& ford = Main().StygienMap->getElement(10, 30);
    ford.Notes = {"Furt über den Fluß"};
    ford.Kf(7).SetTradeCenter(TCity());
    TGF& raid = Main().StygienMap->getElement(20, 30);
    raid.Notes = {"ÜBERFALL"};
    TGF& market = Main().EldrienMap->getElement(3, 4);
    market.Notes = {"Markt"};
    market.Kf(2).SetTradeCenter(TCity());
    ShowWorld(TMapPageForm::StygienPageIndex);
    // One mark per world is set before searching, so Mark All can be seen replacing marks in one
    // world and keeping them in the other.
    StygienView().Mark({1, 1});
    EldrienView().Mark({2, 2});
    Main().EditFindMenuItem.Click();
  }
  // Item 0 of the trade-center combo is "beliebig", which is the default argument.
  void Search(const std::string& text, int tradeCenterItem = 0) {
    Find().TextEdit.UserSetText(text);
    Find().TradeCenterCombo.Select(tradeCenterItem);
    Find().FindButton.Click();
  }
  // The combo's items are the trade-center choices shifted by one behind "beliebig", hence the +
  // 1. It returns -1 if no city entry exists.
  static int CityItem() {
    const auto& items = TradeCenterChoices();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Code == TradeCenterCity) return static_cast<int>(i) + 1;
    return -1;
  }
};

TEST_F(FindPanelTest, CombosBeginWithAnyAndTheHitsAreListed) {
  EXPECT_TRUE(Find().Form.Visible());
  for (const TComboState* combo :
       {&Find().TradeCenterCombo, &Find().BuildingCombo, &Find().SpecialBuildingCombo, &Find().TerrainCombo}) {
    EXPECT_EQ(combo->Items().front(), "beliebig");
    EXPECT_EQ(combo->ItemIndex(), 0);
  }
  // "über" also finds "ÜBERFALL", so the match ignores case, umlaut included. Each row holds the
  // world, then the coordinate text and what matched.
  Search("über");
  ASSERT_EQ(Find().HitsListView.RowCount(), 2);
  const TListRow& row = Find().HitsListView.Rows()[0];
  EXPECT_EQ(row.Caption, "Stygien");
  EXPECT_EQ(row.SubItems, (std::vector<std::string>{"1E+40", "Notiz: Furt über den Fluß"}));
  EXPECT_EQ(Find().ResultLabel.Caption(), "2 Treffer (Stygien 2, Eldrien 0)");
  EXPECT_TRUE(Find().MarkAllButton.Enabled());

  Search("", CityItem());
  EXPECT_EQ(Find().HitsListView.RowCount(), 2);
  EXPECT_EQ(Find().ResultLabel.Caption(), "2 Treffer (Stygien 1, Eldrien 1)");

  Search("Drache");
  EXPECT_EQ(Find().HitsListView.RowCount(), 0);
  EXPECT_EQ(Find().ResultLabel.Caption(), "Keine Treffer");
  EXPECT_FALSE(Find().MarkAllButton.Enabled());

  // With an empty text and every combo on "beliebig", there is nothing to search for. The list
  // stays empty and the label asks for input.
  Search("");
  EXPECT_EQ(Find().HitsListView.RowCount(), 0);
  EXPECT_EQ(Find().ResultLabel.Caption(), "Bitte einen Text eingeben oder etwas anderes als \"beliebig\" wählen.");
}

TEST_F(FindPanelTest, SelectingAHitShowsItOnTheMapPageEvenFromTheGFEditor) {
  // The city search yields the Stygien ford as hit 0 and the Eldrien market as hit 1.
  Search("", CityItem());
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  // Selecting a hit while the GF editor page is shown switches back to the map page and its menus,
  // then to the hit's world and cell.
  Find().HitsListView.Select(1);
  EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), TMainForm::MapPageIndex);
  EXPECT_TRUE(Main().EditMenu.Visible()) << "the menus follow the page";
  EXPECT_EQ(WorldShown(), TMapPageForm::EldrienPageIndex);
  EXPECT_EQ(EldrienView().SelectedCell(), (TIntegerPoint{3, 4}));

  // Enter on the selected hit after the user moved away shows it again.
  EldrienView().SelectCell(0, 0);
  // HitActivated shows the hit again even though it is already the selected row. Activating row 0
  // also moves the list's selection to it.
  Find().HitActivated(1);
  EXPECT_EQ(EldrienView().SelectedCell(), (TIntegerPoint{3, 4}));
  Find().HitActivated(0);
  EXPECT_EQ(WorldShown(), TMapPageForm::StygienPageIndex);
  EXPECT_EQ(StygienView().SelectedCell(), (TIntegerPoint{10, 30}));
  EXPECT_EQ(Find().HitsListView.Selected(), 0);
}

TEST_F(FindPanelTest, MarkAllReplacesTheMarksOfTheWorldsWithHits) {
  Search("über");
  Find().MarkAllButton.Click();
  // Stygien's earlier mark (1, 1) is replaced by the two hits.
  EXPECT_EQ(StygienView().MarkedCells(), (std::vector<TIntegerPoint>{{10, 30}, {20, 30}}));
  EXPECT_EQ(EldrienView().MarkedCells(), (std::vector<TIntegerPoint>{{2, 2}})) << "no hits there: marks kept";
  EXPECT_TRUE(Main().ExportMarkedGFMenuItem.Enabled());
  EXPECT_EQ(Find().ResultLabel.Caption(), "Markiert: 2 GF in Stygien, 0 GF in Eldrien");

  // Hits only in the other world: the map page shows that world.
  Search("markt");
  Find().MarkAllButton.Click();
  EXPECT_EQ(EldrienView().MarkedCells(), (std::vector<TIntegerPoint>{{3, 4}}));
  EXPECT_EQ(WorldShown(), TMapPageForm::EldrienPageIndex);
  Find().CloseButton.Click();
  EXPECT_FALSE(Find().Form.Visible());
}

// ---- Karte eines Mitspielers übernehmen ----

class TakeOverTest : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    // Mine: the GF the GF editor shows, a GF that conflicts, an owner.
    TGF& home = Main().StygienMap->getElement(50, 26);
    // My home GF has KF 1–5 set, a note and the owner Bors, who is also registered in the global
    // owner list. The KF 1 of (10, 10) is set so that the other file's value conflicts with it.
    for (int n = 1; n <= 5; ++n) home.Kf(n).SetTerrain(TPlain());
    home.Notes = {"Heimat"};
    const auto bors = std::make_shared<TGFOwner>(TGFOwner{"Bors"});
    home.Owners.clear();
    home.Owners.AddUnique(bors);
    Main().GFOwnerList->AddUnique(bors);
    Main().StygienMap->getElement(10, 10).Kf(1).SetTerrain(THighland());
    ASSERT_EQ(&GFEditor().KFMapEditor.GF(), &home);
  }

  // Theirs: more of my home GF, a conflict, a GF in Eldrien I lack.
  std::string OtherFile(int version = 7) {
    // The other file has more KFs, a trade center, a second note and another owner for my home GF.
    // It also has a differing KF 1 at (10, 10) and a GF at Eldrien (5, 5) owned by Dana. The
    // version number is part of the file name, so files of different versions do not overwrite
    // each other.
    TTestMapFile file;
    file.Version = version;
    TTestGf home;
    home.X = 50;
    home.Y = 26;
    for (int n = 1; n <= 5; ++n) home.K(n).Terrain = 200;
    home.K(6).Terrain = 100;
    home.K(6).TradeCenter = 3;
    home.Notes = {"Heimat", "Furt"};
    home.Owners = {"Kara"};
    TTestGf conflict;
    conflict.X = 10;
    conflict.Y = 10;
    conflict.K(1).Terrain = 400;
    TTestGf far;
    far.X = 5;
    far.Y = 5;
    far.K(9).Terrain = 500;
    far.Owners = {"Dana"};
    file.Stygien = {conflict, home};
    file.Eldrien = {far};
    const std::string name = Dir / ("other" + std::to_string(version) + ".map");
    kuvtest::SaveBytes(name, kuvtest::MapFileBytes(file));
    return name;
  }

  void TakeOver(const std::optional<std::string>& fileName) {
    // The queued answer is what the open-file dialog returns. std::nullopt stands for the user
    // cancelling.
    Dialogs.FileNames.push_back(fileName);
    Main().TakeOverMapMenuItem.Click();
  }
};

TEST_F(TakeOverTest, IsOneStepThatUndoAndRedoTakeBackByteForByte) {
  // The map bytes, owner names and undo depth are captured, so undo and redo can be compared
  // against them exactly.
  const std::vector<uint8_t> before = MapBytes();
  const std::vector<std::string> ownersBefore = OwnerNames();
  const size_t steps = Main().EditGFActionsClipboard.UndoCount();
  // The GF editor page is shown first, so the switch to the map page after the takeover can be
  // seen.
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);

  TakeOver(OtherFile());
  ASSERT_EQ(Dialogs.OpenRequests.size(), 1u);
  EXPECT_EQ(Dialogs.OpenRequests[0].Title, "Karte eines Mitspielers übernehmen");
  EXPECT_TRUE(Dialogs.Messages.empty());
  ASSERT_EQ(Main().EditGFActionsClipboard.UndoCount(), steps + 1);
  const TEditStep& step = *Main().EditGFActionsClipboard.NextUndo();
  EXPECT_EQ(step.Caption, "Karte übernehmen");
  // One undo step holds two merge operations. The kept conflict at (10, 10) adds none.
  EXPECT_EQ(step.Operations.size(), 2u);
  for (const TEditGFOperation& operation : step.Operations) EXPECT_EQ(operation.Kind, EditGFKindMerge);

  const std::vector<uint8_t> after = MapBytes();
  const std::vector<std::string> ownersAfter = OwnerNames();
  EXPECT_NE(after, before);
  const TGF& home = Main().StygienMap->getElement(50, 26);
  EXPECT_EQ(home.Kf(6).Terrain().TerrainType(), TWater::Code);
  EXPECT_EQ(home.TradeCenters, (std::vector<TGFTradeCenterInfo>{{TradeCenterCity, 6, false}}));
  // Notes are merged without repeating "Heimat". Bors stays first among the owners, and the global
  // owner list gains Dana but not Kara.
  EXPECT_EQ(home.Notes, (std::vector<std::string>{"Heimat", "Furt"}));
  EXPECT_EQ(home.Owners.front()->Name, "Bors");
  EXPECT_EQ(Main().StygienMap->getElement(10, 10).Kf(1).Terrain().TerrainType(), THighland::Code) << "mine kept";
  EXPECT_EQ(Main().EldrienMap->Peek(5, 5)->Kf(9).Terrain().TerrainType(), TMountain::Code);
  EXPECT_EQ(ownersAfter, (std::vector<std::string>{"Bors", "Dana"}));
  EXPECT_EQ(ownersBefore, (std::vector<std::string>{"Bors"}));
  // The GF editor still holds the map's element, which now shows the added KF 6.
  EXPECT_EQ(&GFEditor().KFMapEditor.GF(), &home) << "the GF editor shows the GF in the map";
  EXPECT_EQ(GFEditor().KFMapEditor.GF().Kf(6).Terrain().TerrainType(), TWater::Code);

  // Marks, the map page and the report.
  EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), TMainForm::MapPageIndex);
  // Only the GFs that changed are marked, one in each world.
  EXPECT_EQ(StygienView().MarkedCells(), (std::vector<TIntegerPoint>{{50, 26}}));
  EXPECT_EQ(EldrienView().MarkedCells(), (std::vector<TIntegerPoint>{{5, 5}}));
  EXPECT_TRUE(Report().Form.Visible());
  // The summary reports one GF taken over whole and one KF added. The conflict row names the
  // world, the coordinate text and the KF. Selecting the row selects that GF.
  EXPECT_NE(Report().SummaryLabel.Caption().find("GF ganz übernommen: 1\nKF ergänzt: 1 in 1 GF\n"), std::string::npos)
      << Report().SummaryLabel.Caption();
  ASSERT_EQ(Report().ConflictsListView.RowCount(), 1);
  EXPECT_EQ(Report().ConflictsListView.Rows()[0].Caption, "Stygien");
  EXPECT_EQ(Report().ConflictsListView.Rows()[0].SubItems, (std::vector<std::string>{"1K'+40", "KF 1"}));
  Report().ConflictsListView.Select(0);
  EXPECT_EQ(WorldShown(), TMapPageForm::StygienPageIndex);
  EXPECT_EQ(StygienView().SelectedCell(), (TIntegerPoint{10, 10}));

  // Undo restores the bytes and the owner list and empties Eldrien (5, 5) again. The GF editor
  // points back at the map's element, whose KF 6 is unknown once more. Redo followed by undo
  // repeats both states byte for byte.
  ASSERT_TRUE(Main().MapEditUndoAction.Execute());
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(OwnerNames(), ownersBefore);
  EXPECT_TRUE(Main().EldrienMap->IsUnset(5, 5)) << "a cell that held no GF holds none again";
  EXPECT_EQ(&GFEditor().KFMapEditor.GF(), &Main().StygienMap->getElement(50, 26));
  EXPECT_EQ(GFEditor().KFMapEditor.GF().Kf(6).Terrain().TerrainType(), TUnknown::Code);

  ASSERT_TRUE(Main().MapEditRedoAction.Execute());
  EXPECT_EQ(MapBytes(), after);
  EXPECT_EQ(OwnerNames(), ownersAfter);
  ASSERT_TRUE(Main().MapEditUndoAction.Execute());
  EXPECT_EQ(MapBytes(), before);
}

TEST_F(TakeOverTest, AnOlderVersionIsTakenOverToo) {
  TakeOver(OtherFile(4));
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Main().StygienMap->getElement(50, 26).Notes, (std::vector<std::string>{"Heimat", "Furt"}));
  EXPECT_EQ(Main().EldrienMap->Peek(5, 5)->Kf(9).Terrain().TerrainType(), TMountain::Code);
  // The older file gives the same merge, but the owner list then ends with "Niemand" rather than
  // "Dana".
  EXPECT_EQ(OwnerNames(), (std::vector<std::string>{"Bors", "Niemand"}));
}

TEST_F(TakeOverTest, AnUnreadableFileChangesNothingAndSaysWhy) {
  const std::string bad = Dir / "bad.map";
  // The three failing files are a bad header, a good file cut short by three bytes, and a file
  // that does not exist.
  kuvtest::SaveBytes(bad, kuvtest::TByteWriter().Str("KUVX").Int(7).Bytes);
  kuvtest::TBytes cut = kuvtest::LoadBytes(OtherFile());
  cut.resize(cut.size() - 3);
  const std::string cutName = Dir / "cut.map";
  kuvtest::SaveBytes(cutName, cut);
  struct TCase {
    std::string File;
    std::string Reason;
  };
  for (const TCase& c : {TCase{bad, "Die Datei " + bad + " ist kein KuvManager-Datenfile"},
                         TCase{cutName, "Stream read error"},
                         TCase{Dir / "fehlt.map", "Unable to open file \"" + (Dir / "fehlt.map") +
                                                      "\": No such file or directory"}}) {
    SCOPED_TRACE(c.File);
    // Messages are cleared for each case. Each failure must show exactly one message: the fixed
    // first line, \r, then the reason. The maps, undo depth and report must be untouched.
    Dialogs.Messages.clear();
    const std::vector<uint8_t> before = MapBytes();
    const size_t steps = Main().EditGFActionsClipboard.UndoCount();
    TakeOver(c.File);
    EXPECT_EQ(Dialogs.Messages,
              std::vector<std::string>{"Die Karte konnte nicht übernommen werden; es wurde nichts geändert.\r" +
                                       c.Reason});
    EXPECT_EQ(MapBytes(), before);
    EXPECT_EQ(Main().EditGFActionsClipboard.UndoCount(), steps);
    EXPECT_FALSE(Report().Form.Visible());
  }
}

TEST_F(TakeOverTest, MyOwnFileChangesNothingAndCancelDoesNothing) {
  const std::string self = Dir / "self.map";
  // Both worlds are written out unchanged, so taking the file over has nothing to add.
  TKUVMapDataFile(*Main().StygienMap, *Main().EldrienMap).Write(self);
  StygienView().Mark({7, 7});
  const std::vector<uint8_t> before = MapBytes();
  const size_t steps = Main().EditGFActionsClipboard.UndoCount();

  // A cancelled dialog opens no report.
  TakeOver(std::nullopt);
  EXPECT_FALSE(Report().Form.Visible());
  // Taking over my own file adds no undo step and keeps the existing mark. The report still opens,
  // saying nothing was taken over and listing no conflicts.
  TakeOver(self);
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(Main().EditGFActionsClipboard.UndoCount(), steps);
  EXPECT_EQ(StygienView().MarkedCells(), (std::vector<TIntegerPoint>{{7, 7}}));
  EXPECT_TRUE(Report().Form.Visible());
  EXPECT_NE(Report().SummaryLabel.Caption().find("Nichts übernommen"), std::string::npos);
  EXPECT_EQ(Report().ConflictsListView.RowCount(), 0);
  EXPECT_EQ(Report().ConflictsLabel.Caption(), "Keine Konflikte.");
}

}  // namespace
