// The GF editor page's edge-feature boxes: which sides each rule opens for a KF and
// its neighbours, what a tick writes into the GF, which rules follow a tick, and the
// flow and stream-bridge directions.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KFEditPageFixture.h"
#include "support/GFFixtures.h"

namespace {

// Short aliases for terrain codes keep the site tables readable; each neighbour array lists the
// sides in the order NE, E, SE, SW, W, NW.
constexpr uint16_t V = TVoid::Code;
constexpr uint16_t W = TWater::Code;
constexpr uint16_t P = TPlain::Code;
constexpr uint16_t H = THighland::Code;
constexpr uint16_t R = TRocky::Code;
constexpr uint16_t M = TMountain::Code;
// Because it equals P, a border entry reads exactly like a plain neighbour, and OpenSite skips
// border sides anyway since their neighbour number is not positive, so the letter only marks
// intent.
constexpr uint16_t _ = P;  // a side on the GF border: no neighbour to set

using TFeatureSides = std::vector<std::pair<EEdgeFeature, int>>;

// One row of the rule table: the KF at Site gets Features on the given side indexes and Building,
// then the Family's group box must match GroupEnabled and its boxes must match Boxes.
struct TRuleCase {
  const char* Name;
  EEdgeFeature Family;
  TKfSite Site;
  TFeatureSides Features;
  // Zero means no building; Prepare passes it straight to TBuilding.
  uint8_t Building;
  bool GroupEnabled;
  // One character per box, '1' for enabled; road rows have twelve, six sides followed by the
  // corners Nor, Est, Mir, Sued, Wes and Ydd at tags 6 to 11.
  const char* Boxes;  // enabled boxes in tag order
};

// The table is a function-local static, built on first use and shared by every later call.
const std::vector<TRuleCase>& RuleCases() {
  static const std::vector<TRuleCase> cases = {
      {"river: not through a water KF", EdgeRiver, {18, W, {P, P, P, P, P, P}}, {}, 0, false, "111111"},
      {"river: not towards water", EdgeRiver, {18, P, {P, W, P, W, P, P}}, {}, 0, true, "101011"},
      {"river: trench, wadi, rapids and side road block; a road corner does not",
       EdgeRiver, {18, P, {P, P, P, P, P, P}},
       {{EdgeTrench, 0}, {EdgeWadi, 1}, {EdgeRapids, 2}, {EdgeRoad, 3}, {EdgeRoad, 6}}, 0, true, "000011"},
      {"river: the GF border counts as land", EdgeRiver, {1, P, {_, W, W, W, _, _}}, {}, 0, true, "100011"},

      {"wadi: not through a water KF", EdgeWadi, {18, W, {P, P, P, P, P, P}}, {}, 0, false, "111111"},
      {"wadi: river and trench block", EdgeWadi, {18, P, {P, P, P, P, P, P}}, {{EdgeRiver, 1}, {EdgeTrench, 4}}, 0,
       true, "101101"},

      {"trench: river, wadi and water block", EdgeTrench, {18, P, {P, P, P, P, W, P}},
       {{EdgeRiver, 0}, {EdgeWadi, 2}}, 0, true, "010101"},
      {"trench: a side road blocks", EdgeTrench, {18, P, {P, P, P, P, P, P}}, {{EdgeRoad, 5}}, 0, true, "111110"},
      {"trench: not in a water KF", EdgeTrench, {18, W, {P, P, P, P, P, P}}, {}, 0, false, "111111"},

      {"road: sides blocked by river, wadi, trench; corners free", EdgeRoad, {18, P, {P, P, P, P, P, P}},
       {{EdgeRiver, 0}, {EdgeWadi, 2}, {EdgeTrench, 4}}, 0, true, "010101111111"},
      {"road: Nor disables Sued, Mir disables Ydd", EdgeRoad, {18, P, {P, P, P, P, P, P}},
       {{EdgeRoad, 6}, {EdgeRoad, 8}}, 0, true, "111111111010"},
      {"road: Est disables Wes, Sued disables Nor", EdgeRoad, {18, P, {P, P, P, P, P, P}},
       {{EdgeRoad, 7}, {EdgeRoad, 9}}, 0, true, "111111011101"},

      {"wall: not in water", EdgeWall, {18, W, {P, P, P, P, P, P}}, {}, 0, false, "111111"},
      {"wall: not on a mountain", EdgeWall, {18, M, {P, P, P, P, P, P}}, {}, 0, false, "111111"},
      {"wall: rapids on E closes NE, E and SE", EdgeWall, {18, P, {P, P, P, P, P, P}}, {{EdgeRapids, 1}}, 0, true,
       "000111"},
      {"wall: rapids on NE closes NW, NE and E", EdgeWall, {18, H, {P, P, P, P, P, P}}, {{EdgeRapids, 0}}, 0, true,
       "001110"},

      {"gate: no tower and no wall", EdgeGate, {18, P, {P, P, P, P, P, P}}, {}, 0, false, "000000"},
      {"gate: a walled side", EdgeGate, {18, P, {P, P, P, P, P, P}}, {{EdgeWall, 2}}, 0, true, "001000"},
      {"gate: tower", EdgeGate, {18, P, {P, P, P, P, P, P}}, {}, BuildingTower, true, "111111"},
      {"gate: donjon", EdgeGate, {18, P, {P, P, P, P, P, P}}, {}, BuildingDonjon, true, "111111"},
      {"gate: three-story donjon", EdgeGate, {18, P, {P, P, P, P, P, P}}, {}, BuildingThreeStoryDonjon, true,
       "111111"},
      {"gate: temple tower", EdgeGate, {18, P, {P, P, P, P, P, P}}, {}, BuildingTempleTower, true, "111111"},
      {"gate: pyramid tower only on walled sides", EdgeGate, {18, P, {P, P, P, P, P, P}},
       {{EdgeWall, 2}, {EdgeWall, 4}}, BuildingPyramidTower, true, "001010"},

      {"slope: plain towards each level", EdgeSlope, {18, P, {H, R, P, W, M, V}}, {}, 0, true, "100000"},
      {"slope: rocky towards a mountain is closed", EdgeSlope, {18, R, {M, H, R, P, W, R}}, {}, 0, true, "010000"},
      {"slope: mountain towards rocky is open", EdgeSlope, {18, M, {R, M, H, R, W, M}}, {}, 0, true, "100100"},
      {"slope: always open on the GF border", EdgeSlope, {1, P, {_, P, P, P, _, _}}, {}, 0, true, "100011"},
      {"slope: not in water", EdgeSlope, {18, W, {P, P, P, P, P, P}}, {}, 0, false, "111111"},
      {"slope: not on void", EdgeSlope, {18, V, {P, P, P, P, P, P}}, {}, 0, false, "000000"},

      {"pass: between mountains, not over rapids", EdgePass, {18, M, {M, R, M, M, P, M}}, {{EdgeRapids, 3}}, 0, true,
       "101001"},
      {"pass: not from rocky", EdgePass, {18, R, {M, M, M, M, M, M}}, {}, 0, false, "000000"},
      {"pass: open on the GF border", EdgePass, {1, M, {_, M, M, M, _, _}}, {}, 0, true, "111111"},

      {"passage: into mountains", EdgePassage, {18, P, {M, R, M, P, M, H}}, {}, 0, true, "101010"},
      {"passage: not from a mountain", EdgePassage, {18, M, {M, M, M, M, M, M}}, {}, 0, false, "000000"},
      {"passage: open on the GF border", EdgePassage, {1, P, {_, P, P, P, _, _}}, {}, 0, true, "100011"},

      {"cliff: land towards water", EdgeCliff, {18, P, {W, P, W, R, P, P}}, {}, 0, true, "101000"},
      {"cliff: not in water", EdgeCliff, {18, W, {W, P, W, P, P, P}}, {}, 0, false, "101000"},
      {"cliff: open on the GF border", EdgeCliff, {1, P, {_, P, P, P, _, _}}, {}, 0, true, "100011"},

      {"landing: water towards land", EdgeLanding, {18, W, {W, P, W, P, P, P}}, {}, 0, true, "010111"},
      {"landing: water towards the GF border", EdgeLanding, {1, W, {_, W, W, W, _, _}}, {}, 0, true, "100011"},
      {"landing: land towards water", EdgeLanding, {18, P, {W, P, W, P, P, P}}, {}, 0, true, "101000"},
      {"landing: void everywhere", EdgeLanding, {18, V, {P, P, P, P, P, P}}, {}, 0, true, "111111"},

      {"channel: plain towards levels up to 2", EdgeChannel, {18, P, {H, R, M, W, P, V}}, {}, 0, true, "100111"},
      {"channel: the GF border counts as water", EdgeChannel, {1, P, {_, R, R, R, _, _}}, {}, 0, true, "100011"},
      {"channel: void", EdgeChannel, {18, V, {R, P, P, P, P, P}}, {}, 0, true, "011111"},
      {"channel: highland", EdgeChannel, {18, H, {R, P, P, P, P, P}}, {}, 0, true, "011111"},

      {"rapids: water all round", EdgeRapids, {18, W, {W, W, W, W, W, W}}, {}, 0, true, "111111"},
      {"rapids: both flanking KF must be water", EdgeRapids, {18, W, {W, P, W, W, W, W}}, {}, 0, true, "010111"},
      {"rapids: the GF border counts as water", EdgeRapids, {1, P, {_, P, P, P, _, _}}, {}, 0, true, "000001"},
      {"rapids: wall, slope, passage, pass, road and river block", EdgeRapids, {18, W, {W, W, W, W, W, W}},
       {{EdgeWall, 0}, {EdgeSlope, 1}, {EdgePassage, 2}, {EdgePass, 3}, {EdgeRoad, 4}, {EdgeRiver, 5}}, 0, true,
       "000000"},
      {"rapids: trench and wadi block", EdgeRapids, {18, W, {W, W, W, W, W, W}}, {{EdgeTrench, 0}, {EdgeWadi, 1}}, 0,
       true, "001111"},

      {"bridge: over river, wadi and trench", EdgeBridge, {18, P, {P, P, P, P, P, P}},
       {{EdgeRiver, 0}, {EdgeWadi, 2}, {EdgeTrench, 4}}, 0, true, "101010"},
      {"bridge: nothing to cross", EdgeBridge, {18, P, {P, P, P, P, P, P}}, {}, 0, true, "000000"},
  };
  return cases;
}

// Adds to the page fixture a one-call setup for a site with features and a building, a click that
// ignores the rules, and a reader for the owned GF's edge masks.
class KFEditEdges : public KFEditPageTest {
 protected:
  // The site's GF with the features on its KF and the building, opened on that KF.
  TKf& Prepare(const TKfSite& site, const TFeatureSides& features = {}, uint8_t building = 0) {
    // OpenSite makes a fresh GF in Own, so each call drops the GF left by the previous case.
    TGF& gf = OpenSite(site);
    // A side index of 0 to 5 names a hex side; road corners use 6 and up, as in the rule table.
    for (const auto& [feature, side] : features) gf.AddFeature(feature, site.Kf, side);
    gf.Kf(site.Kf).SetBuilding(TBuilding(building));
    // The page was already opened inside OpenSite, before the features and building existed;
    // opening again makes the boxes reflect them.
    Open(gf, site.Kf);
    // Selected goes through the page's map editor, so the reference is the KF the page now shows,
    // inside Own.
    return Selected();
  }

  // Makes a family's box usable whatever the rules say, and clicks it.
  void ForceClick(TCheckBoxState& box) {
    // The group is enabled before the box, because a box inside a disabled group ignores clicks,
    // as ABoxInADisabledGroupCannotBeClicked shows.
    box.Parent->SetEnabled(true);
    box.SetEnabled(true);
    box.Click();
  }

  // Reads Own, so it is only meaningful after Prepare or OpenSite; the result is the family's
  // mask, one bit per tag.
  uint16_t EdgeOf(int kf, EEdgeFeature feature) { return Own->Kf(kf).Edge(feature); }
};

// Every case calls Prepare, which builds a new GF, so features and buildings from one case never
// reach the next.
TEST_F(KFEditEdges, EachRuleOpensTheSidesItsLevelsAndFeaturesAllow) {
  for (const TRuleCase& c : RuleCases()) {
    // The case name is added to any failure message, so a broken rule shows which row failed.
    SCOPED_TRACE(c.Name);
    Prepare(c.Site, c.Features, c.Building);
    EXPECT_EQ(Form.GroupBox(c.Family).Enabled(), c.GroupEnabled);
    EXPECT_EQ(EnabledBoxes(c.Family), c.Boxes);
  }
}

TEST_F(KFEditEdges, ChannelGroupDisabledLeavesItsBoxesAsTheyWere) {
  // KF 18 plain with a rocky neighbour on E (KF 19): the channel box E is closed.
  Prepare({18, P, {P, R, P, P, P, P}});
  // Pins the starting state: only E, towards the rocky KF 19, is closed.
  ASSERT_EQ(EnabledBoxes(EdgeChannel), "101111");
  // KF 19 is rocky: its group box closes, the boxes keep KF 18's states.
  Form.KFMapEditor.SetSelectedCell(19);
  EXPECT_FALSE(Form.ChannelGroupBox.Enabled());
  EXPECT_EQ(EnabledBoxes(EdgeChannel), "101111");
  // The string still reports NE as enabled, yet the box is not usable while its group is closed.
  EXPECT_FALSE(Form.ChannelNECheckBox.Usable());
}

TEST_F(KFEditEdges, ABoxInADisabledGroupCannotBeClicked) {
  // A water KF closes the river group, while the river boxes themselves stay enabled ("111111" in
  // the rule table).
  Prepare({18, W, {P, P, P, P, P, P}});
  ASSERT_TRUE(Form.RiverECheckBox.Enabled());
  // The click must change neither the tick nor the KF's River mask.
  Form.RiverECheckBox.Click();
  EXPECT_FALSE(Form.RiverECheckBox.Checked());
  EXPECT_EQ(Selected().River, 0);
}

// BothSides is true for the families where a tick also writes the matching side of the neighbour
// across the edge.
struct TMirrorCase {
  EEdgeFeature Family;
  bool BothSides;
};

TEST_F(KFEditEdges, TickingWritesBothSidesOfMirroredFeaturesAndOneSideOfTheOthers) {
  // Gate, bridge and rapids are closed on an all-plain site, which is why the loop clicks through
  // ForceClick.
  const TMirrorCase cases[] = {
      {EdgeRiver, true},    {EdgeWadi, true},    {EdgeRapids, true}, {EdgeSlope, true},  {EdgePassage, false},
      {EdgeCliff, false},   {EdgeLanding, true}, {EdgeWall, false},  {EdgeGate, true},   {EdgeTrench, true},
      {EdgeBridge, true},   {EdgeRoad, true},    {EdgePass, true},   {EdgeChannel, false},
  };
  for (const TMirrorCase& c : cases) {
    SCOPED_TRACE(TKFEditForm::ControlPrefix(c.Family));
    Prepare({18, P, {P, P, P, P, P, P}});
    // Tag 1 is the E side.
    TCheckBoxState& east = *Form.CheckBoxes(c.Family)[1];
    ForceClick(east);
    // Bit 1 of KF 18's mask is its E side.
    EXPECT_EQ(EdgeOf(18, c.Family), 1 << 1);
    // KF 19 is KF 18's E neighbour: its W side is the same edge.
    EXPECT_EQ(EdgeOf(19, c.Family), c.BothSides ? 1 << 4 : 0);
    // A second click clears the bit on both KFs, including the mirrored copy.
    ForceClick(east);
    EXPECT_EQ(EdgeOf(18, c.Family), 0);
    EXPECT_EQ(EdgeOf(19, c.Family), 0);
  }
}

TEST_F(KFEditEdges, TicksOnTheGFBorderAndRoadCornersChangeOnlyTheKF) {
  // KF 1's W side lies on the GF border.
  Prepare({1, P, {_, P, P, P, _, _}});
  // W is tag 4, so the tick sets bit 4 of KF 1; there is no neighbour across the border to write.
  Form.RiverWCheckBox.Click();
  EXPECT_EQ(EdgeOf(1, EdgeRiver), 1 << 4);
  // Checks every other KF, so any stray mirrored write would show up.
  for (int n = 2; n <= KFCount; ++n) EXPECT_EQ(EdgeOf(n, EdgeRiver), 0) << n;

  // KF 2 lies E of KF 1, so a mirrored river puts bit 4 (W) into KF 2.
  Form.RiverECheckBox.Click();
  EXPECT_EQ(EdgeOf(2, EdgeRiver), 1 << 4);
  // Walls are not mirrored: only KF 1 gets bit 1.
  Form.WallECheckBox.Click();
  EXPECT_EQ(EdgeOf(1, EdgeWall), 1 << 1);
  EXPECT_EQ(EdgeOf(2, EdgeWall), 0);

  Prepare({18, P, {P, P, P, P, P, P}});
  // Nor and Mir are road tags 6 and 8; corners have no neighbour edge, so only KF 18's mask
  // changes.
  Form.RoadNorCheckBox.Click();
  Form.RoadMirCheckBox.Click();
  EXPECT_EQ(EdgeOf(18, EdgeRoad), (1 << 6) | (1 << 8));
  for (int n = 1; n <= KFCount; ++n) {
    if (n != 18) {
      EXPECT_EQ(EdgeOf(n, EdgeRoad), 0) << n;
    }
  }
}

// After a tick, exactly the families whose rules read the ticked feature are
// evaluated again: made stale on purpose, only those come back to the truth.
TEST_F(KFEditEdges, ATickReEvaluatesTheFamiliesThatDependOnIt) {
  // For each clicked family, the set of families whose boxes the tick must recompute; Road lists
  // itself because a road corner closes its opposite corner.
  const std::map<EEdgeFeature, std::set<EEdgeFeature>> expected = {
      {EdgeRiver, {EdgeWadi, EdgeTrench, EdgeBridge, EdgeRoad, EdgeRapids}},
      {EdgeWadi, {EdgeRiver, EdgeTrench, EdgeBridge, EdgeRoad, EdgeRapids}},
      {EdgeTrench, {EdgeRiver, EdgeWadi, EdgeRapids, EdgeBridge, EdgeRoad}},
      {EdgeRoad, {EdgeRiver, EdgeTrench, EdgeWadi, EdgeRoad, EdgeRapids}},
      {EdgeWall, {EdgeGate, EdgeRapids}},
      {EdgeSlope, {EdgeRapids}},
      {EdgePass, {EdgeRiver, EdgeWadi, EdgeRapids, EdgeTrench}},
      {EdgePassage, {EdgeRapids}},
      {EdgeRapids, {EdgeRiver, EdgeWadi, EdgeRoad, EdgeWall, EdgeTrench, EdgePass}},
      {EdgeGate, {}},
      {EdgeCliff, {}},
      {EdgeBridge, {}},
      {EdgeLanding, {}},
      {EdgeChannel, {}},
  };
  for (const auto& [clicked, families] : expected) {
    SCOPED_TRACE(TKFEditForm::ControlPrefix(clicked));
    // The mixed neighbours (highland, water, mountain) give the rules different answers per side.
    TKf& K = Prepare({18, P, {H, P, W, P, M, P}});
    // Flips every box's Enabled flag, so each family starts out wrong and only the families
    // recomputed by the tick come back to the rule result.
    for (int f = 0; f < EdgeFeatureCount; ++f)
      for (TCheckBoxState* box : Form.CheckBoxes(static_cast<EEdgeFeature>(f))) box->SetEnabled(!box->Enabled());

    TCheckBoxState& east = *Form.CheckBoxes(clicked)[1];
    // Sets the tick and calls the handler directly, so the test does not change any Enabled flag
    // before the handler runs, as ForceClick would.
    east.SetChecked(true);
    east.OnClick(east);

    // Takes a snapshot right after the tick, before anything else recomputes the boxes.
    std::map<EEdgeFeature, std::string> after;
    for (int f = 0; f < EdgeFeatureCount; ++f) {
      const auto family = static_cast<EEdgeFeature>(f);
      after[family] = EnabledBoxes(family);
    }
    // UpdateEditor recomputes every family from K, so it yields the rule result; a family whose
    // snapshot already equals it must have been recomputed by the tick.
    Form.UpdateEditor(K);
    std::set<EEdgeFeature> reEvaluated;
    for (const auto& [family, boxes] : after)
      if (boxes == EnabledBoxes(family)) reEvaluated.insert(family);
    EXPECT_EQ(reEvaluated, families);
  }
}

TEST_F(KFEditEdges, ARiverOpensItsBridgeAndClosesWadiTrenchAndRoadThere) {
  Prepare({18, P, {P, P, P, P, P, P}});
  // With nothing to cross, the bridge boxes are closed, as in the "bridge: nothing to cross" row.
  ASSERT_FALSE(Form.BridgeECheckBox.Enabled());
  Form.RiverECheckBox.Click();
  EXPECT_TRUE(Form.BridgeECheckBox.Enabled());
  EXPECT_FALSE(Form.WadiECheckBox.Enabled());
  EXPECT_FALSE(Form.TrenchECheckBox.Enabled());
  EXPECT_FALSE(Form.RoadECheckBox.Enabled());
  // Only wadi E, tag 1, is closed by the new river.
  EXPECT_EQ(EnabledBoxes(EdgeWadi), "101111");

  // A bridge outlives its river: still set and ticked, but locked.
  Form.BridgeECheckBox.Click();
  Form.RiverECheckBox.Click();
  EXPECT_FALSE(Form.BridgeECheckBox.Enabled());
  EXPECT_TRUE(Form.BridgeECheckBox.Checked());
  // The bridge bit on E stays in the KF even though nothing is left to cross.
  EXPECT_EQ(Selected().Bridge, 1 << 1);
}

TEST_F(KFEditEdges, AWallOpensItsGateAndAGateOutlivesItsWall) {
  Prepare({18, P, {P, P, P, P, P, P}});
  // SE is tag 2, which matches the gate pattern "001000" that follows.
  Form.WallSECheckBox.Click();
  EXPECT_TRUE(Form.GateGroupBox.Enabled());
  EXPECT_EQ(EnabledBoxes(EdgeGate), "001000");
  Form.GateSECheckBox.Click();
  EXPECT_EQ(Selected().Gate, 1 << 2);

  // Removing the wall closes the whole gate group, but neither the gate tick nor its bit is
  // cleared.
  Form.WallSECheckBox.Click();
  EXPECT_FALSE(Form.GateGroupBox.Enabled());
  EXPECT_TRUE(Form.GateSECheckBox.Checked());
  EXPECT_FALSE(Form.GateSECheckBox.Usable());
  EXPECT_EQ(Selected().Gate, 1 << 2);
}

TEST_F(KFEditEdges, RapidsCloseTheWallsBesideThemAndRoadCornersCloseTheirOpposite) {
  Prepare({18, W, {W, W, W, W, W, W}});
  // Rapids on E is tag 1 of KF 18's Rapids mask.
  Form.RapidsECheckBox.Click();
  EXPECT_EQ(Selected().Rapids, 1 << 1);
  // The wall boxes NE, E and SE next to the rapids close, as in the matching rule row.
  EXPECT_EQ(EnabledBoxes(EdgeWall), "000111");

  Prepare({18, P, {P, P, P, P, P, P}});
  // Nor closes its opposite corner Sued, and unticking it opens Sued again.
  Form.RoadNorCheckBox.Click();
  EXPECT_FALSE(Form.RoadSuedCheckBox.Enabled());
  Form.RoadNorCheckBox.Click();
  EXPECT_TRUE(Form.RoadSuedCheckBox.Enabled());
}

TEST_F(KFEditEdges, BoxesShowTheKFsFeaturesAlsoWhereTheRulesLockThem) {
  // A shared fixture GF with every feature; each listed site names a KF, a feature and a side set
  // in it.
  std::unique_ptr<TGF> gf = fixtures::GFWithEveryFeature(TWater::Code);
  for (const fixtures::TFeatureSite& site : fixtures::EveryFeatureSites()) {
    SCOPED_TRACE(std::to_string(site.Kf) + " " + TKFEditForm::ControlPrefix(site.Feature));
    Open(*gf, site.Kf);
    for (int f = 0; f < EdgeFeatureCount; ++f) {
      const auto feature = static_cast<EEdgeFeature>(f);
      const std::vector<TCheckBoxState*>& boxes = Form.CheckBoxes(feature);
      for (size_t t = 0; t < boxes.size(); ++t)
        EXPECT_EQ(boxes[t]->Checked(), ((gf->Kf(site.Kf).Edge(feature) >> t) & 1) != 0);
    }
    // Also confirms that the feature the fixture placed at this site is among the ticks.
    EXPECT_TRUE(Form.CheckBoxes(site.Feature)[static_cast<size_t>(site.Side)]->Checked());
  }
}

TEST_F(KFEditEdges, FlowDirectionFollowsTheStreamAndGreysWithoutOne) {
  auto gf = std::make_unique<TGF>();
  // KF 1 is a stream with direction SE, KF 2 is plain and KF 3 is mist, for the three states
  // checked below.
  gf->Kf(1).SetTerrain(fixtures::TerrainWithDirection(TStream::Code, StreamDirectionSE));
  gf->Kf(2).SetTerrain(TTerrain(TPlain::Code));
  gf->Kf(3).SetTerrain(TTerrain(TMist::Code));
  Open(*gf, 1);
  EXPECT_TRUE(Form.FlowDirectionCheckBox.Enabled());
  EXPECT_TRUE(Form.FlowDirectionCheckBox.Checked());
  EXPECT_TRUE(Form.FlowdirectionGroupBox.Enabled());
  EXPECT_TRUE(Form.FlowDirectionSERadioButton.Checked());
  // When a direction is set, the other buttons read Unchecked, not Grayed.
  EXPECT_EQ(Form.FlowDirectionNWRadioButton.State(), ECheckState::Unchecked);

  // Unticking stores StreamDirectionDontCare and greys every radio button.
  Form.FlowDirectionCheckBox.Click();
  EXPECT_EQ(gf->Kf(1).Terrain().StreamDirection(), StreamDirectionDontCare);
  EXPECT_FALSE(Form.FlowdirectionGroupBox.Enabled());
  for (const TRadioButtonState* button : Form.FlowDirectionRadioButtons)
    EXPECT_EQ(button->State(), ECheckState::Grayed) << button->Name();

  // Ticking opens the group; the direction waits for a radio button.
  Form.FlowDirectionCheckBox.Click();
  EXPECT_TRUE(Form.FlowdirectionGroupBox.Enabled());
  EXPECT_EQ(gf->Kf(1).Terrain().StreamDirection(), StreamDirectionDontCare);
  // Radio buttons are driven through MouseDown, which both stores the direction and checks the
  // button.
  Form.FlowDirectionWRadioButton.MouseDown();
  EXPECT_EQ(gf->Kf(1).Terrain().StreamDirection(), StreamDirectionW);
  EXPECT_TRUE(Form.FlowDirectionWRadioButton.Checked());
  EXPECT_EQ(Form.FlowDirectionSERadioButton.State(), ECheckState::Unchecked);

  // A plain KF locks both; the states stay.
  Form.KFMapEditor.SetSelectedCell(2);
  EXPECT_FALSE(Form.FlowDirectionCheckBox.Enabled());
  EXPECT_FALSE(Form.FlowdirectionGroupBox.Enabled());
  EXPECT_TRUE(Form.FlowDirectionWRadioButton.Checked());
  // On the plain KF the locked buttons keep their old states, and pressing one writes nothing into
  // KF 2.
  Form.FlowDirectionNERadioButton.MouseDown();
  EXPECT_EQ(gf->Kf(2).Terrain().StreamDirection(), StreamDirectionDontCare);

  // Fog without a direction: box open and unticked, radio buttons greyed.
  Form.KFMapEditor.SetSelectedCell(3);
  EXPECT_TRUE(Form.FlowDirectionCheckBox.Enabled());
  EXPECT_FALSE(Form.FlowDirectionCheckBox.Checked());
  EXPECT_FALSE(Form.FlowdirectionGroupBox.Enabled());
  EXPECT_EQ(Form.FlowDirectionWRadioButton.State(), ECheckState::Grayed);
}

TEST_F(KFEditEdges, EachFlowRadioButtonStoresItsDirection) {
  auto gf = std::make_unique<TGF>();
  gf->Kf(1).SetTerrain(fixtures::TerrainWithDirection(TStream::Code, StreamDirectionNE));
  Open(*gf, 1);
  // Button index d stores direction d + 1, for each of the six buttons.
  for (int d = 0; d < 6; ++d) {
    Form.FlowDirectionRadioButtons[static_cast<size_t>(d)]->MouseDown();
    EXPECT_EQ(gf->Kf(1).Terrain().StreamDirection(), d + 1);
  }
}

TEST_F(KFEditEdges, StreamBridgeChosenFromTheComboOpensItsDirections) {
  auto gf = std::make_unique<TGF>();
  // A new GF has no building on KF 7, so the stream-bridge group starts closed.
  Open(*gf, 7);
  EXPECT_FALSE(Form.StreamBridgeGroupBox.Enabled());
  // The next line checks that combo item 8 yields BuildingStreamBridge.
  Form.BuildingCombo.Select(8);
  EXPECT_EQ(gf->Kf(7).Building().BuildingType(), BuildingStreamBridge);
  EXPECT_TRUE(Form.StreamBridgeGroupBox.Enabled());
  // A newly placed bridge shows E as its direction.
  EXPECT_TRUE(Form.StreamBridgeERadioButton.Checked());

  Form.StreamBridgeWRadioButton.Click();
  EXPECT_EQ(gf->Kf(7).Building().Direction(), SBDirectionW);
  // Unlike the flow buttons, stream-bridge button index d stores direction d itself.
  for (int d = 0; d < 6; ++d) {
    Form.StreamBridgeRadioButtons[static_cast<size_t>(d)]->Click();
    EXPECT_EQ(gf->Kf(7).Building().Direction(), d);
  }

  // Another KF shows its own bridge's direction; no bridge closes the group.
  TStreamBridge bridge;
  bridge.SetDirection(SBDirectionSW);
  gf->Kf(8).SetBuilding(bridge);
  Form.KFMapEditor.SetSelectedCell(8);
  EXPECT_TRUE(Form.StreamBridgeSWRadioButton.Checked());
  // The reference dynamic_cast throws std::bad_cast if the named control is not a menu item; after
  // the click the test expects the group to close.
  dynamic_cast<TMenuItemState&>(*Form.FindControl("BuildingMenuItem20")).Click();
  EXPECT_FALSE(Form.StreamBridgeGroupBox.Enabled());
}

}  // namespace
