// The GF editor page: one GF's KF contents, edge features, owners, trade-center
// entries, notes and statistics, as logic over control states.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ControlStates.h"
#include "controls/Dialogs.h"
#include "model/EditHistory.h"
#include "model/Map.h"
#include "views/GFMap.h"
#include "views/KFMap.h"

// The page's icon lists of 16 by 16 images, one per combo item in item order; the
// menu items of the same kinds use the same images.
enum class EIconList { Terrain, TradeCenter, Building, SpecialBuilding };

struct TRgbColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  bool operator==(const TRgbColor&) const = default;
};

// What a drawn row is filled with before its icon and text.
enum class ERowBackground {
  Normal,               // the list's normal background
  Highlight,            // the system highlight colour: a selected row
  Rgb,                  // the row's own colour
  InactiveCaptionText,  // the system inactive-caption-text colour
};

// One row of an owner-drawn combo, for the binding to paint into the row's rectangle R.
struct TComboRowDrawing {
  ERowBackground Background = ERowBackground::Normal;
  TRgbColor Color;  // for Background Rgb
  // Image IconIndex of the list at R's left top corner.
  EIconList IconList = EIconList::Terrain;
  int IconIndex = 0;
  // Written at (R.left + TextX, R.top) in the current font.
  std::string Caption;
  int TextX = 20;
};

// One row of the trade-center entry list, row rectangle R.
struct TTradeCenterRowDrawing {
  ERowBackground Background = ERowBackground::Normal;  // Highlight or Normal
  TRgbColor PenColor;                                  // pen and text: white when selected, black otherwise
  int IconIndex = 0;                                   // trade-center icon at R's left top corner; -1 none
  std::string KFText;                                  // at (R.left + KFTextX, R.top); empty for no KF
  int KFTextX = 32;
  // The square from (R.left + SquareLeft, R.top + SquareTop) to (R.left + SquareRight,
  // R.top + SquareBottom); Crossed draws both its diagonals.
  int SquareLeft = 72;
  int SquareTop = 2;
  int SquareRight = 84;
  int SquareBottom = 14;
  bool Crossed = false;
};

class TKFEditForm {
 public:
  explicit TKFEditForm(TDialogs* dialogs = nullptr);
  TKFEditForm(const TKFEditForm&) = delete;
  TKFEditForm& operator=(const TKFEditForm&) = delete;

  static constexpr const char* FormCaption = "KFEditPage";
  static constexpr int ComboRowHeight = 16;

  // Set by the main window before the page is first shown; not owned.
  TGFMap* StygienMap = nullptr;
  TGFMap* EldrienMap = nullptr;
  TGFMapEditor* StygienMapEditor = nullptr;
  TGFMapEditor* EldrienMapEditor = nullptr;
  TGFOwnerList* GFOwnerList = nullptr;
  // Message and question boxes; not owned.
  TDialogs* Dialogs = nullptr;
  // Where the page records its edits as steps; not owned. Without it nothing is recorded.
  TEditHistory* EditHistory = nullptr;
  // Undo and redo asked for on this page (keys, the KF map editor's menu); the
  // main window takes the step back and shows its GF.
  std::function<void()> OnUndo;
  std::function<void()> OnRedo;

  // The editor of the GF's KF; its GF is the GF being edited.
  TKFMapEditor KFMapEditor;
  // The menu the editor opens on a right click (set by FormCreate).
  TPopupMenuState* KFMapEditorPopupMenu = nullptr;

  // The coordinate edit was changed by the user since its last evaluation.
  bool CoordEdited = false;
  // The trade-center entry shown in the entry controls, -1 for none.
  int CurrentTradeCenterInfo = -1;
  // The owner whose name OwnerEdit edits.
  int CurrentOwner = 0;
  // Decimal separator of the statistics' percentages; the binding gives the locale's.
  std::string DecimalSeparator = ",";

  // ---- Controls -------------------------------------------------------------------

  TLabelState GFPanel{"GFPanel"};
  TLabelState KfMapPanel{"KfMapPanel"};
  TLabelState KFSettingsPanel{"KFSettingsPanel"};

  // Top strip: the GF outline with a button per GF direction (tag = direction).
  TControlState GFHexImage{"GFHexImage"};
  TButtonState GFNorButton{"GFNorButton", "", 0};
  TButtonState GFEstButton{"GFEstButton", "", 1};
  TButtonState GFMirButton{"GFMirButton", "", 2};
  TButtonState GFSuedButton{"GFSuedButton", "", 3};
  TButtonState GFWesButton{"GFWesButton", "", 4};
  TButtonState GFYddButton{"GFYddButton", "", 5};
  std::array<TButtonState*, 6> GFDirectionButtons{&GFNorButton, &GFEstButton, &GFMirButton,
                                                  &GFSuedButton, &GFWesButton, &GFYddButton};
  TLabelState CoordLabel{"CoordLabel", "Koordinate"};
  TEditState CoordEdit{"CoordEdit"};

  // Statistics.
  TGroupBoxState GFStatsGroupBox{"GFStatsGroupBox", "Statistik"};
  TLabelState REHLabel{"REHLabel", "REH"};
  TLabelState WaterKFLabel{"WaterKFLabel", "Wasser KF:"};
  TLabelState WaterKFOutputLabel{"WaterKFOutputLabel", "0 (0,00%)"};
  TLabelState REHWaterOutputLabel{"REHWaterOutputLabel", "0"};
  TLabelState LandKFLabel{"LandKFLabel", "Land KF:"};
  TLabelState LandKFOutputLabel{"LandKFOutputLabel", "0 (0,00%)"};
  TLabelState REHLandOutputLabel{"REHLandOutputLabel", "0"};
  TLabelState InhospitableLabel{"InhospitableLabel", "Unwirtlich:"};
  TLabelState InhospitableOutputlabel{"InhospitableOutputlabel", "nein"};

  // Trade-center entries.
  TLabelState HZPanel{"HZPanel"};
  TLabelState GFTradeCenterLabel{"GFTradeCenterLabel", "HZ:"};
  TComboState GFTradeCenterCombo{"GFTradeCenterCombo"};
  TLabelState GFTradeCenterKFLabel{"GFTradeCenterKFLabel", "KF:"};
  TEditState GFTradeCenterKFEdit{"GFTradeCenterKFEdit"};
  TCheckBoxState GFTradeCenterPotentialCheckBox{"GFTradeCenterPotentialCheckBox", "Möglich"};
  TListViewState GFTradeCenterListView{"GFTradeCenterListView"};
  TPopupMenuState GFTradeCenterListPopupMenu{"GFTradeCenterListPopupMenu"};
  TMenuItemState GFTradeCenterAddEntryMenuItem{"GFTradeCenterAddEntryMenuItem", "Eintrag hinzufügen"};
  TMenuItemState GFTradeCenterRemoveEntryMenuItem{"GFTradeCenterRemoveEntryMenuItem", "Eintrag entfernen"};

  // Owners.
  TLabelState OwnerPanel{"OwnerPanel"};
  TLabelState OwnerLabel{"OwnerLabel", "Besitzer:"};
  TComboState OwnerEdit{"OwnerEdit"};
  TListViewState OwnerListView{"OwnerListView"};
  TPopupMenuState OwnerListPopupMenu{"OwnerListPopupMenu"};
  TMenuItemState OwnerAddMenuItem{"OwnerAddMenuItem", "Eintrag hinzufügen"};
  TMenuItemState OwnerRemoveEntryMenuItem{"OwnerRemoveEntryMenuItem", "Eintrag entfernen"};

  // Notes.
  TLabelState NotesLabel{"NotesLabel", "Notizen:"};
  TMemoState GFNotesMemo{"GFNotesMemo"};

  // KF settings: contents.
  TLabelState TerrainLabel{"TerrainLabel", "Gelände"};
  TComboState TerrainCombo{"TerrainCombo"};
  TLabelState KFLabel{"KFLabel", "Kf : "};
  TLabelState KFNumberOutputLabel{"KFNumberOutputLabel"};
  TControlState Bevel1{"Bevel1"};
  TLabelState TradeCenterLabel{"TradeCenterLabel", "Handelszentrum"};
  TComboState HZCombo{"HZCombo"};
  TLabelState BuildingLabel{"BuildingLabel", "Gebäude"};
  TComboState BuildingCombo{"BuildingCombo"};
  TLabelState SpecialBuildingLabel{"SpecialBuildingLabel", "Spezialgebäude"};
  TComboState SpecialBuildingCombo{"SpecialBuildingCombo"};

  // KF settings: edge features. Each family has a group box, a hexagon picture and a
  // box per side (tag = side 0 NE .. 5 NW); the road also one per corner (tags 6..11).
  TGroupBoxState RiverGroupBox{"RiverGroupBox", "Fluss"};
  TControlState RiverHexImage{"RiverHexImage"};
  TCheckBoxState RiverNECheckBox{"RiverNECheckBox", "", 0}, RiverECheckBox{"RiverECheckBox", "", 1},
      RiverSECheckBox{"RiverSECheckBox", "", 2}, RiverSWCheckBox{"RiverSWCheckBox", "", 3},
      RiverWCheckBox{"RiverWCheckBox", "", 4}, RiverNWCheckBox{"RiverNWCheckBox", "", 5};

  TGroupBoxState WadiGroupBox{"WadiGroupBox", "Wadi"};
  TControlState WadiHexImage{"WadiHexImage"};
  TCheckBoxState WadiNECheckBox{"WadiNECheckBox", "", 0}, WadiECheckBox{"WadiECheckBox", "", 1},
      WadiSECheckBox{"WadiSECheckBox", "", 2}, WadiSWCheckBox{"WadiSWCheckBox", "", 3},
      WadiWCheckBox{"WadiWCheckBox", "", 4}, WadiNWCheckBox{"WadiNWCheckBox", "", 5};

  TGroupBoxState RapidsGroupBox{"RapidsGroupBox", "Stromschnelle"};
  TControlState RapidsHexImage{"RapidsHexImage"};
  TCheckBoxState RapidsNECheckBox{"RapidsNECheckBox", "", 0}, RapidsECheckBox{"RapidsECheckBox", "", 1},
      RapidsSECheckBox{"RapidsSECheckBox", "", 2}, RapidsSWCheckBox{"RapidsSWCheckBox", "", 3},
      RapidsWCheckBox{"RapidsWCheckBox", "", 4}, RapidsNWCheckBox{"RapidsNWCheckBox", "", 5};

  TGroupBoxState SlopeGroupBox{"SlopeGroupBox", "Aufgang"};
  TControlState SlopeHexImage{"SlopeHexImage"};
  TCheckBoxState SlopeNECheckBox{"SlopeNECheckBox", "", 0}, SlopeECheckBox{"SlopeECheckBox", "", 1},
      SlopeSECheckBox{"SlopeSECheckBox", "", 2}, SlopeSWCheckBox{"SlopeSWCheckBox", "", 3},
      SlopeWCheckBox{"SlopeWCheckBox", "", 4}, SlopeNWCheckBox{"SlopeNWCheckBox", "", 5};

  TGroupBoxState MountainPassageGroupBox{"MountainPassageGroupBox", "Durchgang"};
  TControlState MountainPassageHexImage{"MountainPassageHexImage"};
  TCheckBoxState MountainPassageNECheckBox{"MountainPassageNECheckBox", "", 0},
      MountainPassageECheckBox{"MountainPassageECheckBox", "", 1},
      MountainPassageSECheckBox{"MountainPassageSECheckBox", "", 2},
      MountainPassageSWCheckBox{"MountainPassageSWCheckBox", "", 3},
      MountainPassageWCheckBox{"MountainPassageWCheckBox", "", 4},
      MountainPassageNWCheckBox{"MountainPassageNWCheckBox", "", 5};

  TGroupBoxState CliffGroupBox{"CliffGroupBox", "Klippe"};
  TControlState CliffHexImage{"CliffHexImage"};
  TCheckBoxState CliffNECheckBox{"CliffNECheckBox", "", 0}, CliffECheckBox{"CliffECheckBox", "", 1},
      CliffSECheckBox{"CliffSECheckBox", "", 2}, CliffSWCheckBox{"CliffSWCheckBox", "", 3},
      CliffWCheckBox{"CliffWCheckBox", "", 4}, CliffNWCheckBox{"CliffNWCheckBox", "", 5};

  TGroupBoxState LandingGroupBox{"LandingGroupBox", "Landestelle"};
  TControlState LandingHexImage{"LandingHexImage"};
  TCheckBoxState LandingNECheckBox{"LandingNECheckBox", "", 0}, LandingECheckBox{"LandingECheckBox", "", 1},
      LandingSECheckBox{"LandingSECheckBox", "", 2}, LandingSWCheckBox{"LandingSWCheckBox", "", 3},
      LandingWCheckBox{"LandingWCheckBox", "", 4}, LandingNWCheckBox{"LandingNWCheckBox", "", 5};

  TGroupBoxState WallGroupBox{"WallGroupBox", "Mauer"};
  TControlState WallHexImage{"WallHexImage"};
  TCheckBoxState WallNECheckBox{"WallNECheckBox", "", 0}, WallECheckBox{"WallECheckBox", "", 1},
      WallSECheckBox{"WallSECheckBox", "", 2}, WallSWCheckBox{"WallSWCheckBox", "", 3},
      WallWCheckBox{"WallWCheckBox", "", 4}, WallNWCheckBox{"WallNWCheckBox", "", 5};

  TGroupBoxState GateGroupBox{"GateGroupBox", "Tor"};
  TControlState GateHexImage{"GateHexImage"};
  TCheckBoxState GateNECheckBox{"GateNECheckBox", "", 0}, GateECheckBox{"GateECheckBox", "", 1},
      GateSECheckBox{"GateSECheckBox", "", 2}, GateSWCheckBox{"GateSWCheckBox", "", 3},
      GateWCheckBox{"GateWCheckBox", "", 4}, GateNWCheckBox{"GateNWCheckBox", "", 5};

  TGroupBoxState TrenchGroupBox{"TrenchGroupBox", "Graben"};
  TControlState TrenchHexImage{"TrenchHexImage"};
  TCheckBoxState TrenchNECheckBox{"TrenchNECheckBox", "", 0}, TrenchECheckBox{"TrenchECheckBox", "", 1},
      TrenchSECheckBox{"TrenchSECheckBox", "", 2}, TrenchSWCheckBox{"TrenchSWCheckBox", "", 3},
      TrenchWCheckBox{"TrenchWCheckBox", "", 4}, TrenchNWCheckBox{"TrenchNWCheckBox", "", 5};

  TGroupBoxState BridgeGroupBox{"BridgeGroupBox", "Brücke"};
  TControlState BridgeHexImage{"BridgeHexImage"};
  TCheckBoxState BridgeNECheckBox{"BridgeNECheckBox", "", 0}, BridgeECheckBox{"BridgeECheckBox", "", 1},
      BridgeSECheckBox{"BridgeSECheckBox", "", 2}, BridgeSWCheckBox{"BridgeSWCheckBox", "", 3},
      BridgeWCheckBox{"BridgeWCheckBox", "", 4}, BridgeNWCheckBox{"BridgeNWCheckBox", "", 5};

  TGroupBoxState RoadGroupBox{"RoadGroupBox", "Drachenstrasse"};
  TControlState RoadHexImage{"RoadHexImage"};
  TCheckBoxState RoadNECheckBox{"RoadNECheckBox", "", 0}, RoadECheckBox{"RoadECheckBox", "", 1},
      RoadSECheckBox{"RoadSECheckBox", "", 2}, RoadSWCheckBox{"RoadSWCheckBox", "", 3},
      RoadWCheckBox{"RoadWCheckBox", "", 4}, RoadNWCheckBox{"RoadNWCheckBox", "", 5};
  TCheckBoxState RoadNorCheckBox{"RoadNorCheckBox", "", 6}, RoadEstCheckBox{"RoadEstCheckBox", "", 7},
      RoadMirCheckBox{"RoadMirCheckBox", "", 8}, RoadSuedCheckBox{"RoadSuedCheckBox", "", 9},
      RoadWesCheckBox{"RoadWesCheckBox", "", 10}, RoadYddCheckBox{"RoadYddCheckBox", "", 11};

  TGroupBoxState PassGroupBox{"PassGroupBox", "Pass"};
  TControlState PassHexImage{"PassHexImage"};
  TCheckBoxState PassNECheckBox{"PassNECheckBox", "", 0}, PassECheckBox{"PassECheckBox", "", 1},
      PassSECheckBox{"PassSECheckBox", "", 2}, PassSWCheckBox{"PassSWCheckBox", "", 3},
      PassWCheckBox{"PassWCheckBox", "", 4}, PassNWCheckBox{"PassNWCheckBox", "", 5};

  TGroupBoxState ChannelGroupBox{"ChannelGroupBox", "Kanal"};
  TControlState ChannelHexImage{"ChannelHexImage"};
  TCheckBoxState ChannelNECheckBox{"ChannelNECheckBox", "", 0}, ChannelECheckBox{"ChannelECheckBox", "", 1},
      ChannelSECheckBox{"ChannelSECheckBox", "", 2}, ChannelSWCheckBox{"ChannelSWCheckBox", "", 3},
      ChannelWCheckBox{"ChannelWCheckBox", "", 4}, ChannelNWCheckBox{"ChannelNWCheckBox", "", 5};

  // Flow direction: the check box stands as the title of the captionless group box.
  TCheckBoxState FlowDirectionCheckBox{"FlowDirectionCheckBox", "Fliessrichtung"};
  TGroupBoxState FlowdirectionGroupBox{"FlowdirectionGroupBox"};
  TControlState FlowDirectionHexImage{"FlowDirectionHexImage"};
  TRadioButtonState FlowDirectionNERadioButton{"FlowDirectionNERadioButton", "", 0},
      FlowDirectionERadioButton{"FlowDirectionERadioButton", "", 1},
      FlowDirectionSERadioButton{"FlowDirectionSERadioButton", "", 2},
      FlowDirectionSWRadioButton{"FlowDirectionSWRadioButton", "", 3},
      FlowDirectionWRadioButton{"FlowDirectionWRadioButton", "", 4},
      FlowDirectionNWRadioButton{"FlowDirectionNWRadioButton", "", 5};
  std::array<TRadioButtonState*, 6> FlowDirectionRadioButtons{
      &FlowDirectionNERadioButton, &FlowDirectionERadioButton, &FlowDirectionSERadioButton,
      &FlowDirectionSWRadioButton, &FlowDirectionWRadioButton, &FlowDirectionNWRadioButton};
  TRadioButtonGroup FlowDirectionRadioGroup;

  // Stream-bridge direction.
  TGroupBoxState StreamBridgeGroupBox{"StreamBridgeGroupBox", "Strombrücke"};
  TControlState StreamBridgeHexImage{"StreamBridgeHexImage"};
  TRadioButtonState StreamBridgeNERadioButton{"StreamBridgeNERadioButton", "", 0},
      StreamBridgeERadioButton{"StreamBridgeERadioButton", "", 1},
      StreamBridgeSERadioButton{"StreamBridgeSERadioButton", "", 2},
      StreamBridgeSWRadioButton{"StreamBridgeSWRadioButton", "", 3},
      StreamBridgeWRadioButton{"StreamBridgeWRadioButton", "", 4},
      StreamBridgeNWRadioButton{"StreamBridgeNWRadioButton", "", 5};
  std::array<TRadioButtonState*, 6> StreamBridgeRadioButtons{
      &StreamBridgeNERadioButton, &StreamBridgeERadioButton, &StreamBridgeSERadioButton,
      &StreamBridgeSWRadioButton, &StreamBridgeWRadioButton, &StreamBridgeNWRadioButton};
  TRadioButtonGroup StreamBridgeRadioGroup;

  // The KF map editor's pop-up menu. The leaves of the first four submenus are built
  // from the item tables and carry the code they stand for as their tag.
  TPopupMenuState KFMapPopupMenu{"KFMapPopupMenu"};
  TMenuItemState KFMapUndoMenuItem{"KFMapUndoMenuItem", "Rückgängig"};
  TMenuItemState KFMapRedoMenuItem{"KFMapRedoMenuItem", "Wiederherstellen"};
  TMenuItemState KFMapUndoSeparatorMenuItem{"KFMapUndoSeparatorMenuItem", "-"};
  TMenuItemState KFMapTerrainMenuItem{"KFMapTerrainMenuItem", "Gelände"};
  TMenuItemState TerrainUnknownMenuItem{"TerrainUnknownMenuItem", "Unbekannt"};
  TMenuItemState TerrainWaterMenuItem{"TerrainWaterMenuItem", "Wasser"};
  TMenuItemState TerrainPlainMenuItem{"TerrainPlainMenuItem", "Ebene"};
  TMenuItemState TerrainHighlandMenuItem{"TerrainHighlandMenuItem", "Hochland"};
  TMenuItemState TerrainRockyMenuItem{"TerrainRockyMenuItem", "Bergland"};
  TMenuItemState TerrainMountainMenuItem{"TerrainMountainMenuItem", "Gebirge"};
  TMenuItemState TerrainOtherMenuItem{"TerrainOtherMenuItem", "Sonstige"};
  TMenuItemState KFMapHZMenuItem{"KFMapHZMenuItem", "Handelszentrum"};
  TMenuItemState KFMapBuildingMenuItem{"KFMapBuildingMenuItem", "Gebäude"};
  TMenuItemState KFMapSpecialBuildingMenuItem{"KFMapSpecialBuildingMenuItem", "Spezialgebäude"};
  TMenuItemState KFMapSeparatorMenuItem{"KFMapSeparatorMenuItem", "-"};
  TMenuItemState FillMenuItem{"FillMenuItem", "GF füllen mit"};
  TMenuItemState FillUnknownMenuItem{"FillUnknownMenuItem", "Unbekannt", 2};
  TMenuItemState FillUnknownLandMenuItem{"FillUnknownLandMenuItem", "Unbekannt/Land", 3};
  TMenuItemState FillMistMenuItem{"FillMistMenuItem", "Nebel", 4};
  TMenuItemState FillWaterMenuItem{"FillWaterMenuItem", "Wasser", 100};
  TMenuItemState FillPlainMenuItem{"FillPlainMenuItem", "Ebene", 200};
  TMenuItemState FillHighlandMenuItem{"FillHighlandMenuItem", "Hochland", 300};
  TMenuItemState FillRockyMenuItem{"FillRockyMenuItem", "Bergland", 400};
  TMenuItemState FillMountainMenuItem{"FillMountainMenuItem", "Gebirge", 500};
  TMenuItemState GFDeleteMenuItem{"GFDeleteMenuItem", "GF löschen"};

  // Every control and menu item of the page, for a binding that looks them up by name.
  const std::vector<TControlState*>& Controls() const { return FControls; }
  TControlState* FindControl(std::string_view name) const;
  // The pop-up menu of a control ("KFMapEditor", "GFTradeCenterListView",
  // "OwnerListView"), or null.
  TPopupMenuState* PopupMenuOf(std::string_view controlName);
  // Which icon list decorates a menu item of KFMapPopupMenu; none for the others.
  std::optional<EIconList> MenuItemIconList(const TMenuItemState& item) const;

  // The check boxes of an edge-feature family in tag order (twelve for the road) and
  // its group box; the family's control prefix ("River", "MountainPassage").
  const std::vector<TCheckBoxState*>& CheckBoxes(EEdgeFeature feature) const;
  TGroupBoxState& GroupBox(EEdgeFeature feature) const;
  static const char* ControlPrefix(EEdgeFeature feature);

  // The combos' item tables: the code an item stands for (none outside the table)
  // and the item of a code (-1 for a code no item stands for). The trade-center
  // table serves HZCombo and GFTradeCenterCombo.
  static std::optional<uint16_t> TerrainCodeOfItem(int item);
  static int TerrainItemOfCode(int code);
  static std::optional<uint8_t> TradeCenterCodeOfItem(int item);
  static int TradeCenterItemOfCode(int code);
  static std::optional<uint8_t> BuildingCodeOfItem(int item);
  static int BuildingItemOfCode(int code);
  static std::optional<uint8_t> SpecialBuildingCodeOfItem(int item);
  static int SpecialBuildingItemOfCode(int code);
  // Background of an unselected TerrainCombo row.
  static TRgbColor TerrainBandColor(int item);

  // ---- Creation, refresh, navigation, KF contents ---------------------------------

  void FormCreate();
  void FormShow();
  void KfMapEditorSelectionChanged(TKFMapEditor& sender);
  void KFMapEditorGFChanged(TKFMapEditor& sender);
  void GFDirectionButtonClick(TControlState& sender);
  void CoordEditChange(TControlState& sender);
  void CoordEditEditingDone(TControlState& sender);

  void TerrainComboChange(TControlState& sender);
  void TerrainMenuItemClick(TControlState& sender);
  void HZComboChange(TControlState& sender);
  void HZMenuItemClick(TControlState& sender);
  void BuildingComboChange(TControlState& sender);
  void BuildingMenuItemClick(TControlState& sender);
  void SpecialBuildingComboChange(TControlState& sender);
  void SpecialBuildingMenuItemClick(TControlState& sender);

  void FillUnknownMenuItemClick(TControlState& sender);
  void FillUnknownLandMenuItemClick(TControlState& sender);
  void FillMistMenuItemClick(TControlState& sender);
  void FillWaterMenuItemClick(TControlState& sender);
  void FillPlainMenuItemClick(TControlState& sender);
  void FillHighlandMenuItemClick(TControlState& sender);
  void FillRockyMenuItemClick(TControlState& sender);
  void FillMountainMenuItemClick(TControlState& sender);
  void GFDeleteMenuItemClick(TControlState& sender);

  // Row drawing of the owner-drawn combos: row `index`, selected or not.
  TComboRowDrawing TerrainComboDrawItem(int index, bool selected) const;
  TComboRowDrawing HZComboDrawItem(int index, bool selected) const;
  TComboRowDrawing BuildingComboDrawItem(int index, bool selected) const;
  TComboRowDrawing SpecialBuildingComboDrawItem(int index, bool selected) const;

  // ---- Edge features ------------------------------------------------------------

  void UpdateEditor(TKf& K);

  void SetRiverCheckBoxes(TKf& K);
  void SetWadiCheckBoxes(TKf& K);
  void SetTrenchCheckBoxes(TKf& K);
  void SetSlopeCheckBoxes(TKf& K);
  void SetPassCheckBoxes(TKf& K);
  void SetWallCheckBoxes(TKf& K);
  void SetRoadCheckBoxes(TKf& K);
  void SetGateCheckBoxes(TKf& K);
  void SetCliffCheckBoxes(TKf& K);
  void SetBridgeCheckBoxes(TKf& K);
  void SetLandingCheckBoxes(TKf& K);
  void SetPassageCheckBoxes(TKf& K);
  void SetChannelCheckBoxes(TKf& K);
  void SetRapidsCheckBoxes(TKf& K);

  void EnableRiverBoxes(TKf& K);
  void EnableWadiBoxes(TKf& K);
  void EnableTrenchBoxes(TKf& K);
  void EnableRoadBoxes(TKf& K);
  void EnableWallBoxes(TKf& K);
  void EnableSlopeBoxes(TKf& K);
  void EnablePassBoxes(TKf& K);
  void EnableGateBoxes(TKf& K);
  void EnableStreamBridgeBoxes(TKf& K);
  void EnableFlowDirectionBoxes(TKf& K);
  void EnableCliffBoxes(TKf& K);
  void EnableBridgeBoxes(TKf& K);
  void EnableLandingBoxes(TKf& K);
  void EnablePassageBoxes(TKf& K);
  void EnableChannelBoxes(TKf& K);
  void EnableRapidsBoxes(TKf& K);

  void RiverCheckBoxClick(TControlState& sender);
  void WadiCheckBoxClick(TControlState& sender);
  void RapdisCheckBoxClick(TControlState& sender);
  void SlopeCheckBoxClick(TControlState& sender);
  void MountainPassageCheckBoxClick(TControlState& sender);
  void CiffCheckBoxClick(TControlState& sender);
  void LandingCheckBoxClick(TControlState& sender);
  void WallCheckBoxClick(TControlState& sender);
  void GateCheckBoxClick(TControlState& sender);
  void TrenchCheckBoxClick(TControlState& sender);
  void BridgeCheckBoxClick(TControlState& sender);
  void RoadCheckBoxClick(TControlState& sender);
  void PassCheckBoxClick(TControlState& sender);
  void ChannelCheckBoxClick(TControlState& sender);

  void FlowDirectionCheckBoxClick(TControlState& sender);
  void FlowDirectionNERadioButtonMouseDown(TControlState& sender);
  void FlowDirectionERadioButtonMouseDown(TControlState& sender);
  void FlowDirectionSERadioButtonMouseDown(TControlState& sender);
  void FlowDirectionSWRadioButtonMouseDown(TControlState& sender);
  void FlowDirectionWRadioButtonMouseDown(TControlState& sender);
  void FlowDirectionNWRadioButtonMouseDown(TControlState& sender);
  void StreamBridgeNERadioButtonClick(TControlState& sender);
  void StreamBridgeERadioButtonClick(TControlState& sender);
  void StreamBridgeSERadioButtonClick(TControlState& sender);
  void StreamBridgeSWRadioButtonClick(TControlState& sender);
  void StreamBridgeWRadioButtonClick(TControlState& sender);
  void StreamBridgeNWRadioButtonClick(TControlState& sender);

  // ---- Statistics, trade-center entries, owners, notes ----------------------------

  void UpdateGFStatistics();
  void UpdateGFTradeCenterInfos();

  void GFTradeCenterComboChange(TControlState& sender);
  TComboRowDrawing GFTradeCenterComboDrawItem(int index, bool selected) const;
  void GFTradeCenterKFEditEditingDone(TControlState& sender);
  void GFTradeCenterPotentialCheckBoxClick(TControlState& sender);
  TTradeCenterRowDrawing GFTradeCenterListViewDrawItem(int row, bool selected) const;
  void GFTradeCenterListViewSelectItem(TListViewState& sender, int index);
  // The user left no row selected: no entry is current, the entry controls clear and lock.
  void GFTradeCenterListViewSelectionCleared(TListViewState& sender);
  void GFTradeCenterListPopupMenuPopup(TControlState& sender);
  void GFTradeCenterAddEntryMenuItemClick(TControlState& sender);
  void GFTradeCenterRemoveEntryMenuItemClick(TControlState& sender);

  void OwnerEditEditingDone(TControlState& sender);
  void OwnerListViewSelectItem(TListViewState& sender, int index);
  void OwnerListPopupMenuPopup(TControlState& sender);
  void OwnerAddMenuItemClick(TControlState& sender);
  void OwnerRemoveEntryMenuItemClick(TControlState& sender);

  void GFNotesMemoEditingDone(TControlState& sender);

  // ---- Edit history ---------------------------------------------------------------

  // Ctrl+Z and Ctrl+Y on the page (outside text fields) and the popup's items.
  void EditUndoExecute(TControlState& sender);
  void EditRedoExecute(TControlState& sender);
  // The undo and redo items follow the history.
  void UpdateUndoItems();
  // The shown GF as it stands is the state the next recorded edit starts from.
  void WatchShownGF();
  // Records what changed in the shown GF since it was last watched as one step;
  // without a caption the step is named after what changed.
  void RecordEdit(const char* caption = nullptr, EEditRun run = EEditRun::None);

 private:
  // A user's action on the page: what it changes in the shown GF becomes one step
  // when the outermost action ends.
  class TEditScope {
   public:
    TEditScope(TKFEditForm& form, const char* caption, EEditRun run);
    ~TEditScope();
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

   private:
    TKFEditForm& Form;
    const char* Caption;
    EEditRun Run;
  };
  // Wraps a handler as a user's edit.
  TNotifyHandler Edit(void (TKFEditForm::*handler)(TControlState&), const char* caption = nullptr,
                      EEditRun run = EEditRun::None);

  int FEditDepth = 0;
  // The shown GF as last watched, the object it was taken from, where it lies, and
  // the application-wide owner count then.
  std::shared_ptr<const TGF> FWatchedState;
  const TGF* FWatchedGF = nullptr;
  uint8_t FWatchedPlane = 0;
  TIntegerPoint FWatchedPosition{};
  size_t FWatchedOwnerCount = 0;

  struct TEdgeFamily {
    TGroupBoxState* GroupBox = nullptr;
    std::vector<TCheckBoxState*> Boxes;
  };

  TGF& GF() const { return KFMapEditor.GF(); }
  TKf& SelectedKf() const { return GF().Kf(KFMapEditor.selectedCell()); }

  // Setting up the controls as the form's design has them.
  void BuildControls();
  void BuildKFMapPopupMenu();
  TMenuItemState& AddMenuLeaf(TMenuItemState& menu, std::string name, std::string caption, int tag, int image);
  void Register(TControlState& control, TControlState* parent);
  void Register(std::initializer_list<TControlState*> controls, TControlState* parent);

  // The building steps that the combo and the menu share.
  void SetSelectedBuilding(uint8_t code);

  // Edge features by family.
  void ReflectFeature(EEdgeFeature feature, const TKf& K);
  void EnableFeature(EEdgeFeature feature, const TKf& K);
  void EdgeCheckBoxClick(EEdgeFeature feature, TControlState& sender);
  // Levels of K's six neighbours within the GF; a side on the GF border gets borderLevel.
  std::array<int, 6> NeighbourLevels(const TKf& K, int borderLevel) const;
  void SetFlowDirection(EStreamDirection direction);
  void SetStreamBridgeDirection(EStreamBridgeDirection direction);

  // Top strip.
  void LoadNotes();
  // The owner names of GFOwnerList as the combo's items, with its text cleared.
  void FillOwnerEditItems();
  // The items, then the GF's first owner's name as the text.
  void FillOwnerEdit();
  void LoadTradeCenterEntries();
  void LoadOwners();
  void RebuildTradeCenterRows();
  void DisableTradeCenterControls();
  // No entry current: the entry controls show nothing and are locked until a row is selected.
  void ClearTradeCenterControls();
  void EnableTradeCenterControls();
  // The entry controls show entry `index`; their enabled states stay.
  void ShowTradeCenterInfo(int index);
  // Row `index` selected and current, the entry controls enabled as after loading a GF.
  void ShowFirstTradeCenterInfo(int index);
  // Entry `index` current and shown, its controls enabled, as selecting its row shows it.
  void ShowSelectedTradeCenterInfo(int index);
  // The current entry, or null when there is none.
  TGFTradeCenterInfo* CurrentTradeCenterEntry();
  TComboRowDrawing ComboRow(const TComboState& combo, EIconList icons, int index, bool selected) const;

  std::array<TEdgeFamily, EdgeFeatureCount> FEdgeFamilies;
  std::vector<std::unique_ptr<TMenuItemState>> FMenuLeaves;
  std::vector<TControlState*> FControls;
};
