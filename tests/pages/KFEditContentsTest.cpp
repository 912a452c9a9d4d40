// The GF editor page's controls and KF contents: the design state and names, the
// pop-up menu, the combos' item tables both ways, the refresh after a new KF or GF,
// the coordinate field, the direction buttons, fill and delete, and the combos' rows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KFEditPageFixture.h"
#include "support/GFFixtures.h"

namespace {

using TCaptionTag = std::pair<std::string, int>;

// Tests the KF editor page against the GF it shows. It covers the design state of a fresh form's
// controls, the pop-up menu tree whose item tags carry terrain, trade centre and building codes,
// and the combos' mapping between item and code in both directions. It also checks the refresh of
// combos, group boxes and statistics labels after a change, the coordinate field, the direction
// buttons, fill and delete, and how combo rows are drawn. KFEditContents::SetUp opens a uniform
// plain GF at KF 1, while the coordinate and direction tests open GFs of the fixture's Stygien and
// Eldrien maps. CaptionsAndTags and Captions flatten one menu level, so that a whole submenu is
// compared in one expectation.
std::vector<TCaptionTag> CaptionsAndTags(const TMenuItemState& menu) {
  std::vector<TCaptionTag> items;
  for (const TMenuItemState* item : menu.Items) items.emplace_back(item->Caption(), item->Tag());
  return items;
}

std::vector<std::string> Captions(const TMenuItemState& menu) {
  std::vector<std::string> captions;
  for (const TMenuItemState* item : menu.Items) captions.push_back(item->Caption());
  return captions;
}

// The terrain table: combo item, caption, code.
struct TTerrainRow {
  // Item is both the index in TerrainCombo and, in the drawing test, the icon index. Code is the
  // terrain type stored in the KF.
  int Item;
  const char* Caption;
  uint16_t Code;
};
// Combo order is not code order: item 3 "Nebel" stores 4 while item 4 "Unbekannt/Land" stores 3,
// so neither column can be computed from the other. The function-local static is built on the
// first call only.
const std::vector<TTerrainRow>& TerrainTable() {
  static const std::vector<TTerrainRow> rows = {
      {0, "Nichts", 0},
      {1, "Unbetretbar", 1},
      {2, "Unbekannt", 2},
      {3, "Nebel", 4},
      {4, "Unbekannt/Land", 3},
      {5, "Wasser", 100},
      {6, "Strom", 101},
      {7, "Stromschnelle", 105},
      {8, "Strudel", 102},
      {9, "Brandung", 104},
      {10, "Eissee", 103},
      {11, "Ebene", 200},
      {12, "Ebene/Wald", 201},
      {13, "Ebene/Sumpf", 202},
      {14, "Ebene/Dschungel", 203},
      {15, "Ebene/Eiswüste", 204},
      {16, "Ebene/Tundra", 205},
      {17, "Ebene/Oase", 206},
      {18, "Ebene/Wüste", 207},
      {19, "Ebene/Krater", 208},
      {20, "Hochland", 300},
      {21, "Hochland/Wald", 301},
      {22, "Hochland/Sumpf", 302},
      {23, "Hochland/Dschungel", 303},
      {24, "Hochland/Eiswüste", 304},
      {25, "Hochland/Tundra", 305},
      {26, "Hochland/Oase", 306},
      {27, "Hochland/Wüste", 307},
      {28, "Hochland/Krater", 308},
      {29, "Bergland", 400},
      {30, "Bergland/Wald", 401},
      {31, "Bergland/Sumpf", 402},
      {32, "Bergland/Dschungel", 403},
      {33, "Bergland/Eiswüste", 404},
      {34, "Bergland/Tundra", 405},
      {35, "Bergland/Oase", 406},
      {36, "Bergland/Wüste", 407},
      {37, "Bergland/Krater", 408},
      {38, "Gebirge", 500},
      {39, "Vulkan/erloschen", 501},
      {40, "Vulkan/aktiv", 502},
      {41, "Gletscher", 503},
  };
  return rows;
}

// Same shape as TTerrainRow with an int code, used for the trade centre, building and special
// building combos.
struct TCodeRow {
  int Item;
  const char* Caption;
  int Code;
};

class KFEditContents : public KFEditPageTest {
 protected:
  // Each test gets a fresh uniform plain GF. Opening it at KF 1 makes the combo tests write into
  // Kf(1), and the member keeps the GF alive while the page shows it.
  void SetUp() override {
    Gf = fixtures::UniformGF(TPlain::Code);
    Open(*Gf, 1);
  }

  // The name must belong to a menu item; a control of any other kind makes the reference
  // dynamic_cast throw std::bad_cast.
  TMenuItemState& MenuItem(const std::string& name) { return dynamic_cast<TMenuItemState&>(*Form.FindControl(name)); }

  std::unique_ptr<TGF> Gf;
};

TEST_F(KFEditContents, ControlsCarryTheirNamesParentsAndDesignState) {
  // A form of its own, not the fixture's Form, so its state is seen before any GF is opened.
  TKFEditForm fresh;
  std::set<std::string> names;
  for (const TControlState* control : fresh.Controls()) {
    // insert returns false in second for a name already seen, so this checks that names are unique
    // and that FindControl finds each control by its own name.
    EXPECT_TRUE(names.insert(control->Name()).second) << control->Name();
    EXPECT_EQ(fresh.FindControl(control->Name()), control);
  }
  EXPECT_EQ(fresh.FindControl("NoSuchControl"), nullptr);

  const std::pair<EEdgeFeature, const char*> captions[] = {
      {EdgeRiver, "Fluss"},     {EdgeWadi, "Wadi"},       {EdgeRapids, "Stromschnelle"}, {EdgeSlope, "Aufgang"},
      {EdgePassage, "Durchgang"}, {EdgeCliff, "Klippe"},  {EdgeLanding, "Landestelle"},  {EdgeWall, "Mauer"},
      {EdgeGate, "Tor"},        {EdgeTrench, "Graben"},   {EdgeBridge, "Brücke"},        {EdgeRoad, "Drachenstrasse"},
      {EdgePass, "Pass"},       {EdgeChannel, "Kanal"},
  };
  // Side suffixes in check box order, where each box's tag equals its index. Every group uses the
  // first six, and only the road group uses all twelve.
  const char* const sides[] = {"NE", "E", "SE", "SW", "W", "NW", "Nor", "Est", "Mir", "Sued", "Wes", "Ydd"};
  for (const auto& [feature, caption] : captions) {
    const std::string prefix = TKFEditForm::ControlPrefix(feature);
    SCOPED_TRACE(prefix);
    TGroupBoxState& group = fresh.GroupBox(feature);
    EXPECT_EQ(group.Name(), prefix + "GroupBox");
    EXPECT_EQ(group.Caption(), caption);
    EXPECT_NE(fresh.FindControl(prefix + "HexImage"), nullptr);
    const std::vector<TCheckBoxState*>& boxes = fresh.CheckBoxes(feature);
    ASSERT_EQ(boxes.size(), feature == EdgeRoad ? 12u : 6u);
    for (size_t t = 0; t < boxes.size(); ++t) {
      EXPECT_EQ(boxes[t]->Name(), prefix + sides[t] + "CheckBox");
      EXPECT_EQ(boxes[t]->Tag(), static_cast<int>(t));
      EXPECT_EQ(boxes[t]->Parent, &group);
      EXPECT_FALSE(boxes[t]->Checked());
      EXPECT_TRUE(boxes[t]->Enabled());
      EXPECT_TRUE(boxes[t]->OnClick);
    }
    // Gate and channel groups start disabled. Their boxes keep Enabled true but report Usable
    // false, so Usable takes the parent group into account.
    const bool disabled = feature == EdgeGate || feature == EdgeChannel;
    EXPECT_EQ(group.Enabled(), !disabled);
    EXPECT_EQ(boxes[0]->Usable(), !disabled);
  }
  EXPECT_EQ(fresh.MountainPassageNECheckBox.Name(), "MountainPassageNECheckBox");

  // The stream bridge and flow direction controls start disabled, yet each radio group already has
  // a checked default.
  EXPECT_FALSE(fresh.StreamBridgeGroupBox.Enabled());
  EXPECT_EQ(fresh.StreamBridgeGroupBox.Caption(), "Strombrücke");
  EXPECT_FALSE(fresh.FlowdirectionGroupBox.Enabled());
  EXPECT_EQ(fresh.FlowdirectionGroupBox.Caption(), "");
  EXPECT_FALSE(fresh.FlowDirectionCheckBox.Enabled());
  EXPECT_EQ(fresh.FlowDirectionCheckBox.Caption(), "Fliessrichtung");
  EXPECT_TRUE(fresh.FlowDirectionNWRadioButton.Checked());
  EXPECT_TRUE(fresh.StreamBridgeERadioButton.Checked());
  // Flow direction index 5 (NW) and stream bridge index 1 (E) are the defaults checked above. Flow
  // buttons react on mouse-down, while bridge buttons react on click.
  for (int d = 0; d < 6; ++d) {
    EXPECT_EQ(fresh.FlowDirectionRadioButtons[d]->Parent, &fresh.FlowdirectionGroupBox);
    EXPECT_EQ(fresh.FlowDirectionRadioButtons[d]->Checked(), d == 5);
    EXPECT_TRUE(fresh.FlowDirectionRadioButtons[d]->OnMouseDown);
    EXPECT_EQ(fresh.StreamBridgeRadioButtons[d]->Parent, &fresh.StreamBridgeGroupBox);
    EXPECT_EQ(fresh.StreamBridgeRadioButtons[d]->Checked(), d == 1);
    EXPECT_TRUE(fresh.StreamBridgeRadioButtons[d]->OnClick);
  }

  // The direction buttons' tags run 0 to 5 in the order Nor, Est, Mir, Sued, Wes, Ydd.
  const char* const buttons[] = {"GFNorButton",  "GFEstButton", "GFMirButton",
                                 "GFSuedButton", "GFWesButton", "GFYddButton"};
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(fresh.GFDirectionButtons[t]->Name(), buttons[t]);
    EXPECT_EQ(fresh.GFDirectionButtons[t]->Tag(), t);
  }
  // The coordinate field already shows "1A+0" although no GF is open, and this does not count as
  // an edit.
  EXPECT_EQ(fresh.CoordEdit.Text(), "1A+0");
  EXPECT_EQ(fresh.CoordLabel.Caption(), "Koordinate");
  EXPECT_EQ(fresh.KFLabel.Caption(), "Kf : ");
  EXPECT_EQ(fresh.TerrainLabel.Caption(), "Gelände");
  EXPECT_EQ(fresh.TerrainCombo.DropDownCount, 15);
  EXPECT_EQ(fresh.BuildingCombo.DropDownCount, 10);
  EXPECT_EQ(fresh.SpecialBuildingCombo.DropDownCount, 9);
  EXPECT_FALSE(fresh.CoordEdited);
  // KFMapEditorPopupMenu points at the same menu that PopupMenuOf returns for the map editor.
  EXPECT_EQ(fresh.PopupMenuOf("KFMapEditor"), &fresh.KFMapPopupMenu);
  EXPECT_EQ(fresh.KFMapEditorPopupMenu, &fresh.KFMapPopupMenu);
  EXPECT_EQ(fresh.PopupMenuOf("OwnerListView"), &fresh.OwnerListPopupMenu);
  EXPECT_EQ(fresh.PopupMenuOf("GFTradeCenterListView"), &fresh.GFTradeCenterListPopupMenu);
}

TEST_F(KFEditContents, PopupMenuListsItsEntriesInOrderWithTheirCodes) {
  const TMenuItemState& menu = Form.KFMapPopupMenu;
  EXPECT_EQ(Captions(menu), (std::vector<std::string>{"Rückgängig", "Wiederherstellen", "-", "Gelände",
                                                       "Handelszentrum", "Gebäude", "Spezialgebäude", "-",
                                                       "GF füllen mit", "GF löschen"}));
  // The two "-" captions are separators at indices 2 and 7, splitting undo, the four setting
  // submenus, and fill and delete.
  EXPECT_TRUE(menu.Items[2]->IsSeparator());
  EXPECT_TRUE(menu.Items[7]->IsSeparator());

  // The terrain submenu groups codes by kind, not by combo order.
  const TMenuItemState& terrain = *menu.Items[3];
  EXPECT_EQ(Captions(terrain), (std::vector<std::string>{"Unbekannt", "Wasser", "Ebene", "Hochland", "Bergland",
                                                          "Gebirge", "Sonstige"}));
  EXPECT_EQ(CaptionsAndTags(*terrain.Items[0]),
            (std::vector<TCaptionTag>{{"Unbekannt", 2}, {"Unbekannt/Land", 3}, {"Nebel", 4}}));
  // "Wasser" also lists the three oases with the same codes, 206, 306 and 406, as their level
  // submenus. Its caption "Stromschnellen" differs from the combo's "Stromschnelle".
  EXPECT_EQ(CaptionsAndTags(*terrain.Items[1]),
            (std::vector<TCaptionTag>{{"Wasser", 100},
                                      {"Strom", 101},
                                      {"Stromschnellen", 105},
                                      {"Strudel", 102},
                                      {"Brandung", 104},
                                      {"Eissee", 103},
                                      {"Ebene/Oase", 206},
                                      {"Hochland/Oase", 306},
                                      {"Bergland/Oase", 406}}));
  // Each level's nine entries are its base code plus k with the suffix at k. For example, Hochland
  // with k 6 gives "Hochland/Oase" and code 306.
  const char* const suffixes[] = {"",        "/Wald", "/Sumpf", "/Dschungel", "/Eiswüste",
                                  "/Tundra", "/Oase", "/Wüste", "/Krater"};
  const std::pair<const char*, int> levels[] = {{"Ebene", 200}, {"Hochland", 300}, {"Bergland", 400}};
  for (int l = 0; l < 3; ++l) {
    std::vector<TCaptionTag> expected;
    for (int k = 0; k < 9; ++k) expected.emplace_back(std::string(levels[l].first) + suffixes[k], levels[l].second + k);
    EXPECT_EQ(CaptionsAndTags(*terrain.Items[2 + l]), expected);
  }
  EXPECT_EQ(CaptionsAndTags(*terrain.Items[5]),
            (std::vector<TCaptionTag>{
                {"Gebirge", 500}, {"Vulkan/erloschen", 501}, {"Vulkan/aktiv", 502}, {"Gletscher", 503}}));
  EXPECT_EQ(CaptionsAndTags(*terrain.Items[6]), (std::vector<TCaptionTag>{{"Nichts", 0}, {"Unbetretbar", 1}}));
  // Each terrain item carries the image of its combo item, the oases under "Wasser" too.
  for (const TMenuItemState* submenu : terrain.Items)
    for (const TMenuItemState* item : submenu->Items) {
      // An item's image is the combo item of its tag, so an oasis shows the same image under
      // "Wasser" as under its level.
      EXPECT_EQ(item->ImageIndex, TKFEditForm::TerrainItemOfCode(item->Tag())) << item->Caption();
      EXPECT_EQ(Form.MenuItemIconList(*item), EIconList::Terrain);
    }
  // Index 7 under "Wasser" is "Hochland/Oase", code 306, which is combo item 26 in TerrainTable.
  EXPECT_EQ(terrain.Items[1]->Items[7]->ImageIndex, 26);

  // Trade centre tags run 0 to 5, then 100 for the ruined city. Its image index is its position 6,
  // not its code.
  EXPECT_EQ(CaptionsAndTags(*menu.Items[4]),
            (std::vector<TCaptionTag>{{"kein Handelszentrum", 0},
                                      {"Festung", 1},
                                      {"Markt", 2},
                                      {"Stadt", 3},
                                      {"Provinzhauptstadt", 4},
                                      {"Hauptstadt", 5},
                                      {"Ruinenstadt", 100}}));
  EXPECT_EQ(Form.MenuItemIconList(*menu.Items[4]->Items[6]), EIconList::TradeCenter);
  EXPECT_EQ(menu.Items[4]->Items[6]->ImageIndex, 6);
  // Building tags are not ascending: Tempelturm, 30, follows the pyramid entries, 60 and 61.
  EXPECT_EQ(CaptionsAndTags(*menu.Items[5]),
            (std::vector<TCaptionTag>{{"kein Gebäude", 0},
                                      {"Fundament", 10},
                                      {"Turm", 20},
                                      {"Bergfried", 21},
                                      {"Dreistöckiger Bergfried", 22},
                                      {"Pyramidenturm", 60},
                                      {"Pyramidenbergfried", 61},
                                      {"Tempelturm", 30},
                                      {"Strombrücke", 51}}));
  // This menu has no GHZ entry, although the special building combo has one at item 8.
  EXPECT_EQ(CaptionsAndTags(*menu.Items[6]),
            (std::vector<TCaptionTag>{{"kein Gebäude", 0},
                                      {"Gnippahellir", 40},
                                      {"Unterwelteingang", 42},
                                      {"Ruine", 41},
                                      {"Spiegelfestung", 43},
                                      {"Portal", 44},
                                      {"Obelisk", 45},
                                      {"Grabmal", 46}}));
  EXPECT_EQ(Form.MenuItemIconList(*menu.Items[6]->Items[7]), EIconList::SpecialBuilding);
  // The fill submenu is checked by caption only; its items are found by name in the fill test.
  EXPECT_EQ(Captions(*menu.Items[8]), (std::vector<std::string>{"Unbekannt", "Unbekannt/Land", "Nebel", "Wasser",
                                                                 "Ebene", "Hochland", "Bergland", "Gebirge"}));
  // "GF löschen" carries no icon list.
  EXPECT_EQ(Form.MenuItemIconList(*menu.Items[9]), std::nullopt);
}

TEST_F(KFEditContents, MenuItemsSetTheSelectedKFAndRefreshTheCombos) {
  // KF 9 is opened, so the menu writes into a KF other than the default 1.
  Open(*Gf, 9);
  // A terrain menu item's name ends in its code: code 4 ("Nebel") lands at combo item 3, and the
  // flow direction box becomes enabled.
  MenuItem("TerrainUnknownMenuItem4").Click();
  EXPECT_EQ(Gf->Kf(9).Terrain().TerrainType(), TMist::Code);
  EXPECT_EQ(Form.TerrainCombo.ItemIndex(), 3);
  EXPECT_TRUE(Form.FlowDirectionCheckBox.Enabled());

  // The highland oasis taken from the "Wasser" submenu. It is counted as water: 1 of 48 KFs gives
  // 2,08%, printed with a decimal comma.
  MenuItem("TerrainWaterMenuItem306").Click();
  EXPECT_EQ(Gf->Kf(9).Terrain().TerrainType(), THighlandOasis::Code);
  EXPECT_EQ(Form.TerrainCombo.ItemIndex(), 26);
  EXPECT_EQ(Form.WaterKFOutputLabel.Caption(), "1 (2,08%)");

  // Code 100, the ruined city, maps to combo item 6.
  MenuItem("HZMenuItem100").Click();
  EXPECT_EQ(Gf->Kf(9).TradeCenter().TradeCenterType(), TradeCenterRuinedCity);
  EXPECT_EQ(Form.HZCombo.ItemIndex(), 6);
  // Code 22 maps to building item 4, and the gate group becomes enabled.
  MenuItem("BuildingMenuItem22").Click();
  EXPECT_EQ(Gf->Kf(9).Building().BuildingType(), BuildingThreeStoryDonjon);
  EXPECT_EQ(Form.BuildingCombo.ItemIndex(), 4);
  EXPECT_TRUE(Form.GateGroupBox.Enabled());
  MenuItem("SpecialBuildingMenuItem42").Click();
  EXPECT_EQ(Gf->Kf(9).SpecialBuilding().BuildingType(), BuildingUnderworldEntrance);
  EXPECT_EQ(Form.SpecialBuildingCombo.ItemIndex(), 2);
  // The land REH label shows the GF's sum as a plain integer.
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), std::to_string(Gf->LandREHSum()));
}

TEST_F(KFEditContents, TerrainComboItemsAndCodesMapBothWays) {
  // For each row, Select writes the code into KF 1. KF 2 then gets the same code, and the index is
  // set to -1 first so a stale index cannot pass; selecting cell 2 must show the row's item.
  for (const TTerrainRow& row : TerrainTable()) {
    SCOPED_TRACE(row.Caption);
    EXPECT_EQ(Form.TerrainCombo.Items().at(static_cast<size_t>(row.Item)), row.Caption);
    Form.TerrainCombo.Select(row.Item);
    EXPECT_EQ(Gf->Kf(1).Terrain().TerrainType(), row.Code);
    // Another KF of that code shows the item.
    Gf->Kf(2).SetTerrain(TTerrain(row.Code));
    Form.TerrainCombo.SetItemIndex(-1);
    Form.KFMapEditor.SetSelectedCell(2);
    EXPECT_EQ(Form.TerrainCombo.ItemIndex(), row.Item);
    // Returning to cell 1 makes the next Select write into Kf(1) again.
    Form.KFMapEditor.SetSelectedCell(1);
  }
  // All 42 items are covered, with none left over.
  EXPECT_EQ(Form.TerrainCombo.Items().size(), TerrainTable().size());
}

TEST_F(KFEditContents, TradeCenterBuildingAndSpecialBuildingCombosMapBothWays) {
  // CodeOf reads the stored code of one kind from a KF. Captureless lambdas convert to this
  // function pointer.
  struct TComboCase {
    TComboState* Combo;
    std::vector<TCodeRow> Rows;
    int (*CodeOf)(const TKf&);
  };
  const TComboCase cases[] = {
      {&Form.HZCombo,
       {{0, "kein HZ", 0},
        {1, "Festung", 1},
        {2, "Markt", 2},
        {3, "Stadt", 3},
        {4, "Provinzhauptstadt", 4},
        {5, "Hauptstadt", 5},
        {6, "Ruinenstadt", 100}},
       [](const TKf& kf) { return static_cast<int>(kf.TradeCenter().TradeCenterType()); }},
      {&Form.BuildingCombo,
       {{0, "kein Gebäude", 0},
        {1, "Fundament", 10},
        {2, "Turm", 20},
        {3, "Bergfried", 21},
        {4, "Dreistöckiger Bergfried", 22},
        {5, "Pyramidenturm", 60},
        {6, "Pyramidenbergfried", 61},
        {7, "Tempelturm", 30},
        {8, "Strombrücke", 51}},
       [](const TKf& kf) { return static_cast<int>(kf.Building().BuildingType()); }},
      {&Form.SpecialBuildingCombo,
       {{0, "kein Gebäude", 0},
        {1, "Gnippahellir", 40},
        {2, "Unterwelteingang", 42},
        {3, "Ruine", 41},
        {4, "Spiegelfestung", 43},
        {5, "Portal", 44},
        {6, "Obelisk", 45},
        {7, "Grabmal", 46},
        {8, "GHZ", 47}},
       [](const TKf& kf) { return static_cast<int>(kf.SpecialBuilding().BuildingType()); }},
  };
  for (const TComboCase& c : cases) {
    SCOPED_TRACE(c.Combo->Name());
    ASSERT_EQ(c.Combo->Items().size(), c.Rows.size());
    for (const TCodeRow& row : c.Rows) {
      SCOPED_TRACE(row.Caption);
      EXPECT_EQ(c.Combo->Items()[static_cast<size_t>(row.Item)], row.Caption);
      // The KF is reopened before each selection. Afterwards the index is cleared and the KF
      // reopened again, so only Open can set the index back from the model.
      Open(*Gf, 1);
      c.Combo->Select(row.Item);
      EXPECT_EQ(c.CodeOf(Gf->Kf(1)), row.Code);
      c.Combo->SetItemIndex(-1);
      Open(*Gf, 1);
      EXPECT_EQ(c.Combo->ItemIndex(), row.Item);
    }
  }
}

// As the test's name says, neither value set on KF 2 has an item in its combo.
TEST_F(KFEditContents, ACodeNoItemStandsForLeavesItsComboAsItWas) {
  Gf->Kf(1).SetBuilding(TTower());
  Gf->Kf(1).SetSpecialBuilding(TObelisk());
  Gf->Kf(2).SetBuilding(TRiverBridge());
  Gf->Kf(2).SetSpecialBuilding(TPyramidTower());
  Open(*Gf, 1);
  // KF 1's tower is building item 2 and its obelisk is special building item 6.
  ASSERT_EQ(Form.BuildingCombo.ItemIndex(), 2);
  ASSERT_EQ(Form.SpecialBuildingCombo.ItemIndex(), 6);
  Form.KFMapEditor.SetSelectedCell(2);
  // Switching to KF 2 leaves both combos at KF 1's items, while the KF number label does follow to
  // "2".
  EXPECT_EQ(Form.BuildingCombo.ItemIndex(), 2);
  EXPECT_EQ(Form.SpecialBuildingCombo.ItemIndex(), 6);
  EXPECT_EQ(Form.KFNumberOutputLabel.Caption(), "2");
}

TEST_F(KFEditContents, ComboChangesRefreshTheBoxesAndStatistics) {
  Open(*Gf, 17);
  EXPECT_EQ(Form.KFNumberOutputLabel.Caption(), "17");
  Form.TerrainCombo.Select(3);  // "Nebel"
  EXPECT_EQ(Gf->Kf(17).Terrain().TerrainType(), TMist::Code);
  EXPECT_TRUE(Form.FlowDirectionCheckBox.Enabled());
  // Mist counts as land: 47 of 48 KFs gives 97,92%.
  EXPECT_EQ(Form.LandKFOutputLabel.Caption(), "47 (97,92%)");
  // Switching KF 17 to water disables the river group, and the water count becomes 1 of 48.
  Form.TerrainCombo.Select(5);  // "Wasser": rivers no longer run through it
  EXPECT_FALSE(Form.RiverGroupBox.Enabled());
  EXPECT_EQ(Form.WaterKFOutputLabel.Caption(), "1 (2,08%)");

  // Item 8 is GHZ, which only the combo offers.
  Form.SpecialBuildingCombo.Select(8);
  EXPECT_EQ(Gf->Kf(17).SpecialBuilding().BuildingType(), BuildingGHZ);
  // Item 4, the three-story donjon, enables the gate group as in the menu test.
  Form.BuildingCombo.Select(4);
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), std::to_string(Gf->LandREHSum()));
  EXPECT_TRUE(Form.GateGroupBox.Enabled());
}

// Showing a KF or a GF, filling it or stepping through it never runs a user's handler.
TEST_F(KFEditContents, ReflectingTheModelRunsNoHandler) {
  // Every handler of every control kind is replaced by one counter, and the counter must still be
  // 0 after all the writes below.
  int calls = 0;
  const auto count = [&calls](TControlState&) { ++calls; };
  for (TControlState* control : Form.Controls()) {
    if (auto* box = dynamic_cast<TCheckBoxState*>(control)) box->OnClick = count;
    if (auto* radio = dynamic_cast<TRadioButtonState*>(control)) radio->OnClick = radio->OnMouseDown = count;
    if (auto* button = dynamic_cast<TButtonState*>(control)) button->OnClick = count;
    if (auto* edit = dynamic_cast<TEditState*>(control)) edit->OnChange = edit->OnEditingDone = count;
    if (auto* memo = dynamic_cast<TMemoState*>(control)) memo->OnChange = memo->OnEditingDone = count;
    if (auto* list = dynamic_cast<TListViewState*>(control))
      list->OnSelectItem = [&calls](TListViewState&, int) { ++calls; };
    if (auto* item = dynamic_cast<TMenuItemState*>(control)) item->OnClick = item->OnPopup = count;
  }
  // The extra owner and the note give the page more to write while it shows each GF.
  Owners.push_back(std::make_shared<TGFOwner>());
  std::vector<std::unique_ptr<TGF>> gfs;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    TGF& gf = *gfs.emplace_back(fixtures::RandomGF(seed));
    gf.Notes = {"eine Notiz"};
    // Seeds 1 to 4 open KFs 11, 22, 33 and 44, all within the 48 KFs.
    Open(gf, static_cast<int>(seed * 11));
    // Selects every fifth KF: 1, 6, up to 46.
    for (int n = 1; n <= KFCount; n += 5) Form.KFMapEditor.SetSelectedCell(n);
    Form.KFMapEditor.Fill(TStream::Code);
    Form.UpdateGFTradeCenterInfos();
    Form.FormShow();
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(KFEditContents, CoordinateFieldShowsTheParsersFormWithoutCountingAsAnEdit) {
  // Each case names a map, a grid position and the parser text its GF must show.
  const struct {
    TGFMap* Map;
    int X, Y;
    const char* Text;
  } cases[] = {
      {&Stygien, 57, 1, "1B'-7"},
      {&Stygien, 43, 1, "1B'+7"},
      {&Stygien, 50, 26, "1A+0"},
      {&Eldrien, 63, 9, "2K'+13"},
      {&Stygien, 0, 60, "1I\"+50"},
  };
  for (const auto& c : cases) {
    Open(c.Map->getElement(c.X, c.Y));
    EXPECT_EQ(Form.CoordEdit.Text(), c.Text);
    // Writing the field from the model never sets CoordEdited.
    EXPECT_FALSE(Form.CoordEdited);
  }
  // Entering and leaving the field without typing changes nothing.
  TGF& shown = Form.KFMapEditor.GF();
  Form.CoordEdit.EditingDone();
  EXPECT_EQ(&Form.KFMapEditor.GF(), &shown);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(KFEditContents, TypedCoordinateOpensTheGFOfItsWorldWithoutMovingTheViews) {
  Open(Stygien.getElement(50, 26));
  // The Stygien horizontal and Eldrien vertical positions are recorded to show that a typed
  // coordinate moves neither view.
  const int h = StygienView.HorzScrollBar.Position();
  const int v = EldrienView.VertScrollBar.Position();

  // UserSetText counts as typing and sets CoordEdited. EditingDone parses the text, clears the
  // flag and opens Eldrien (63, 9), whose text the cases above fix as "2K'+13".
  Form.CoordEdit.UserSetText("2K'+13");
  EXPECT_TRUE(Form.CoordEdited);
  Form.CoordEdit.EditingDone();
  EXPECT_FALSE(Form.CoordEdited);
  EXPECT_EQ(&Form.KFMapEditor.GF(), &Eldrien.getElement(63, 9));
  EXPECT_EQ(Form.CoordEdit.Text(), "2K'+13");
  EXPECT_EQ(StygienView.HorzScrollBar.Position(), h);
  EXPECT_EQ(EldrienView.VertScrollBar.Position(), v);
  // The Eldrien view's selection is (50, 26), not the opened GF's (63, 9).
  EXPECT_EQ(EldrienView.SelectedCell(), (TIntegerPoint{50, 26}));

  // The shown text, with only its letter changed, is accepted as it stands.
  Form.CoordEdit.UserSetText("1B+0");
  Form.CoordEdit.EditingDone();
  EXPECT_EQ(&Form.KFMapEditor.GF(), &Stygien.getElement(50, 27));

  // Text the page writes itself is no edit: Enter does nothing.
  Form.CoordEdit.SetText("1A+0");
  Form.CoordEdit.EditingDone();
  EXPECT_EQ(&Form.KFMapEditor.GF(), &Stygien.getElement(50, 27));
  EXPECT_TRUE(Dialogs.Messages.empty());
  // An accepted coordinate asks for no focus.
  EXPECT_EQ(CoordFocusRequests, 0);
}

TEST_F(KFEditContents, RejectedCoordinateShowsTheParsersMessageAndKeepsTheGF) {
  // Each rejected text comes with the parser's message. The dialog puts a fixed sentence and two
  // "\r" characters before it.
  const std::pair<const char*, std::string> cases[] = {
      {"1A50", "5 ist kein ', \", + oder -"},
      {"2J+0", "Auf Eldrien gibt es keine J-Koordinatenreihe"},
      {"1A+51", "Die Zahl muss zwischen -50 und +50 liegen"},
      {"1A", "Die Koordinate ist zu kurz"},
  };
  TGF& gf = Stygien.getElement(10, 10);
  Open(gf);
  int focus = 0;
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    Form.CoordEdit.UserSetText(text);
    Form.CoordEdit.EditingDone();
    // ASSERT stops the case before back() could be called on an empty list.
    ASSERT_FALSE(Dialogs.Messages.empty());
    EXPECT_EQ(Dialogs.Messages.back(), "Das ist keine Gültige Koordinate\r\r" + message);
    EXPECT_EQ(&Form.KFMapEditor.GF(), &gf);
    // The rejected text stays in the field, and focus is requested once per rejection, so the
    // counter grows by one per case.
    EXPECT_EQ(Form.CoordEdit.Text(), text);
    EXPECT_EQ(CoordFocusRequests, ++focus);
    // Evaluated once: Enter again says nothing more.
    const size_t shown = Dialogs.Messages.size();
    Form.CoordEdit.EditingDone();
    EXPECT_EQ(Dialogs.Messages.size(), shown);
  }
}

TEST_F(KFEditContents, DirectionButtonsOpenTheNeighbourAndMoveTheViewOfItsWorld) {
  // Each step opens X, Y of Map, clicks Button and expects the GF at ToX, ToY to be open, selected
  // and centred in View.
  struct TStep {
    TGFMap* Map;
    TGFMapEditor* View;
    int X, Y;
    TButtonState* Button;
    int ToX, ToY;
  };
  // From (50, 26), Est and Wes change only x, Nor and Sued change only y, and Mir and Ydd change
  // both: to (51, 27) and (49, 25).
  const TStep steps[] = {
      {&Stygien, &StygienView, 50, 26, &Form.GFNorButton, 50, 25},
      {&Stygien, &StygienView, 50, 26, &Form.GFEstButton, 51, 26},
      {&Stygien, &StygienView, 50, 26, &Form.GFMirButton, 51, 27},
      {&Stygien, &StygienView, 50, 26, &Form.GFSuedButton, 50, 27},
      {&Stygien, &StygienView, 50, 26, &Form.GFWesButton, 49, 26},
      {&Stygien, &StygienView, 50, 26, &Form.GFYddButton, 49, 25},
      // At the grid's edge the step stays on the GF itself.
      {&Stygien, &StygienView, 100, 10, &Form.GFEstButton, 100, 10},
      {&Stygien, &StygienView, 0, 5, &Form.GFYddButton, 0, 5},
      {&Stygien, &StygienView, 7, 77, &Form.GFSuedButton, 7, 77},
      {&Eldrien, &EldrienView, 20, 30, &Form.GFEstButton, 21, 30},
      {&Eldrien, &EldrienView, 0, 0, &Form.GFNorButton, 0, 0},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.Button->Name() + " from " + std::to_string(s.X) + "," + std::to_string(s.Y));
    // The other world's view is parked at (3, 3), so its selection and scroll can be checked as
    // untouched.
    TGFMapEditor* other = s.View == &StygienView ? &EldrienView : &StygienView;
    other->SelectCell(3, 3);
    other->CenterOn(3, 3);
    const int otherH = other->HorzScrollBar.Position();
    Open(s.Map->getElement(s.X, s.Y));
    s.Button->Click();
    EXPECT_EQ(&Form.KFMapEditor.GF(), &s.Map->getElement(s.ToX, s.ToY));
    EXPECT_EQ(s.View->SelectedCell(), (TIntegerPoint{s.ToX, s.ToY}));
    // The moved view's scroll positions must equal those of a 640 by 480 editor centred on the
    // target.
    TGFMapEditor reference;
    reference.SetSize(640, 480);
    reference.CenterOn(s.ToX, s.ToY);
    EXPECT_EQ(s.View->HorzScrollBar.Position(), reference.HorzScrollBar.Position());
    EXPECT_EQ(s.View->VertScrollBar.Position(), reference.VertScrollBar.Position());
    EXPECT_EQ(other->SelectedCell(), (TIntegerPoint{3, 3}));
    EXPECT_EQ(other->HorzScrollBar.Position(), otherH);
    // The field shows the target's parser text.
    EXPECT_EQ(Form.CoordEdit.Text(), s.Map->getElement(s.ToX, s.ToY).Coord.ParserText());
  }
}

TEST_F(KFEditContents, FillingKeepsEdgesAndRefreshesTheSettingsAndStatistics) {
  // KF 5 gets a river on side 1, stored as bit 1 << 1, plus a tower.
  Gf->AddRiver(5, 1);
  Gf->Kf(5).SetBuilding(TTower());
  Open(*Gf, 5);
  // Filling with water sets all 48 terrains but keeps the river bit and the tower, and it
  // refreshes the combo and river group for KF 5.
  MenuItem("FillWaterMenuItem").Click();
  for (int n = 1; n <= KFCount; ++n) EXPECT_EQ(Gf->Kf(n).Terrain().TerrainType(), TWater::Code) << n;
  EXPECT_EQ(Gf->Kf(5).River, 1 << 1);
  EXPECT_EQ(Gf->Kf(5).Building().BuildingType(), BuildingTower);
  EXPECT_EQ(Form.TerrainCombo.ItemIndex(), 5);
  EXPECT_FALSE(Form.RiverGroupBox.Enabled());
  // 48 of 48 KFs gives 100,00%.
  EXPECT_EQ(Form.WaterKFOutputLabel.Caption(), "48 (100,00%)");

  // Each fill item and the code it writes. The combo must show that code's item, for example code
  // 3 as item 4.
  const std::pair<const char*, uint16_t> fills[] = {
      {"FillUnknownMenuItem", 2},   {"FillUnknownLandMenuItem", 3}, {"FillMistMenuItem", 4},
      {"FillWaterMenuItem", 100},   {"FillPlainMenuItem", 200},     {"FillHighlandMenuItem", 300},
      {"FillRockyMenuItem", 400},   {"FillMountainMenuItem", 500},
  };
  for (const auto& [name, code] : fills) {
    MenuItem(name).Click();
    EXPECT_EQ(Gf->Kf(48).Terrain().TerrainType(), code) << name;
    EXPECT_EQ(Form.TerrainCombo.ItemIndex(), TKFEditForm::TerrainItemOfCode(code)) << name;
  }
}

TEST_F(KFEditContents, DeletingAsksFirstAndOnYesClearsTheGF) {
  Gf->AddWall(3, 2);
  Open(*Gf, 3);
  // The first answer is No, so KF 3 keeps its plain terrain. The wall on side 2, "SE" in the side
  // order, stays checked.
  Dialogs.YesNoAnswers = {false};
  MenuItem("GFDeleteMenuItem").Click();
  ASSERT_EQ(Dialogs.Questions.size(), 1u);
  EXPECT_EQ(Dialogs.Questions[0], "Sind Sie sicher, dass Sie dieses GF loeschen wollen ?");
  EXPECT_EQ(Gf->Kf(3).Terrain().TerrainType(), TPlain::Code);
  EXPECT_TRUE(Form.WallSECheckBox.Checked());

  Dialogs.YesNoAnswers = {true};
  MenuItem("GFDeleteMenuItem").Click();
  // After Yes, KF 3 is unknown (combo item 2), its wall is cleared and no KF counts as land.
  EXPECT_EQ(Gf->Kf(3).Terrain().TerrainType(), TUnknown::Code);
  EXPECT_EQ(Gf->Kf(3).Wall, 0);
  EXPECT_FALSE(Form.WallSECheckBox.Checked());
  EXPECT_EQ(Form.TerrainCombo.ItemIndex(), 2);
  EXPECT_EQ(Form.LandKFOutputLabel.Caption(), "0 (0,00%)");
}

TEST_F(KFEditContents, ComboRowsAreDrawnFromIconCaptionAndBand) {
  const TRgbColor bands[] = {{239, 239, 239}, {116, 239, 255}, {191, 255, 191},
                             {244, 223, 149}, {255, 191, 191}, {191, 191, 191}};
  for (int i = 0; i < 42; ++i) {
    // Items 0 to 4 are band 0, 5 to 9 band 1, 10 to 19 band 2, 20 to 28 band 3, 29 to 37 band 4,
    // and 38 to 41 band 5. Item 10, "Eissee", therefore takes band 2's colour.
    const int band = i <= 4 ? 0 : i <= 9 ? 1 : i <= 19 ? 2 : i <= 28 ? 3 : i <= 37 ? 4 : 5;
    // The second argument marks the row as selected; false asks for the row's own background.
    const TComboRowDrawing row = Form.TerrainComboDrawItem(i, false);
    EXPECT_EQ(row.Background, ERowBackground::Rgb) << i;
    EXPECT_EQ(row.Color, bands[band]) << i;
    EXPECT_EQ(row.IconList, EIconList::Terrain);
    EXPECT_EQ(row.IconIndex, i);
    EXPECT_EQ(row.Caption, TerrainTable()[static_cast<size_t>(i)].Caption);
    // The caption starts at x 20, after the icon.
    EXPECT_EQ(row.TextX, 20);
  }
  EXPECT_EQ(Form.TerrainComboDrawItem(10, false).Color, (TRgbColor{191, 255, 191}));
  // A selected terrain row uses the highlight background instead of its band colour.
  EXPECT_EQ(Form.TerrainComboDrawItem(10, true).Background, ERowBackground::Highlight);

  // The other combos' rows use the normal background and take their icon index from the item, so
  // the ruined city, code 100, draws icon 6.
  const TComboRowDrawing ruined = Form.HZComboDrawItem(6, false);
  EXPECT_EQ(ruined.Background, ERowBackground::Normal);
  EXPECT_EQ(ruined.IconList, EIconList::TradeCenter);
  EXPECT_EQ(ruined.IconIndex, 6);
  EXPECT_EQ(ruined.Caption, "Ruinenstadt");
  EXPECT_EQ(Form.HZComboDrawItem(6, true).Background, ERowBackground::Highlight);
  const TComboRowDrawing bridge = Form.BuildingComboDrawItem(8, false);
  EXPECT_EQ(bridge.IconList, EIconList::Building);
  EXPECT_EQ(bridge.Caption, "Strombrücke");
  EXPECT_EQ(bridge.Background, ERowBackground::Normal);
  const TComboRowDrawing ghz = Form.SpecialBuildingComboDrawItem(8, false);
  EXPECT_EQ(ghz.IconList, EIconList::SpecialBuilding);
  EXPECT_EQ(ghz.IconIndex, 8);
  EXPECT_EQ(ghz.Caption, "GHZ");
}

}  // namespace
