// Taking over a fellow player's map.
#include "files/Merge.h"

#include <algorithm>
#include <unordered_set>

#include "files/KUVFile.h"

namespace {

// A GF whose owners all carry this name counts as unowned. An empty owner list also qualifies,
// because all_of holds on an empty range.
constexpr const char* Nobody = "Niemand";

// A KF whose terrain has TUnknown's code is never taken from theirs, and in mine it may be filled.
bool IsUnknown(const TKf& kf) { return kf.Terrain().TerrainType() == TUnknown::Code; }

// A KF is blank when its contents equal those of a freshly made KF with the same number.
bool IsBlankKf(const TKf& kf) { return SameContents(kf, TKf(kf.KFNumber())); }

bool OnlyNobody(const TGFOwnerList& owners) {
  return std::all_of(owners.begin(), owners.end(), [](const auto& owner) { return owner->Name == Nobody; });
}

// An empty line is blank too, so neither kind is appended to the notes.
bool IsBlankLine(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

// Their KF into mine: contents through the setters, the trade center through the KF's
// assignment so that my GF's entries follow.
void TakeKf(TKf& mine, const TKf& theirs) {
  mine.SetTerrain(theirs.Terrain());
  mine.SetTradeCenter(theirs.TradeCenter());
  mine.SetBuilding(theirs.Building());
  mine.SetSpecialBuilding(theirs.SpecialBuilding());
  for (const TEdgeFeatureInfo& info : EdgeFeatures) mine.SetEdge(info.Feature, theirs.Edge(info.Feature));
}

}  // namespace

// Everything is read into a fresh object. If Read throws, the unique_ptr releases the partly
// filled maps, and the caller's maps are never involved.
std::unique_ptr<TOtherMapFile> ReadOtherMapFile(const std::string& fileName) {
  auto other = std::make_unique<TOtherMapFile>();
  other->FileName = fileName;
  TKUVMapDataFile file(other->Stygien, other->Eldrien);
  file.GFOwnerList = &other->Owners;
  file.Read(fileName);
  other->Version = file.Version();
  return other;
}

// Any note, trade-center entry or real owner settles the answer at once. Only then are KF 1 to
// KFCount checked one by one.
bool IsBlankGF(const TGF& gf) {
  if (!gf.Notes.empty() || !gf.TradeCenters.empty() || !OnlyNobody(gf.Owners)) return false;
  for (int n = 1; n <= KFCount; ++n)
    if (!IsBlankKf(gf.Kf(n))) return false;
  return true;
}

std::unique_ptr<TGF> MergeGF(const TGF* mine, const TGF& theirs, const TKUVCoord& coord, TGFMergeResult& result) {
  // The result is reset, so one object can serve every cell of a plan.
  result = {};
  // A missing or blank GF of mine is replaced by theirs whole. If theirs is blank as well, nothing
  // changes and null is returned.
  if (!mine || IsBlankGF(*mine)) {
    if (IsBlankGF(theirs)) return nullptr;
    auto taken = std::make_unique<TGF>(theirs);
    // The copy gets the caller's coordinate instead of the one stored in theirs.
    taken->Coord = coord;
    result.TakenWhole = true;
    return taken;
  }

  auto merged = std::make_unique<TGF>(*mine);
  merged->Coord = coord;
  for (int n = 1; n <= KFCount; ++n) {
    const TKf& my = mine->Kf(n);
    const TKf& their = theirs.Kf(n);
    // Each KF goes one of three ways. If it is unknown in theirs, it is skipped. If it is unknown
    // in mine, theirs is taken. If both are known and differ, mine is kept and the number is
    // recorded: a forest KF 5 against a meadow KF 5 puts 5 into ConflictKFs.
    if (IsUnknown(their)) continue;
    if (IsUnknown(my)) {
      TakeKf(merged->Kf(n), their);
      ++result.KFsFilled;
    } else if (!SameContents(my, their)) {
      result.ConflictKFs.push_back(n);
    }
  }

  for (const std::string& line : theirs.Notes) {
    // Each line is compared with the merged notes as they grow, so a line repeated within theirs
    // is appended only once.
    if (IsBlankLine(line) || std::find(merged->Notes.begin(), merged->Notes.end(), line) != merged->Notes.end())
      continue;
    merged->Notes.push_back(line);
    result.NewNotes = true;
  }

  if (OnlyNobody(mine->Owners) && !OnlyNobody(theirs.Owners)) {
    TGFOwnerList owners;
    // Owners are replaced as a whole, and each one is copied into a new object, so the merged GF
    // shares none with theirs.
    for (const auto& owner : theirs.Owners) owners.AddUnique(std::make_shared<TGFOwner>(*owner));
    merged->Owners = std::move(owners);
    result.NewOwners = true;
  }

  // Conflicts alone do not count as a change. Null is returned, but result still lists the
  // conflicts for the plan.
  if (result.KFsFilled == 0 && !result.NewNotes && !result.NewOwners) return nullptr;
  return merged;
}

int TMergePlan::ChangedIn(uint8_t plane) const {
  return static_cast<int>(
      std::count_if(Changes.begin(), Changes.end(), [plane](const TMergeChange& c) { return c.Plane == plane; }));
}

std::vector<TIntegerPoint> TMergePlan::ChangedPositions(uint8_t plane) const {
  std::vector<TIntegerPoint> positions;
  for (const TMergeChange& change : Changes)
    if (change.Plane == plane) positions.push_back(change.Position);
  return positions;
}

TMergePlan PlanMerge(const TGFMap& stygien, const TGFMap& eldrien, const TGFOwnerList& owners,
                     const TOtherMapFile& theirs) {
  TMergePlan plan;
  plan.FileName = theirs.FileName;
  plan.Version = theirs.Version;
  std::unordered_set<std::string> known;
  for (const auto& owner : owners) known.insert(owner->Name);

  // Only cells where theirs stores a GF are visited, row by row. A conflict is recorded even when
  // that GF yields no change.
  for (const TGFMap* mine : {&stygien, &eldrien}) {
    const TGFMap& other = theirs.World(mine->plane());
    for (int32_t y = 0; y < TGFMap::Rows; ++y)
      for (int32_t x = 0; x < TGFMap::Columns; ++x) {
        const TGF* their = other.Peek(x, y);
        if (!their) continue;
        const TGF* my = mine->Peek(x, y);
        const TKUVCoord coord = mine->CoordFactory().CreateCoordFromIndex(x, y);
        TGFMergeResult result;
        std::unique_ptr<TGF> merged = MergeGF(my, *their, coord, result);

        if (!result.ConflictKFs.empty()) {
          plan.ConflictKFs += static_cast<int>(result.ConflictKFs.size());
          plan.Conflicts.push_back({mine->plane(), {x, y}, coord, result.ConflictKFs});
        }
        if (!merged) continue;
        plan.GFsTaken += result.TakenWhole ? 1 : 0;
        plan.KFsFilled += result.KFsFilled;
        // KFsFilled counts KFs, while GFsFilled counts GFs: one GF with 3 filled KFs adds 3 to the
        // first and 1 to the second.
        plan.GFsFilled += result.KFsFilled > 0 ? 1 : 0;
        plan.GFsWithNewNotes += result.NewNotes ? 1 : 0;
        plan.GFsWithNewOwners += result.NewOwners ? 1 : 0;
        for (const auto& owner : merged->Owners)
          if (known.insert(owner->Name).second) plan.NewOwners.push_back(owner->Name);
        plan.Changes.push_back(
            {mine->plane(), {x, y}, my ? std::make_shared<const TGF>(*my) : nullptr, std::move(merged)});
      }
  }
  return plan;
}

void ApplyMerge(const TMergePlan& plan, TGFMap& stygien, TGFMap& eldrien, TGFOwnerList& owners) {
  for (const TMergeChange& change : plan.Changes) {
    TGFMap& map = change.Plane == 1 ? stygien : eldrien;
    // After is copied again before it is stored, so the plan stays unchanged. Any plane other than
    // 1 goes to eldrien.
    map.Store(change.Position.X, change.Position.Y, std::make_unique<TGF>(*change.After));
  }
  // Each new name becomes an owner that carries only that name.
  for (const std::string& name : plan.NewOwners) owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{name}));
}

std::vector<std::string> MergeReportLines(const TMergePlan& plan) {
  std::vector<std::string> lines;
  lines.push_back("Karte aus " + plan.FileName + " (Version " + std::to_string(plan.Version) + ")");
  if (plan.Changes.empty()) {
    lines.emplace_back("Nichts übernommen: die Karte kennt nichts, was der eigenen fehlt.");
  } else {
    lines.push_back("Geänderte GF: " + std::to_string(plan.Changes.size()) + " (Stygien " +
                    std::to_string(plan.ChangedIn(1)) + ", Eldrien " + std::to_string(plan.ChangedIn(2)) + ")");
    lines.push_back("GF ganz übernommen: " + std::to_string(plan.GFsTaken));
    lines.push_back("KF ergänzt: " + std::to_string(plan.KFsFilled) + " in " + std::to_string(plan.GFsFilled) + " GF");
    lines.push_back("GF mit neuen Notizen: " + std::to_string(plan.GFsWithNewNotes));
    lines.push_back("GF mit übernommenen Besitzern: " + std::to_string(plan.GFsWithNewOwners));
  }
  if (plan.Conflicts.empty())
    lines.emplace_back("Konflikte: keine");
  else
    lines.push_back("Konflikte (eigene KF behalten): " + std::to_string(plan.ConflictKFs) + " KF in " +
                    std::to_string(plan.Conflicts.size()) + " GF");
  return lines;
}

std::string ConflictKFText(const TMergeConflict& conflict) {
  std::string text;
  // The first number gets the prefix "KF " and each later one ", ", so no KFs give an empty
  // string.
  for (const int kf : conflict.KFs) text += (text.empty() ? "KF " : ", ") + std::to_string(kf);
  return text;
}
