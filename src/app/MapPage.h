// The map page: one map view per world on two vertical tabs, the popup menu that
// acts on the view shown, and a status line for the pointer and the zoom.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "controls/ControlStates.h"
#include "controls/Dialogs.h"
#include "model/Map.h"
#include "views/GFMap.h"
#include "views/GFMapAhead.h"
#include "views/KFMap.h"

class TMapPageForm {
 public:
  using TNotifyEvent = std::function<void(TMapPageForm& sender)>;

  static constexpr int EldrienPageIndex = 0;
  static constexpr int StygienPageIndex = 1;

  // Runs FormCreate: both views exist from here on, without maps.
  explicit TMapPageForm(TDialogs* dialogs = nullptr);
  ~TMapPageForm();
  TMapPageForm(const TMapPageForm&) = delete;
  TMapPageForm& operator=(const TMapPageForm&) = delete;

  // Vertical tabs on the left: "Eldrien" (shown first), "Stygien".
  TPageControlState GFMapPageControl{"GFMapPageControl"};
  TLabelState MapEldrienTabSheet{"MapEldrienTabSheet", "Eldrien"};
  TLabelState MapStygienTabSheet{"MapStygienTabSheet", "Stygien"};

  // Opens on a right click on either map; its items in order.
  TPopupMenuState GFMapPopupMenu{"GFMapPopupMenu"};
  TMenuItemState LoadIntoGFEditorMenuItem{"LoadIntoGFEditorMenuItem", "Im GF-Edior öffnen"};
  TMenuItemState Separator1MenuItem{"Separator1MenuItem", "-"};
  TMenuItemState CutMenuItem{"CutMenuItem", "Ausschneiden"};
  TMenuItemState CopyMenuItem{"CopyMenuItem", "Kopieren"};
  TMenuItemState PasteMenuItem{"PasteMenuItem", "Einfügen"};
  TMenuItemState Separator2MenuItem{"Separator2MenuItem", "-"};
  TMenuItemState MarkMenuItem{"MarkMenuItem", "Markieren"};
  TMenuItemState ClearMarksMenuItem{"ClearMarksMenuItem", "Alle Markierungen löschen"};
  TMenuItemState Separator3MenuItem{"Separator3MenuItem", "-"};
  TMenuItemState GoToMenuItem{"GoToMenuItem", "Gehe zu …"};
  TMenuItemState CenterGFMenuItem{"CenterGFMenuItem", "Zentrieren"};
  TMenuItemState ZoomMenuItem{"ZoomMenuItem", "Zoom"};
  // The tag is the zoom in percent.
  TMenuItemState Zoom25MenuItem{"Zoom25MenuItem", "25%", 25};
  TMenuItemState Zoom50MenuItem{"Zoom50MenuItem", "50%", 50};
  TMenuItemState Zoom75MenuItem{"Zoom75MenuItem", "75%", 75};
  TMenuItemState Zoom100MenuItem{"Zoom100MenuItem", "100%", 100};
  TMenuItemState Zoom125MenuItem{"Zoom125MenuItem", "125%", 125};
  TMenuItemState Zoom150MenuItem{"Zoom150MenuItem", "150%", 150};
  TMenuItemState Zoom200MenuItem{"Zoom200MenuItem", "200%", 200};
  TMenuItemState SetExportRegionMenuItem{"SetExportRegionMenuItem", "Exportbereich festlegen"};
  TMenuItemState SetExportRegionULMenuItem{"SetExportRegionULMenuItem", "Linke Obere Ecke"};
  TMenuItemState SetExportRegionLRMenuItem{"SetExportRegionLRMenuItem", "Rechte Untere Ecke"};

  // Below the maps: world, coordinate of the GF under the pointer, zoom.
  TLabelState StatusBar{"StatusBar"};

  // Not owned; setting one also gives it to its view.
  TGFMap* StygienMap() const { return FStygienMap; }
  void SetStygienMap(TGFMap* map);
  TGFMap* EldrienMap() const { return FEldrienMap; }
  void SetEldrienMap(TGFMap* map);

  // Draws the overview pictures of both worlds while the program is idle; the host
  // reports input and ticks its timer.
  TMapDrawAhead DrawAhead;
  // The two views, owned by the page.
  std::unique_ptr<TGFMapEditor> StygienMapEditor;
  std::unique_ptr<TGFMapEditor> EldrienMapEditor;

  // After a GF was handed to the GF editor; the main window switches pages.
  TNotifyEvent OnLoadIntoGFEditor;
  // After the user switched the world tab.
  TNotifyEvent OnWorldTabChange;

  // The GF editor page's KF map editor, which "Im GF-Edior öffnen" gives the
  // selected GF; not owned.
  TKFMapEditor* KFMapEditor = nullptr;
  // The main window's edit actions, run by the cut, copy and paste items; not owned.
  TActionState* CutAction = nullptr;
  TActionState* CopyAction = nullptr;
  TActionState* PasteAction = nullptr;
  // The main window's "Gehe zu …", which the popup's item runs; not owned.
  TMenuItemState* GoToItem = nullptr;

  // The view of the world tab shown: Stygien on page 1, else Eldrien.
  TGFMapEditor& CurrentMapEditor() const;

  void FormCreate();
  void FormShow() {}

  void LoadIntoGFEditorMenuItemClick(TControlState& sender);
  void MarkMenuItemClick(TControlState& sender);
  void ClearMarksMenuItemClick(TControlState& sender);
  void CenterGFMenuItemClick(TControlState& sender);
  // Reads the zoom from the clicked item's tag.
  void ZoomMenuItemClick(TControlState& sender);
  void SetExportRegionULMenuItemClick(TControlState& sender);
  void SetExportRegionLRMenuItemClick(TControlState& sender);
  void GFMapPageControlChange(TControlState& sender);

  // The pointer moved over a view, or left it; the status line follows.
  void MapViewMouseMove(TCairoPaintBox& sender, TShiftState shift, int x, int y);
  void MapViewMouseLeave(TCairoPaintBox& sender);
  // The view scrolled or zoomed: the status line shows the GF now under a pointer that stood still.
  void MapViewMoved(TGFMapEditor& view);

  // The zoom of a view in percent, 100 at a GF radius of 64.
  static int ZoomPercent(const TGFMapEditor& view);
  // The grid position of the GF under a point of the view, if a GF lies there.
  static std::optional<TIntegerPoint> GFUnder(TGFMapEditor& view, int x, int y);

 private:
  void UpdateStatusBar();
  void RunAction(TActionState* action);

  TDialogs* Dialogs;
  TGFMap* FStygienMap = nullptr;
  TGFMap* FEldrienMap = nullptr;
  // Where the pointer was last seen over a GF, and on which view.
  const TGFMapEditor* PointerView = nullptr;
  std::optional<TIntegerPoint> PointerAt;
  std::optional<TIntegerPoint> PointerCell;
};
