// Reading and writing a fully populated map data file: both worlds, every cell a
// random GF (the worst case of the file's size).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "files/KUVFile.h"

namespace {

// Both worlds plus the application's owner list; every reader below points its GFOwnerList at
// Owners, so the owners it reads are linked into this object.
struct TWorlds {
  TGFOwnerList Owners;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
};

// All draws come from one generator shared by both worlds, so with seed 42 and the
// Stygien-then-Eldrien order the sample is the same on every run. percent draws give each KF a
// trade center at 3 %, a building at 10 % and a special building at 2 %, and each GF a note at 20
// % and an owner at 30 %. Roads draw from 0..4095 and all other edges from 0..63.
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

// The file is made once for the whole run.
const std::string& SampleFile() {
  // The static is initialised on the first call only, so the sample is generated and written once
  // per process.
  static const std::string name = [] {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bench_files-" + std::to_string(::getpid()) + ".map")).string();
    auto worlds = std::make_unique<TWorlds>();
    std::mt19937 random(42);
    Populate(worlds->Stygien, random);
    Populate(worlds->Eldrien, random);
    TKUVMapDataFile(worlds->Stygien, worlds->Eldrien).Write(path);
    // The handler calls SampleFile again. By then the static is set, so it only returns the path.
    std::atexit([] { std::remove(SampleFile().c_str()); });
    return path;
  }();
  return name;
}

// Write benchmarks encode what the reader produced from the sample, not the generated maps.
std::unique_ptr<TWorlds> ReadSample() {
  auto worlds = std::make_unique<TWorlds>();
  TKUVMapDataFile file(worlds->Stygien, worlds->Eldrien);
  file.GFOwnerList = &worlds->Owners;
  file.Read(SampleFile());
  return worlds;
}

// Bytes processed is the iteration count times the file size. For example, 20 iterations over
// 5,000,000 bytes report 100,000,000 bytes.
void SetFileBytes(benchmark::State& state) {
  const auto size = static_cast<int64_t>(std::filesystem::file_size(SampleFile()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}

// Read into fresh maps; creating and freeing the maps is not counted.
void BM_ReadMapFile(benchmark::State& state) {
  // Builds the sample before the loop, so its generation and write are not timed inside the first
  // iteration.
  SampleFile();
  for (auto _ : state) {
    // Only Read falls between ResumeTiming and PauseTiming. Building the maps and reader, and
    // freeing them after, are left out.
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
  // Every iteration replaces the same target, and it is removed once after the loop.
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
    // Marks the buffer as used so the encoding cannot be dropped as dead code.
    benchmark::DoNotOptimize(sink.Bytes.data());
  }
  SetFileBytes(state);
}
BENCHMARK(BM_WriteMapFileToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// One GF that holds 100,000 distinct owners or 100,000 trade-center entries: each
// owner is looked up by name in the GF's list and in the application's, so the
// reading time grows with the number of rows, not with its square.
const std::string& ManyRowsFile(bool owners) {
  // Slot 1 holds the owners file and slot 0 the entries file. An empty name means that file is not
  // made yet.
  static std::string names[2];
  std::string& name = names[owners ? 1 : 0];
  if (name.empty()) {
    name = (std::filesystem::temp_directory_path() /
            ("bench_files-" + std::to_string(::getpid()) + (owners ? "-owners.map" : "-entries.map")))
               .string();
    TWorlds worlds;
    TGF& gf = worlds.Stygien.getElement(50, 26);
    gf.Kf(1).SetTerrain(TPlain());
    // Entries cycle their type over 1..5 and their second field over 1..48, and flag every even
    // row.
    for (int i = 0; i < 100000; ++i) {
      if (owners)
        gf.Owners.push_back(std::make_shared<TGFOwner>(TGFOwner{"Besitzer " + std::to_string(i)}));
      else
        gf.TradeCenters.push_back({static_cast<ETradeCenterType>(1 + i % 5), 1 + i % 48, i % 2 == 0});
    }
    TKUVMapDataFile(worlds.Stygien, worlds.Eldrien).Write(name);
    // A handler is added for each file made, so two may run. Each removes every name that is set,
    // and removing a file already gone just fails.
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
    // Counted while timing is paused, so the counter shows the last iteration. Owners are counted
    // in the application's list, entries in the GF at (50, 26).
    rows = owners ? worlds->Owners.size() : worlds->Stygien.getElement(50, 26).TradeCenters.size();
    worlds.reset();
    state.ResumeTiming();
  }
  state.counters["file_KB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e3;
  state.counters["rows"] = static_cast<double>(rows);
}

// Reads the file of 100,000 distinct owners.
void BM_ReadManyOwners(benchmark::State& state) { ReadManyRows(state, true); }
BENCHMARK(BM_ReadManyOwners)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reads the file of 100,000 trade-center entries in one GF.
void BM_ReadManyEntries(benchmark::State& state) { ReadManyRows(state, false); }
BENCHMARK(BM_ReadManyEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
