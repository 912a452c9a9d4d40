// The map page's logic.
#include "app/MapPage.h"

#include <cmath>

namespace {

// The GF radius that counts as 100 % zoom. ZoomMenuItemClick scales it by the item's tag and
// ZoomPercent divides by it, so the 50 % item gives a radius of 32.0 and a radius of 80 reads as
// 125 %.
constexpr double FullZoomRadius = 64.0;

}  // namespace

// Dialogs may be null; FormCreate hands the pointer to both views as it is.
TMapPageForm::TMapPageForm(TDialogs* dialogs) : Dialogs(dialogs) { FormCreate(); }

TMapPageForm::~TMapPageForm() = default;

void TMapPageForm::FormCreate() {
  // The order of AddPage gives the page indices, so Eldrien must be added first to match
  // EldrienPageIndex 0 and StygienPageIndex 1.
  GFMapPageControl.AddPage(MapEldrienTabSheet);
  GFMapPageControl.AddPage(MapStygienTabSheet);
  GFMapPageControl.SetActivePageIndex(EldrienPageIndex);
  GFMapPageControl.OnChange = [this](TControlState& sender) { GFMapPageControlChange(sender); };

  // Both views share these handlers; each handler tells the views apart by the sender it is given.
  const auto mouseMove = [this](TCairoPaintBox& sender, TShiftState shift, int x, int y) {
    MapViewMouseMove(sender, shift, x, y);
  };
  const auto mouseLeave = [this](TCairoPaintBox& sender) { MapViewMouseLeave(sender); };
  // A zoom by Ctrl+wheel shows in the status line as a zoom from the menu does.
  const auto zoomChanged = [this](TGFMapEditor&) { UpdateStatusBar(); };
  // A scroll, a centring or a zoom brings another GF under a pointer that stood still.
  const auto viewMoved = [this](TGFMapEditor& view) { MapViewMoved(view); };
  StygienMapEditor = std::make_unique<TGFMapEditor>();
  StygienMapEditor->CenterOn(50, 26);
  StygienMapEditor->PlaneName = "Stygien";
  StygienMapEditor->Dialogs = Dialogs;
  StygienMapEditor->OnMouseMove = mouseMove;
  StygienMapEditor->OnMouseLeave = mouseLeave;
  StygienMapEditor->OnZoomChanged = zoomChanged;
  StygienMapEditor->OnViewMoved = viewMoved;

  EldrienMapEditor = std::make_unique<TGFMapEditor>();
  EldrienMapEditor->CenterOn(50, 25);
  EldrienMapEditor->SelectCell(50, 25);
  EldrienMapEditor->PlaneName = "Eldrien";
  EldrienMapEditor->Dialogs = Dialogs;
  EldrienMapEditor->OnMouseMove = mouseMove;
  EldrienMapEditor->OnMouseLeave = mouseLeave;
  EldrienMapEditor->OnZoomChanged = zoomChanged;
  EldrienMapEditor->OnViewMoved = viewMoved;
  // Both views are attached so that either world's overview can be drawn ahead. SetShown further
  // down, once both views exist, tells DrawAhead which one is visible.
  DrawAhead.Attach(*EldrienMapEditor);
  DrawAhead.Attach(*StygienMapEditor);

  for (TMenuItemState* item : {&LoadIntoGFEditorMenuItem, &Separator1MenuItem, &CutMenuItem, &CopyMenuItem,
                               &PasteMenuItem, &Separator2MenuItem, &MarkMenuItem, &ClearMarksMenuItem,
                               &Separator3MenuItem, &GoToMenuItem, &CenterGFMenuItem, &ZoomMenuItem, &SetExportRegionMenuItem})
    GFMapPopupMenu.Add(*item);
  // All seven zoom items run the same handler, which reads the percentage from the clicked item's
  // tag.
  for (TMenuItemState* item : {&Zoom25MenuItem, &Zoom50MenuItem, &Zoom75MenuItem, &Zoom100MenuItem, &Zoom125MenuItem,
                               &Zoom150MenuItem, &Zoom200MenuItem}) {
    ZoomMenuItem.Add(*item);
    item->OnClick = [this](TControlState& sender) { ZoomMenuItemClick(sender); };
  }
  SetExportRegionMenuItem.Add(SetExportRegionULMenuItem);
  SetExportRegionMenuItem.Add(SetExportRegionLRMenuItem);
  SetExportRegionULMenuItem.ShowCheckRoom = true;
  SetExportRegionLRMenuItem.ShowCheckRoom = true;
  // The keys of "Bearbeiten", shown here too; they act through the main window's actions.
  CutMenuItem.ShortCut = "Ctrl+X";
  CopyMenuItem.ShortCut = "Ctrl+C";
  PasteMenuItem.ShortCut = "Ctrl+V";
  GoToMenuItem.ShortCut = "Ctrl+G";

  // Access keys: each caption as written with '&' before its key's letter.
  const std::pair<TMenuItemState*, const char*> accessKeys[] = {
      {&LoadIntoGFEditorMenuItem, "&Im GF-Edior öffnen"},
      {&CutMenuItem, "&Ausschneiden"},
      {&CopyMenuItem, "&Kopieren"},
      {&PasteMenuItem, "&Einfügen"},
      {&MarkMenuItem, "&Markieren"},
      {&ClearMarksMenuItem, "A&lle Markierungen löschen"},
      {&GoToMenuItem, "&Gehe zu …"},
      {&CenterGFMenuItem, "&Zentrieren"},
      {&ZoomMenuItem, "Z&oom"},
      {&SetExportRegionMenuItem, "E&xportbereich festlegen"},
      {&SetExportRegionULMenuItem, "&Linke Obere Ecke"},
      {&SetExportRegionLRMenuItem, "&Rechte Untere Ecke"},
  };
  // Each caption is set again from its '&'-marked form, so these strings must stay in step with
  // the captions in the header.
  for (const auto& [item, marked] : accessKeys) item->SetAccessKey(marked);

  LoadIntoGFEditorMenuItem.OnClick = [this](TControlState& sender) { LoadIntoGFEditorMenuItemClick(sender); };
  CutMenuItem.OnClick = [this](TControlState&) { RunAction(CutAction); };
  CopyMenuItem.OnClick = [this](TControlState&) { RunAction(CopyAction); };
  PasteMenuItem.OnClick = [this](TControlState&) { RunAction(PasteAction); };
  // GoToItem is null until the main window sets it; a click before then does nothing, just as
  // RunAction skips a null action.
  GoToMenuItem.OnClick = [this](TControlState&) {
    if (GoToItem) GoToItem->Click();
  };
  MarkMenuItem.OnClick = [this](TControlState& sender) { MarkMenuItemClick(sender); };
  ClearMarksMenuItem.OnClick = [this](TControlState& sender) { ClearMarksMenuItemClick(sender); };
  CenterGFMenuItem.OnClick = [this](TControlState& sender) { CenterGFMenuItemClick(sender); };
  SetExportRegionULMenuItem.OnClick = [this](TControlState& sender) { SetExportRegionULMenuItemClick(sender); };
  SetExportRegionLRMenuItem.OnClick = [this](TControlState& sender) { SetExportRegionLRMenuItemClick(sender); };

  // The status line starts as the shown world's name and its zoom; there is no coordinate yet,
  // because no pointer has been seen.
  DrawAhead.SetShown(&CurrentMapEditor());
  UpdateStatusBar();
}

void TMapPageForm::SetStygienMap(TGFMap* map) {
  // The page and its view keep the same map pointer. The view's GFMap is what
  // CenterGFMenuItemClick and the status line read.
  FStygienMap = map;
  StygienMapEditor->GFMap = map;
}

void TMapPageForm::SetEldrienMap(TGFMap* map) {
  FEldrienMap = map;
  EldrienMapEditor->GFMap = map;
}

TGFMapEditor& TMapPageForm::CurrentMapEditor() const {
  // Every index other than StygienPageIndex yields the Eldrien view.
  return GFMapPageControl.ActivePageIndex() == StygienPageIndex ? *StygienMapEditor : *EldrienMapEditor;
}

void TMapPageForm::RunAction(TActionState* action) {
  if (action) action->Execute();
}

void TMapPageForm::LoadIntoGFEditorMenuItemClick(TControlState&) {
  // Without a KF map editor the selected GF is not handed over, but OnLoadIntoGFEditor still
  // fires.
  if (KFMapEditor) KFMapEditor->SetGF(CurrentMapEditor().SelectedGF());
  if (OnLoadIntoGFEditor) OnLoadIntoGFEditor(*this);
}

void TMapPageForm::MarkMenuItemClick(TControlState&) {
  TGFMapEditor& view = CurrentMapEditor();
  view.ToggleMark(view.SelectedCell());
}

void TMapPageForm::ClearMarksMenuItemClick(TControlState&) { CurrentMapEditor().ClearMarks(); }

void TMapPageForm::CenterGFMenuItemClick(TControlState&) {
  TGFMapEditor& view = CurrentMapEditor();
  const TGF& gf = view.SelectedGF();
  // The selected GF's coordinate becomes a grid index through the map's coordinate system. The
  // view's map must be set, because GFMap is dereferenced without a check.
  const TIntegerPoint p = view.GFMap->CoordSystem().CoordToIndex(gf.Coord);
  view.CenterOn(p.X, p.Y);
}

void TMapPageForm::ZoomMenuItemClick(TControlState& sender) {
  // For example, the 150 % item has tag 150, which gives 1.5 × 64 = 96 as the cell radius.
  CurrentMapEditor().SetCellRadius(sender.Tag() / 100.0 * FullZoomRadius);
  UpdateStatusBar();
}

void TMapPageForm::SetExportRegionULMenuItemClick(TControlState&) {
  TGFMapEditor& view = CurrentMapEditor();
  view.SetExportRegionUpperLeft(view.SelectedCell());
}

void TMapPageForm::SetExportRegionLRMenuItemClick(TControlState&) {
  TGFMapEditor& view = CurrentMapEditor();
  view.SetExportRegionLowerRight(view.SelectedCell());
}

void TMapPageForm::GFMapPageControlChange(TControlState&) {
  DrawAhead.SetShown(&CurrentMapEditor());
  // The stored pointer data belongs to the view just hidden, so it is dropped; the status line
  // then shows only the new world and its zoom.
  PointerCell.reset();
  PointerAt.reset();
  UpdateStatusBar();
  if (OnWorldTabChange) OnWorldTabChange(*this);
}

void TMapPageForm::MapViewMouseMove(TCairoPaintBox& sender, TShiftState, int x, int y) {
  // The handlers are only attached to TGFMapEditor views, which makes this downcast hold.
  auto& view = static_cast<TGFMapEditor&>(sender);
  PointerView = &view;
  PointerAt = TIntegerPoint{x, y};
  PointerCell = GFUnder(view, x, y);
  UpdateStatusBar();
}

void TMapPageForm::MapViewMouseLeave(TCairoPaintBox& sender) {
  // A leave event from a view other than the one last under the pointer is ignored, so it cannot
  // clear the newer view's data.
  if (PointerView != &sender) return;
  PointerCell.reset();
  PointerAt.reset();
  UpdateStatusBar();
}

void TMapPageForm::MapViewMoved(TGFMapEditor& view) {
  if (PointerView != &view || !PointerAt) return;
  // The GF is looked up again at the pointer's stored pixel position, because the view moved
  // underneath it.
  PointerCell = GFUnder(view, PointerAt->X, PointerAt->Y);
  UpdateStatusBar();
}

int TMapPageForm::ZoomPercent(const TGFMapEditor& view) {
  // lrint rounds to the nearest percent, so a radius of 48 gives 75.
  return static_cast<int>(std::lrint(view.CellRadius() / FullZoomRadius * 100));
}

std::optional<TIntegerPoint> TMapPageForm::GFUnder(TGFMapEditor& view, int x, int y) {
  const TIntegerPoint cell = view.CellAt(x, y);
  // Any cell other than (0, 0) is a hit; only the (0, 0) answer needs the geometric test below.
  if (cell.X != 0 || cell.Y != 0) return cell;
  // CellAt answers (0, 0) also where no GF lies: test that GF's hexagon itself. Its
  // centre lies at world (R, 101 e); the view's window is centred on the scroll positions.
  const double R = view.CellRadius();
  const double e = view.CellHalfHeight();
  // Scroll positions are the window's centre in world pixels, so left and top are that centre
  // minus half the view's size.
  const double left = view.HorzScrollBar.Position() - view.Width() / 2.0;
  const double top = view.VertScrollBar.Position() - view.Height() / 2.0;
  const double dx = std::abs(x - (R - left));
  const double dy = std::abs(y - (101 * e - top));
  const double sqrt3 = std::sqrt(3.0);
  // This is a hexagon test around the (0, 0) centre. The point may lie up to e above or below it,
  // and its horizontal reach shrinks from R at dy 0 to R − e/√3 at dy = e.
  if (dy <= e && sqrt3 * dx + dy <= sqrt3 * R) return cell;
  return std::nullopt;
}

void TMapPageForm::UpdateStatusBar() {
  const TGFMapEditor& view = CurrentMapEditor();
  std::string text = view.PlaneName;
  // The coordinate is added only when the pointer data belongs to the view shown and that view has
  // a map. This gives a status line such as "Eldrien   <coordinate>   Zoom 100 %".
  if (PointerCell && PointerView == &view && view.GFMap)
    text += "   " + view.GFMap->CoordFactory().CreateCoordFromIndex(PointerCell->X, PointerCell->Y).ParserText();
  text += "   Zoom " + std::to_string(ZoomPercent(view)) + " %";
  StatusBar.SetCaption(text);
}
