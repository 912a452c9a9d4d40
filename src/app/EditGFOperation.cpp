// The GF clipboard and the edit history of the main window: cut, copy and paste of
// whole GFs on the map view shown, and undo and redo of every step of the history,
// whichever page made it.
#include <algorithm>

#include "app/KUVManagerMainWindow.h"

TGFMapEditor* TMainForm::ViewOfPlane(uint8_t plane) const {
  if (!MapPageForm) return nullptr;
  if (plane == 1) return MapPageForm->StygienMapEditor.get();
  if (plane == 2) return MapPageForm->EldrienMapEditor.get();
  return nullptr;
}

TGFMap* TMainForm::MapOfPlane(uint8_t plane) const {
  if (plane == 1) return StygienMap.get();
  if (plane == 2) return EldrienMap.get();
  return nullptr;
}

void TMainForm::ReplaceGF(TGFMap& map, TIntegerPoint position, std::unique_ptr<TGF> gf, TGFMapEditor* view,
                          bool keepEmpty) {
  // The GF that stands there now is freed by the map; an editor showing it must not
  // keep it.
  const TGF* replaced = map.Peek(position.X, position.Y);
  const bool edited = KFEditForm && replaced && &KFEditForm->KFMapEditor.GF() == replaced;
  if (replaced && InitialGF == replaced) InitialGF = nullptr;

  if (keepEmpty) {
    map.Store(position.X, position.Y, std::move(gf));
    if (view && view->GFMap == &map) view->GFChanged(position.X, position.Y);
  } else if (view && view->GFMap == &map && view->SelectedCell() == position) {
    view->SetSelectedGF(std::move(gf));
  } else {
    map.setElement(position.X, position.Y, std::move(gf));
    if (view && view->GFMap == &map) view->GFChanged(position.X, position.Y);
  }

  if (edited) KFEditForm->KFMapEditor.SetGF(map.getElement(position.X, position.Y));
}

void TMainForm::RecordMapEdit(TGFMapEditor& view, const TGF& gf, EEditGFKind kind, const char* caption) {
  TGFMap& map = *view.GFMap;
  TEditGFOperation operation;
  operation.OldGF = std::make_shared<const TGF>(view.SelectedGF());
  operation.NewGF = std::make_shared<const TGF>(gf);
  operation.Kind = kind;
  operation.Position = view.SelectedCell();
  operation.Plane = map.plane();

  TEditStep step;
  step.Caption = caption;
  step.OwnerCountBefore = GFOwnerList ? GFOwnerList->size() : 0;
  step.Operations.push_back(std::move(operation));
  EditGFActionsClipboard.Record(std::move(step));
}

void TMainForm::MapEditCutActionExecute(TControlState&) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!OnMapPage() || !view || !view->GFMap) return;
  TGFMap& map = *view->GFMap;
  const TIntegerPoint p = view->SelectedCell();

  const std::unique_ptr<TGF> empty = map.GFFactory().CreateGF(p.X, p.Y);
  // A selected row outside the grid raises here, before anything is recorded.
  EditGFCopyBuffer = std::make_unique<TGF>(view->SelectedGF());
  RecordMapEdit(*view, *empty, EditGFKindCut, "Ausschneiden");
  ReplaceGF(map, p, map.GFFactory().CreateGF(p.X, p.Y), view);
}

void TMainForm::MapEditCopyActionExecute(TControlState&) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!OnMapPage() || !view || !view->GFMap) return;
  EditGFCopyBuffer = std::make_unique<TGF>(view->SelectedGF());
  UpdateEditItems();
}

void TMainForm::MapEditPasteActionExecute(TControlState&) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!OnMapPage() || !view || !view->GFMap || !EditGFCopyBuffer) return;
  TGFMap& map = *view->GFMap;
  const TIntegerPoint p = view->SelectedCell();

  // The clipboard takes the target's coordinate and keeps it.
  EditGFCopyBuffer->Coord = map.CoordFactory().CreateCoordFromIndex(p.X, p.Y);
  RecordMapEdit(*view, *EditGFCopyBuffer, EditGFKindPaste, "Einfügen");
  ReplaceGF(map, p, std::make_unique<TGF>(*EditGFCopyBuffer), view);
}

void TMainForm::MapEditUndoActionExecute(TControlState&) {
  if (OnMapPage()) UndoEdit();
}

void TMainForm::MapEditRedoActionExecute(TControlState&) {
  if (OnMapPage()) RedoEdit();
}

void TMainForm::UndoEdit() {
  if (const TEditStep* step = EditGFActionsClipboard.Undo()) {
    ApplyStep(*step, true);
    ShowStep(*step);
  }
  if (TGFMapEditor* view = CurrentMapEditor(); view && OnMapPage()) view->InvalidateMap();
}

void TMainForm::RedoEdit() {
  if (const TEditStep* step = EditGFActionsClipboard.Redo()) {
    ApplyStep(*step, false);
    ShowStep(*step);
  }
}

void TMainForm::ApplyStep(const TEditStep& step, bool undo) {
  // The application-wide owners: the step's additions go and come back, as long as
  // the list is as the step left it.
  if (GFOwnerList) {
    TGFOwnerList& owners = *GFOwnerList;
    const size_t before = step.OwnerCountBefore;
    if (undo && owners.size() == before + step.AddedOwners.size())
      owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(before), owners.end());
    else if (!undo && owners.size() == before)
      owners.insert(owners.end(), step.AddedOwners.begin(), step.AddedOwners.end());
  }

  // Back in reverse order, so a GF changed twice in one step ends as it began.
  // A GF copy without a GF stands for a cell that held none. Cut and paste store as
  // the map does (an empty GF empties the cell); other steps give back exactly what
  // was stored. A step of many GFs (a taken-over map) redraws each view once at the
  // end instead of once per GF.
  const bool many = step.Operations.size() > 1;
  const auto apply = [&](const TEditGFOperation& operation) {
    TGFMap* map = MapOfPlane(operation.Plane);
    if (!map || !operation.Position) return;
    const TIntegerPoint p = *operation.Position;
    const TGF* gf = undo ? operation.OldGF.get() : operation.NewGF.get();
    const bool asStored = gf && operation.Kind != EditGFKindCut && operation.Kind != EditGFKindPaste;
    ReplaceGF(*map, p, gf ? std::make_unique<TGF>(*gf) : map->GFFactory().CreateGF(p.X, p.Y),
              many ? nullptr : ViewOfPlane(operation.Plane), asStored);
  };
  if (undo)
    std::for_each(step.Operations.rbegin(), step.Operations.rend(), apply);
  else
    std::for_each(step.Operations.begin(), step.Operations.end(), apply);
  if (many)
    for (const uint8_t plane : {uint8_t{1}, uint8_t{2}})
      if (TGFMapEditor* view = ViewOfPlane(plane); view && view->GFMap == MapOfPlane(plane)) view->InvalidateMap();

  // The owner combo lists the application-wide owners.
  if (KFEditForm && !step.AddedOwners.empty())
    KFEditForm->KFMapEditorGFChanged(KFEditForm->KFMapEditor);
}

void TMainForm::ShowStep(const TEditStep& step) {
  if (step.Operations.size() != 1) return;
  const TEditGFOperation& operation = step.Operations.front();
  TGFMap* map = MapOfPlane(operation.Plane);
  if (!map || !operation.Position) return;
  const TIntegerPoint p = *operation.Position;

  if (ModulesPageControl.ActivePageIndex() == GFEditorPageIndex && KFEditForm) {
    TGF& gf = map->getElement(p.X, p.Y);
    if (&KFEditForm->KFMapEditor.GF() != &gf) KFEditForm->KFMapEditor.SetGF(gf);
  } else if (OnMapPage()) {
    ShowGFOnMap(operation.Plane, p);
  }
}

void TMainForm::UpdateEditItems() {
  const bool active = !MapEditActionList.Suspended();
  const TEditStep* undo = EditGFActionsClipboard.NextUndo();
  const TEditStep* redo = EditGFActionsClipboard.NextRedo();
  MapEditUndoAction.SetEnabled(undo != nullptr);
  MapEditRedoAction.SetEnabled(redo != nullptr);
  MapEditPasteAction.SetEnabled(EditGFCopyBuffer != nullptr);
  EditUndoMenuItem.SetHint(undo ? "Zurücknehmen: " + undo->Caption : std::string());
  EditRedoMenuItem.SetHint(redo ? "Wiederherstellen: " + redo->Caption : std::string());

  // The items show their actions: disabled, their shortcuts cannot take a key off its page.
  const std::pair<TMenuItemState*, TActionState*> items[] = {
      {&EditUndoMenuItem, &MapEditUndoAction}, {&EditRedoMenuItem, &MapEditRedoAction},
      {&EditCutMenuItem, &MapEditCutAction},   {&EditCopyMenuItem, &MapEditCopyAction},
      {&EditPasteMenuItem, &MapEditPasteAction},
  };
  for (const auto& [item, action] : items) item->SetEnabled(active && action->Enabled());
  if (MapPageForm) MapPageForm->PasteMenuItem.SetEnabled(EditGFCopyBuffer != nullptr);
  if (KFEditForm) KFEditForm->UpdateUndoItems();
}
