// Small and large fields.
#include "GF.h"

#include <algorithm>
#include <bit>

// KFNeighbour[kf][d] is the KF next to kf in direction d, or 0 where that side lies on the GF's
// outline. Row 0 is unused, so KF numbers index it directly. AddFeature and RemoveFeature mirror
// sides through it, and TrenchSegmentCount finds outline sides with it.
const std::array<std::array<uint8_t, 6>, KFCount + 1> KFNeighbour = {{
    {0, 0, 0, 0, 0, 0},
    // NE, E, SE, SW, W, NW
    {0, 2, 6, 5, 0, 0},       {0, 3, 7, 6, 1, 0},       {0, 4, 8, 7, 2, 0},       {0, 0, 9, 8, 3, 0},
    {1, 6, 11, 10, 0, 0},     {2, 7, 12, 11, 5, 1},     {3, 8, 13, 12, 6, 2},     {4, 9, 14, 13, 7, 3},
    {0, 0, 15, 14, 8, 4},     {5, 11, 17, 16, 0, 0},    {6, 12, 18, 17, 10, 5},   {7, 13, 19, 18, 11, 6},
    {8, 14, 20, 19, 12, 7},   {9, 15, 21, 20, 13, 8},   {0, 0, 22, 21, 14, 9},    {10, 17, 24, 23, 0, 0},
    {11, 18, 25, 24, 16, 10}, {12, 19, 26, 25, 17, 11}, {13, 20, 27, 26, 18, 12}, {14, 21, 28, 27, 19, 13},
    {15, 22, 29, 28, 20, 14}, {0, 0, 30, 29, 21, 15},   {16, 24, 31, 0, 0, 0},    {17, 25, 32, 31, 23, 16},
    {18, 26, 33, 32, 24, 17}, {19, 27, 34, 33, 25, 18}, {20, 28, 35, 34, 26, 19}, {21, 29, 36, 35, 27, 20},
    {22, 30, 37, 36, 28, 21}, {0, 0, 0, 37, 29, 22},    {24, 32, 38, 0, 0, 23},   {25, 33, 39, 38, 31, 24},
    {26, 34, 40, 39, 32, 25}, {27, 35, 41, 40, 33, 26}, {28, 36, 42, 41, 34, 27}, {29, 37, 43, 42, 35, 28},
    {30, 0, 0, 43, 36, 29},   {32, 39, 44, 0, 0, 31},   {33, 40, 45, 44, 38, 32}, {34, 41, 46, 45, 39, 33},
    {35, 42, 47, 46, 40, 34}, {36, 43, 48, 47, 41, 35}, {37, 0, 0, 48, 42, 36},   {39, 45, 0, 0, 0, 38},
    {40, 46, 0, 0, 44, 39},   {41, 47, 0, 0, 45, 40},   {42, 48, 0, 0, 46, 41},   {43, 0, 0, 0, 47, 42},
}};

// Each entry holds the feature, an English name, the caption EditCaption reports, whether a side
// is mirrored onto the neighbour, and a bit mask matching the bits SetEdge keeps. AddFeature
// indexes the table by EEdgeFeature, so the entries must stay in enum order.
const std::array<TEdgeFeatureInfo, EdgeFeatureCount> EdgeFeatures = {{
    {EdgeSlope, "Slope", "Aufgang", true, 0x3F},
    {EdgeRiver, "River", "Fluss", true, 0x3F},
    {EdgeRapids, "Rapids", "Stromschnelle", true, 0x3F},
    {EdgeWall, "Wall", "Mauer", false, 0x3F},
    {EdgePass, "Pass", "Pass", true, 0x3F},
    {EdgeRoad, "Road", "Drachenstrasse", true, 0xFFF},
    {EdgeGate, "Gate", "Tor", true, 0x3F},
    {EdgeCliff, "Cliff", "Klippe", false, 0x3F},
    {EdgePassage, "Passage", "Durchgang", false, 0x3F},
    {EdgeBridge, "Bridge", "Brücke", true, 0x3F},
    {EdgeLanding, "Landing", "Landestelle", true, 0x3F},
    {EdgeTrench, "Trench", "Graben", true, 0x3F},
    {EdgeWadi, "Wadi", "Wadi", true, 0x3F},
    {EdgeChannel, "Channel", "Kanal", false, 0x3F},
}};

// OnTradeCenterChange is not copied, so a copied KF reports to no GF until TGF::BindKf binds it to
// its new owner.
TKf::TKf(const TKf& other)
    : Slope(other.Slope),
      River(other.River),
      Rapids(other.Rapids),
      Wall(other.Wall),
      Pass(other.Pass),
      Road(other.Road),
      Gate(other.Gate),
      Cliff(other.Cliff),
      Passage(other.Passage),
      Bridge(other.Bridge),
      Landing(other.Landing),
      Trench(other.Trench),
      Wadi(other.Wadi),
      Channel(other.Channel),
      FTerrain(other.FTerrain),
      FTradeCenter(other.FTradeCenter),
      FBuilding(other.FBuilding),
      FSpecialBuilding(other.FSpecialBuilding),
      Number(other.Number) {}

void TKf::SetTradeCenter(const TTradeCenter& tradeCenter) {
  const ETradeCenterType previous = FTradeCenter.TradeCenterType();
  FTradeCenter = tradeCenter;
  // The callback runs only when the type changes, and it receives the new type.
  if (tradeCenter.TradeCenterType() != previous && OnTradeCenterChange)
    OnTradeCenterChange(*this, KFNumber(), tradeCenter.TradeCenterType());
}

uint16_t TKf::Edge(EEdgeFeature feature) const {
  switch (feature) {
    case EdgeSlope: return Slope;
    case EdgeRiver: return River;
    case EdgeRapids: return Rapids;
    case EdgeWall: return Wall;
    case EdgePass: return Pass;
    case EdgeRoad: return Road;
    case EdgeGate: return Gate;
    case EdgeCliff: return Cliff;
    case EdgePassage: return Passage;
    case EdgeBridge: return Bridge;
    case EdgeLanding: return Landing;
    case EdgeTrench: return Trench;
    case EdgeWadi: return Wadi;
    case EdgeChannel: return Channel;
  }
  // Reached only for values outside the enum.
  return 0;
}

void TKf::SetEdge(EEdgeFeature feature, uint16_t bits) {
  // Sides keep their six low bits; the road keeps 12. Higher bits are dropped, so 0x7F is stored
  // as 0x3F.
  const auto side = static_cast<uint8_t>(bits & 0x3F);
  switch (feature) {
    case EdgeSlope: Slope = side; break;
    case EdgeRiver: River = side; break;
    case EdgeRapids: Rapids = side; break;
    case EdgeWall: Wall = side; break;
    case EdgePass: Pass = side; break;
    case EdgeRoad: Road = static_cast<uint16_t>(bits & 0xFFF); break;
    case EdgeGate: Gate = side; break;
    case EdgeCliff: Cliff = side; break;
    case EdgePassage: Passage = side; break;
    case EdgeBridge: Bridge = side; break;
    case EdgeLanding: Landing = side; break;
    case EdgeTrench: Trench = side; break;
    case EdgeWadi: Wadi = side; break;
    case EdgeChannel: Channel = side; break;
  }
}

void TKf::Clear() {
  FTerrain = TUnknown();
  FBuilding = TNoBuilding();
  FSpecialBuilding = TNoBuilding();
  // The trade center goes through SetTradeCenter so the GF's trade-center list hears of its
  // removal. The other fields are assigned directly.
  SetTradeCenter(TNoTradeCenter());
  for (const TEdgeFeatureInfo& info : EdgeFeatures) SetEdge(info.Feature, 0);
}

// The building decides first. Without one of these buildings, a trade center gives 4, and
// otherwise the terrain gives its value. For example, a donjon gives 12 on any terrain.
int32_t TKf::LandREH() const {
  switch (FBuilding.BuildingType()) {
    case BuildingFoundation: return 4;
    case BuildingTower: return 8;
    case BuildingDonjon: return 12;
    case BuildingThreeStoryDonjon: return 16;
    case BuildingTempleTower: return 4;
    case BuildingGnippahellir:
    case BuildingRuin:
    case BuildingUnderworldEntrance: return 4;
    default: return FTradeCenter.TradeCenterType() != TradeCenterNone ? 4 : FTerrain.LandREH();
  }
}

namespace {

// Up to this many owners a scan is cheaper than an index (a GF has one to three).
constexpr size_t ScannedOwners = 8;

}  // namespace

// The index is dropped rather than copied. The next lookup that needs one rebuilds it from the new
// owners.
TGFOwnerList& TGFOwnerList::operator=(const TGFOwnerList& other) {
  if (this != &other) {
    Owners = other.Owners;
    DropIndex();
  }
  return *this;
}

TGFOwnerList::TGFOwnerList(TGFOwnerList&& other) noexcept : Owners(std::move(other.Owners)) { other.DropIndex(); }

TGFOwnerList& TGFOwnerList::operator=(TGFOwnerList&& other) noexcept {
  if (this != &other) {
    Owners = std::move(other.Owners);
    // The source is left empty and without an index, so it cannot answer from stale positions.
    other.Owners.clear();
    DropIndex();
    other.DropIndex();
  }
  return *this;
}

int TGFOwnerList::IndexOf(std::string_view name) const {
  // Lists of up to ScannedOwners are scanned while unindexed. A longer list builds the index on
  // its first lookup and keeps it while push_back extends it.
  if (!Indexed && Owners.size() <= ScannedOwners) {
    for (size_t i = 0; i < Owners.size(); ++i)
      if (Owners[i]->Name == name) return static_cast<int>(i);
    return -1;
  }
  if (!Indexed) {
    Index.reserve(Owners.size());
    // emplace keeps the first position of a repeated name, matching the scan, which also returns
    // the first match.
    for (size_t i = 0; i < Owners.size(); ++i) Index.emplace(Owners[i]->Name, i);
    Indexed = true;
  }
  const auto it = Index.find(name);
  return it == Index.end() ? -1 : static_cast<int>(it->second);
}

int TGFOwnerList::AddUnique(TOwner owner) {
  // A name already present returns its index and adds nothing. For example, with owners "A" and
  // "B", adding "A" returns 0.
  if (const int index = IndexOf(owner->Name); index >= 0) return index;
  push_back(std::move(owner));
  return static_cast<int>(Owners.size()) - 1;
}

void TGFOwnerList::push_back(TOwner owner) {
  Owners.push_back(std::move(owner));
  // An existing name keeps the index of its first owner.
  if (Indexed) Index.emplace(Owners.back()->Name, Owners.size() - 1);
}

void TGFOwnerList::assign(std::initializer_list<TOwner> owners) {
  // assign, Replace, erase and clear drop the index, because positions or names change under it.
  DropIndex();
  Owners.assign(owners);
}

void TGFOwnerList::Replace(size_t index, TOwner owner) {
  DropIndex();
  Owners.at(index) = std::move(owner);
}

TGFOwnerList::const_iterator TGFOwnerList::erase(const_iterator position) {
  DropIndex();
  return Owners.erase(position);
}

TGFOwnerList::const_iterator TGFOwnerList::erase(const_iterator first, const_iterator last) {
  DropIndex();
  return Owners.erase(first, last);
}

void TGFOwnerList::clear() {
  Owners.clear();
  DropIndex();
}

TGF::TGF() {
  // A new GF starts with one default owner. Its KFs are numbered 1..KFCount and bound to this GF.
  Owners.push_back(std::make_shared<TGFOwner>());
  for (int n = 1; n <= KFCount; ++n) FKf[n - 1].SetKFNumber(n);
  BindKf();
}

TGF::TGF(const TGF& other)
    : Coord(other.Coord), Notes(other.Notes), TradeCenters(other.TradeCenters), FKf(other.FKf) {
  // Each owner is copied into a new object, so the copy's owners change independently. Repeated
  // names are kept once.
  for (const auto& owner : other.Owners) Owners.AddUnique(std::make_shared<TGFOwner>(*owner));
  // The KF callbacks must point at this GF, not at other.
  BindKf();
}

void TGF::BindKf() {
  for (TKf& kf : FKf) kf.OnTradeCenterChange = TOnTradeCenterChange::Of<TGF, &TGF::TradeCenterChanged>(*this);
}

void TGF::AddFeature(EEdgeFeature feature, int kf, int d) {
  TKf& field = Kf(kf);
  // Bit d marks side d of this KF.
  field.SetEdge(feature, static_cast<uint16_t>(field.Edge(feature) | (1u << d)));
  // Only mirrored features on sides 0..5 are copied to the neighbour's opposite side. Outline
  // sides have no neighbour in this GF.
  if (!EdgeFeatures[feature].Mirrored || d > 5) return;
  if (const int m = KFNeighbour[kf][d]; m > 0) {
    TKf& neighbour = Kf(m);
    neighbour.SetEdge(feature, static_cast<uint16_t>(neighbour.Edge(feature) | (1u << OppositeDirection(d))));
  }
}

void TGF::RemoveFeature(EEdgeFeature feature, int kf, int d) {
  TKf& field = Kf(kf);
  field.SetEdge(feature, static_cast<uint16_t>(field.Edge(feature) & ~(1u << d)));
  if (!EdgeFeatures[feature].Mirrored || d > 5) return;
  if (const int m = KFNeighbour[kf][d]; m > 0) {
    TKf& neighbour = Kf(m);
    neighbour.SetEdge(feature, static_cast<uint16_t>(neighbour.Edge(feature) & ~(1u << OppositeDirection(d))));
  }
}

void TGF::Clear() {
  // TKf::Clear resets each trade center through its callback, so TradeCenters keeps its entries,
  // each flagged as potential. Owners and Coord stay.
  for (TKf& kf : FKf) kf.Clear();
  Notes.clear();
}

int32_t TGF::LandKFCount() const {
  return static_cast<int32_t>(std::count_if(FKf.begin(), FKf.end(), [](const TKf& kf) { return kf.Terrain().IsLand(); }));
}

int32_t TGF::WaterKFCount() const {
  return static_cast<int32_t>(std::count_if(FKf.begin(), FKf.end(), [](const TKf& kf) { return kf.Terrain().IsWater(); }));
}

int32_t TGF::LandREHSum() const {
  int32_t sum = 0;
  for (const TKf& kf : FKf) sum += kf.LandREH();
  return sum;
}

int32_t TGF::WaterREHSum() const {
  int32_t sum = 0;
  for (const TKf& kf : FKf) sum += kf.WaterREH();
  return sum;
}

bool TGF::IsInhospitable() const {
  // A GF counts as inhospitable from 24 inhospitable KFs on.
  return std::count_if(FKf.begin(), FKf.end(), [](const TKf& kf) { return kf.IsInhospitable(); }) >= 24;
}

int32_t TGF::TrenchSegmentCount() const {
  int32_t stored = 0;
  int32_t outline = 0;
  for (const TKf& kf : FKf)
    for (int d = 0; d < 6; ++d)
      if (kf.Trench & (1u << d)) {
        ++stored;
        if (KFNeighbour[kf.KFNumber()][d] == 0) ++outline;
      }
  // A mirrored inner side is stored on both KFs, but an outline side only once. For example, 8
  // stored bits, 2 of them on the outline, give 2 + 6 / 2 = 5 segments.
  return outline + (stored - outline) / 2;
}

int32_t TGF::WallSideCount() const {
  int32_t count = 0;
  // Walls are not mirrored, so each stored side counts once. Only the six side bits are counted.
  for (const TKf& kf : FKf) count += std::popcount(static_cast<unsigned>(kf.Wall & 0x3F));
  return count;
}

bool TGF::IsEmpty() const {
  // Owners, trade-center entries, buildings and edges do not count: only notes and unknown terrain
  // decide.
  return Notes.empty() &&
         std::all_of(FKf.begin(), FKf.end(), [](const TKf& kf) { return kf.Terrain().TerrainType() == TUnknown::Code; });
}

void TGF::TradeCenterChanged(TKf&, int32_t kfNumber, ETradeCenterType type) {
  const auto entry = std::find_if(TradeCenters.begin(), TradeCenters.end(),
                                  [kfNumber](const TGFTradeCenterInfo& info) { return info.KF == kfNumber; });
  // An existing entry for the KF is kept and only flagged: potential when the center goes, not
  // potential when one is set. A new entry appears only when a center is placed on a KF without
  // one.
  if (entry != TradeCenters.end())
    entry->PotentialTradeCenter = type == TradeCenterNone;
  else if (type != TradeCenterNone)
    TradeCenters.push_back({type, kfNumber, false});
}

bool SameContents(const TKf& a, const TKf& b) {
  for (int f = 0; f < EdgeFeatureCount; ++f)
    if (a.Edge(static_cast<EEdgeFeature>(f)) != b.Edge(static_cast<EEdgeFeature>(f))) return false;
  // KF numbers are compared too, so KFs at different places never match.
  return a.KFNumber() == b.KFNumber() && a.Terrain() == b.Terrain() && a.TradeCenter() == b.TradeCenter() &&
         a.Building() == b.Building() && a.SpecialBuilding() == b.SpecialBuilding();
}

bool SameContents(const TGF& a, const TGF& b) {
  if (!(a.Coord == b.Coord) || a.Notes != b.Notes || a.TradeCenters != b.TradeCenters) return false;
  if (a.Owners.size() != b.Owners.size()) return false;
  for (size_t i = 0; i < a.Owners.size(); ++i)
    if (a.Owners[i]->Name != b.Owners[i]->Name) return false;
  for (int n = 1; n <= KFCount; ++n)
    if (!SameContents(a.Kf(n), b.Kf(n))) return false;
  return true;
}

size_t EstimatedBytes(const TGF& gf) {
  // Capacities are counted, not sizes, so reserved space counts as well.
  size_t bytes = sizeof(TGF) + gf.TradeCenters.capacity() * sizeof(TGFTradeCenterInfo) +
                 gf.Notes.capacity() * sizeof(std::string);
  for (const std::string& line : gf.Notes) bytes += line.capacity();
  // Each owner adds its pointer, its object, its name's capacity and 16 bytes more.
  for (const auto& owner : gf.Owners) bytes += sizeof(owner) + sizeof(TGFOwner) + owner->Name.capacity() + 16;
  return bytes;
}
