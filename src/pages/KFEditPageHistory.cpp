// The GF editor page's edits as steps of the edit history, and its undo and redo.
#include <exception>

#include "pages/KFEditPage.h"

TKFEditForm::TEditScope::TEditScope(TKFEditForm& form, const char* caption, EEditRun run)
    : Form(form), Caption(caption), Run(run) {
  ++Form.FEditDepth;
}

TKFEditForm::TEditScope::~TEditScope() {
  if (--Form.FEditDepth > 0) return;
  try {
    Form.RecordEdit(Caption, Run);
  } catch (const std::exception&) {
    // Out of memory for the copy: the edit stands, only its step is missing.
  }
}

TNotifyHandler TKFEditForm::Edit(void (TKFEditForm::*handler)(TControlState&), const char* caption, EEditRun run) {
  return [this, handler, caption, run](TControlState& sender) {
    const TEditScope scope(*this, caption, run);
    (this->*handler)(sender);
  };
}

void TKFEditForm::WatchShownGF() {
  const TGF& gf = GF();
  FWatchedGF = nullptr;
  FWatchedState.reset();
  TGFMap* map = gf.Coord.Plane == 1 ? StygienMap : EldrienMap;
  if (!EditHistory || !map) return;
  try {
    FWatchedPosition = map->CoordSystem().CoordToIndex(gf.Coord);
  } catch (const std::exception&) {
    return;  // a GF that lies in no cell (the placeholder) is not recorded
  }
  // Only a GF of the map is recorded, not the editor's placeholder.
  if (!TGFMap::InGrid(FWatchedPosition.X, FWatchedPosition.Y) ||
      map->Peek(FWatchedPosition.X, FWatchedPosition.Y) != &gf)
    return;
  FWatchedPlane = map->plane();
  FWatchedState = std::make_shared<const TGF>(gf);
  FWatchedGF = &gf;
  FWatchedOwnerCount = GFOwnerList ? GFOwnerList->size() : 0;
}

void TKFEditForm::RecordEdit(const char* caption, EEditRun run) {
  // Another GF (or another object at the place of the watched one) is no edit.
  if (!EditHistory || !FWatchedState || FWatchedGF != &GF()) return;
  const TGF& gf = GF();
  if (SameContents(*FWatchedState, gf)) return;

  TEditGFOperation operation;
  operation.OldGF = FWatchedState;
  operation.NewGF = std::make_shared<const TGF>(gf);
  operation.Position = FWatchedPosition;
  operation.Plane = FWatchedPlane;
  operation.Kind = EditGFKindEdit;

  TEditStep step;
  step.Caption = caption ? caption : EditCaption(*FWatchedState, gf);
  step.Run = run;
  step.OwnerCountBefore = FWatchedOwnerCount;
  if (GFOwnerList && GFOwnerList->size() > FWatchedOwnerCount)
    step.AddedOwners.assign(GFOwnerList->begin() + static_cast<std::ptrdiff_t>(FWatchedOwnerCount),
                            GFOwnerList->end());
  FWatchedState = operation.NewGF;
  FWatchedOwnerCount = GFOwnerList ? GFOwnerList->size() : 0;
  step.Operations.push_back(std::move(operation));
  EditHistory->Record(std::move(step));
}

void TKFEditForm::EditUndoExecute(TControlState&) {
  if (OnUndo) OnUndo();
}

void TKFEditForm::EditRedoExecute(TControlState&) {
  if (OnRedo) OnRedo();
}

void TKFEditForm::UpdateUndoItems() {
  const TEditStep* undo = EditHistory ? EditHistory->NextUndo() : nullptr;
  const TEditStep* redo = EditHistory ? EditHistory->NextRedo() : nullptr;
  KFMapUndoMenuItem.SetEnabled(undo != nullptr);
  KFMapRedoMenuItem.SetEnabled(redo != nullptr);
  KFMapUndoMenuItem.SetHint(undo ? "Rückgängig: " + undo->Caption : std::string());
  KFMapRedoMenuItem.SetHint(redo ? "Wiederherstellen: " + redo->Caption : std::string());
}
