// Memory and copy cost of the game model: both worlds fully populated with random GFs,
// and the edit history over them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/EditHistory.h"
#include "model/Map.h"

namespace {

constexpr int64_t GFsPerWorld = int64_t{TGFMap::Columns} * TGFMap::Rows;

// Resident set size in bytes, from /proc/self/statm.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0;
  int64_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// Owners the application knows; GFs refer to them as the map file reader links them.
std::vector<std::shared_ptr<TGFOwner>> OwnerPool() {
  std::vector<std::shared_ptr<TGFOwner>> pool;
  for (int i = 0; i < 40; ++i) pool.push_back(std::make_shared<TGFOwner>(TGFOwner{"Spieler " + std::to_string(i)}));
  return pool;
}

// Every KF random over the whole catalogue, every edge set random, a few notes and owners.
void FillRandom(TGF& gf, std::mt19937& random, const std::vector<std::shared_ptr<TGFOwner>>& owners) {
  std::uniform_int_distribution<size_t> terrain(0, TerrainKinds.size() - 1);
  std::uniform_int_distribution<size_t> tradeCenter(0, TradeCenterKinds.size() - 1);
  std::uniform_int_distribution<size_t> building(0, BuildingKinds.size() - 1);
  std::uniform_int_distribution<int> direction(0, 6);
  std::uniform_int_distribution<int> bits(0, 0xFFF);
  std::uniform_int_distribution<int> few(0, 3);
  std::uniform_int_distribution<size_t> owner(0, owners.size() - 1);
  for (int n = 1; n <= KFCount; ++n) {
    TKf& kf = gf.Kf(n);
    kf.SetTerrain(TTerrain(TerrainKinds[terrain(random)].TerrainType));
    kf.Terrain().SetStreamDirection(static_cast<EStreamDirection>(direction(random)));
    kf.SetTradeCenter(TTradeCenter(TradeCenterKinds[tradeCenter(random)].TradeCenterType));
    kf.SetBuilding(TBuilding(BuildingKinds[building(random)].BuildingType));
    kf.Building().SetDirection(static_cast<EStreamBridgeDirection>(direction(random) % 6));
    kf.SetSpecialBuilding(TBuilding(BuildingKinds[building(random)].BuildingType));
    for (const TEdgeFeatureInfo& info : EdgeFeatures) kf.SetEdge(info.Feature, static_cast<uint16_t>(bits(random)));
  }
  for (int i = few(random); i > 0; --i) gf.Notes.push_back("Aufklärung Runde " + std::to_string(random() % 1000) + ": Heer gesichtet");
  for (int i = few(random); i > 0; --i) gf.Owners.AddUnique(owners[owner(random)]);
}

struct TWorlds {
  TGFMap Stygien{1};
  TGFMap Eldrien{2};

  void Populate(uint32_t seed, const std::vector<std::shared_ptr<TGFOwner>>& owners) {
    std::mt19937 random(seed);
    for (TGFMap* map : {&Stygien, &Eldrien})
      for (int32_t x = 0; x < TGFMap::Columns; ++x)
        for (int32_t y = 0; y < TGFMap::Rows; ++y) FillRandom(map->getElement(x, y), random, owners);
  }
};

// Resident memory of both fully populated worlds (one iteration: it measures, not times).
void BM_BothWorldsResident(benchmark::State& state) {
  const auto owners = OwnerPool();
  for (auto _ : state) {
    const int64_t before = ResidentBytes();
    auto worlds = std::make_unique<TWorlds>();
    worlds->Populate(1, owners);
    const int64_t after = ResidentBytes();
    benchmark::DoNotOptimize(worlds.get());
    const int64_t gfs = worlds->Stygien.StoredCount() + worlds->Eldrien.StoredCount();
    state.counters["GFs"] = static_cast<double>(gfs);
    state.counters["resident_MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
    state.counters["bytes_per_GF"] = static_cast<double>(after - before) / static_cast<double>(gfs);
    state.counters["process_MB"] = static_cast<double>(after) / (1024.0 * 1024.0);
  }
  state.counters["sizeof_TKf"] = sizeof(TKf);
  state.counters["sizeof_TGF"] = sizeof(TGF);
}
BENCHMARK(BM_BothWorldsResident)->Iterations(1)->Unit(benchmark::kMillisecond);

// Copying every GF of both worlds through the TGF copy constructor.
void BM_CopyAllGFs(benchmark::State& state) {
  const auto owners = OwnerPool();
  auto worlds = std::make_unique<TWorlds>();
  worlds->Populate(2, owners);
  std::vector<std::unique_ptr<TGF>> copies;
  copies.reserve(2 * GFsPerWorld);
  for (auto _ : state) {
    for (const TGFMap* map : {&worlds->Stygien, &worlds->Eldrien})
      for (int32_t x = 0; x < TGFMap::Columns; ++x)
        for (int32_t y = 0; y < TGFMap::Rows; ++y) copies.push_back(std::make_unique<TGF>(*map->Peek(x, y)));
    benchmark::DoNotOptimize(copies.data());
    state.PauseTiming();
    copies.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 2 * GFsPerWorld);
}
BENCHMARK(BM_CopyAllGFs)->Unit(benchmark::kMillisecond);

// 1,000 edits of the GF editor page on the dense worlds, each on another GF (the worst
// case: no copy is shared between steps), as the page records them: the GF copied
// before, one KF changed, compared and copied after. Counters give the history's own
// accounting and what the process grew by.
void BM_EditHistory1000Steps(benchmark::State& state) {
  const auto owners = OwnerPool();
  auto worlds = std::make_unique<TWorlds>();
  worlds->Populate(3, owners);
  std::mt19937 random(4);
  std::uniform_int_distribution<int32_t> column(0, TGFMap::Columns - 1), row(0, TGFMap::Rows - 1), kf(1, KFCount);
  for (auto _ : state) {
    state.PauseTiming();
    auto history = std::make_unique<TEditHistory>();
    const int64_t before = ResidentBytes();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) {
      TGFMap& map = i % 2 ? worlds->Eldrien : worlds->Stygien;
      const TIntegerPoint at{column(random), row(random)};
      TGF& gf = map.getElement(at.X, at.Y);
      auto old = std::make_shared<const TGF>(gf);
      TKf& field = gf.Kf(kf(random));
      field.SetTerrain(TTerrain(field.Terrain().TerrainType() == TWater::Code ? TPlain::Code : TWater::Code));
      if (SameContents(*old, gf)) continue;
      TEditStep step;
      step.Caption = EditCaption(*old, gf);
      step.Operations.push_back({std::move(old), std::make_shared<const TGF>(gf), at, map.plane(), EditGFKindEdit});
      history->Record(std::move(step));
    }
    state.PauseTiming();
    state.counters["steps"] = static_cast<double>(history->UndoCount());
    state.counters["history_MB"] = static_cast<double>(history->MemoryBytes()) / (1024.0 * 1024.0);
    state.counters["resident_growth_MB"] = static_cast<double>(ResidentBytes() - before) / (1024.0 * 1024.0);
    history.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EditHistory1000Steps)->Unit(benchmark::kMillisecond);

}  // namespace
