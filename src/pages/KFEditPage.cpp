// The GF editor page: its controls, creation, the refresh after a new KF or GF, the
// steps to other GFs and the KF contents chosen by combos and menus.
#include "pages/KFEditPage.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

// One row of TerrainCombo: its caption and the terrain code it sets. The row's index in
// TerrainItems is the combo's item index.
struct TTerrainItem {
  const char* Caption;
  uint16_t Code;
};

// TerrainCombo's items in item order.
constexpr TTerrainItem TerrainItems[] = {
    {"Nichts", 0},
    {"Unbetretbar", 1},
    {"Unbekannt", 2},
    {"Nebel", 4},
    {"Unbekannt/Land", 3},
    {"Wasser", 100},
    {"Strom", 101},
    {"Stromschnelle", 105},
    {"Strudel", 102},
    {"Brandung", 104},
    {"Eissee", 103},
    {"Ebene", 200},
    {"Ebene/Wald", 201},
    {"Ebene/Sumpf", 202},
    {"Ebene/Dschungel", 203},
    {"Ebene/Eiswüste", 204},
    {"Ebene/Tundra", 205},
    {"Ebene/Oase", 206},
    {"Ebene/Wüste", 207},
    {"Ebene/Krater", 208},
    {"Hochland", 300},
    {"Hochland/Wald", 301},
    {"Hochland/Sumpf", 302},
    {"Hochland/Dschungel", 303},
    {"Hochland/Eiswüste", 304},
    {"Hochland/Tundra", 305},
    {"Hochland/Oase", 306},
    {"Hochland/Wüste", 307},
    {"Hochland/Krater", 308},
    {"Bergland", 400},
    {"Bergland/Wald", 401},
    {"Bergland/Sumpf", 402},
    {"Bergland/Dschungel", 403},
    {"Bergland/Eiswüste", 404},
    {"Bergland/Tundra", 405},
    {"Bergland/Oase", 406},
    {"Bergland/Wüste", 407},
    {"Bergland/Krater", 408},
    {"Gebirge", 500},
    {"Vulkan/erloschen", 501},
    {"Vulkan/aktiv", 502},
    {"Gletscher", 503},
};

// A caption and an 8-bit code, used for the trade center, building and special building combos.
struct TCodeItem {
  const char* Caption;
  uint8_t Code;
};

// These are in the same order as the HZCombo and GFTradeCenterCombo items. The popup menu also
// uses each row's index as its icon index.
constexpr TCodeItem TradeCenterItems[] = {
    {"kein HZ", 0}, {"Festung", 1},           {"Markt", 2},      {"Stadt", 3},
    {"Provinzhauptstadt", 4}, {"Hauptstadt", 5}, {"Ruinenstadt", 100},
};

// The codes are not ascending (Tempelturm 30 comes after 61), so a code's item is found by
// searching, not computed.
constexpr TCodeItem BuildingItems[] = {
    {"kein Gebäude", 0},  {"Fundament", 10},          {"Turm", 20},
    {"Bergfried", 21},    {"Dreistöckiger Bergfried", 22}, {"Pyramidenturm", 60},
    {"Pyramidenbergfried", 61}, {"Tempelturm", 30},   {"Strombrücke", 51},
};

// The menu builder skips the row whose code equals BuildingGHZ, but that row stays in the combo.
constexpr TCodeItem SpecialBuildingItems[] = {
    {"kein Gebäude", 0}, {"Gnippahellir", 40}, {"Unterwelteingang", 42}, {"Ruine", 41}, {"Spiegelfestung", 43},
    {"Portal", 44},      {"Obelisk", 45},      {"Grabmal", 46},          {"GHZ", 47},
};

// The "Gelände" menu: submenu, then its items' captions and codes.
struct TTerrainMenuEntry {
  const char* Caption;
  uint16_t Code;
};
// Menu is a pointer to member, so one static table can name the submenus of whichever form builds
// the popup; BuildKFMapPopupMenu resolves it with this->*.
struct TTerrainMenuGroup {
  TMenuItemState TKFEditForm::*Menu;
  std::vector<TTerrainMenuEntry> Entries;
};

// The table is built once, on the first call, and shared by every form. A group with empty Entries
// stands for a level submenu whose nine entries are generated from TerrainItems.
const std::vector<TTerrainMenuGroup>& TerrainMenuGroups() {
  static const std::vector<TTerrainMenuGroup> groups = {
      {&TKFEditForm::TerrainUnknownMenuItem, {{"Unbekannt", 2}, {"Unbekannt/Land", 3}, {"Nebel", 4}}},
      {&TKFEditForm::TerrainWaterMenuItem,
       {{"Wasser", 100},
        {"Strom", 101},
        {"Stromschnellen", 105},
        {"Strudel", 102},
        {"Brandung", 104},
        {"Eissee", 103},
        {"Ebene/Oase", 206},
        {"Hochland/Oase", 306},
        {"Bergland/Oase", 406}}},
      {&TKFEditForm::TerrainPlainMenuItem, {}},
      {&TKFEditForm::TerrainHighlandMenuItem, {}},
      {&TKFEditForm::TerrainRockyMenuItem, {}},
      {&TKFEditForm::TerrainMountainMenuItem,
       {{"Gebirge", 500}, {"Vulkan/erloschen", 501}, {"Vulkan/aktiv", 502}, {"Gletscher", 503}}},
      {&TKFEditForm::TerrainOtherMenuItem, {{"Nichts", 0}, {"Unbetretbar", 1}}},
  };
  return groups;
}

// Linear search that returns the first row with that code, or -1. Example: code 3 in TerrainItems
// gives 4, because "Unbekannt/Land" is the fifth row.
template <class TItem, size_t N>
int ItemOfCode(const TItem (&items)[N], int code) {
  for (size_t i = 0; i < N; ++i)
    if (items[i].Code == code) return static_cast<int>(i);
  return -1;
}

// Bounds check on an item index. A combo with no selection (-1) fails it, and so does any index of
// N or more.
template <class TItem, size_t N>
bool InTable(const TItem (&)[N], int item) {
  return item >= 0 && item < static_cast<int>(N);
}

template <class TItem, size_t N>
std::vector<std::string> Captions(const TItem (&items)[N]) {
  std::vector<std::string> captions;
  for (const TItem& item : items) captions.emplace_back(item.Caption);
  return captions;
}

// Indexed by EEdgeFeature, so this order must match the enum's, and the 14 entries must match
// EdgeFeatureCount.
constexpr const char* EdgePrefixes[EdgeFeatureCount] = {
    "Slope", "River", "Rapids", "Wall", "Pass", "Road", "Gate", "Cliff", "MountainPassage", "Bridge",
    "Landing", "Trench", "Wadi", "Channel",
};

}  // namespace

// ---- Item tables --------------------------------------------------------------------

std::optional<uint16_t> TKFEditForm::TerrainCodeOfItem(int item) {
  // An index outside the table, such as -1 for no selection, gives nullopt, and the combo handlers
  // then change nothing.
  if (!InTable(TerrainItems, item)) return std::nullopt;
  return TerrainItems[item].Code;
}
int TKFEditForm::TerrainItemOfCode(int code) { return ItemOfCode(TerrainItems, code); }

std::optional<uint8_t> TKFEditForm::TradeCenterCodeOfItem(int item) {
  if (!InTable(TradeCenterItems, item)) return std::nullopt;
  return TradeCenterItems[item].Code;
}
int TKFEditForm::TradeCenterItemOfCode(int code) { return ItemOfCode(TradeCenterItems, code); }

std::optional<uint8_t> TKFEditForm::BuildingCodeOfItem(int item) {
  if (!InTable(BuildingItems, item)) return std::nullopt;
  return BuildingItems[item].Code;
}
int TKFEditForm::BuildingItemOfCode(int code) { return ItemOfCode(BuildingItems, code); }

std::optional<uint8_t> TKFEditForm::SpecialBuildingCodeOfItem(int item) {
  if (!InTable(SpecialBuildingItems, item)) return std::nullopt;
  return SpecialBuildingItems[item].Code;
}
int TKFEditForm::SpecialBuildingItemOfCode(int code) { return ItemOfCode(SpecialBuildingItems, code); }

TRgbColor TKFEditForm::TerrainBandColor(int item) {
  // "Eissee" (item 10) shares the plains' band, not the water terrains'.
  if (item <= 4) return {239, 239, 239};
  // The bands follow TerrainItems: 0–4 are the unknown and impassable kinds, 5–9 water, 10–19
  // plains, 20–28 highland and 29–37 rocky land. Negative indices fall into the first band.
  if (item <= 9) return {116, 239, 255};
  if (item <= 19) return {191, 255, 191};
  if (item <= 28) return {244, 223, 149};
  if (item <= 37) return {255, 191, 191};
  // Items 38–41 (Gebirge to Gletscher) and any larger index get gray.
  return {191, 191, 191};
}

// feature must be below EdgeFeatureCount, because EdgePrefixes is indexed directly.
const char* TKFEditForm::ControlPrefix(EEdgeFeature feature) { return EdgePrefixes[feature]; }

// ---- Controls -----------------------------------------------------------------------

TKFEditForm::TKFEditForm(TDialogs* dialogs) : Dialogs(dialogs) {
  // BuildControls must run first: FormCreate binds handlers to the boxes stored in FEdgeFamilies
  // and to the menu leaves stored in FMenuLeaves, and both are filled there.
  BuildControls();
  FormCreate();
}

void TKFEditForm::Register(TControlState& control, TControlState* parent) {
  // FControls keeps registration order. FindControl searches it front to back, so a control
  // registered twice is listed twice and the first entry wins.
  control.Parent = parent;
  FControls.push_back(&control);
}

void TKFEditForm::Register(std::initializer_list<TControlState*> controls, TControlState* parent) {
  for (TControlState* control : controls) Register(*control, parent);
}

void TKFEditForm::BuildControls() {
  // The three panels and the popup menus are the only roots, registered with a null parent.
  Register(GFPanel, nullptr);
  Register(KfMapPanel, nullptr);
  Register(KFSettingsPanel, nullptr);

  Register(GFHexImage, &GFPanel);
  for (TButtonState* button : GFDirectionButtons) Register(*button, &GFPanel);
  Register(CoordLabel, &GFPanel);
  Register(CoordEdit, &GFPanel);
  // Initial text shown before the first GF arrives.
  CoordEdit.SetText("1A+0");

  Register(GFStatsGroupBox, &GFPanel);
  Register({&REHLabel, &WaterKFLabel, &WaterKFOutputLabel, &REHWaterOutputLabel, &LandKFLabel, &LandKFOutputLabel,
            &REHLandOutputLabel, &InhospitableLabel, &InhospitableOutputlabel},
           &GFStatsGroupBox);
  REHWaterOutputLabel.SetHint("Anzahl der REH aller Wasser KF in diesem GF");
  REHLandOutputLabel.SetHint("Anzahl der REH aller Land KF in diesem GF");

  Register(HZPanel, &GFPanel);
  Register({&GFTradeCenterLabel, &GFTradeCenterCombo, &GFTradeCenterKFLabel, &GFTradeCenterKFEdit,
            &GFTradeCenterPotentialCheckBox, &GFTradeCenterListView},
           &HZPanel);
  // Both trade center combos take their captions from TradeCenterItems, so their item indices map
  // through the same table.
  GFTradeCenterCombo.SetItems(Captions(TradeCenterItems));
  GFTradeCenterKFEdit.NumbersOnly = true;
  GFTradeCenterListView.Columns = {{"HZ", 32}, {"KF", 40}, {"Möglich", 161}};
  GFTradeCenterListView.SetHint("Einträge hinzufügen/entfernen mit rechter Maustaste");
  // Add's result is registered under the menu, which gives each menu item its Parent link.
  // MenuItemIconList and FormCreate later walk that link.
  Register(GFTradeCenterListPopupMenu, nullptr);
  Register(GFTradeCenterListPopupMenu.Add(GFTradeCenterAddEntryMenuItem), &GFTradeCenterListPopupMenu);
  Register(GFTradeCenterListPopupMenu.Add(GFTradeCenterRemoveEntryMenuItem), &GFTradeCenterListPopupMenu);

  Register(OwnerPanel, &GFPanel);
  Register({&OwnerLabel, &OwnerEdit, &OwnerListView}, &OwnerPanel);
  OwnerEdit.Editable = true;
  OwnerEdit.Sorted = true;
  OwnerListView.Columns = {{"Besitzer", 156}};
  OwnerListView.SetHint("Einträge hinzufügen/entfernen mit rechter Maustaste");
  Register(OwnerListPopupMenu, nullptr);
  Register(OwnerListPopupMenu.Add(OwnerAddMenuItem), &OwnerListPopupMenu);
  Register(OwnerListPopupMenu.Add(OwnerRemoveEntryMenuItem), &OwnerListPopupMenu);

  Register(NotesLabel, &GFPanel);
  Register(GFNotesMemo, &GFPanel);

  Register({&TerrainLabel, &TerrainCombo, &KFLabel, &KFNumberOutputLabel, &Bevel1, &TradeCenterLabel, &HZCombo,
            &BuildingLabel, &BuildingCombo, &SpecialBuildingLabel, &SpecialBuildingCombo},
           &KFSettingsPanel);
  // Each combo is filled from the table its lookups use, so item i always means table row i.
  TerrainCombo.SetItems(Captions(TerrainItems));
  TerrainCombo.DropDownCount = 15;
  HZCombo.SetItems(Captions(TradeCenterItems));
  BuildingCombo.SetItems(Captions(BuildingItems));
  BuildingCombo.DropDownCount = 10;
  SpecialBuildingCombo.SetItems(Captions(SpecialBuildingItems));
  SpecialBuildingCombo.DropDownCount = 9;

  // Edge-feature families in the order of the grid, row by row.
  const auto family = [this](EEdgeFeature feature, TGroupBoxState& groupBox, TControlState& hexImage,
                             std::vector<TCheckBoxState*> boxes) {
    Register(groupBox, &KFSettingsPanel);
    Register(hexImage, &groupBox);
    for (TCheckBoxState* box : boxes) Register(*box, &groupBox);
    // boxes is moved only after the loop has registered every box; moving it earlier would leave
    // the loop nothing to register.
    FEdgeFamilies[feature] = {&groupBox, std::move(boxes)};
  };
  family(EdgeRiver, RiverGroupBox, RiverHexImage,
         {&RiverNECheckBox, &RiverECheckBox, &RiverSECheckBox, &RiverSWCheckBox, &RiverWCheckBox, &RiverNWCheckBox});
  family(EdgeWadi, WadiGroupBox, WadiHexImage,
         {&WadiNECheckBox, &WadiECheckBox, &WadiSECheckBox, &WadiSWCheckBox, &WadiWCheckBox, &WadiNWCheckBox});
  // The flow direction controls sit between the wadi and rapids families but are not a family: a
  // check box plus a radio group.
  Register(FlowDirectionCheckBox, &KFSettingsPanel);
  Register(FlowdirectionGroupBox, &KFSettingsPanel);
  Register(FlowDirectionHexImage, &FlowdirectionGroupBox);
  // Each radio button points to the shared group, and the group lists every button, so checking
  // one can uncheck the others.
  for (TRadioButtonState* button : FlowDirectionRadioButtons) {
    Register(*button, &FlowdirectionGroupBox);
    button->Group = &FlowDirectionRadioGroup;
    FlowDirectionRadioGroup.Buttons.push_back(button);
  }
  family(EdgeRapids, RapidsGroupBox, RapidsHexImage,
         {&RapidsNECheckBox, &RapidsECheckBox, &RapidsSECheckBox, &RapidsSWCheckBox, &RapidsWCheckBox,
          &RapidsNWCheckBox});
  family(EdgeSlope, SlopeGroupBox, SlopeHexImage,
         {&SlopeNECheckBox, &SlopeECheckBox, &SlopeSECheckBox, &SlopeSWCheckBox, &SlopeWCheckBox, &SlopeNWCheckBox});
  family(EdgePassage, MountainPassageGroupBox, MountainPassageHexImage,
         {&MountainPassageNECheckBox, &MountainPassageECheckBox, &MountainPassageSECheckBox,
          &MountainPassageSWCheckBox, &MountainPassageWCheckBox, &MountainPassageNWCheckBox});
  family(EdgeCliff, CliffGroupBox, CliffHexImage,
         {&CliffNECheckBox, &CliffECheckBox, &CliffSECheckBox, &CliffSWCheckBox, &CliffWCheckBox, &CliffNWCheckBox});
  family(EdgeLanding, LandingGroupBox, LandingHexImage,
         {&LandingNECheckBox, &LandingECheckBox, &LandingSECheckBox, &LandingSWCheckBox, &LandingWCheckBox,
          &LandingNWCheckBox});
  family(EdgeWall, WallGroupBox, WallHexImage,
         {&WallNECheckBox, &WallECheckBox, &WallSECheckBox, &WallSWCheckBox, &WallWCheckBox, &WallNWCheckBox});
  family(EdgeGate, GateGroupBox, GateHexImage,
         {&GateNECheckBox, &GateECheckBox, &GateSECheckBox, &GateSWCheckBox, &GateWCheckBox, &GateNWCheckBox});
  family(EdgeTrench, TrenchGroupBox, TrenchHexImage,
         {&TrenchNECheckBox, &TrenchECheckBox, &TrenchSECheckBox, &TrenchSWCheckBox, &TrenchWCheckBox,
          &TrenchNWCheckBox});
  family(EdgeBridge, BridgeGroupBox, BridgeHexImage,
         {&BridgeNECheckBox, &BridgeECheckBox, &BridgeSECheckBox, &BridgeSWCheckBox, &BridgeWCheckBox,
          &BridgeNWCheckBox});
  Register(StreamBridgeGroupBox, &KFSettingsPanel);
  Register(StreamBridgeHexImage, &StreamBridgeGroupBox);
  for (TRadioButtonState* button : StreamBridgeRadioButtons) {
    Register(*button, &StreamBridgeGroupBox);
    button->Group = &StreamBridgeRadioGroup;
    StreamBridgeRadioGroup.Buttons.push_back(button);
  }
  // The road family has twelve boxes: the six edge directions followed by six more, and all twelve
  // get the road click handler.
  family(EdgeRoad, RoadGroupBox, RoadHexImage,
         {&RoadNECheckBox, &RoadECheckBox, &RoadSECheckBox, &RoadSWCheckBox, &RoadWCheckBox, &RoadNWCheckBox,
          &RoadNorCheckBox, &RoadEstCheckBox, &RoadMirCheckBox, &RoadSuedCheckBox, &RoadWesCheckBox,
          &RoadYddCheckBox});
  family(EdgePass, PassGroupBox, PassHexImage,
         {&PassNECheckBox, &PassECheckBox, &PassSECheckBox, &PassSWCheckBox, &PassWCheckBox, &PassNWCheckBox});
  family(EdgeChannel, ChannelGroupBox, ChannelHexImage,
         {&ChannelNECheckBox, &ChannelECheckBox, &ChannelSECheckBox, &ChannelSWCheckBox, &ChannelWCheckBox,
          &ChannelNWCheckBox});

  // The state the page has before its first refresh.
  GateGroupBox.SetEnabled(false);
  ChannelGroupBox.SetEnabled(false);
  StreamBridgeGroupBox.SetEnabled(false);
  FlowdirectionGroupBox.SetEnabled(false);
  FlowDirectionCheckBox.SetEnabled(false);
  // Default radio choices, so each group has one button checked before any KF is loaded.
  FlowDirectionNWRadioButton.SetChecked(true);
  StreamBridgeERadioButton.SetChecked(true);

  // Built last, after all the form's own controls are registered.
  BuildKFMapPopupMenu();
}

// Creates a leaf the form owns through FMenuLeaves. unique_ptr keeps the item's address fixed when
// the vector grows, so Parent links and FControls stay valid. tag carries the code that the click
// handler reads back through Tag(), and image is the icon index.
TMenuItemState& TKFEditForm::AddMenuLeaf(TMenuItemState& menu, std::string name, std::string caption, int tag,
                                         int image) {
  auto& item = *FMenuLeaves.emplace_back(std::make_unique<TMenuItemState>(std::move(name), std::move(caption), tag));
  item.ImageIndex = image;
  Register(menu.Add(item), &menu);
  return item;
}

void TKFEditForm::BuildKFMapPopupMenu() {
  Register(KFMapPopupMenu, nullptr);
  for (TMenuItemState* item : {&KFMapUndoMenuItem, &KFMapRedoMenuItem, &KFMapUndoSeparatorMenuItem})
    Register(KFMapPopupMenu.Add(*item), &KFMapPopupMenu);
  KFMapUndoMenuItem.ShortCut = "Ctrl+Z";
  KFMapRedoMenuItem.ShortCut = "Ctrl+Y";
  Register(KFMapPopupMenu.Add(KFMapTerrainMenuItem), &KFMapPopupMenu);
  for (const TTerrainMenuGroup& group : TerrainMenuGroups()) {
    // Resolves the table's member pointer to this form's submenu.
    TMenuItemState& submenu = this->*group.Menu;
    Register(KFMapTerrainMenuItem.Add(submenu), &KFMapTerrainMenuItem);
    std::vector<TTerrainMenuEntry> entries = group.Entries;
    if (entries.empty()) {
      // The level submenus list the nine kinds of their level, as the combo does.
      const uint16_t base = &submenu == &TerrainPlainMenuItem ? 200 : &submenu == &TerrainHighlandMenuItem ? 300 : 400;
      // base + 8 is inclusive, so nine codes. Each one exists in TerrainItems, so
      // TerrainItemOfCode never returns -1 here.
      for (uint16_t code = base; code <= base + 8; ++code)
        entries.push_back({TerrainItems[TerrainItemOfCode(code)].Caption, code});
    }
    for (const TTerrainMenuEntry& entry : entries)
      AddMenuLeaf(submenu, submenu.Name() + std::to_string(entry.Code), entry.Caption, entry.Code,
                  TerrainItemOfCode(entry.Code));
  }

  Register(KFMapPopupMenu.Add(KFMapHZMenuItem), &KFMapPopupMenu);
  // Aligned by index with TradeCenterItems, seven each. Only the caption of code 0 differs from
  // the combo's.
  const char* const tradeCenterMenuCaptions[] = {"kein Handelszentrum", "Festung", "Markt", "Stadt",
                                                 "Provinzhauptstadt", "Hauptstadt", "Ruinenstadt"};
  for (int i = 0; i < static_cast<int>(std::size(TradeCenterItems)); ++i)
    AddMenuLeaf(KFMapHZMenuItem, "HZMenuItem" + std::to_string(TradeCenterItems[i].Code), tradeCenterMenuCaptions[i],
                TradeCenterItems[i].Code, i);

  Register(KFMapPopupMenu.Add(KFMapBuildingMenuItem), &KFMapPopupMenu);
  for (int i = 0; i < static_cast<int>(std::size(BuildingItems)); ++i)
    AddMenuLeaf(KFMapBuildingMenuItem, "BuildingMenuItem" + std::to_string(BuildingItems[i].Code),
                BuildingItems[i].Caption, BuildingItems[i].Code, i);

  // The menu offers no GHZ.
  Register(KFMapPopupMenu.Add(KFMapSpecialBuildingMenuItem), &KFMapPopupMenu);
  // i stays the table index even when a row is skipped, so the remaining leaves keep the
  // SpecialBuildingCombo icon indices.
  for (int i = 0; i < static_cast<int>(std::size(SpecialBuildingItems)); ++i)
    if (const uint8_t code = SpecialBuildingItems[i].Code; code != BuildingGHZ)
      AddMenuLeaf(KFMapSpecialBuildingMenuItem, "SpecialBuildingMenuItem" + std::to_string(code),
                  SpecialBuildingItems[i].Caption, code, i);

  Register(KFMapPopupMenu.Add(KFMapSeparatorMenuItem), &KFMapPopupMenu);
  Register(KFMapPopupMenu.Add(FillMenuItem), &KFMapPopupMenu);
  // The fill items are fixed members with no tag; each gets its own handler in FormCreate.
  for (TMenuItemState* item : {&FillUnknownMenuItem, &FillUnknownLandMenuItem, &FillMistMenuItem, &FillWaterMenuItem,
                               &FillPlainMenuItem, &FillHighlandMenuItem, &FillRockyMenuItem, &FillMountainMenuItem})
    Register(FillMenuItem.Add(*item), &FillMenuItem);
  Register(KFMapPopupMenu.Add(GFDeleteMenuItem), &KFMapPopupMenu);

  // Access keys of the menu's first level: each caption with '&' before its key's letter.
  const std::pair<TMenuItemState*, const char*> accessKeys[] = {
      {&KFMapUndoMenuItem, "&Rückgängig"},       {&KFMapRedoMenuItem, "&Wiederherstellen"},
      {&KFMapTerrainMenuItem, "&Gelände"},       {&KFMapHZMenuItem, "&Handelszentrum"},
      {&KFMapBuildingMenuItem, "Ge&bäude"},      {&KFMapSpecialBuildingMenuItem, "&Spezialgebäude"},
      {&FillMenuItem, "GF &füllen mit"},         {&GFDeleteMenuItem, "GF &löschen"},
  };
  // SetAccessKey receives the caption with '&' before the access letter.
  for (const auto& [item, marked] : accessKeys) item->SetAccessKey(marked);
}

TControlState* TKFEditForm::FindControl(std::string_view name) const {
  // Linear search by name that returns the first match, or nullptr. Menu leaves are found too,
  // because AddMenuLeaf registers them.
  const auto found = std::find_if(FControls.begin(), FControls.end(),
                                  [name](const TControlState* control) { return control->Name() == name; });
  return found == FControls.end() ? nullptr : *found;
}

TPopupMenuState* TKFEditForm::PopupMenuOf(std::string_view controlName) {
  // The map editor is matched by a fixed name; the two list views are matched by their own names.
  // Any other control has no popup menu.
  if (controlName == "KFMapEditor") return &KFMapPopupMenu;
  if (controlName == GFTradeCenterListView.Name()) return &GFTradeCenterListPopupMenu;
  if (controlName == OwnerListView.Name()) return &OwnerListPopupMenu;
  return nullptr;
}

std::optional<EIconList> TKFEditForm::MenuItemIconList(const TMenuItemState& item) const {
  // Walks up the Parent chain, so a terrain leaf reaches KFMapTerrainMenuItem through its submenu.
  // Items outside these four subtrees, such as Undo or the fill items, get nullopt.
  for (const TControlState* at = &item; at; at = at->Parent) {
    if (at == &KFMapTerrainMenuItem) return EIconList::Terrain;
    if (at == &KFMapHZMenuItem) return EIconList::TradeCenter;
    if (at == &KFMapBuildingMenuItem) return EIconList::Building;
    if (at == &KFMapSpecialBuildingMenuItem) return EIconList::SpecialBuilding;
  }
  return std::nullopt;
}

const std::vector<TCheckBoxState*>& TKFEditForm::CheckBoxes(EEdgeFeature feature) const {
  return FEdgeFamilies[feature].Boxes;
}

// Dereferences the stored pointer, so the family must have been built by BuildControls.
TGroupBoxState& TKFEditForm::GroupBox(EEdgeFeature feature) const { return *FEdgeFamilies[feature].GroupBox; }

// ---- Creation and showing -----------------------------------------------------------

void TKFEditForm::FormCreate() {
  // CoordEdited starts false, so leaving the coordinate edit before typing does nothing.
  CoordEdited = false;
  KFMapEditor.Dialogs = Dialogs;
  KFMapEditorPopupMenu = &KFMapPopupMenu;
  // Selection changes from the map editor refresh the combos and other controls through the same
  // method the menu handlers call.
  KFMapEditor.OnSelectionChanged = [this](TKFMapEditor& sender) {
    KfMapEditorSelectionChanged(sender);
    // The editor's own keys change the KF; inside a page action the action records.
    if (FEditDepth == 0) RecordEdit();
  };
  KFMapEditor.OnGFChanged = [this](TKFMapEditor& sender) { KFMapEditorGFChanged(sender); };

  // The events as the form's design assigns them.
  const auto bind = [this](void (TKFEditForm::*handler)(TControlState&)) {
    return [this, handler](TControlState& sender) { (this->*handler)(sender); };
  };
  for (TButtonState* button : GFDirectionButtons) button->OnClick = bind(&TKFEditForm::GFDirectionButtonClick);
  CoordEdit.OnChange = bind(&TKFEditForm::CoordEditChange);
  CoordEdit.OnEditingDone = bind(&TKFEditForm::CoordEditEditingDone);

  // Changes to KF contents go through Edit, unlike navigation and undo/redo, which use bind.
  TerrainCombo.OnChange = Edit(&TKFEditForm::TerrainComboChange);
  HZCombo.OnChange = Edit(&TKFEditForm::HZComboChange);
  BuildingCombo.OnChange = Edit(&TKFEditForm::BuildingComboChange);
  SpecialBuildingCombo.OnChange = Edit(&TKFEditForm::SpecialBuildingComboChange);
  const std::pair<TMenuItemState*, void (TKFEditForm::*)(TControlState&)> leafHandlers[] = {
      {&KFMapTerrainMenuItem, &TKFEditForm::TerrainMenuItemClick},
      {&KFMapHZMenuItem, &TKFEditForm::HZMenuItemClick},
      {&KFMapBuildingMenuItem, &TKFEditForm::BuildingMenuItemClick},
      {&KFMapSpecialBuildingMenuItem, &TKFEditForm::SpecialBuildingMenuItemClick},
  };
  // Each leaf is checked against all four roots by walking its Parent chain. A leaf lies in only
  // one subtree, so it gets exactly one handler; terrain leaves find the root through their
  // submenu.
  for (const auto& leaf : FMenuLeaves)
    for (const auto& [menu, handler] : leafHandlers)
      for (const TControlState* at = leaf.get(); at; at = at->Parent)
        if (at == menu) leaf->OnClick = Edit(handler);
  // Both branches pass the same text for all eight fill items to Edit; the delete item passes its
  // own.
  constexpr const char* Fill = "GF füllen";
  FillUnknownMenuItem.OnClick = Edit(&TKFEditForm::FillUnknownMenuItemClick, Fill);
  FillUnknownLandMenuItem.OnClick = Edit(&TKFEditForm::FillUnknownLandMenuItemClick, Fill);
  FillMistMenuItem.OnClick = Edit(&TKFEditForm::FillMistMenuItemClick, Fill);
  FillWaterMenuItem.OnClick = Edit(&TKFEditForm::FillWaterMenuItemClick, Fill);
  FillPlainMenuItem.OnClick = Edit(&TKFEditForm::FillPlainMenuItemClick, Fill);
  FillHighlandMenuItem.OnClick = Edit(&TKFEditForm::FillHighlandMenuItemClick, Fill);
  FillRockyMenuItem.OnClick = Edit(&TKFEditForm::FillRockyMenuItemClick, Fill);
  FillMountainMenuItem.OnClick = Edit(&TKFEditForm::FillMountainMenuItemClick, Fill);
  GFDeleteMenuItem.OnClick = Edit(&TKFEditForm::GFDeleteMenuItemClick, "GF löschen");
  // Undo and redo are bound directly, not through Edit.
  KFMapUndoMenuItem.OnClick = bind(&TKFEditForm::EditUndoExecute);
  KFMapRedoMenuItem.OnClick = bind(&TKFEditForm::EditRedoExecute);

  // Pairs each edge feature with its handler; the loop below gives that handler to every check box
  // of the family.
  const std::pair<EEdgeFeature, void (TKFEditForm::*)(TControlState&)> clickHandlers[] = {
      {EdgeRiver, &TKFEditForm::RiverCheckBoxClick},       {EdgeWadi, &TKFEditForm::WadiCheckBoxClick},
      {EdgeRapids, &TKFEditForm::RapdisCheckBoxClick},     {EdgeSlope, &TKFEditForm::SlopeCheckBoxClick},
      {EdgePassage, &TKFEditForm::MountainPassageCheckBoxClick}, {EdgeCliff, &TKFEditForm::CiffCheckBoxClick},
      {EdgeLanding, &TKFEditForm::LandingCheckBoxClick},   {EdgeWall, &TKFEditForm::WallCheckBoxClick},
      {EdgeGate, &TKFEditForm::GateCheckBoxClick},         {EdgeTrench, &TKFEditForm::TrenchCheckBoxClick},
      {EdgeBridge, &TKFEditForm::BridgeCheckBoxClick},     {EdgeRoad, &TKFEditForm::RoadCheckBoxClick},
      {EdgePass, &TKFEditForm::PassCheckBoxClick},         {EdgeChannel, &TKFEditForm::ChannelCheckBoxClick},
  };
  for (const auto& [feature, handler] : clickHandlers)
    for (TCheckBoxState* box : FEdgeFamilies[feature].Boxes) box->OnClick = Edit(handler);

  FlowDirectionCheckBox.OnClick = Edit(&TKFEditForm::FlowDirectionCheckBoxClick);
  // The flow direction buttons react on mouse down, the stream bridge buttons on click.
  FlowDirectionNERadioButton.OnMouseDown = Edit(&TKFEditForm::FlowDirectionNERadioButtonMouseDown);
  FlowDirectionERadioButton.OnMouseDown = Edit(&TKFEditForm::FlowDirectionERadioButtonMouseDown);
  FlowDirectionSERadioButton.OnMouseDown = Edit(&TKFEditForm::FlowDirectionSERadioButtonMouseDown);
  FlowDirectionSWRadioButton.OnMouseDown = Edit(&TKFEditForm::FlowDirectionSWRadioButtonMouseDown);
  FlowDirectionWRadioButton.OnMouseDown = Edit(&TKFEditForm::FlowDirectionWRadioButtonMouseDown);
  FlowDirectionNWRadioButton.OnMouseDown = Edit(&TKFEditForm::FlowDirectionNWRadioButtonMouseDown);
  StreamBridgeNERadioButton.OnClick = Edit(&TKFEditForm::StreamBridgeNERadioButtonClick);
  StreamBridgeERadioButton.OnClick = Edit(&TKFEditForm::StreamBridgeERadioButtonClick);
  StreamBridgeSERadioButton.OnClick = Edit(&TKFEditForm::StreamBridgeSERadioButtonClick);
  StreamBridgeSWRadioButton.OnClick = Edit(&TKFEditForm::StreamBridgeSWRadioButtonClick);
  StreamBridgeWRadioButton.OnClick = Edit(&TKFEditForm::StreamBridgeWRadioButtonClick);
  StreamBridgeNWRadioButton.OnClick = Edit(&TKFEditForm::StreamBridgeNWRadioButtonClick);

  GFTradeCenterCombo.OnChange = Edit(&TKFEditForm::GFTradeCenterComboChange);
  GFTradeCenterKFEdit.OnEditingDone = Edit(&TKFEditForm::GFTradeCenterKFEditEditingDone);
  GFTradeCenterPotentialCheckBox.OnClick = Edit(&TKFEditForm::GFTradeCenterPotentialCheckBoxClick);
  // The list views report a selected index, so they use lambdas instead of bind, whose callbacks
  // take only the sender.
  GFTradeCenterListView.OnSelectItem = [this](TListViewState& sender, int index) {
    GFTradeCenterListViewSelectItem(sender, index);
  };
  GFTradeCenterListView.OnSelectionCleared = [this](TListViewState& sender) {
    GFTradeCenterListViewSelectionCleared(sender);
  };
  GFTradeCenterListPopupMenu.OnPopup = bind(&TKFEditForm::GFTradeCenterListPopupMenuPopup);
  GFTradeCenterAddEntryMenuItem.OnClick = Edit(&TKFEditForm::GFTradeCenterAddEntryMenuItemClick);
  GFTradeCenterRemoveEntryMenuItem.OnClick = Edit(&TKFEditForm::GFTradeCenterRemoveEntryMenuItemClick);
  OwnerEdit.OnEditingDone = Edit(&TKFEditForm::OwnerEditEditingDone);
  OwnerListView.OnSelectItem = [this](TListViewState& sender, int index) { OwnerListViewSelectItem(sender, index); };
  OwnerListPopupMenu.OnPopup = bind(&TKFEditForm::OwnerListPopupMenuPopup);
  OwnerAddMenuItem.OnClick = Edit(&TKFEditForm::OwnerAddMenuItemClick);
  OwnerRemoveEntryMenuItem.OnClick = Edit(&TKFEditForm::OwnerRemoveEntryMenuItemClick);
  // Typing in the notes is one step until the memo is left.
  GFNotesMemo.OnChange = Edit(&TKFEditForm::GFNotesMemoEditingDone, nullptr, EEditRun::Notes);
  // A second wrapper with the same run kind: leaving the memo first applies the text through the
  // same path as typing.
  const TNotifyHandler notesDone = Edit(&TKFEditForm::GFNotesMemoEditingDone, nullptr, EEditRun::Notes);
  GFNotesMemo.OnEditingDone = [this, notesDone](TControlState& sender) {
    notesDone(sender);
    // Ending the run closes the typing step. If EditHistory is null, only the text is applied.
    if (EditHistory) EditHistory->EndRun();
  };
}

// Runs on every show, so the owner choices are filled again each time.
void TKFEditForm::FormShow() {
  // Dialogs may have been given after creation.
  if (!KFMapEditor.Dialogs) KFMapEditor.Dialogs = Dialogs;
  // The owner choices are filled on every show, not only when the GF changes.
  FillOwnerEdit();
}

// ---- Refresh ------------------------------------------------------------------------

void TKFEditForm::KfMapEditorSelectionChanged(TKFMapEditor&) {
  // Refreshes all KF controls from the selected KF. The menu handlers also call this method after
  // they change the KF, so the combos follow the menu choice.
  TKf& K = SelectedKf();
  // A code that no item stands for leaves its combo as it is.
  if (const int item = TerrainItemOfCode(K.Terrain().TerrainType()); item >= 0) TerrainCombo.SetItemIndex(item);
  if (const int item = TradeCenterItemOfCode(K.TradeCenter().TradeCenterType()); item >= 0) HZCombo.SetItemIndex(item);
  if (const int item = BuildingItemOfCode(K.Building().BuildingType()); item >= 0) BuildingCombo.SetItemIndex(item);
  if (const int item = SpecialBuildingItemOfCode(K.SpecialBuilding().BuildingType()); item >= 0)
    SpecialBuildingCombo.SetItemIndex(item);
  UpdateEditor(K);
  // The KF number label shows K.KFNumber().
  KFNumberOutputLabel.SetCaption(std::to_string(K.KFNumber()));
  UpdateGFStatistics();
  // Deleting the GF clears its notes but reports only a new selection; a memo left
  // with the old notes would write them back with the next keystroke.
  LoadNotes();
}

void TKFEditForm::KFMapEditorGFChanged(TKFMapEditor&) {
  // Runs before the controls are refilled from GF().
  WatchShownGF();
  // Shown in the form the parser reads, so the text can be confirmed as it stands.
  CoordEdit.SetText(GF().Coord.ParserText());
  UpdateGFStatistics();
  LoadNotes();
  FillOwnerEdit();
  // The trade center entries and the owner list are reloaded for the new GF.
  LoadTradeCenterEntries();
  LoadOwners();
}

// ---- Other GFs ----------------------------------------------------------------------

void TKFEditForm::GFDirectionButtonClick(TControlState& sender) {
  // Plane 1 picks the Stygien map and view; every other plane picks the Eldrien ones. Without a
  // map the button does nothing; without a view, only the KF editor moves.
  const bool stygien = GF().Coord.Plane == 1;
  TGFMap* map = stygien ? StygienMap : EldrienMap;
  TGFMapEditor* view = stygien ? StygienMapEditor : EldrienMapEditor;
  if (!map) return;
  const TIntegerPoint here = map->CoordSystem().CoordToIndex(GF().Coord);
  // The button's Tag is the direction passed to getNeighbour.
  TGF& neighbour = map->getNeighbour(here.X, here.Y, sender.Tag());
  // The neighbour's index is taken from its own coordinate, and the view is selected and centered
  // on that index.
  const TIntegerPoint there = map->CoordSystem().CoordToIndex(neighbour.Coord);
  if (view) {
    view->SelectCell(there.X, there.Y);
    view->CenterOn(there.X, there.Y);
  }
  KFMapEditor.SetGF(neighbour);
}

// Marks the text as typed so that EditingDone acts only after a real change.
void TKFEditForm::CoordEditChange(TControlState&) { CoordEdited = true; }

void TKFEditForm::CoordEditEditingDone(TControlState&) {
  if (!CoordEdited) return;
  // Cleared before parsing, so after a failed parse, leaving the edit again without typing does
  // nothing.
  CoordEdited = false;
  if (!StygienMap) return;
  TGF* gf = nullptr;
  try {
    // The text is always parsed with the Stygien map's factory; the resulting coordinate's plane
    // then picks the map, so StygienMap is needed even for Eldrien coordinates.
    const TKUVCoord coord = StygienMap->CoordFactory().CreateCoord(CoordEdit.Text());
    TGFMap* map = coord.Plane == 1 ? StygienMap : EldrienMap;
    if (!map) return;
    const TIntegerPoint at = map->CoordSystem().CoordToIndex(coord);
    gf = &map->getElement(at.X, at.Y);
  } catch (const std::exception& error) {
    // The fixed message and the parser's error text are joined with "\r\r". Focus then returns to
    // the edit.
    if (Dialogs) Dialogs->ShowMessage(std::string("Das ist keine Gültige Koordinate") + "\r\r" + error.what());
    CoordEdit.SetFocus();
    return;
  }
  // Called outside the try block, so an exception from SetGF is not reported as a bad coordinate.
  KFMapEditor.SetGF(*gf);
}

// ---- KF contents --------------------------------------------------------------------

void TKFEditForm::TerrainComboChange(TControlState&) {
  // With no valid selection, nothing changes.
  const std::optional<uint16_t> code = TerrainCodeOfItem(TerrainCombo.ItemIndex());
  if (!code) return;
  TKf& K = SelectedKf();
  K.SetTerrain(TTerrain(*code));
  // Refreshes only the editor and the statistics, not the combos, because the terrain combo
  // already shows the chosen item.
  UpdateEditor(K);
  UpdateGFStatistics();
  KFMapEditor.Repaint();
}

void TKFEditForm::TerrainMenuItemClick(TControlState& sender) {
  // Tag is the terrain code given to the leaf by AddMenuLeaf.
  SelectedKf().SetTerrain(TTerrain(static_cast<uint16_t>(sender.Tag())));
  UpdateGFStatistics();
  // A full refresh, so the combos show the terrain chosen from the menu.
  KfMapEditorSelectionChanged(KFMapEditor);
  KFMapEditor.Repaint();
}

void TKFEditForm::HZComboChange(TControlState&) {
  const std::optional<uint8_t> code = TradeCenterCodeOfItem(HZCombo.ItemIndex());
  if (!code) return;
  SelectedKf().SetTradeCenter(TTradeCenter(*code));
  // The trade center change also refreshes the GF's trade center information before the
  // statistics.
  UpdateGFTradeCenterInfos();
  UpdateGFStatistics();
  KFMapEditor.Repaint();
}

void TKFEditForm::HZMenuItemClick(TControlState& sender) {
  SelectedKf().SetTradeCenter(TTradeCenter(static_cast<uint8_t>(sender.Tag())));
  UpdateGFTradeCenterInfos();
  UpdateGFStatistics();
  KfMapEditorSelectionChanged(KFMapEditor);
  KFMapEditor.Repaint();
}

void TKFEditForm::BuildingComboChange(TControlState&) {
  // Combo and menu both end in SetSelectedBuilding; an invalid combo index changes nothing.
  if (const std::optional<uint8_t> code = BuildingCodeOfItem(BuildingCombo.ItemIndex())) SetSelectedBuilding(*code);
}

void TKFEditForm::BuildingMenuItemClick(TControlState& sender) {
  SetSelectedBuilding(static_cast<uint8_t>(sender.Tag()));
}

void TKFEditForm::SetSelectedBuilding(uint8_t code) {
  TKf& K = SelectedKf();
  K.SetBuilding(TBuilding(code));
  // Updates the stream bridge controls for the new building before the full refresh.
  EnableStreamBridgeBoxes(K);
  UpdateGFStatistics();
  KfMapEditorSelectionChanged(KFMapEditor);
  KFMapEditor.Repaint();
}

void TKFEditForm::SpecialBuildingComboChange(TControlState&) {
  // With no valid selection, nothing changes.
  const std::optional<uint8_t> code = SpecialBuildingCodeOfItem(SpecialBuildingCombo.ItemIndex());
  if (!code) return;
  SelectedKf().SetSpecialBuilding(TBuilding(*code));
  UpdateGFStatistics();
  KfMapEditorSelectionChanged(KFMapEditor);
  KFMapEditor.Repaint();
}

void TKFEditForm::SpecialBuildingMenuItemClick(TControlState& sender) {
  SelectedKf().SetSpecialBuilding(TBuilding(static_cast<uint8_t>(sender.Tag())));
  UpdateGFStatistics();
  KfMapEditorSelectionChanged(KFMapEditor);
  KFMapEditor.Repaint();
}

// Each fill item passes one terrain class's Code to KFMapEditor.Fill for the whole GF.
void TKFEditForm::FillUnknownMenuItemClick(TControlState&) { KFMapEditor.Fill(TUnknown::Code); }
void TKFEditForm::FillUnknownLandMenuItemClick(TControlState&) { KFMapEditor.Fill(TUnknownLand::Code); }
void TKFEditForm::FillMistMenuItemClick(TControlState&) { KFMapEditor.Fill(TMist::Code); }
void TKFEditForm::FillWaterMenuItemClick(TControlState&) { KFMapEditor.Fill(TWater::Code); }
void TKFEditForm::FillPlainMenuItemClick(TControlState&) { KFMapEditor.Fill(TPlain::Code); }
void TKFEditForm::FillHighlandMenuItemClick(TControlState&) { KFMapEditor.Fill(THighland::Code); }
void TKFEditForm::FillRockyMenuItemClick(TControlState&) { KFMapEditor.Fill(TRocky::Code); }
void TKFEditForm::FillMountainMenuItemClick(TControlState&) { KFMapEditor.Fill(TMountain::Code); }

// The map editor deletes the GF; the controls are refreshed through the selection event it raises.
void TKFEditForm::GFDeleteMenuItemClick(TControlState&) { KFMapEditor.DeleteGF(); }

// ---- Row drawing --------------------------------------------------------------------

TComboRowDrawing TKFEditForm::ComboRow(const TComboState& combo, EIconList icons, int index, bool selected) const {
  TComboRowDrawing row;
  row.Background = selected ? ERowBackground::Highlight : ERowBackground::Normal;
  row.IconList = icons;
  row.IconIndex = index;
  // The caption is set only for an index inside the combo's items; otherwise it is left unset
  // while the icon index is still copied.
  if (index >= 0 && index < static_cast<int>(combo.Items().size())) row.Caption = combo.Items()[index];
  return row;
}

// Unselected rows use the terrain's band color from TerrainBandColor; the selected row keeps the
// highlight.
TComboRowDrawing TKFEditForm::TerrainComboDrawItem(int index, bool selected) const {
  TComboRowDrawing row = ComboRow(TerrainCombo, EIconList::Terrain, index, selected);
  if (!selected) {
    row.Background = ERowBackground::Rgb;
    row.Color = TerrainBandColor(index);
  }
  return row;
}

// The HZ, building and special building rows differ from ComboRow only in their icon lists.
TComboRowDrawing TKFEditForm::HZComboDrawItem(int index, bool selected) const {
  return ComboRow(HZCombo, EIconList::TradeCenter, index, selected);
}

TComboRowDrawing TKFEditForm::BuildingComboDrawItem(int index, bool selected) const {
  return ComboRow(BuildingCombo, EIconList::Building, index, selected);
}

TComboRowDrawing TKFEditForm::SpecialBuildingComboDrawItem(int index, bool selected) const {
  return ComboRow(SpecialBuildingCombo, EIconList::SpecialBuilding, index, selected);
}
