// A GF described in text.
#include "model/GFText.h"

#include <cmath>

namespace {

constexpr const char* SideNames[12] = {"NE", "E", "SE", "SW", "W", "NW", "Nor", "Est", "Mir", "Sued", "Wes", "Ydd"};

// The number gets a leading space when it has one digit, so " 7" and "12" line up in the listing.
std::string KFLine(const TKf& kf) {
  std::string number = std::to_string(kf.KFNumber());
  std::string line = "KF " + std::string(number.size() < 2 ? " " : "") + number + ": " + kf.Terrain().Caption();
  // Directions are stored unchecked: only the six real ones are named.
  const int flow = kf.Terrain().StreamDirection();
  // The stream direction counts from 1, so flow 1 names SideNames[0] "NE" and flow 6 names "NW";
  // any other value prints no direction.
  if (kf.Terrain().HasStreamDirection() && flow >= 1 && flow <= 6)
    line += std::string(" (fliesst ") + SideNames[flow - 1] + ")";
  if (kf.TradeCenter().TradeCenterType() != TradeCenterNone) line += std::string(", ") + kf.TradeCenter().Caption();
  if (kf.Building().BuildingType() != BuildingNone) {
    // When the building's caption is empty, the name of its kind's class is printed instead.
    line += std::string(", ") + (*kf.Building().Caption() ? kf.Building().Caption() : kf.Building().Kind().ClassName);
    // Unlike the stream direction, the bridge direction is used from 0, so it indexes SideNames
    // directly; values of 6 and up print no side.
    if (kf.Building().IsStreamBridge() && kf.Building().Direction() < 6)
      line += std::string(" (") + SideNames[kf.Building().Direction()] + ")";
  }
  if (kf.SpecialBuilding().BuildingType() != BuildingNone) line += std::string(", ") + kf.SpecialBuilding().Caption();
  // Each feature's set is masked by its Mask before printing, so only valid bits are named, and
  // Road alone can show Nor .. Ydd. Features with no valid bits are left out, and the rest keep
  // the order of EdgeFeatures.
  for (const TEdgeFeatureInfo& info : EdgeFeatures)
    if (const uint16_t bits = kf.Edge(info.Feature) & info.Mask)
      line += std::string("; ") + info.Caption + " " + SidesText(bits);
  return line;
}

}  // namespace

std::string KFCountText(int32_t count, double ratio, std::string_view decimalSeparator) {
  // The value counts hundredths of a percent, rounded to nearest: 12 of 48 gives 0.25, then 2500,
  // then "25,00%". 1 of 48 gives 208.33, rounded to 208, then "2,08%".
  const long hundredths = std::lrint(ratio * 10000.0);
  const long decimals = hundredths % 100;
  return std::to_string(count) + " (" + std::to_string(hundredths / 100) + std::string(decimalSeparator) +
         (decimals < 10 ? "0" : "") + std::to_string(decimals) + "%)";
}

std::string SidesText(uint16_t bits) {
  std::string text;
  // Only bits 0..11 are named; higher bits are ignored.
  for (int d = 0; d < 12; ++d) {
    if (!(bits & (1u << d))) continue;
    if (!text.empty()) text += ' ';
    text += SideNames[d];
  }
  return text;
}

std::vector<std::string> DescribeGF(const TGF& gf, std::string_view decimalSeparator) {
  std::vector<std::string> lines;
  for (int n = 1; n <= KFCount; ++n) lines.push_back(KFLine(gf.Kf(n)));

  std::string owners = "Besitzer:";
  // Owners follow the list's order, joined by ", "; with no owners the line stays "Besitzer:".
  for (size_t i = 0; i < gf.Owners.size(); ++i) owners += (i == 0 ? " " : ", ") + gf.Owners[i]->Name;
  lines.push_back(owners);

  lines.emplace_back(gf.TradeCenters.empty() ? "HZ-Einträge: keine" : "HZ-Einträge:");
  for (const TGFTradeCenterInfo& info : gf.TradeCenters) {
    std::string line = std::string("  ") + TTradeCenter(info.TradeCenterType).Caption();
    // An entry's KF below 1, such as the default -1, is printed as "ohne KF".
    line += info.KF >= 1 ? ", KF " + std::to_string(info.KF) : std::string(", ohne KF");
    if (info.PotentialTradeCenter) line += ", möglich";
    lines.push_back(line);
  }

  lines.emplace_back(gf.Notes.empty() ? "Notizen: keine" : "Notizen:");
  for (const std::string& note : gf.Notes) lines.push_back("  " + note);

  // The water figures come before the land figures, followed by the inhospitable flag.
  lines.emplace_back("Statistik:");
  lines.push_back("  Wasser KF: " + KFCountText(gf.WaterKFCount(), gf.WaterKFRatio(), decimalSeparator) +
                  ", REH " + std::to_string(gf.WaterREHSum()));
  lines.push_back("  Land KF: " + KFCountText(gf.LandKFCount(), gf.LandKFRatio(), decimalSeparator) + ", REH " +
                  std::to_string(gf.LandREHSum()));
  lines.push_back(std::string("  Unwirtlich: ") + (gf.IsInhospitable() ? "ja" : "nein"));
  return lines;
}
