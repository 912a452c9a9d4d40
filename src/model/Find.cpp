// Finding GFs by text and contents.
#include "model/Find.h"

#include <utility>

namespace {

// "KF 7, 12": the numbers of the KF for which `has` holds; empty when none.
template <class F>
std::string KFNumbers(const TGF& gf, F has) {
  // For example, matches in KF 7 and 12 give "KF 7, 12".
  std::string numbers;
  for (int n = 1; n <= KFCount; ++n) {
    if (!has(gf.Kf(n))) continue;
    numbers += numbers.empty() ? "KF " : ", ";
    numbers += std::to_string(n);
  }
  return numbers;
}

void Append(std::string& what, const std::string& part) {
  // Parts are joined by "; ", giving "Notiz: …; Stadt in KF 7".
  if (!what.empty()) what += "; ";
  what += part;
}

bool SameName(std::string_view name, const std::string& caption, std::string_view className) {
  const std::string folded = FoldCase(name);
  // An empty or unfoldable name never matches, not even an empty caption.
  if (folded.empty()) return false;
  if (folded == FoldCase(caption)) return true;
  // Only one leading T is removed. For example, "city" matches class name "TCity".
  if (className.starts_with('T')) className.remove_prefix(1);
  return folded == FoldCase(className);
}

}  // namespace

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (size_t i = 0; i < folded.size(); ++i) {
    auto c = static_cast<unsigned char>(folded[i]);
    if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c + ('a' - 'A'));
    } else if (c == 0xC3 && i + 1 < folded.size()) {
      // U+00C0..U+00DE are the Latin-1 capitals (U+00D7 is the multiplication sign);
      // their small letters lie 0x20 above.
      const auto next = static_cast<unsigned char>(folded[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) folded[i + 1] = static_cast<char>(next + 0x20);
      // Skips the second byte of the pair so it is never taken for a lead byte.
      ++i;
    }
  }
  return folded;
}

bool TFindQuery::IsEmpty() const {
  return Text.empty() && !TradeCenter && !Building && !SpecialBuilding && !Terrain;
}

const char* WorldName(uint8_t plane) { return plane == 1 ? "Stygien" : "Eldrien"; }

// The query text is folded once here, not in each Match call.
TGFFinder::TGFFinder(TFindQuery query) : Query(std::move(query)), FoldedText(FoldCase(Query.Text)) {}

std::optional<std::string> TGFFinder::Match(const TGF& gf) const {
  // An empty query matches nothing, rather than every GF.
  if (Query.IsEmpty()) return std::nullopt;
  std::string what;

  // Notes are searched first, and the first matching note is reported. Owners are searched only
  // when no note matches. With neither, the GF does not match.
  if (!FoldedText.empty()) {
    const std::string* line = nullptr;
    for (const std::string& note : gf.Notes)
      if (FoldCase(note).find(FoldedText) != std::string::npos) {
        line = &note;
        break;
      }
    if (line) {
      Append(what, "Notiz: " + *line);
    } else {
      const std::string* owner = nullptr;
      for (const auto& o : gf.Owners)
        if (FoldCase(o->Name).find(FoldedText) != std::string::npos) {
          owner = &o->Name;
          break;
        }
      if (!owner) return std::nullopt;
      Append(what, "Besitzer: " + *owner);
    }
  }

  // Each criterion that is set must hold: the first that fails returns nothing. Each that holds
  // adds one part to what.
  if (Query.TradeCenter) {
    const ETradeCenterType type = *Query.TradeCenter;
    const std::string kfs = KFNumbers(gf, [type](const TKf& kf) { return kf.TradeCenter().TradeCenterType() == type; });
    if (kfs.empty()) return std::nullopt;
    Append(what, std::string(TTradeCenter(type).Caption()) + " in " + kfs);
  }

  // Building and SpecialBuilding each look in both slots of every KF. When both are set, both must
  // be found, and each adds its own part.
  for (const std::optional<EBuildingType>& building : {Query.Building, Query.SpecialBuilding}) {
    if (!building) continue;
    const EBuildingType type = *building;
    const std::string kfs = KFNumbers(gf, [type](const TKf& kf) {
      return kf.Building().BuildingType() == type || kf.SpecialBuilding().BuildingType() == type;
    });
    if (kfs.empty()) return std::nullopt;
    Append(what, std::string(TBuilding(type).Caption()) + " in " + kfs);
  }

  if (Query.Terrain) {
    const uint16_t code = *Query.Terrain;
    int count = 0;
    for (int n = 1; n <= KFCount; ++n)
      if (gf.Kf(n).Terrain().TerrainType() == code) ++count;
    if (count == 0) return std::nullopt;
    // Reports a count, not KF numbers. For example, three matching KFs give "<caption> in 3 KF".
    Append(what, std::string(TTerrain(code).Caption()) + " in " + std::to_string(count) + " KF");
  }
  return what;
}

void TGFFinder::FindIn(const TGFMap& map, std::vector<TFindHit>& hits) const {
  if (Query.IsEmpty()) return;
  // Rows form the outer loop, so hits come row by row and left to right. Empty cells, where Peek
  // gives null, are skipped.
  for (int32_t y = 0; y < TGFMap::Rows; ++y)
    for (int32_t x = 0; x < TGFMap::Columns; ++x) {
      const TGF* gf = map.Peek(x, y);
      if (!gf) continue;
      std::optional<std::string> what = Match(*gf);
      if (!what) continue;
      // The coordinate comes from the map's own factory, so it is written in that world's
      // notation.
      hits.push_back({map.plane(), {x, y}, map.CoordFactory().CreateCoordFromIndex(x, y), std::move(*what)});
    }
}

// One finder serves both maps, so the text is folded once. Stygien hits come before Eldrien hits.
std::vector<TFindHit> FindGFs(const TGFMap& stygien, const TGFMap& eldrien, const TFindQuery& query) {
  const TGFFinder finder(query);
  std::vector<TFindHit> hits;
  finder.FindIn(stygien, hits);
  finder.FindIn(eldrien, hits);
  return hits;
}

std::vector<TFindChoice> TradeCenterChoices() {
  std::vector<TFindChoice> choices;
  for (const TTradeCenterKind& kind : TradeCenterKinds)
    if (kind.TradeCenterType != TradeCenterNone) choices.push_back({kind.Caption, kind.TradeCenterType});
  return choices;
}

std::vector<TFindChoice> BuildingChoices() {
  std::vector<TFindChoice> choices;
  for (const TBuildingKind& kind : BuildingKinds)
    if (kind.BuildingType != BuildingNone && !kind.IsSpecialBuilding && *kind.Caption)
      choices.push_back({kind.Caption, kind.BuildingType});
  return choices;
}

std::vector<TFindChoice> SpecialBuildingChoices() {
  std::vector<TFindChoice> choices;
  for (const TBuildingKind& kind : BuildingKinds)
    if (kind.IsSpecialBuilding) choices.push_back({kind.Caption, kind.BuildingType});
  return choices;
}

std::vector<TFindChoice> TerrainChoices() {
  std::vector<TFindChoice> choices;
  // Terrains are not filtered: "unknown" is offered too.
  for (const TTerrainKind& kind : TerrainKinds) choices.push_back({kind.Caption, kind.TerrainType});
  return choices;
}

std::optional<ETradeCenterType> TradeCenterOfName(std::string_view name) {
  for (const TTradeCenterKind& kind : TradeCenterKinds)
    if (SameName(name, kind.Caption, kind.ClassName)) return kind.TradeCenterType;
  return std::nullopt;
}

std::optional<EBuildingType> BuildingOfName(std::string_view name) {
  for (const TBuildingKind& kind : BuildingKinds)
    if (SameName(name, kind.Caption, kind.ClassName)) return kind.BuildingType;
  return std::nullopt;
}

std::optional<uint16_t> TerrainOfName(std::string_view name) {
  for (const TTerrainKind& kind : TerrainKinds)
    if (SameName(name, kind.Caption, kind.ClassName)) return kind.TerrainType;
  return std::nullopt;
}
