// Undo and redo of every kind of edit, across both pages and both worlds: each step
// taken back gives the map file's bytes as they were, and made again the edited ones.
#include <functional>

#include "AppFixture.h"

namespace {

// The GF at Home is filled before FormShow, and FormShow brings it up in the GF editor. KF 18 is
// selected so that edits on the page have a KF to work on.
class EditHistoryTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    Create();
    // A GF with a little of everything, shown in the GF editor on KF 18.
    TGF& gf = Main().StygienMap->getElement(Home.X, Home.Y);
    // Every KF starts as plain, so each terrain edit below changes the map file's bytes.
    for (int n = 1; n <= KFCount; ++n) gf.Kf(n).SetTerrain(TTerrain(TPlain::Code));
    gf.Kf(5).SetTradeCenter(TTradeCenter(TradeCenterMarket));
    gf.Notes = {"Furt im Osten"};
    // The same owner object goes into the GF and into the application-wide list, so the list holds
    // exactly the owners that the renaming and removing rows change.
    const auto ragnar = std::make_shared<TGFOwner>(TGFOwner{"Ragnar"});
    gf.Owners.AddUnique(ragnar);
    Main().GFOwnerList->AddUnique(ragnar);
    Main().FormShow();
    ASSERT_EQ(&Shown(), &gf);
    Page().KFMapEditor.SetSelectedCell(18);
  }

  TKFEditForm& Page() { return GFEditor(); }
  TEditHistory& History() { return Main().EditGFActionsClipboard; }
  TGF& Shown() { return Page().KFMapEditor.GF(); }


  const TIntegerPoint Home{50, 26};
};

// Finds a page control by name and casts it to a menu item. This is for menu entries the page
// holds only by name, such as one entry per terrain or building.
TMenuItemState& MenuItem(TKFEditForm& page, const std::string& name) {
  auto* item = dynamic_cast<TMenuItemState*>(page.FindControl(name));
  EXPECT_NE(item, nullptr) << name;
  return *item;
}

// Holds one parameter row: the name that becomes the test's name, the user action to perform, and
// the caption its history step must carry.
struct TEditRow {
  const char* Name;
  std::function<void(TKFEditForm&, TTestDialogs&)> Edit;
  const char* Caption;
};

// Lets gtest print a row by its name, not by its bytes.
void PrintTo(const TEditRow& row, std::ostream* os) { *os << row.Name; }

class EditKindTest : public EditHistoryTest, public testing::WithParamInterface<TEditRow> {};

// For each edit kind, this checks four things. The edit changes the file bytes and adds exactly
// one step with the expected caption. Undo gives back the earlier bytes and owner names. Redo
// gives back the edited ones, and another undo after that still works.
TEST_P(EditKindTest, IsOneStepThatUndoAndRedoTakeBackAndMakeAgain) {
  const std::vector<uint8_t> before = MapBytes();
  const std::vector<std::string> ownersBefore = OwnerNames();
  const size_t steps = History().UndoCount();

  GetParam().Edit(Page(), Dialogs);
  const std::vector<uint8_t> after = MapBytes();
  const std::vector<std::string> ownersAfter = OwnerNames();
  // This guard stops a row whose edit changes nothing from passing as if it had undone and redone
  // something.
  ASSERT_NE(after, before) << "the edit changed nothing";
  ASSERT_EQ(History().UndoCount(), steps + 1);
  EXPECT_EQ(History().NextUndo()->Caption, GetParam().Caption);
  EXPECT_TRUE(Page().KFMapUndoMenuItem.Enabled());

  Page().KFMapUndoMenuItem.Click();
  EXPECT_EQ(MapBytes(), before);
  EXPECT_EQ(OwnerNames(), ownersBefore);
  // Undo replaces the GF object in the map, so the editor has to follow the new object instead of
  // keeping the old one.
  EXPECT_EQ(&Shown(), &Main().StygienMap->getElement(Home.X, Home.Y)) << "the editor shows what is in the map";
  EXPECT_TRUE(Page().KFMapRedoMenuItem.Enabled());

  Page().KFMapRedoMenuItem.Click();
  EXPECT_EQ(MapBytes(), after);
  EXPECT_EQ(OwnerNames(), ownersAfter);
  EXPECT_FALSE(Page().KFMapRedoMenuItem.Enabled());
  // The page shows the GF as it is now: a further undo from here still works.
  Page().KFMapUndoMenuItem.Click();
  EXPECT_EQ(MapBytes(), before);
}

// The name generator takes each test's name from the row's Name field.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditKindTest,
    testing::Values(
        TEditRow{"TerrainCombo", [](TKFEditForm& p, auto&) { p.TerrainCombo.Select(TKFEditForm::TerrainItemOfCode(302)); },
                 "Gelände"},
        TEditRow{"TerrainMenu", [](TKFEditForm& p, auto&) { MenuItem(p, "TerrainMountainMenuItem503").Click(); },
                 "Gelände"},
        TEditRow{"TradeCenterCombo", [](TKFEditForm& p, auto&) { p.HZCombo.Select(3); }, "Handelszentrum"},
        TEditRow{"BuildingMenu", [](TKFEditForm& p, auto&) { MenuItem(p, "BuildingMenuItem20").Click(); },
                 "Gebäude"},
        TEditRow{"SpecialBuildingCombo", [](TKFEditForm& p, auto&) { p.SpecialBuildingCombo.Select(2); },
                 "Spezialgebäude"},
        // Mirrored onto the neighbour KF: still one step.
        TEditRow{"RiverMirrored", [](TKFEditForm& p, auto&) { p.RiverECheckBox.Click(); }, "Fluss"},
        TEditRow{"WallOneSided", [](TKFEditForm& p, auto&) { p.WallNWCheckBox.Click(); }, "Mauer"},
        TEditRow{"Fill", [](TKFEditForm& p, auto&) { p.FillWaterMenuItem.Click(); }, "GF füllen"},
        TEditRow{"DeleteGF",
                 [](TKFEditForm& p, TTestDialogs& dialogs) {
                   // The delete asks a yes/no question first. A yes answer is queued so that the
                   // deletion goes ahead.
                   dialogs.YesNoAnswers.push_back(true);
                   p.GFDeleteMenuItem.Click();
                 },
                 "GF löschen"},
        TEditRow{"KFMapEditorKey",
                 [](TKFEditForm& p, auto&) {
                   int key = '3';
                   p.KFMapEditor.KeyDown(key, 0);
                 },
                 "Gelände"},
        TEditRow{"TradeCenterEntryAdded", [](TKFEditForm& p, auto&) { p.GFTradeCenterAddEntryMenuItem.Click(); },
                 "HZ-Eintrag"},
        TEditRow{"TradeCenterEntryRemoved",
                 [](TKFEditForm& p, auto&) {
                   // Row 0 is the trade centre that SetUp placed on KF 5.
                   p.GFTradeCenterListView.Select(0);
                   p.GFTradeCenterRemoveEntryMenuItem.Click();
                 },
                 "HZ-Eintrag"},
        TEditRow{"TradeCenterEntryKF",
                 [](TKFEditForm& p, auto&) {
                   // The KF number is only taken over when EditingDone runs, just as when a user
                   // leaves the field.
                   p.GFTradeCenterKFEdit.UserSetText("7");
                   p.GFTradeCenterKFEdit.EditingDone();
                 },
                 "HZ-Eintrag"},
        // A new name also enters the application-wide owner list, and leaves it on undo.
        TEditRow{"OwnerRenamed",
                 [](TKFEditForm& p, auto&) {
                   p.OwnerEdit.UserSetText("Ulf");
                   p.OwnerEdit.EditingDone();
                 },
                 "Besitzer"},
        TEditRow{"OwnerRemoved",
                 [](TKFEditForm& p, auto&) {
                   p.OwnerListView.Select(1);
                   p.OwnerRemoveEntryMenuItem.Click();
                 },
                 "Besitzer"},
        TEditRow{"Notes", [](TKFEditForm& p, auto&) { p.GFNotesMemo.UserSetLines({"Furt im Osten", "Drache!"}); },
                 "Notizen"}),
    [](const testing::TestParamInfo<TEditRow>& info) { return std::string(info.param.Name); });

// Trace: the four keystrokes join into 1 step. Leaving the field adds nothing but ends the run, so
// typing again makes step 2. The terrain edit is step 3, and the typing after it is step 4.
TEST_F(EditHistoryTest, TypingInTheNotesIsOneStepUntilTheFieldIsLeftOrAnotherEditComes) {
  const std::vector<uint8_t> start = MapBytes();
  for (const char* text : {"D", "Dr", "Dra", "Drache"}) Page().GFNotesMemo.UserSetLines({text});
  EXPECT_EQ(History().UndoCount(), 1u);
  Page().GFNotesMemo.EditingDone();
  EXPECT_EQ(History().UndoCount(), 1u) << "leaving the field is no edit";
  Page().GFNotesMemo.UserSetLines({"Drachen"});
  EXPECT_EQ(History().UndoCount(), 2u) << "the field was left";
  Page().TerrainCombo.Select(TKFEditForm::TerrainItemOfCode(TWater::Code));
  Page().GFNotesMemo.UserSetLines({"Drachenhort"});
  EXPECT_EQ(History().UndoCount(), 4u) << "another kind of edit came between";

  // The first undo takes back only "Drachenhort". The three after it bring back the bytes and the
  // note as they were at the start.
  Page().EditUndoExecute(Page().GFPanel);
  EXPECT_EQ(Page().GFNotesMemo.Lines(), std::vector<std::string>{"Drachen"});
  for (int i = 0; i < 3; ++i) Page().EditUndoExecute(Page().GFPanel);
  EXPECT_EQ(MapBytes(), start);
  EXPECT_EQ(Page().GFNotesMemo.Lines(), std::vector<std::string>{"Furt im Osten"});
}

TEST_F(EditHistoryTest, MixedStepsOverBothWorldsAndBothPagesGoBackAndForthInOrder) {
  // Going to a GF creates it; that is no edit.
  const TKUVCoord eldrien = Main().EldrienMap->CoordFactory().CreateCoord("2B-3");
  const TIntegerPoint at = Main().EldrienMap->CoordSystem().CoordToIndex(eldrien);
  // The Eldrien GF is created before the start bytes are taken, so creating it is not counted as a
  // change.
  Main().EldrienMap->getElement(at.X, at.Y);
  const std::vector<uint8_t> start = MapBytes();
  // GF editor, Stygien.
  Page().TerrainCombo.Select(TKFEditForm::TerrainItemOfCode(TWater::Code));
  // GF editor, Eldrien: reached by its coordinate.
  Page().CoordEdit.UserSetText("2B-3");
  Page().CoordEdit.EditingDone();
  ASSERT_EQ(Shown().Coord.Plane, 2);
  Page().GFNotesMemo.UserSetLines({"Eldrien"});
  // Leaving the notes field here ends the notes run.
  Page().GFNotesMemo.EditingDone();
  // Map page: copy the Stygien GF and paste it into Eldrien.
  Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
  ShowWorld(TMapPageForm::StygienPageIndex);
  StygienView().SelectCell(Home.X, Home.Y);
  Main().EditCopyMenuItem.Click();
  ShowWorld(TMapPageForm::EldrienPageIndex);
  EldrienView().SelectCell(10, 10);
  Main().EditPasteMenuItem.Click();
  // The three steps are the Stygien terrain, the Eldrien notes and the paste into Eldrien (10,
  // 10). The copy added no step.
  ASSERT_EQ(History().UndoCount(), 3u);
  const std::vector<uint8_t> end = MapBytes();

  // Back from the map page: each undo shows its GF there.
  ShowWorld(TMapPageForm::StygienPageIndex);
  // The undo is run from the map page while Stygien is in front. It brings Eldrien to the front
  // with (10, 10) selected, because that is where the step took place.
  Main().EditUndoMenuItem.Click();
  EXPECT_EQ(MapPage().GFMapPageControl.ActivePageIndex(), TMapPageForm::EldrienPageIndex);
  EXPECT_EQ(EldrienView().SelectedCell(), (TIntegerPoint{10, 10}));
  Main().EditUndoMenuItem.Click();
  Main().EditUndoMenuItem.Click();
  EXPECT_EQ(MapPage().GFMapPageControl.ActivePageIndex(), TMapPageForm::StygienPageIndex);
  EXPECT_EQ(StygienView().SelectedCell(), Home);
  EXPECT_EQ(MapBytes(), start);
  EXPECT_FALSE(Main().EditUndoMenuItem.Enabled());

  // Forward from the GF editor page: it shows the GF of each step.
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  Page().KFMapRedoMenuItem.Click();
  EXPECT_EQ(&Shown(), &Main().StygienMap->getElement(Home.X, Home.Y));
  Page().KFMapRedoMenuItem.Click();
  EXPECT_EQ(Shown().Notes, std::vector<std::string>{"Eldrien"});
  Page().KFMapRedoMenuItem.Click();
  EXPECT_EQ(&Shown(), &Main().EldrienMap->getElement(10, 10));
  EXPECT_EQ(MapBytes(), end);
}

// The fill happens at Home, and then a direction button moves the editor to a neighbouring GF.
// Undo must bring Home back into the editor, and its combos must show Home's values.
TEST_F(EditHistoryTest, UndoOnTheGFEditorBringsBackTheGFOfTheStep) {
  Page().FillRockyMenuItem.Click();
  Page().GFDirectionButtons[1]->Click();
  ASSERT_NE(&Shown(), &Main().StygienMap->getElement(Home.X, Home.Y));
  Page().EditUndoExecute(Page().GFPanel);
  EXPECT_EQ(&Shown(), &Main().StygienMap->getElement(Home.X, Home.Y));
  EXPECT_EQ(Shown().Kf(1).Terrain().TerrainType(), TPlain::Code);
  // The page's combos follow the GF shown.
  EXPECT_EQ(Page().TerrainCombo.ItemIndex(), TKFEditForm::TerrainItemOfCode(TPlain::Code));
}

// The undo makes redo possible. The trade centre edit after it drops that redo and leaves one
// step.
TEST_F(EditHistoryTest, ANewEditAfterUndoDropsTheRedoBranch) {
  Page().TerrainCombo.Select(TKFEditForm::TerrainItemOfCode(TWater::Code));
  Page().EditUndoExecute(Page().GFPanel);
  ASSERT_TRUE(History().CanRedo());
  Page().HZCombo.Select(2);
  EXPECT_FALSE(History().CanRedo());
  EXPECT_FALSE(Page().KFMapRedoMenuItem.Enabled());
  EXPECT_EQ(History().UndoCount(), 1u);
}

// Selecting other KFs or GFs, and values set by the page itself, are no edits.
TEST_F(EditHistoryTest, NavigationRecordsNothing) {
  // Moving between KFs with the arrow key, moving to another GF with a button or a coordinate,
  // selecting list rows, and leaving the notes field without typing are all navigation, so none of
  // them records a step.
  int key = Key::Right;
  Page().KFMapEditor.KeyDown(key, 0);
  Page().GFDirectionButtons[0]->Click();
  Page().CoordEdit.UserSetText("1A+0");
  Page().CoordEdit.EditingDone();
  Page().OwnerListView.Select(0);
  Page().GFTradeCenterListView.Select(0);
  Page().GFNotesMemo.EditingDone();
  EXPECT_FALSE(History().CanUndo());
  EXPECT_FALSE(Page().KFMapUndoMenuItem.Enabled());
}

// A history limited to 1000 steps gets 1005 of them, so steps "0" to "4" drop out. Index 0 is then
// the oldest kept step, "5". Exactly 1000 undos succeed before Undo returns null. Redo after that
// changes the Revision.
TEST(EditHistory, HoldsTheLimitOfStepsAndDropsTheOldest) {
  TEditHistory history(1000);
  const auto gf = std::make_shared<const TGF>();
  for (int i = 0; i < 1005; ++i) {
    TEditStep step;
    step.Caption = std::to_string(i);
    step.Operations.push_back({gf, gf, TIntegerPoint{0, 0}, 1, EditGFKindEdit});
    history.Record(std::move(step));
  }
  EXPECT_EQ(history.UndoCount(), 1000u);
  EXPECT_EQ(history.NextUndo()->Caption, "1004");
  EXPECT_EQ(history[0].Caption, "5");
  for (int i = 0; i < 1000; ++i) ASSERT_NE(history.Undo(), nullptr);
  EXPECT_EQ(history.Undo(), nullptr);
  const uint64_t revision = history.Revision();
  EXPECT_NE(history.Redo(), nullptr);
  EXPECT_NE(history.Revision(), revision);
}

// A notes run joins only steps at the same position that follow each other. Typing at {2, 1}
// starts a new step, and after EndRun the same position starts another.
TEST(EditHistory, ARunJoinsOnlyOnTheSameGF) {
  TEditHistory history;
  const auto gf = std::make_shared<const TGF>();
  const auto typed = [&](TIntegerPoint at) {
    TEditStep step;
    step.Run = EEditRun::Notes;
    step.Operations.push_back({gf, gf, at, 1, EditGFKindEdit});
    history.Record(std::move(step));
  };
  typed({1, 1});
  typed({1, 1});
  EXPECT_EQ(history.UndoCount(), 1u);
  typed({2, 1});
  EXPECT_EQ(history.UndoCount(), 2u);
  history.EndRun();
  typed({2, 1});
  EXPECT_EQ(history.UndoCount(), 3u);
}

// What the recovery file learns of each change: the step whose GFs changed.
TEST(EditHistory, TheChangedStepIsTheOneRecordedJoinedUndoneOrRedone) {
  // The limit is 2. The joined record reports "b" because joining keeps the step it joins into.
  // Undo reports the step it took back, and redo the step it made again. Clear leaves no changed
  // step.
  TEditHistory history(2);
  const auto gf = std::make_shared<const TGF>();
  const auto record = [&](const std::string& caption, EEditRun run = EEditRun::None) {
    TEditStep step;
    step.Caption = caption;
    step.Run = run;
    step.Operations.push_back({gf, gf, TIntegerPoint{1, 1}, 1, EditGFKindEdit});
    history.Record(std::move(step));
    return history.ChangedStep() ? history.ChangedStep()->Caption : "none";
  };
  EXPECT_EQ(history.ChangedStep(), nullptr);
  EXPECT_EQ(record("a"), "a");
  EXPECT_EQ(record("b", EEditRun::Notes), "b");
  EXPECT_EQ(record("joined into b", EEditRun::Notes), "b");
  EXPECT_EQ(record("c"), "c");  // "a" drops out at the limit
  history.Undo();
  EXPECT_EQ(history.ChangedStep()->Caption, "c");
  history.Undo();
  EXPECT_EQ(history.ChangedStep()->Caption, "b");
  history.Redo();
  EXPECT_EQ(history.ChangedStep()->Caption, "b");
  history.Clear();
  EXPECT_EQ(history.ChangedStep(), nullptr);
}

}  // namespace
