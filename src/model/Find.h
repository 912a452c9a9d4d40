// Finding GFs in both worlds: by text in notes and owner names, by trade center,
// building, special building and terrain; and the catalogue names the finders take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Map.h"

// Lower case for comparing without regard to case: A-Z and the Latin-1 capitals
// (Ä, Ö, Ü, À, ...) in UTF-8; everything else, umlauts included, stays as typed.
std::string FoldCase(std::string_view text);

// What to look for. Every criterion that is set must hold; one that is unset (or
// an empty text) is left out.
struct TFindQuery {
  // In a note line or an owner's name, without regard to case.
  std::string Text;
  // A KF holds this trade center.
  std::optional<ETradeCenterType> TradeCenter;
  // A KF holds this kind in its building or its special-building slot (old files
  // put some kinds into either).
  std::optional<EBuildingType> Building;
  std::optional<EBuildingType> SpecialBuilding;
  // At least one KF has this terrain.
  std::optional<uint16_t> Terrain;

  bool IsEmpty() const;
};

struct TFindHit {
  uint8_t Plane = 0;  // 1 Stygien, 2 Eldrien
  TIntegerPoint Position;
  TKUVCoord Coord;
  // What matched, e.g. "Notiz: Furt im Osten; Stadt in KF 7".
  std::string What;
};

// "Stygien" or "Eldrien".
const char* WorldName(uint8_t plane);

// Finds GFs by one query; the query is prepared once for many GFs.
class TGFFinder {
 public:
  explicit TGFFinder(TFindQuery query);

  // What matched in gf, or nothing when it does not match (or the query is empty).
  std::optional<std::string> Match(const TGF& gf) const;
  // The matching GFs of one world, row by row, appended to hits.
  void FindIn(const TGFMap& map, std::vector<TFindHit>& hits) const;

 private:
  TFindQuery Query;
  std::string FoldedText;
};

// The matching GFs of both worlds: Stygien first, each row by row.
std::vector<TFindHit> FindGFs(const TGFMap& stygien, const TGFMap& eldrien, const TFindQuery& query);

// One entry of a finder's choice list: the caption the program shows and the code.
struct TFindChoice {
  std::string Caption;
  int Code;
};
// The trade centers (without "none"), the buildings and the special buildings (without
// "none"), and all terrains, in catalogue order.
std::vector<TFindChoice> TradeCenterChoices();
std::vector<TFindChoice> BuildingChoices();
std::vector<TFindChoice> SpecialBuildingChoices();
std::vector<TFindChoice> TerrainChoices();

// A kind by its caption ("Stadt", "Hochland/Wald") or its class name without the
// leading T ("City"), without regard to case; nothing for an unknown name.
std::optional<ETradeCenterType> TradeCenterOfName(std::string_view name);
std::optional<EBuildingType> BuildingOfName(std::string_view name);
std::optional<uint16_t> TerrainOfName(std::string_view name);
