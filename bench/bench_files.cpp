// Reading, writing, searching and merging fully populated map data files: both
// worlds, every cell a random GF (the worst case of the file's size); the recovery
// file's snapshot of the maps on the event loop and its writing on the writer thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "files/KUVFile.h"
#include "files/MapSnapshot.h"
#include "files/Merge.h"
#include "model/Find.h"

namespace {

// TRecovery::PrimeBudget (the app layer is not linked here).
constexpr size_t TRecoveryPrimeBudget = 2000;

struct TWorlds {
  TGFOwnerList Owners;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
};

void Populate(TGFMap& map, std::mt19937& random) {
  std::uniform_int_distribution<int> percent(0, 99), sides(0, 63), road(0, 4095), direction(0, 6);
  const std::string names[] = {"Kara", "Bors", "Dana", "Eik", "Falk", "Gesa", "Hark", "Ilse"};
  for (int32_t x = 0; x < TGFMap::Columns; ++x) {
    for (int32_t y = 0; y < TGFMap::Rows; ++y) {
      TGF& gf = map.getElement(x, y);
      for (int n = 1; n <= KFCount; ++n) {
        TKf& kf = gf.Kf(n);
        TTerrain terrain(TerrainKinds[static_cast<size_t>(percent(random)) % TerrainKinds.size()].TerrainType);
        terrain.SetStreamDirection(static_cast<EStreamDirection>(direction(random)));
        kf.SetTerrain(terrain);
        if (percent(random) < 3) kf.SetTradeCenter(TTradeCenter(static_cast<uint8_t>(1 + percent(random) % 5)));
        if (percent(random) < 10)
          kf.SetBuilding(TBuilding(BuildingKinds[static_cast<size_t>(percent(random)) % BuildingKinds.size()].BuildingType));
        if (percent(random) < 2) kf.SetSpecialBuilding(TBuilding(static_cast<uint8_t>(40 + percent(random) % 8)));
        for (const TEdgeFeatureInfo& info : EdgeFeatures)
          kf.SetEdge(info.Feature, static_cast<uint16_t>(info.Feature == EdgeRoad ? road(random) : sides(random)));
      }
      if (percent(random) < 20) gf.Notes.push_back("Notiz zu " + gf.Coord.EditorText());
      if (percent(random) < 30) gf.Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{names[percent(random) % 8]}));
    }
  }
}

std::string MakeSampleFile(uint32_t seed, const std::string& tag) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("bench_files-" + std::to_string(::getpid()) + "-" + tag + ".map"))
                               .string();
  auto worlds = std::make_unique<TWorlds>();
  std::mt19937 random(seed);
  Populate(worlds->Stygien, random);
  Populate(worlds->Eldrien, random);
  TKUVMapDataFile(worlds->Stygien, worlds->Eldrien).Write(path);
  return path;
}

// The file is made once for the whole run.
const std::string& SampleFile() {
  static const std::string name = [] {
    std::string path = MakeSampleFile(42, "mine");
    std::atexit([] { std::remove(SampleFile().c_str()); });
    return path;
  }();
  return name;
}

// A fellow player's map of the same density, from another seed.
const std::string& OtherSampleFile() {
  static const std::string name = [] {
    std::string path = MakeSampleFile(7, "theirs");
    std::atexit([] { std::remove(OtherSampleFile().c_str()); });
    return path;
  }();
  return name;
}

std::unique_ptr<TWorlds> ReadSample() {
  auto worlds = std::make_unique<TWorlds>();
  TKUVMapDataFile file(worlds->Stygien, worlds->Eldrien);
  file.GFOwnerList = &worlds->Owners;
  file.Read(SampleFile());
  return worlds;
}

void SetFileBytes(benchmark::State& state) {
  const auto size = static_cast<int64_t>(std::filesystem::file_size(SampleFile()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}

// Read into fresh maps; creating and freeing the maps is not counted.
void BM_ReadMapFile(benchmark::State& state) {
  SampleFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto worlds = std::make_unique<TWorlds>();
    TKUVMapDataFile file(worlds->Stygien, worlds->Eldrien);
    file.GFOwnerList = &worlds->Owners;
    state.ResumeTiming();
    file.Read(SampleFile());
    state.PauseTiming();
    worlds.reset();
    state.ResumeTiming();
  }
  SetFileBytes(state);
}
BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Write to disk: temporary file, sync, rename.
void BM_WriteMapFile(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  const std::string target = SampleFile() + ".out";
  for (auto _ : state) TKUVMapDataFile(worlds->Stygien, worlds->Eldrien).Write(target);
  std::remove(target.c_str());
  SetFileBytes(state);
}
BENCHMARK(BM_WriteMapFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes into memory: the encoding alone, without the disk.
void BM_WriteMapFileToMemory(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  TMemorySink sink;
  for (auto _ : state) {
    sink.Bytes.clear();  // keeps its memory, so only the encoding is measured
    TKUVMapDataFile(worlds->Stygien, worlds->Eldrien).WriteTo(sink);
    benchmark::DoNotOptimize(sink.Bytes.data());
  }
  SetFileBytes(state);
}
BENCHMARK(BM_WriteMapFileToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every GF's first copy, made all at once; the program spreads it over the ticks of
// the first seconds after an edit (BM_RecoveryPrimeTick).
void BM_RecoverySnapshotFirst(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  for (auto _ : state) {
    TMapSnapshotter snapshotter;
    benchmark::DoNotOptimize(snapshotter.Take(worlds->Stygien, worlds->Eldrien));
  }
}
BENCHMARK(BM_RecoverySnapshotFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

// One tick's share of the first copies, on the event loop.
void BM_RecoveryPrimeTick(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  auto snapshotter = std::make_unique<TMapSnapshotter>();
  for (auto _ : state) {
    if (snapshotter->Prime(worlds->Stygien, worlds->Eldrien, TRecoveryPrimeBudget)) {
      state.PauseTiming();
      snapshotter = std::make_unique<TMapSnapshotter>();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RecoveryPrimeTick)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the event loop spends on a recovery write after an edit: the changed GF copied
// again, the snapshot handed over.
void BM_RecoverySnapshotAfterEdit(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  TMapSnapshotter snapshotter;
  snapshotter.Take(worlds->Stygien, worlds->Eldrien);
  int step = 0;
  for (auto _ : state) {
    const int32_t x = step % TGFMap::Columns;
    TKf& kf = worlds->Stygien.getElement(x, 26).Kf(1 + step % KFCount);
    kf.River = static_cast<uint8_t>(kf.River ^ 1);
    snapshotter.Changed(1, {x, 26});
    ++step;
    benchmark::DoNotOptimize(snapshotter.Take(worlds->Stygien, worlds->Eldrien));
  }
  state.counters["copies"] = static_cast<double>(snapshotter.LastCopies());
}
BENCHMARK(BM_RecoverySnapshotAfterEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

// At the end of a run (a failed save, a signal) every GF is compared as well.
void BM_RecoverySnapshotComparingAll(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  TMapSnapshotter snapshotter;
  snapshotter.Take(worlds->Stygien, worlds->Eldrien);
  for (auto _ : state) benchmark::DoNotOptimize(snapshotter.Take(worlds->Stygien, worlds->Eldrien, true));
}
BENCHMARK(BM_RecoverySnapshotComparingAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the writer thread spends: the snapshot encoded and written to disk (temporary
// file, sync, rename).
void BM_RecoveryWrite(benchmark::State& state) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  const TMapSnapshot snapshot = TMapSnapshotter().Take(worlds->Stygien, worlds->Eldrien);
  const std::string target = SampleFile() + ".recovery";
  for (auto _ : state) snapshot.Write(target);
  std::remove(target.c_str());
  SetFileBytes(state);
}
BENCHMARK(BM_RecoveryWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Finding and taking over, on the same dense two-world map ----

void RunFind(benchmark::State& state, const TFindQuery& query) {
  const std::unique_ptr<TWorlds> worlds = ReadSample();
  size_t hits = 0;
  for (auto _ : state) {
    hits = FindGFs(worlds->Stygien, worlds->Eldrien, query).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["GFs"] = static_cast<double>(worlds->Stygien.StoredCount() + worlds->Eldrien.StoredCount());
}

// Text in notes and owner names: every line and every owner of every GF is read.
void BM_FindText(benchmark::State& state) {
  TFindQuery query;
  query.Text = "kara";
  RunFind(state, query);
}
BENCHMARK(BM_FindText)->Unit(benchmark::kMillisecond)->UseRealTime();

// A trade center: every KF of every GF is looked at.
void BM_FindTradeCenter(benchmark::State& state) {
  TFindQuery query;
  query.TradeCenter = TradeCenterCity;
  RunFind(state, query);
}
BENCHMARK(BM_FindTradeCenter)->Unit(benchmark::kMillisecond)->UseRealTime();

// All criteria at once, with a text no GF holds: the slowest query.
void BM_FindEverything(benchmark::State& state) {
  TFindQuery query;
  query.Text = "drache";
  query.TradeCenter = TradeCenterCity;
  query.Building = BuildingTower;
  query.Terrain = TMountain::Code;
  RunFind(state, query);
}
BENCHMARK(BM_FindEverything)->Unit(benchmark::kMillisecond)->UseRealTime();

// Taking over the other map into mine: reading their file whole, planning every
// change with copies before and after, applying it. Reading mine is not counted.
void BM_MergeMapFile(benchmark::State& state) {
  OtherSampleFile();
  TMergePlan plan;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TWorlds> mine = ReadSample();
    state.ResumeTiming();
    const std::unique_ptr<TOtherMapFile> theirs = ReadOtherMapFile(OtherSampleFile());
    plan = PlanMerge(mine->Stygien, mine->Eldrien, mine->Owners, *theirs);
    ApplyMerge(plan, mine->Stygien, mine->Eldrien, mine->Owners);
    state.PauseTiming();
    mine.reset();
    state.ResumeTiming();
  }
  state.counters["changed_GFs"] = static_cast<double>(plan.Changes.size());
  state.counters["KFs_filled"] = plan.KFsFilled;
  state.counters["conflict_GFs"] = static_cast<double>(plan.Conflicts.size());
}
BENCHMARK(BM_MergeMapFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One GF that holds 100,000 distinct owners or 100,000 trade-center entries: each
// owner is looked up by name in the GF's list and in the application's, so the
// reading time grows with the number of rows, not with its square.
const std::string& ManyRowsFile(bool owners) {
  static std::string names[2];
  std::string& name = names[owners ? 1 : 0];
  if (name.empty()) {
    name = (std::filesystem::temp_directory_path() /
            ("bench_files-" + std::to_string(::getpid()) + (owners ? "-owners.map" : "-entries.map")))
               .string();
    TWorlds worlds;
    TGF& gf = worlds.Stygien.getElement(50, 26);
    gf.Kf(1).SetTerrain(TPlain());
    for (int i = 0; i < 100000; ++i) {
      if (owners)
        gf.Owners.push_back(std::make_shared<TGFOwner>(TGFOwner{"Besitzer " + std::to_string(i)}));
      else
        gf.TradeCenters.push_back({static_cast<ETradeCenterType>(1 + i % 5), 1 + i % 48, i % 2 == 0});
    }
    TKUVMapDataFile(worlds.Stygien, worlds.Eldrien).Write(name);
    std::atexit([] {
      for (const std::string& file : names)
        if (!file.empty()) std::remove(file.c_str());
    });
  }
  return name;
}

void ReadManyRows(benchmark::State& state, bool owners) {
  const std::string& file = ManyRowsFile(owners);
  size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto worlds = std::make_unique<TWorlds>();
    TKUVMapDataFile reader(worlds->Stygien, worlds->Eldrien);
    reader.GFOwnerList = &worlds->Owners;
    state.ResumeTiming();
    reader.Read(file);
    state.PauseTiming();
    rows = owners ? worlds->Owners.size() : worlds->Stygien.getElement(50, 26).TradeCenters.size();
    worlds.reset();
    state.ResumeTiming();
  }
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e3;
  state.counters["rows"] = static_cast<double>(rows);
}

void BM_ReadManyOwners(benchmark::State& state) { ReadManyRows(state, true); }
BENCHMARK(BM_ReadManyOwners)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadManyEntries(benchmark::State& state) { ReadManyRows(state, false); }
BENCHMARK(BM_ReadManyEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
