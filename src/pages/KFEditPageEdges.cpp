// The GF editor page's edge-feature boxes: showing a KF's features, the game's rules
// of which feature may lie on which side, and the user's ticks.
#include <cstdlib>
#include <vector>

#include "pages/KFEditPage.h"

namespace {

// Tests bit d of set, where bit d stands for side d (or for box d of a family with more boxes);
// for example set 0b000101 gives true for d = 0 and d = 2 and false for d = 1.
bool Has(unsigned set, int d) { return ((set >> d) & 1u) != 0; }

// The families whose rules read a feature, re-evaluated after a click on it.
const std::vector<EEdgeFeature>& ReEvaluatedAfter(EEdgeFeature feature) {
  // Families with no list here get none, so a click on them re-enables nothing. Each list is
  // static so that a reference to it can be returned.
  static const std::vector<EEdgeFeature> none;
  // A river tick is read by the wadi, trench, bridge, road and rapids rules in EnableFeature, so
  // those families are re-enabled. River itself is left out, so its own boxes keep their enabled
  // state.
  static const std::vector<EEdgeFeature> river = {EdgeWadi, EdgeTrench, EdgeBridge, EdgeRoad, EdgeRapids};
  static const std::vector<EEdgeFeature> wadi = {EdgeRiver, EdgeTrench, EdgeBridge, EdgeRoad, EdgeRapids};
  static const std::vector<EEdgeFeature> trench = {EdgeRiver, EdgeWadi, EdgeRapids, EdgeBridge, EdgeRoad};
  // Road lists itself because the corner-box rule reads the road's own corner bits.
  static const std::vector<EEdgeFeature> road = {EdgeRiver, EdgeTrench, EdgeWadi, EdgeRoad, EdgeRapids};
  // The gate rule unlocks a side only where a wall lies, and the rapids rule locks a side that has
  // a wall.
  static const std::vector<EEdgeFeature> wall = {EdgeGate, EdgeRapids};
  static const std::vector<EEdgeFeature> rapidsOnly = {EdgeRapids};
  static const std::vector<EEdgeFeature> pass = {EdgeRiver, EdgeWadi, EdgeRapids, EdgeTrench};
  static const std::vector<EEdgeFeature> rapids = {EdgeRiver, EdgeWadi, EdgeRoad, EdgeWall, EdgeTrench, EdgePass};
  // Gate, cliff, bridge, landing and channel fall to the default and get the empty list.
  switch (feature) {
    case EdgeRiver: return river;
    case EdgeWadi: return wadi;
    case EdgeTrench: return trench;
    case EdgeRoad: return road;
    case EdgeWall: return wall;
    case EdgeSlope:
    case EdgePassage: return rapidsOnly;
    case EdgePass: return pass;
    case EdgeRapids: return rapids;
    default: return none;
  }
}

bool IsGateTower(EBuildingType type) {
  return type == BuildingTower || type == BuildingDonjon || type == BuildingThreeStoryDonjon ||
         type == BuildingTempleTower;
}

}  // namespace

// ---- Full refresh -------------------------------------------------------------------

void TKFEditForm::UpdateEditor(TKf& K) {
  // Each of the fourteen families first takes its ticks from the KF's stored bits; these calls
  // change ticks only, not enabled states.
  SetRiverCheckBoxes(K);
  SetWadiCheckBoxes(K);
  SetTrenchCheckBoxes(K);
  SetSlopeCheckBoxes(K);
  SetPassCheckBoxes(K);
  SetWallCheckBoxes(K);
  SetRoadCheckBoxes(K);
  SetGateCheckBoxes(K);
  SetCliffCheckBoxes(K);
  SetBridgeCheckBoxes(K);
  SetLandingCheckBoxes(K);
  SetPassageCheckBoxes(K);
  SetChannelCheckBoxes(K);
  SetRapidsCheckBoxes(K);

  // Enabled states come second, and are worked out from K's bits and the neighbours' levels rather
  // than from the boxes. The flow-direction and stream-bridge controls are set up only in this
  // pass, and the flow-direction step also sets their ticks.
  EnableRiverBoxes(K);
  EnableWadiBoxes(K);
  EnableTrenchBoxes(K);
  EnableRoadBoxes(K);
  EnableWallBoxes(K);
  EnableSlopeBoxes(K);
  EnablePassBoxes(K);
  EnableGateBoxes(K);
  EnableStreamBridgeBoxes(K);
  EnableFlowDirectionBoxes(K);
  EnableCliffBoxes(K);
  EnableBridgeBoxes(K);
  EnableLandingBoxes(K);
  EnablePassageBoxes(K);
  EnableChannelBoxes(K);
  EnableRapidsBoxes(K);
}

// ---- Reflect ------------------------------------------------------------------------

void TKFEditForm::ReflectFeature(EEdgeFeature feature, const TKf& K) {
  // Bit t of the family's bits belongs to box t. The road family has corner boxes at 6 and above,
  // so corner c lives in bit 6 + c.
  const unsigned bits = K.Edge(feature);
  const std::vector<TCheckBoxState*>& boxes = FEdgeFamilies[feature].Boxes;
  // The loop runs over the family's boxes, so bits above the box count are ignored. For example,
  // bits 0b100001 on a six-box family tick boxes 0 and 5 and untick boxes 1 to 4.
  for (size_t t = 0; t < boxes.size(); ++t) boxes[t]->SetChecked(Has(bits, static_cast<int>(t)));
}

// One thin entry point per family, each forwarding to ReflectFeature.
void TKFEditForm::SetRiverCheckBoxes(TKf& K) { ReflectFeature(EdgeRiver, K); }
void TKFEditForm::SetWadiCheckBoxes(TKf& K) { ReflectFeature(EdgeWadi, K); }
void TKFEditForm::SetTrenchCheckBoxes(TKf& K) { ReflectFeature(EdgeTrench, K); }
void TKFEditForm::SetSlopeCheckBoxes(TKf& K) { ReflectFeature(EdgeSlope, K); }
void TKFEditForm::SetPassCheckBoxes(TKf& K) { ReflectFeature(EdgePass, K); }
void TKFEditForm::SetWallCheckBoxes(TKf& K) { ReflectFeature(EdgeWall, K); }
void TKFEditForm::SetRoadCheckBoxes(TKf& K) { ReflectFeature(EdgeRoad, K); }
void TKFEditForm::SetGateCheckBoxes(TKf& K) { ReflectFeature(EdgeGate, K); }
void TKFEditForm::SetCliffCheckBoxes(TKf& K) { ReflectFeature(EdgeCliff, K); }
void TKFEditForm::SetBridgeCheckBoxes(TKf& K) { ReflectFeature(EdgeBridge, K); }
void TKFEditForm::SetLandingCheckBoxes(TKf& K) { ReflectFeature(EdgeLanding, K); }
void TKFEditForm::SetPassageCheckBoxes(TKf& K) { ReflectFeature(EdgePassage, K); }
void TKFEditForm::SetChannelCheckBoxes(TKf& K) { ReflectFeature(EdgeChannel, K); }
void TKFEditForm::SetRapidsCheckBoxes(TKf& K) { ReflectFeature(EdgeRapids, K); }

// ---- Enable -------------------------------------------------------------------------

std::array<int, 6> TKFEditForm::NeighbourLevels(const TKf& K, int borderLevel) const {
  // Holds the terrain level of the neighbour on each of the six sides.
  std::array<int, 6> levels;
  // A KF number outside 1..KFCount is not looked up in the table, so all six of its sides take
  // borderLevel.
  const int n = K.KFNumber();
  for (int d = 0; d < 6; ++d) {
    const int m = n >= 1 && n <= KFCount ? KFNeighbour[n][d] : 0;
    // A neighbour number of 0 or less marks a side on the GF border, and that side gets
    // borderLevel in place of a looked-up level.
    levels[d] = m > 0 ? GF().Kf(m).Terrain().Level() : borderLevel;
  }
  return levels;
}

// Sets the enabled state of the family's group box (unless it is left alone) and of
// its boxes. Ticks are never touched: a disabled box keeps its tick.
void TKFEditForm::EnableFeature(EEdgeFeature feature, const TKf& K) {
  // m is the KF's own terrain level. Level 0 is the level that the rapids and channel rules give
  // the border as water.
  const int m = K.Terrain().Level();
  // Rapids and channels treat the GF border as water, every other rule as level 5.
  const std::array<int, 6> lvl = NeighbourLevels(K, feature == EdgeRapids || feature == EdgeChannel ? 0 : 5);
  // on(other, d) tells whether K already has the feature other on side d.
  const auto on = [&K](EEdgeFeature other, int d) { return Has(K.Edge(other), d); };
  TGroupBoxState& group = *FEdgeFamilies[feature].GroupBox;
  const std::vector<TCheckBoxState*>& boxes = FEdgeFamilies[feature].Boxes;
  // Applies a rule to boxes 0..5 only, so every family passed here needs at least six boxes. The
  // road's corner boxes are set separately.
  const auto sides = [&boxes](auto rule) {
    for (int d = 0; d < 6; ++d) boxes[d]->SetEnabled(rule(d));
  };

  switch (feature) {
    case EdgeRiver:
      // River, wadi and trench exclude each other and rapids and road per side, and no side toward
      // a level-0 neighbour is open. The whole group is off on a level-0 KF.
      group.SetEnabled(m != 0);
      sides([&](int d) {
        return !on(EdgeTrench, d) && !on(EdgeWadi, d) && !on(EdgeRapids, d) && !on(EdgeRoad, d) && lvl[d] != 0;
      });
      break;
    case EdgeWadi:
      group.SetEnabled(m != 0);
      sides([&](int d) {
        return !on(EdgeTrench, d) && !on(EdgeRiver, d) && !on(EdgeRapids, d) && !on(EdgeRoad, d) && lvl[d] != 0;
      });
      break;
    case EdgeTrench:
      group.SetEnabled(m != 0);
      sides([&](int d) {
        return !on(EdgeRiver, d) && !on(EdgeWadi, d) && !on(EdgeRapids, d) && !on(EdgeRoad, d) && lvl[d] != 0;
      });
      break;
    case EdgeRoad:
      // The road group box is never disabled. Its sides lock only where a river, wadi or trench
      // lies.
      sides([&](int d) { return !on(EdgeRiver, d) && !on(EdgeWadi, d) && !on(EdgeTrench, d); });
      // A corner road excludes the one at the opposite corner.
      for (int c = 0; c < 6; ++c) boxes[6 + c]->SetEnabled(!on(EdgeRoad, 6 + (c + 3) % 6));
      break;
    case EdgeWall:
      // Walls are off as a group on levels 0 and 4.
      group.SetEnabled(m != 0 && m != 4);
      // Rapids on a side or on either side next to it lock the wall there; for d = 0 the rule
      // checks sides 5, 0 and 1.
      sides([&](int d) { return !on(EdgeRapids, (d + 5) % 6) && !on(EdgeRapids, d) && !on(EdgeRapids, (d + 1) % 6); });
      break;
    case EdgeGate: {
      // A tower-type building allows a gate on every side; otherwise a gate needs a wall on the
      // same side.
      const bool tower = IsGateTower(K.Building().BuildingType());
      // The mask 0x3F keeps the six side bits of the wall field, so the group opens when any side
      // has a wall.
      group.SetEnabled(tower || (K.Wall & 0x3F) != 0);
      sides([&](int d) { return tower || on(EdgeWall, d); });
      break;
    }
    case EdgeSlope:
      group.SetEnabled(m >= 1);
      // The border counts as level 5 here, so border sides are always open. Otherwise the
      // neighbour must be exactly one level away and be neither 0 nor 4; for example, at m = 2
      // neighbours at 1 or 3 open, while at m = 3 a neighbour at 4 stays locked.
      sides([&](int d) { return lvl[d] == 5 || (lvl[d] != 0 && lvl[d] != 4 && std::abs(lvl[d] - m) == 1); });
      break;
    case EdgePass:
      // The group opens for levels of 4 and above, but a side opens only when m is exactly 4, so
      // at m = 5 the group is on with every box locked.
      group.SetEnabled(m >= 4);
      sides([&](int d) { return m == 4 && (lvl[d] == 4 || lvl[d] == 5) && !on(EdgeRapids, d); });
      break;
    case EdgePassage:
      group.SetEnabled(m < 4);
      // Sides open toward level-4 or level-5 neighbours, including border sides, which count as 5.
      sides([&](int d) { return m != 4 && (lvl[d] == 4 || lvl[d] == 5); });
      break;
    case EdgeCliff:
      group.SetEnabled(m > 0);
      // Cliffs face water (level 0) or level 5, which includes the border.
      sides([&](int d) { return lvl[d] == 0 || lvl[d] == 5; });
      break;
    case EdgeLanding:
      // A land KF takes landings toward water or level 5; a negative level takes them on every
      // side; a level-0 KF takes them toward any neighbour that is not water. The landing group
      // box itself is never touched.
      sides([&](int d) { return (m > 0 && (lvl[d] == 0 || lvl[d] == 5)) || m < 0 || (m == 0 && lvl[d] != 0); });
      break;
    case EdgeChannel:
      // Only levels 1, 2 and -1 take channels. On any other level only the group is disabled, and
      // the six boxes keep their last enabled state.
      if (m == 1 || m == 2 || m == -1) {
        group.SetEnabled(true);
        // The border counts as level 0 here, so border sides always pass the "at most 2" test.
        sides([&](int d) { return lvl[d] <= 2; });
      } else {
        group.SetEnabled(false);
      }
      break;
    case EdgeRapids:
      // Rapids lock on a side that has any of these eight features; the group box is never
      // touched.
      sides([&](int d) {
        for (EEdgeFeature other :
             {EdgeTrench, EdgeRiver, EdgeWadi, EdgeRoad, EdgePass, EdgePassage, EdgeSlope, EdgeWall})
          if (on(other, d)) return false;
        // Both sides next to d must face water: for d = 0 the rule needs lvl[5] == 0 and lvl[1] ==
        // 0.
        return lvl[(d + 5) % 6] == 0 && lvl[(d + 1) % 6] == 0;
      });
      break;
    case EdgeBridge:
      // A bridge needs a river, wadi or trench on the same side.
      sides([&](int d) { return on(EdgeRiver, d) || on(EdgeWadi, d) || on(EdgeTrench, d); });
      break;
  }
}

// One thin entry point per family, each forwarding to EnableFeature.
void TKFEditForm::EnableRiverBoxes(TKf& K) { EnableFeature(EdgeRiver, K); }
void TKFEditForm::EnableWadiBoxes(TKf& K) { EnableFeature(EdgeWadi, K); }
void TKFEditForm::EnableTrenchBoxes(TKf& K) { EnableFeature(EdgeTrench, K); }
void TKFEditForm::EnableRoadBoxes(TKf& K) { EnableFeature(EdgeRoad, K); }
void TKFEditForm::EnableWallBoxes(TKf& K) { EnableFeature(EdgeWall, K); }
void TKFEditForm::EnableSlopeBoxes(TKf& K) { EnableFeature(EdgeSlope, K); }
void TKFEditForm::EnablePassBoxes(TKf& K) { EnableFeature(EdgePass, K); }
void TKFEditForm::EnableGateBoxes(TKf& K) { EnableFeature(EdgeGate, K); }
void TKFEditForm::EnableCliffBoxes(TKf& K) { EnableFeature(EdgeCliff, K); }
void TKFEditForm::EnableBridgeBoxes(TKf& K) { EnableFeature(EdgeBridge, K); }
void TKFEditForm::EnableLandingBoxes(TKf& K) { EnableFeature(EdgeLanding, K); }
void TKFEditForm::EnablePassageBoxes(TKf& K) { EnableFeature(EdgePassage, K); }
void TKFEditForm::EnableChannelBoxes(TKf& K) { EnableFeature(EdgeChannel, K); }
void TKFEditForm::EnableRapidsBoxes(TKf& K) { EnableFeature(EdgeRapids, K); }

void TKFEditForm::EnableFlowDirectionBoxes(TKf& K) {
  // Terrain without a stream direction locks both controls and leaves their ticks and radio states
  // as they were.
  if (!K.Terrain().HasStreamDirection()) {
    FlowDirectionCheckBox.SetEnabled(false);
    FlowdirectionGroupBox.SetEnabled(false);
    return;
  }
  FlowDirectionCheckBox.SetEnabled(true);
  const int s = K.Terrain().StreamDirection();
  // Directions 1..6 tick radio button s - 1; other values other than don't-care leave every button
  // as it was.
  if (s != StreamDirectionDontCare) {
    FlowDirectionCheckBox.SetChecked(true);
    FlowdirectionGroupBox.SetEnabled(true);
    // Directions read from a file are stored unchecked.
    if (s >= 1 && s <= 6) FlowDirectionRadioButtons[s - 1]->SetChecked(true);
  } else {
    FlowDirectionCheckBox.SetChecked(false);
    FlowdirectionGroupBox.SetEnabled(false);
    // The grayed state shows that no direction is chosen.
    for (TRadioButtonState* button : FlowDirectionRadioButtons) button->SetState(ECheckState::Grayed);
  }
}

void TKFEditForm::EnableStreamBridgeBoxes(TKf& K) {
  // Without a stream bridge, only the group is locked; its radio buttons keep their state.
  if (!K.Building().IsStreamBridge()) {
    StreamBridgeGroupBox.SetEnabled(false);
    return;
  }
  StreamBridgeGroupBox.SetEnabled(true);
  // Unlike the flow direction, the building's direction indexes the buttons from 0 on; values of 6
  // or more tick none.
  if (const int d = K.Building().Direction(); d < 6) StreamBridgeRadioButtons[d]->SetChecked(true);
}

// ---- User's ticks -------------------------------------------------------------------

void TKFEditForm::EdgeCheckBoxClick(EEdgeFeature feature, TControlState& sender) {
  // The sender's tag is the box index: the side, or 6 + c for a road corner c. A tag outside the
  // family's boxes ends the click with no change.
  const int t = sender.Tag();
  const std::vector<TCheckBoxState*>& boxes = FEdgeFamilies[feature].Boxes;
  if (t < 0 || t >= static_cast<int>(boxes.size())) return;
  // The sender's own checked state is read when the sender is a checkbox; otherwise the family's
  // box at that tag is read.
  const auto* box = dynamic_cast<const TCheckBoxState*>(&sender);
  const bool ticked = (box ? box : boxes[t])->Checked();
  TKf& K = SelectedKf();
  // The GF records the feature by KF number and box index; the boxes' ticks are not refreshed from
  // the KF afterwards.
  if (ticked)
    GF().AddFeature(feature, K.KFNumber(), t);
  else
    GF().RemoveFeature(feature, K.KFNumber(), t);
  // Only enabled states are redone, so a box that becomes locked keeps its tick.
  for (EEdgeFeature other : ReEvaluatedAfter(feature)) EnableFeature(other, K);
  // The map is redrawn so that the changed feature shows on it.
  KFMapEditor.Repaint();
}

// One click handler per family; each forwards the family and the sender to EdgeCheckBoxClick.
void TKFEditForm::RiverCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeRiver, sender); }
void TKFEditForm::WadiCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeWadi, sender); }
void TKFEditForm::RapdisCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeRapids, sender); }
void TKFEditForm::SlopeCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeSlope, sender); }
void TKFEditForm::MountainPassageCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgePassage, sender); }
void TKFEditForm::CiffCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeCliff, sender); }
void TKFEditForm::LandingCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeLanding, sender); }
void TKFEditForm::WallCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeWall, sender); }
void TKFEditForm::GateCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeGate, sender); }
void TKFEditForm::TrenchCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeTrench, sender); }
void TKFEditForm::BridgeCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeBridge, sender); }
void TKFEditForm::RoadCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeRoad, sender); }
void TKFEditForm::PassCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgePass, sender); }
void TKFEditForm::ChannelCheckBoxClick(TControlState& sender) { EdgeCheckBoxClick(EdgeChannel, sender); }

// ---- Flow and stream-bridge directions ----------------------------------------------

void TKFEditForm::FlowDirectionCheckBoxClick(TControlState&) {
  // Ticking only unlocks the radio buttons; unticking also resets the stored direction to
  // don't-care and grays every button.
  if (FlowDirectionCheckBox.Checked()) {
    // The direction stays 0 until a radio button is pressed.
    FlowdirectionGroupBox.SetEnabled(true);
  } else {
    FlowdirectionGroupBox.SetEnabled(false);
    SelectedKf().Terrain().SetStreamDirection(StreamDirectionDontCare);
    for (TRadioButtonState* button : FlowDirectionRadioButtons) button->SetState(ECheckState::Grayed);
  }
  KFMapEditor.Repaint();
}

// direction - 1 indexes the radio array, so the direction must be 1..6. The radio tick, the
// terrain and the map are updated in that order.
void TKFEditForm::SetFlowDirection(EStreamDirection direction) {
  FlowDirectionRadioButtons[direction - 1]->SetChecked(true);
  SelectedKf().Terrain().SetStreamDirection(direction);
  KFMapEditor.Repaint();
}

// The flow-direction buttons act on mouse-down, each setting its own direction.
void TKFEditForm::FlowDirectionNERadioButtonMouseDown(TControlState&) {
  SetFlowDirection(StreamDirectionNE);
}
void TKFEditForm::FlowDirectionERadioButtonMouseDown(TControlState&) { SetFlowDirection(StreamDirectionE); }
void TKFEditForm::FlowDirectionSERadioButtonMouseDown(TControlState&) {
  SetFlowDirection(StreamDirectionSE);
}
void TKFEditForm::FlowDirectionSWRadioButtonMouseDown(TControlState&) {
  SetFlowDirection(StreamDirectionSW);
}
void TKFEditForm::FlowDirectionWRadioButtonMouseDown(TControlState&) { SetFlowDirection(StreamDirectionW); }
void TKFEditForm::FlowDirectionNWRadioButtonMouseDown(TControlState&) {
  SetFlowDirection(StreamDirectionNW);
}

// Only the building's direction is stored here; the radio buttons are not set by this method.
void TKFEditForm::SetStreamBridgeDirection(EStreamBridgeDirection direction) {
  SelectedKf().Building().SetDirection(direction);
  KFMapEditor.Repaint();
}

// Each stream-bridge button stores its own direction.
void TKFEditForm::StreamBridgeNERadioButtonClick(TControlState&) { SetStreamBridgeDirection(SBDirectionNE); }
void TKFEditForm::StreamBridgeERadioButtonClick(TControlState&) { SetStreamBridgeDirection(SBDirectionE); }
void TKFEditForm::StreamBridgeSERadioButtonClick(TControlState&) { SetStreamBridgeDirection(SBDirectionSE); }
void TKFEditForm::StreamBridgeSWRadioButtonClick(TControlState&) { SetStreamBridgeDirection(SBDirectionSW); }
void TKFEditForm::StreamBridgeWRadioButtonClick(TControlState&) { SetStreamBridgeDirection(SBDirectionW); }
void TKFEditForm::StreamBridgeNWRadioButtonClick(TControlState&) { SetStreamBridgeDirection(SBDirectionNW); }
