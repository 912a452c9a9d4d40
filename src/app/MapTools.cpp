// The main window's tools for getting about the map and for the alliance: "Gehe zu",
// the find panel, and taking over a fellow player's map as one undo step.
#include <algorithm>
#include <exception>

#include "app/KUVManagerMainWindow.h"
#include "files/Merge.h"

void TMainForm::BuildMapTools() {
  // Before "Speichern".
  const auto save = std::find(FileMenu.Items.begin(), FileMenu.Items.end(), &SaveMenuItem);
  FileMenu.Insert(static_cast<int>(save - FileMenu.Items.begin()), TakeOverMapMenuItem);
  TakeOverMapMenuItem.OnClick = [this](TControlState& sender) { TakeOverMapMenuItemClick(sender); };
  TakeOverMapDialog = {"Karte eines Mitspielers übernehmen", ".map",
                       "KuvManager-Datenfile (*.map)|*.map|Alle Dateien (*.*)|*.*", ""};

  EditMenu.Add(N4);
  EditMenu.Add(EditGoToMenuItem);
  EditMenu.Add(EditFindMenuItem);
  EditGoToMenuItem.ShortCut = "Ctrl+G";
  EditFindMenuItem.ShortCut = "Ctrl+F";
  EditGoToMenuItem.OnClick = [this](TControlState& sender) { EditGoToMenuItemClick(sender); };
  EditFindMenuItem.OnClick = [this](TControlState& sender) { EditFindMenuItemClick(sender); };

  const auto show = [this](uint8_t plane, TIntegerPoint p) { ShowGFOnMap(plane, p); };
  GoToForm.OnGoTo = [this](uint8_t plane, TIntegerPoint p) {
    ShowGFOnMap(plane, p);
    // Back to the map, so the arrow keys go on from the GF.
    if (TGFMapEditor* view = ViewOfPlane(plane)) view->SetFocus();
  };
  FindForm.StygienMap = StygienMap.get();
  FindForm.EldrienMap = EldrienMap.get();
  FindForm.OnShowGF = show;
  FindForm.OnMarkGFs = [this](const std::vector<TIntegerPoint>& stygien, const std::vector<TIntegerPoint>& eldrien) {
    MarkGFs(stygien, eldrien);
  };
  MergeReportForm.OnShowGF = show;
}

void TMainForm::EditGoToMenuItemClick(TControlState&) { GoToForm.Show(); }

void TMainForm::EditFindMenuItemClick(TControlState&) { FindForm.Show(); }

void TMainForm::ShowWorldOnMapPage(uint8_t plane) {
  if (!MapPageForm) return;
  if (!OnMapPage()) {
    // As if the user had switched: the views redraw and the menus follow.
    ModulesPageControl.SetActivePageIndex(MapPageIndex);
    MapTabSheetShow(MapTabSheet);
    ModulesPageControlChange(ModulesPageControl);
  }
  const int tab = plane == 1 ? TMapPageForm::StygienPageIndex : TMapPageForm::EldrienPageIndex;
  if (MapPageForm->GFMapPageControl.ActivePageIndex() != tab) {
    MapPageForm->GFMapPageControl.SetActivePageIndex(tab);
    MapPageForm->GFMapPageControlChange(MapPageForm->GFMapPageControl);
  }
}

void TMainForm::ShowGFOnMap(uint8_t plane, TIntegerPoint p) {
  TGFMapEditor* view = ViewOfPlane(plane);
  if (!view || !TGFMap::InGrid(p.X, p.Y)) return;
  ShowWorldOnMapPage(plane);
  view->SelectCell(p.X, p.Y);
  view->CenterOn(p.X, p.Y);
  // The selection frame moved even when the map did not scroll.
  view->Invalidate();
}

void TMainForm::MarkGFs(const std::vector<TIntegerPoint>& stygien, const std::vector<TIntegerPoint>& eldrien) {
  if (!MapPageForm) return;
  if (!stygien.empty()) MapPageForm->StygienMapEditor->SetMarks(stygien);
  if (!eldrien.empty()) MapPageForm->EldrienMapEditor->SetMarks(eldrien);
  if (stygien.empty() && eldrien.empty()) return;

  // The map page shows the marks: the world shown if it has some, else the other.
  const bool showsStygien = MapPageForm->GFMapPageControl.ActivePageIndex() == TMapPageForm::StygienPageIndex;
  ShowWorldOnMapPage((showsStygien ? !stygien.empty() : eldrien.empty()) ? 1 : 2);
  MarkedGFChanged();
}

void TMainForm::TakeOverMapMenuItemClick(TControlState&) {
  if (const std::optional<std::string> fileName = Dialogs.OpenFileName(TakeOverMapDialog)) TakeOverMap(*fileName);
}

void TMainForm::TakeOverMap(const std::string& fileName) {
  // The other file is read whole before anything of mine changes.
  std::unique_ptr<TOtherMapFile> theirs;
  try {
    theirs = ReadOtherMapFile(fileName);
  } catch (const std::exception& e) {
    Dialogs.ShowError("Die Karte konnte nicht übernommen werden; es wurde nichts geändert.\r" + std::string(e.what()));
    return;
  }
  const TMergePlan plan = PlanMerge(*StygienMap, *EldrienMap, *GFOwnerList, *theirs);
  theirs.reset();

  if (!plan.Changes.empty()) {
    TEditStep step;
    step.Caption = "Karte übernehmen";
    step.OwnerCountBefore = GFOwnerList->size();
    for (const std::string& name : plan.NewOwners) step.AddedOwners.push_back(std::make_shared<TGFOwner>(TGFOwner{name}));
    step.Operations.reserve(plan.Changes.size());
    for (const TMergeChange& change : plan.Changes)
      step.Operations.push_back({change.Before, change.After, change.Position, change.Plane, EditGFKindMerge});
    // Recorded, then made as a redo makes it: one way of putting GFs into the maps.
    EditGFActionsClipboard.Record(std::move(step));
    ApplyStep(EditGFActionsClipboard.back(), false);
    MarkGFs(plan.ChangedPositions(1), plan.ChangedPositions(2));
  }
  MergeReportForm.ShowReport(plan);
}
