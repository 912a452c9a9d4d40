// The edit history: recording with joined typing runs, undo, redo and the limit.
#include "model/EditHistory.h"

#include <unordered_set>
#include <utility>

namespace {

// Only steps of exactly one operation each, on the same world and position, can join. Steps with
// no operation or several never do.
bool SameSingleGF(const TEditStep& a, const TEditStep& b) {
  if (a.Operations.size() != 1 || b.Operations.size() != 1) return false;
  const TEditGFOperation& x = a.Operations.front();
  const TEditGFOperation& y = b.Operations.front();
  return x.Plane == y.Plane && x.Position == y.Position;
}

}  // namespace

std::string EditCaption(const TGF& before, const TGF& after) {
  for (int n = 1; n <= KFCount; ++n) {
    const TKf& a = before.Kf(n);
    const TKf& b = after.Kf(n);
    if (a.Terrain().TerrainType() != b.Terrain().TerrainType()) return "Gelände";
    if (a.Terrain() != b.Terrain()) return "Fliessrichtung";
    if (a.TradeCenter() != b.TradeCenter()) return "Handelszentrum";
    if (a.Building().BuildingType() != b.Building().BuildingType()) return "Gebäude";
    if (a.Building() != b.Building()) return "Strombrücke";
    if (a.SpecialBuilding() != b.SpecialBuilding()) return "Spezialgebäude";
    for (const TEdgeFeatureInfo& info : EdgeFeatures)
      if (a.Edge(info.Feature) != b.Edge(info.Feature)) return info.Caption;
  }
  if (before.Notes != after.Notes) return "Notizen";
  if (before.TradeCenters != after.TradeCenters) return "HZ-Eintrag";
  return "Besitzer";
}

void TEditHistory::Record(TEditStep step) {
  // Recording after undos drops every step past Cursor, so those can no longer be redone.
  Steps.erase(Steps.begin() + static_cast<std::ptrdiff_t>(Cursor), Steps.end());
  TEditStep* last = Steps.empty() ? nullptr : &Steps.back();
  if (step.Run != EEditRun::None && RunOpen && last && last->Run == step.Run && SameSingleGF(*last, step)) {
    // The joined step keeps its OldGF, caption and OwnerCountBefore and takes the newest NewGF.
    // One undo then restores the state from before the whole run.
    last->Operations.front().NewGF = std::move(step.Operations.front().NewGF);
    for (auto& owner : step.AddedOwners) last->AddedOwners.push_back(std::move(owner));
  } else {
    Steps.push_back(std::move(step));
    while (Steps.size() > Limit) Steps.pop_front();
  }
  Cursor = Steps.size();
  // A step of no run closes the run. A run step leaves it open for the next one to join.
  RunOpen = Steps.back().Run != EEditRun::None;
  Changed();
}

const TEditStep* TEditHistory::Undo() {
  if (!CanUndo()) return nullptr;
  // Ending the run keeps the next typing from joining the step now before the cursor, which the
  // cursor has already moved past.
  RunOpen = false;
  --Cursor;
  Changed();
  return &Steps[Cursor];
}

const TEditStep* TEditHistory::Redo() {
  if (!CanRedo()) return nullptr;
  RunOpen = false;
  ++Cursor;
  Changed();
  // Returns the step just passed, the one whose NewGFs the caller now applies.
  return &Steps[Cursor - 1];
}

void TEditHistory::Clear() {
  Steps.clear();
  Cursor = 0;
  RunOpen = false;
  Changed();
}

size_t TEditHistory::MemoryBytes() const {
  // A GF copy shared by neighbouring steps, such as one step's NewGF as the next one's OldGF, is
  // counted once.
  std::unordered_set<const TGF*> counted;
  size_t bytes = 0;
  for (const TEditStep& step : Steps) {
    bytes += sizeof(TEditStep) + step.Caption.capacity() + step.Operations.capacity() * sizeof(TEditGFOperation) +
             step.AddedOwners.capacity() * (sizeof(std::shared_ptr<TGFOwner>) + sizeof(TGFOwner));
    for (const TEditGFOperation& operation : step.Operations)
      for (const TGF* gf : {operation.OldGF.get(), operation.NewGF.get()})
        if (gf && counted.insert(gf).second) bytes += EstimatedBytes(*gf);
  }
  return bytes;
}

void TEditHistory::Changed() {
  ++FRevision;
  if (OnChange) OnChange();
}
