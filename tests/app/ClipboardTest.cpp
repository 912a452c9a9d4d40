// The GF clipboard and the edit history: cut, copy, paste, undo and redo on the map
// view shown, within and across the two worlds.
#include "AppFixture.h"

namespace {

using apptest::Content;

// Every test starts on the Karte page with Stygien shown. A and B in Stygien and C in Eldrien get
// one terrain and a note naming their letter. Empty is left unfilled, so a GF only appears there
// when a test reaches that cell.
class ClipboardTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    StartOnMapPage();
    Fill(Stygien(A), 200, "A");
    Fill(Stygien(B), 300, "B");
    Fill(Eldrien(C), 400, "C");
    ShowWorld(TMapPageForm::StygienPageIndex);
  }
  // The user selects a GF on the view shown and runs an action (Ctrl+X, ...).
  void At(TIntegerPoint p, TActionState& action) {
    // The cell is selected on whichever view is in front, so a ShowWorld call before At decides
    // which world the action works on. Execute returns false for an action that is disabled, and
    // that check fails the test.
    MapPage().CurrentMapEditor().SelectCell(p.X, p.Y);
    EXPECT_TRUE(action.Execute());
  }
  TActionState& Cut() { return Main().MapEditCutAction; }
  TActionState& Copy() { return Main().MapEditCopyAction; }
  TActionState& Paste() { return Main().MapEditPasteAction; }
  TActionState& Undo() { return Main().MapEditUndoAction; }
  TActionState& Redo() { return Main().MapEditRedoAction; }
  // Gives the first operation of history step number step, counted from the oldest (0). Every step
  // these tests record holds one operation.
  const TEditGFOperation& Operation(size_t step) const { return Main().EditGFActionsClipboard[step].Operations.at(0); }
  size_t Undoable() const { return Main().EditGFActionsClipboard.UndoCount(); }
  TGF& Stygien(TIntegerPoint p) { return Main().StygienMap->getElement(p.X, p.Y); }
  TGF& Eldrien(TIntegerPoint p) { return Main().EldrienMap->getElement(p.X, p.Y); }
  // Gives the coordinate that belongs to a cell index. The tests compare it against a GF's Coord
  // to see that a GF carries the coordinate of the cell it now sits in, not the one it came from.
  TKUVCoord StygienCoord(TIntegerPoint p) { return Main().StygienMap->CoordFactory().CreateCoordFromIndex(p.X, p.Y); }
  TKUVCoord EldrienCoord(TIntegerPoint p) { return Main().EldrienMap->CoordFactory().CreateCoordFromIndex(p.X, p.Y); }
  std::vector<std::string> Notes(const TGF& gf) { return gf.Notes; }
  // The note is appended, so after SetUp the notes of A, B and C read {"A"}, {"B"} and {"C"}. The
  // tests compare notes against these single letters to tell which GF ended up where.
  static void Fill(TGF& gf, uint16_t terrain, const std::string& note) {
    gf.Kf(1).SetTerrain(TTerrain(terrain));
    gf.Notes.push_back(note);
  }

  const TIntegerPoint A{10, 10};
  const TIntegerPoint B{20, 30};
  const TIntegerPoint C{60, 40};
  const TIntegerPoint Empty{70, 70};
};

// Checks the values a record starts with before any cut or paste fills it in.
TEST(EditGFOperationTest, ANewRecordHoldsNothing) {
  const TEditGFOperation operation;
  EXPECT_FALSE(operation.OldGF);
  EXPECT_FALSE(operation.NewGF);
  EXPECT_FALSE(operation.Position);
  EXPECT_EQ(operation.Plane, 0);
  EXPECT_EQ(operation.Kind, 255);
}

// Cut at A records one step. Plane 1 is Stygien, OldGF is a copy of A's content, and NewGF is an
// empty GF with A's coordinate. Paste at B then records a second step with OldGF b and NewGF a.
// The two undos go back in reverse order, so B returns before A does.
TEST_F(ClipboardTest, CutAPasteBUndoUndoRestoresBothAndTheClipboardKeepsBsCoordinate) {
  const auto a = Content(Stygien(A));
  const auto b = Content(Stygien(B));
  At(A, Cut());
  EXPECT_TRUE(Main().StygienMap->IsUnset(A.X, A.Y));
  ASSERT_EQ(Undoable(), 1u);
  const TEditGFOperation& cut = Operation(0);
  EXPECT_EQ(cut.Kind, EditGFKindCut);
  EXPECT_EQ(cut.Plane, 1);
  EXPECT_EQ(cut.Position, A);
  EXPECT_EQ(Content(*cut.OldGF), a);
  EXPECT_TRUE(cut.NewGF->IsEmpty());
  EXPECT_EQ(cut.NewGF->Coord, StygienCoord(A));

  At(B, Paste());
  EXPECT_EQ(Content(Stygien(B)), a);
  EXPECT_EQ(Stygien(B).Coord, StygienCoord(B));
  ASSERT_EQ(Undoable(), 2u);
  const TEditGFOperation& paste = Operation(1);
  EXPECT_EQ(paste.Kind, EditGFKindPaste);
  EXPECT_EQ(paste.Position, B);
  EXPECT_EQ(Content(*paste.OldGF), b);
  EXPECT_EQ(Content(*paste.NewGF), a);

  Undo().Execute();
  EXPECT_EQ(Content(Stygien(B)), b);
  EXPECT_TRUE(Main().StygienMap->IsUnset(A.X, A.Y));
  Undo().Execute();
  EXPECT_EQ(Content(Stygien(A)), a);
  EXPECT_EQ(Stygien(A).Coord, StygienCoord(A));
  EXPECT_FALSE(Undo().Enabled());

  // Undo leaves the copy buffer alone. Its coordinate is now B's, because the paste gave the
  // pasted content the coordinate of its target.
  ASSERT_TRUE(Main().EditGFCopyBuffer);
  EXPECT_EQ(Content(*Main().EditGFCopyBuffer), a);
  EXPECT_EQ(Main().EditGFCopyBuffer->Coord, StygienCoord(B));

  // Redo makes both again, and a new edit after an undo drops what could be redone.
  EXPECT_TRUE(Redo().Execute());
  EXPECT_TRUE(Main().StygienMap->IsUnset(A.X, A.Y));
  EXPECT_TRUE(Redo().Execute());
  EXPECT_EQ(Content(Stygien(B)), a);
  EXPECT_FALSE(Redo().Enabled());
  // After this undo only the cut is still in place. Pasting at Empty records a new step, which
  // drops the redo of the paste at B, so B keeps its own content.
  EXPECT_TRUE(Undo().Execute());
  At(Empty, Paste());
  EXPECT_FALSE(Redo().Enabled());
  EXPECT_EQ(Content(Stygien(B)), b);
}

// Copy records no step, which is why the history stays empty. Each paste puts in a separate GF
// that takes the coordinate of its target, and the source A is left as it was.
TEST_F(ClipboardTest, CopyAPasteBGivesBAsContentWithItsOwnCoordinateAndOneUndoRestoresB) {
  const auto a = Content(Stygien(A));
  const auto b = Content(Stygien(B));
  At(A, Copy());
  EXPECT_TRUE(Main().EditGFActionsClipboard.empty());
  EXPECT_TRUE(Paste().Enabled());
  At(B, Paste());
  EXPECT_EQ(Content(Stygien(B)), a);
  EXPECT_EQ(Stygien(B).Coord, StygienCoord(B));
  EXPECT_EQ(Content(Stygien(A)), a);
  EXPECT_EQ(Stygien(A).Coord, StygienCoord(A));
  // Three pastes from one copy are three independent GFs.
  At(Empty, Paste());
  // A note added at Empty shows up neither in B nor in the buffer, so no paste shares a GF with
  // another paste or with the buffer.
  Stygien(Empty).Notes.push_back("nur hier");
  EXPECT_EQ(Notes(Stygien(B)), std::vector<std::string>{"A"});
  EXPECT_EQ(Main().EditGFCopyBuffer->Notes, std::vector<std::string>{"A"});

  // The first undo takes back the paste at Empty and the second the paste at B. The copy added
  // nothing to undo.
  Undo().Execute();
  Undo().Execute();
  EXPECT_EQ(Content(Stygien(B)), b);
  EXPECT_TRUE(Main().StygienMap->IsUnset(Empty.X, Empty.Y));
}

TEST_F(ClipboardTest, PastingAnEmptyClipboardGFEmptiesTheTargetAndUndoBringsItBack) {
  const auto b = Content(Stygien(B));
  At(Empty, Copy());  // creates the empty GF and copies it
  At(B, Paste());
  // An empty pasted GF leaves its target cell unset, just as a cut does.
  EXPECT_TRUE(Main().StygienMap->IsUnset(B.X, B.Y));
  Undo().Execute();
  EXPECT_EQ(Content(Stygien(B)), b);
}

// The cut happens on the Stygien view and the paste on the Eldrien view. The paste's step is
// stored under plane 2, the world of its target, and the GF takes Eldrien's coordinate for C.
TEST_F(ClipboardTest, AGFCutInOneWorldIsPastedIntoTheOtherWithTheTargetsCoordinate) {
  const auto a = Content(Stygien(A));
  At(A, Cut());
  ShowWorld(TMapPageForm::EldrienPageIndex);
  At(C, Paste());
  EXPECT_EQ(Content(Eldrien(C)), a);
  EXPECT_EQ(Eldrien(C).Coord, EldrienCoord(C));
  EXPECT_EQ(Main().EditGFActionsClipboard.back().Operations.at(0).Plane, 2);
}

// Undo is run while Stygien is in front with B selected. It still takes back the Eldrien paste,
// changes nothing in Stygien and keeps the copy buffer.
TEST_F(ClipboardTest, UndoActsOnTheRecordsWorldAndShowsIt) {
  const auto c = Content(Eldrien(C));
  At(A, Copy());
  ShowWorld(TMapPageForm::EldrienPageIndex);
  At(C, Paste());
  ShowWorld(TMapPageForm::StygienPageIndex);
  const auto a = Content(Stygien(A));
  StygienView().SelectCell(B.X, B.Y);

  Undo().Execute();
  EXPECT_EQ(Content(Eldrien(C)), c);
  EXPECT_EQ(Content(Stygien(A)), a);
  EXPECT_TRUE(Main().EditGFCopyBuffer);
  // The world of the step comes to the front with its GF selected; Stygien keeps its selection.
  EXPECT_EQ(MapPage().GFMapPageControl.ActivePageIndex(), TMapPageForm::EldrienPageIndex);
  EXPECT_EQ(EldrienView().SelectedCell(), C);
  EXPECT_EQ(StygienView().SelectedCell(), B);
  // The world the undo acted on has its view marked to be drawn again.
  EXPECT_TRUE(EldrienView().NeedsRebuild());
}

// With no buffer and no history, the actions, the Edit menu and the popup menu are all disabled.
// The tests below call the handlers directly as well.
TEST_F(ClipboardTest, PasteWithAnEmptyClipboardAndUndoWithAnEmptyHistoryDoNothing) {
  const auto b = Content(Stygien(B));
  StygienView().SelectCell(B.X, B.Y);
  // Disabled, in the menu as well.
  for (TActionState* action : {&Paste(), &Undo(), &Redo()}) EXPECT_FALSE(action->Execute()) << action->Name();
  for (TMenuItemState* item : {&Main().EditPasteMenuItem, &Main().EditUndoMenuItem, &Main().EditRedoMenuItem,
                               &MapPage().PasteMenuItem})
    EXPECT_FALSE(item->Enabled()) << item->Name();
  // Calling the handler directly, past the disabled action, still changes nothing and records
  // nothing.
  Main().MapEditPasteActionExecute(Paste());
  EXPECT_EQ(Content(Stygien(B)), b);
  EXPECT_TRUE(Main().EditGFActionsClipboard.empty());
  EXPECT_FALSE(Main().EditGFCopyBuffer);

  // Before the undo handler runs, the view has not been rebuilt. Afterwards a rebuild is asked for
  // even though there was nothing to undo.
  EXPECT_EQ(StygienView().RebuildCount(), 0);
  Main().MapEditUndoActionExecute(Undo());
  EXPECT_EQ(Content(Stygien(B)), b);
  // Still redrawn.
  EXPECT_TRUE(StygienView().NeedsRebuild());
}

// Selecting Empty creates an empty GF there. The cut records that GF, with Empty's coordinate, as
// OldGF and leaves the cell unset again.
TEST_F(ClipboardTest, CuttingAnEmptyCellRecordsTheGFCreatedThere) {
  At(Empty, Cut());
  ASSERT_EQ(Undoable(), 1u);
  EXPECT_TRUE(Operation(0).OldGF->IsEmpty());
  EXPECT_EQ(Operation(0).OldGF->Coord, StygienCoord(Empty));
  EXPECT_TRUE(Main().EditGFCopyBuffer->IsEmpty());
  EXPECT_TRUE(Main().StygienMap->IsUnset(Empty.X, Empty.Y));
}

// The copy at A runs while Karte is still shown, so the buffer holds {"A"}. Once the GF editor
// page is in front, every action returns false. Calling the handlers directly changes neither the
// map, the history nor the buffer.
TEST_F(ClipboardTest, OffTheKartePageTheActionsDoNothing) {
  At(A, Copy());
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  const auto b = Content(Stygien(B));
  StygienView().SelectCell(B.X, B.Y);
  for (TActionState* action : {&Cut(), &Copy(), &Paste(), &Undo(), &Redo()})
    EXPECT_FALSE(action->Execute()) << action->Name();
  // Nor the handlers themselves, however they are reached.
  Main().MapEditPasteActionExecute(Main().MapEditPasteAction);
  Main().MapEditCutActionExecute(Main().MapEditCutAction);
  EXPECT_EQ(Content(Stygien(B)), b);
  EXPECT_TRUE(Main().EditGFActionsClipboard.empty());
  EXPECT_EQ(Main().EditGFCopyBuffer->Notes, std::vector<std::string>{"A"});
}

// Trace: the cut at A is step 1. The paste at B is step 2, and B now holds {"A"}. The copy records
// nothing. Undo drops step 2, so B holds {"B"} again. The cut at B is a new step 2 and puts {"B"}
// in the buffer. The paste back at B is step 3. That makes 3 undoable steps, with B holding {"B"}.
TEST_F(ClipboardTest, TheEditMenuAndThePopupRunTheSameActions) {
  StygienView().SelectCell(A.X, A.Y);
  Main().EditCutMenuItem.Click();
  EXPECT_TRUE(Main().StygienMap->IsUnset(A.X, A.Y));
  StygienView().SelectCell(B.X, B.Y);
  MapPage().PasteMenuItem.Click();
  EXPECT_EQ(Notes(Stygien(B)), std::vector<std::string>{"A"});
  MapPage().CopyMenuItem.Click();
  Main().EditUndoMenuItem.Click();
  EXPECT_EQ(Notes(Stygien(B)), std::vector<std::string>{"B"});
  MapPage().CutMenuItem.Click();
  EXPECT_TRUE(Main().StygienMap->IsUnset(B.X, B.Y));
  Main().EditPasteMenuItem.Click();
  Main().EditCopyMenuItem.Click();
  EXPECT_EQ(Notes(Stygien(B)), std::vector<std::string>{"B"});
  EXPECT_EQ(Undoable(), 3u);
}

// The GF editor shows a GF that a cut, a paste or an undo replaces: it moves on to
// what stands there now instead of keeping the freed one.
TEST_F(ClipboardTest, TheGFEditorNeverKeepsAGFThatWasReplaced) {
  // The GF editor is a separate page. After every replacing step it must point at the GF that is
  // now in the cell, never at the GF that was replaced.
  TKFMapEditor& editor = GFEditor().KFMapEditor;
  int changes = 0;
  // The wrapper counts notifications and still calls the handler that was set before, so the
  // editor page keeps working as usual.
  editor.OnGFChanged = [&changes, page = editor.OnGFChanged](TKFMapEditor& sender) {
    ++changes;
    if (page) page(sender);
  };
  StygienView().SelectCell(A.X, A.Y);
  MapPage().LoadIntoGFEditorMenuItem.Click();
  ASSERT_EQ(&editor.GF(), &Stygien(A));
  // Karte is shown again because the map actions do nothing on any other page.
  Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);

  At(A, Cut());
  EXPECT_EQ(&editor.GF(), &Stygien(A));
  EXPECT_TRUE(editor.GF().IsEmpty());
  At(B, Copy());
  At(A, Paste());
  EXPECT_EQ(&editor.GF(), &Stygien(A));
  EXPECT_EQ(editor.GF().Notes, std::vector<std::string>{"B"});
  Undo().Execute();
  EXPECT_EQ(&editor.GF(), &Stygien(A));
  EXPECT_TRUE(editor.GF().IsEmpty());
  Undo().Execute();
  EXPECT_EQ(&editor.GF(), &Stygien(A));
  EXPECT_EQ(editor.GF().Notes, std::vector<std::string>{"A"});
  // The count runs from the load into the editor onward. Of the steps since then, only the copy
  // leaves the GF in place.
  EXPECT_EQ(changes, 5);

  // The start GF too.
  ASSERT_EQ(Main().InitialGF, &Stygien({50, 26}));
  At({50, 26}, Cut());
  EXPECT_EQ(Main().InitialGF, nullptr);
}

}  // namespace
