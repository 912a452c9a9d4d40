// The GF clipboard and the undo history of the main window: cut, copy and paste of
// whole GFs on the map view shown, in either world, and undo of cuts and pastes.
#include "app/EditGFOperation.h"

#include "app/KUVManagerMainWindow.h"

TGFMapEditor* TMainForm::ViewOfPlane(uint8_t plane) const {
  if (!MapPageForm) return nullptr;
  if (plane == 1) return MapPageForm->StygienMapEditor.get();
  if (plane == 2) return MapPageForm->EldrienMapEditor.get();
  return nullptr;
}

void TMainForm::ReplaceGF(TGFMap& map, TIntegerPoint position, std::unique_ptr<TGF> gf, TGFMapEditor* view) {
  // The GF that stands there now is freed by the map; an editor showing it must not
  // keep it.
  const TGF* replaced = map.Peek(position.X, position.Y);
  const bool edited = KFEditForm && replaced && &KFEditForm->KFMapEditor.GF() == replaced;
  if (replaced && InitialGF == replaced) InitialGF = nullptr;

  if (view && view->GFMap == &map && view->SelectedCell() == position)
    view->SetSelectedGF(std::move(gf));
  else
    map.setElement(position.X, position.Y, std::move(gf));

  if (edited) KFEditForm->KFMapEditor.SetGF(map.getElement(position.X, position.Y));
}

void TMainForm::MapEditCutActionExecute(TControlState&) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!OnMapPage() || !view || !view->GFMap) return;
  TGFMap& map = *view->GFMap;
  const TIntegerPoint p = view->SelectedCell();

  TEditGFOperation operation;
  operation.NewGF = map.GFFactory().CreateGF(p.X, p.Y);
  operation.OldGF = std::make_unique<TGF>(view->SelectedGF());
  operation.Kind = EditGFKindCut;
  operation.Position = p;
  operation.Plane = map.plane();

  EditGFCopyBuffer = std::make_unique<TGF>(view->SelectedGF());
  EditGFActionsClipboard.push_back(std::move(operation));
  ReplaceGF(map, p, map.GFFactory().CreateGF(p.X, p.Y), view);
}

void TMainForm::MapEditCopyActionExecute(TControlState&) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!OnMapPage() || !view || !view->GFMap) return;
  EditGFCopyBuffer = std::make_unique<TGF>(view->SelectedGF());
}

void TMainForm::MapEditPasteActionExecute(TControlState&) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!OnMapPage() || !view || !view->GFMap || !EditGFCopyBuffer) return;
  TGFMap& map = *view->GFMap;
  const TIntegerPoint p = view->SelectedCell();

  // The clipboard takes the target's coordinate and keeps it.
  EditGFCopyBuffer->Coord = map.CoordFactory().CreateCoordFromIndex(p.X, p.Y);

  TEditGFOperation operation;
  operation.NewGF = std::make_unique<TGF>(*EditGFCopyBuffer);
  operation.OldGF = std::make_unique<TGF>(view->SelectedGF());
  operation.Kind = EditGFKindPaste;
  operation.Position = p;
  operation.Plane = map.plane();
  EditGFActionsClipboard.push_back(std::move(operation));

  ReplaceGF(map, p, std::make_unique<TGF>(*EditGFCopyBuffer), view);
}

void TMainForm::MapEditUndoActionExecute(TControlState&) {
  if (!OnMapPage()) return;
  if (!EditGFActionsClipboard.empty()) {
    TEditGFOperation& last = EditGFActionsClipboard.back();
    if (last.Kind == EditGFKindCut || last.Kind == EditGFKindPaste) {
      TGFMapEditor* target = ViewOfPlane(last.Plane);
      if (target && target->GFMap && last.Position) {
        ReplaceGF(*target->GFMap, *last.Position, std::move(last.OldGF), nullptr);
        // A view of the other world is drawn anew when it is next shown.
        target->InvalidateMap();
      }
    }
    EditGFActionsClipboard.pop_back();
  }
  if (TGFMapEditor* view = CurrentMapEditor()) view->InvalidateMap();
}
