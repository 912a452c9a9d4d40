// The world map view on a 1920 x 1080 window: the plain full rebuild against the tiled
// drawing (cold picture, frame after an input, warm scroll, one GF changed, overview
// drawn ahead and the zoom to it) per style and zoom, over a typical and a dense world
// (or the Stygien world of the map data file named by KUV_BENCH_WORLD), and the
// whole-world multi-page protocol PDF export.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/GFFixtures.h"
#include "files/KUVFile.h"
#include "render/Renderer.h"
#include "render/ShapeCache.h"
#include "views/GFMap.h"
#include "views/GFMapAhead.h"

namespace {

constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

// Every cell a random GF with everything in it: the worst case.
std::unique_ptr<TGFMap> DenseWorld() {
  auto map = std::make_unique<TGFMap>(1);
  uint32_t seed = 1;
  for (int32_t x = 0; x < TGFMap::Columns; ++x)
    for (int32_t y = 0; y < TGFMap::Rows; ++y) {
      std::unique_ptr<TGF> gf = fixtures::RandomGF(seed++);
      gf->Coord = map->CoordFactory().CreateCoordFromIndex(x, y);
      map->setElement(x, y, std::move(gf));
    }
  return map;
}

// Terrain everywhere (about 30 % water, the rest spread over the land kinds), rivers on
// 4 % of the sides, roads on 3 %, walls, slopes, cliffs and landings on 1.5 %, a trade
// center on 1.5 % of the KF, a building on 3 % and a special building on 1 %.
std::unique_ptr<TGFMap> TypicalWorld() {
  auto map = std::make_unique<TGFMap>(1);
  std::mt19937 random(2024);
  const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
  const auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  std::vector<uint16_t> land;
  for (const TTerrainKind& kind : TerrainKinds)
    if (kind.IsLand && kind.TerrainType >= 200) land.push_back(kind.TerrainType);
  static constexpr uint8_t TradeCenters[] = {1, 2, 3, 4, 5, 100};
  static constexpr uint8_t Buildings[] = {10, 20, 21, 22, 30, 50, 51, 60, 61};
  static constexpr uint8_t Specials[] = {40, 41, 42, 43, 44, 45, 46, 60};
  for (int32_t x = 0; x < TGFMap::Columns; ++x)
    for (int32_t y = 0; y < TGFMap::Rows; ++y) {
      auto gf = std::make_unique<TGF>();
      gf->Coord = map->CoordFactory().CreateCoordFromIndex(x, y);
      for (int n = 1; n <= KFCount; ++n) {
        TKf& kf = gf->Kf(n);
        kf.SetTerrain(TTerrain(chance(0.3) ? TWater::Code : land[pick(land.size())]));
        if (chance(0.015)) kf.SetTradeCenter(TTradeCenter(TradeCenters[pick(std::size(TradeCenters))]));
        if (chance(0.03)) kf.SetBuilding(TBuilding(Buildings[pick(std::size(Buildings))]));
        if (chance(0.01)) kf.SetSpecialBuilding(TBuilding(Specials[pick(std::size(Specials))]));
        for (int d = 0; d < 6; ++d) {
          if (chance(0.04)) gf->AddRiver(n, d);
          if (chance(0.03)) gf->AddRoad(n, d);
          if (chance(0.015)) gf->AddWall(n, d);
          if (chance(0.015)) gf->AddSlope(n, d);
          if (chance(0.015)) gf->AddCliff(n, d);
          if (chance(0.015)) gf->AddLanding(n, d);
        }
      }
      map->setElement(x, y, std::move(gf));
    }
  return map;
}

// The Stygien world of a map data file.
std::unique_ptr<TGFMap> FileWorld(const std::string& fileName) {
  auto stygien = std::make_unique<TGFMap>(1);
  TGFMap eldrien(2);
  TGFOwnerList owners;
  TKUVMapDataFile file(*stygien, eldrien);
  file.GFOwnerList = &owners;
  file.Read(fileName);
  return stygien;
}

struct TWorld {
  std::string Name;
  std::function<std::unique_ptr<TGFMap>()> Make;
  std::unique_ptr<TGFMap> Map;
  TGFMap& Get() {
    if (!Map) Map = Make();
    return *Map;
  }
};

std::vector<TWorld>& Worlds() {
  static std::vector<TWorld> worlds = [] {
    std::vector<TWorld> list;
    if (const char* file = std::getenv("KUV_BENCH_WORLD"); file && *file) {
      list.push_back({"file", [name = std::string(file)] { return FileWorld(name); }, nullptr});
    } else {
      list.push_back({"typical", TypicalWorld, nullptr});
      list.push_back({"dense", DenseWorld, nullptr});
    }
    return list;
  }();
  return worlds;
}

const char* StyleName(ERenderStyle style) {
  return style == RenderStyleClassic ? "classic" : style == RenderStyleSimplified ? "simplified" : "protocol";
}

// Runs posted tasks on the benchmark's thread, as an event loop would.
class TBenchHost {
 public:
  void Attach(TCairoPaintBox& box) {
    box.HostPost = [this](std::function<void()> task) {
      {
        std::lock_guard lock(Mutex);
        Tasks.push_back(std::move(task));
      }
      Posted.notify_one();
    };
  }
  // Runs tasks until the window's picture is complete.
  void SettlePicture(const TGFMapEditor& view) {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(Mutex);
        if (Tasks.empty() && view.PictureComplete()) return;
        Posted.wait(lock, [this] { return !Tasks.empty(); });
        task = std::move(Tasks.front());
        Tasks.pop_front();
      }
      task();
    }
  }

  // Runs tasks until `done` holds.
  void PumpUntil(const std::function<bool()>& done) {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(Mutex);
        if (Tasks.empty() && done()) return;
        if (Tasks.empty() && !Posted.wait_for(lock, std::chrono::milliseconds(20), [this] { return !Tasks.empty(); }))
          continue;
        task = std::move(Tasks.front());
        Tasks.pop_front();
      }
      task();
    }
  }

  // Runs tasks until the view has nothing left to draw.
  void Settle(const TGFMapEditor& view) {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(Mutex);
        if (Tasks.empty() && view.PictureComplete() && !view.DrawingPending()) return;
        Posted.wait(lock, [this] { return !Tasks.empty(); });
        task = std::move(Tasks.front());
        Tasks.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex Mutex;
  std::condition_variable Posted;
  std::deque<std::function<void()>> Tasks;
};

// A shown view of the world centred on (50, 26), with a mark and the export region in
// sight, at the style and radius of the benchmark.
std::unique_ptr<TGFMapEditor> MakeView(TGFMap& map, ERenderStyle style, double radius) {
  auto view = std::make_unique<TGFMapEditor>();
  view->GFMap = &map;
  view->SetSize(ViewWidth, ViewHeight);
  view->SetGFRenderer(CreateGFRenderer(style));
  view->SetCellRadius(radius);
  view->Mark({50, 26});
  view->Mark({51, 26});
  view->SetExportRegionLowerRight({53, 28});
  view->Show();
  return view;
}

struct TCase {
  ERenderStyle Style;
  double R;
  TWorld* World;
  bool Dense;
};

// The benchmarks of one world, style and radius run one after the other on one view,
// so that each finds the picture the one before left instead of drawing it again.
struct TShared {
  TWorld* World = nullptr;
  ERenderStyle Style = RenderStyleClassic;
  double R = 0;
  std::unique_ptr<TGFMapEditor> View;
};

TGFMapEditor& SharedView(const TCase& c) {
  static TShared shared;
  if (!shared.View || shared.World != c.World || shared.Style != c.Style || shared.R != c.R) {
    shared.View.reset();
    shared.View = MakeView(c.World->Get(), c.Style, c.R);
    shared.World = c.World;
    shared.Style = c.Style;
    shared.R = c.R;
  }
  return *shared.View;
}

// Few iterations where one costs seconds.
int Iterations(const TCase& c, int cheap) {
  if (c.Dense && c.R <= 16) return std::max(1, cheap / 8);
  if (c.Dense && c.R <= 32) return std::max(1, cheap / 4);
  return cheap;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Switches tiled drawing without drawing.
void SetTiled(TGFMapEditor& view, bool on) {
  view.SetVisible(false);
  view.SetTiledDrawing(on);
  view.SetVisible(true);
}

void PlainRebuild(benchmark::State& state, TCase c) {
  TGFMapEditor& view = SharedView(c);
  SetTiled(view, false);
  const int64_t before = view.RebuildCount();
  for (auto _ : state) view.InvalidateMap();
  if (view.RebuildCount() - before != static_cast<int64_t>(state.iterations())) state.SkipWithError("no rebuild");
  SetTiled(view, true);
}

// From a zoom change with nothing cached to the exact picture complete.
void Exact(benchmark::State& state, TCase c) {
  TGFMapEditor& view = SharedView(c);
  const double other = c.R == 64 ? 48 : 64;
  for (auto _ : state) {
    state.PauseTiming();
    // Another zoom, not drawn: the view forgets the pieces of this one, but keeps its
    // copies of the GFs as it does on a real zoom change.
    view.SetVisible(false);
    view.SetCellRadius(other);
    view.SetTiledDrawing(false);
    view.SetTiledDrawing(true);
    view.SetVisible(true);
    // No shape seen before either.
    TShapeCache::ForgetAll();
    state.ResumeTiming();
    view.SetCellRadius(c.R);
    if (!view.PictureComplete()) state.SkipWithError("picture not complete");
  }
  state.counters["MB"] = static_cast<double>(view.CacheBytes()) / (1 << 20);
}

// From an input to the frame shown, with a host whose event loop takes the pieces in
// afterwards.
void Frame(benchmark::State& state, TCase c, const std::string& input) {
  TGFMapEditor& view = SharedView(c);
  TBenchHost host;
  host.Attach(view);
  view.Invalidate();
  host.Settle(view);
  const double other = c.R == 64 ? 80 : 64;
  std::vector<double> times;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const auto start = std::chrono::steady_clock::now();
    if (input == "scroll") {
      TScrollBarState& bar = step % 2 ? view.HorzScrollBar : view.VertScrollBar;
      bar.UserScroll(bar.Position() + bar.SmallChange());
    } else if (input == "zoom") {
      view.SetCellRadius(step % 2 ? other : c.R);
    } else {
      const TIntegerPoint p = step % 2 ? TIntegerPoint{51, 27} : TIntegerPoint{50, 26};
      const double R = view.CellRadius();
      const double e = view.CellHalfHeight();
      const double x = 1.5 * R * p.X + R - (view.HorzScrollBar.Position() - ViewWidth / 2.0);
      const double y = e * (2 * p.Y + 100 - p.X) + e - (view.VertScrollBar.Position() - ViewHeight / 2.0);
      view.MouseDown(EMouseButton::Left, 0, static_cast<int>(x), static_cast<int>(y));
    }
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    // After a zoom the next input comes once the picture is complete, while the ring
    // around it is still being drawn.
    if (input == "zoom")
      host.SettlePicture(view);
    else
      host.Settle(view);
    state.ResumeTiming();
  }
  if (view.CellRadius() != c.R) view.SetCellRadius(c.R);
  host.Settle(view);
  view.HostPost = nullptr;
  state.counters["median_ms"] = Median(times);
}

// A scroll step over an area seen before, to the exact picture.
void WarmScroll(benchmark::State& state, TCase c) {
  TGFMapEditor& view = SharedView(c);
  const int home = view.HorzScrollBar.Position();
  const int step = view.HorzScrollBar.SmallChange();
  view.HorzScrollBar.UserScroll(home + step);
  view.HorzScrollBar.UserScroll(home);
  int i = 0;
  for (auto _ : state) view.HorzScrollBar.UserScroll(home + (++i % 2) * step);
  if (!view.PictureComplete()) state.SkipWithError("picture not complete");
}

// One GF changed behind the view's back (as after the GF editor), to the exact picture.
void Edit(benchmark::State& state, TCase c) {
  TGFMapEditor& view = SharedView(c);
  view.Invalidate();
  TGF& gf = c.World->Get().getElement(50, 26);
  const TTerrain original = gf.Kf(20).Terrain();
  int i = 0;
  for (auto _ : state) {
    gf.Kf(20).SetTerrain(++i % 2 ? TTerrain(TVulcano::Code) : original);
    view.InvalidateMap();
  }
  gf.Kf(20).SetTerrain(original);
  view.InvalidateMap();
  if (!view.PictureComplete()) state.SkipWithError("picture not complete");
}

// A whole GF replaced (a paste, a cut, an undo), to the exact picture.
void Paste(benchmark::State& state, TCase c) {
  TGFMapEditor& view = SharedView(c);
  view.Invalidate();
  TGFMap& map = c.World->Get();
  std::unique_ptr<TGF> other = std::make_unique<TGF>(map.getElement(50, 27));
  std::unique_ptr<TGF> original = std::make_unique<TGF>(map.getElement(50, 26));
  other->Coord = original->Coord;
  int i = 0;
  for (auto _ : state) {
    view.SelectCell(50, 26);
    view.SetSelectedGF(std::make_unique<TGF>(++i % 2 ? *other : *original));
  }
  map.setElement(50, 26, std::make_unique<TGF>(*original));
  view.GFChanged(50, 26);
  if (!view.PictureComplete()) state.SkipWithError("picture not complete");
}

// A view shown at 100 % with its picture complete, and drawing ahead of one overview
// zoom of its world, on a clock that the benchmark moves.
struct TAheadRig {
  std::chrono::steady_clock::time_point Time{};
  TBenchHost Host;
  std::unique_ptr<TGFMapEditor> View;
  TMapDrawAhead Ahead{[this] { return Time; }};

  TAheadRig(const TCase& c) {
    View = MakeView(c.World->Get(), c.Style, 64);
    Host.Attach(*View);
    Ahead.QuarterRadius = c.R;
    Ahead.HalfRadius = 0;
    Ahead.Attach(*View);
    View->Invalidate();
    Host.Settle(*View);
  }
  ~TAheadRig() {
    View->StopDrawing();
    Ahead.Detach(*View);
  }
  // From the start of idle time to the overview complete.
  void DrawAhead() {
    Time += std::chrono::seconds(1);
    Ahead.Tick();
    Host.PumpUntil([this] {
      if (!Ahead.Running()) Ahead.Tick();
      return Ahead.Complete();
    });
  }
};

void Ahead(benchmark::State& state, TCase c) {
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TAheadRig rig(c);
      state.ResumeTiming();
      rig.DrawAhead();
      state.PauseTiming();
      bytes = rig.Ahead.CacheBytes();
    }
    state.ResumeTiming();
  }
  state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
}

// A zoom to the overview drawn ahead, to the exact picture.
void ExactAfterAhead(benchmark::State& state, TCase c) {
  TAheadRig rig(c);
  rig.DrawAhead();
  for (auto _ : state) {
    rig.View->SetCellRadius(c.R);
    if (!rig.View->PictureComplete()) state.SkipWithError("picture not complete");
    state.PauseTiming();
    rig.View->SetCellRadius(64);
    rig.Host.Settle(*rig.View);
    rig.DrawAhead();
    state.ResumeTiming();
  }
  state.counters["MB"] = static_cast<double>(rig.Ahead.CacheBytes()) / (1 << 20);
}

// Both worlds' views as on the map page (here of the same world), the one shown at
// 100 %: from the start of idle time to every overview drawn (both worlds at 25 %, the
// one shown at 50 % as far as memory allows). `MB` is what all caches then hold.
void AheadBoth(benchmark::State& state, TCase c) {
  int64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      TAheadRig rig(c);
      rig.Ahead.QuarterRadius = 16;
      rig.Ahead.HalfRadius = 32;
      auto other = MakeView(c.World->Get(), c.Style, 64);
      other->SetVisible(false);
      rig.Host.Attach(*other);
      rig.Ahead.Attach(*other);
      rig.Ahead.SetShown(rig.View.get());
      state.ResumeTiming();
      rig.DrawAhead();
      state.PauseTiming();
      bytes = rig.Ahead.CacheBytes();
      other->StopDrawing();
      rig.Ahead.Detach(*other);
    }
    state.ResumeTiming();
  }
  state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
}

// A scroll step at 100 % while the overview is being drawn ahead: the input stops that
// work and the frame is shown. The median over the iterations in `median_ms`.
void FrameWhileAhead(benchmark::State& state, TCase c) {
  TCase quarter = c;
  quarter.R = 16;
  TAheadRig rig(quarter);
  std::vector<double> times;
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Time += std::chrono::seconds(1);
    rig.Ahead.Tick();
    if (!rig.Ahead.Running()) state.SkipWithError("nothing drawn ahead");
    // The workers are well into their jobs.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    TScrollBarState& bar = ++step % 2 ? rig.View->HorzScrollBar : rig.View->VertScrollBar;
    bar.UserScroll(bar.Position() + (step % 4 < 2 ? 1 : -1) * bar.SmallChange());
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    rig.Host.Settle(*rig.View);
    state.ResumeTiming();
  }
  state.counters["median_ms"] = Median(times);
}

void Register() {
  const ERenderStyle styles[] = {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol};
  const int radii[] = {16, 32, 64, 128};
  for (TWorld& world : Worlds())
    for (const ERenderStyle style : styles)
      for (const int R : radii) {
        const TCase c{style, static_cast<double>(R), &world, world.Name == "dense"};
        const std::string suffix = std::string(StyleName(style)) + "/" + std::to_string(R) + "/" + world.Name;
        const auto add = [](const std::string& name, auto function, int iterations) {
          benchmark::RegisterBenchmark(name.c_str(), function)
              ->Unit(benchmark::kMillisecond)
              ->Iterations(iterations)
              ->UseRealTime();
        };
        const auto plain = [c](benchmark::State& s) { PlainRebuild(s, c); };
        const auto exact = [c](benchmark::State& s) { Exact(s, c); };
        const auto warm = [c](benchmark::State& s) { WarmScroll(s, c); };
        const auto edit = [c](benchmark::State& s) { Edit(s, c); };
        add("BM_MapViewPlainRebuild/" + suffix, plain, Iterations(c, 3));
        add("BM_MapViewExact/" + suffix, exact, Iterations(c, 3));
        for (const std::string input : {"scroll", "zoom", "select"}) {
          const auto frame = [c, input](benchmark::State& s) { Frame(s, c, input); };
          // Zooms go back and forth, an even number of them.
          const int iterations = input == "zoom" ? (c.Dense && c.R <= 32 ? 2 : 6) : Iterations(c, 16);
          add("BM_MapViewFrame/" + input + "/" + suffix, frame, iterations);
        }
        add("BM_MapViewWarmScroll/" + suffix, warm, Iterations(c, 16));
        add("BM_MapViewEdit/" + suffix, edit, Iterations(c, 8));
        if (R <= 32) {
          const auto ahead = [c](benchmark::State& s) { Ahead(s, c); };
          const auto afterAhead = [c](benchmark::State& s) { ExactAfterAhead(s, c); };
          add("BM_MapViewAhead/" + suffix, ahead, 1);
          add("BM_MapViewExactAfterAhead/" + suffix, afterAhead, Iterations(c, 8));
        }
        if (R == 64) {
          const auto whileAhead = [c](benchmark::State& s) { FrameWhileAhead(s, c); };
          add("BM_MapViewFrameWhileAhead/scroll/" + suffix, whileAhead, 16);
          const auto both = [c](benchmark::State& s) { AheadBoth(s, c); };
          add("BM_MapViewAheadBothWorlds/" + suffix, both, 1);
        }
        const auto paste = [c](benchmark::State& s) { Paste(s, c); };
        add("BM_MapViewPaste/" + suffix, paste, Iterations(c, 8));
      }
}

// Region (0, 0) .. (100, 77): 12 by 3 A4 pages.
void BM_WholeWorldMultiPageProtocolPDF(benchmark::State& state) {
  static const std::unique_ptr<TGFMap> map = DenseWorld();
  TGFMapEditor view;
  view.GFMap = map.get();
  view.SetGFRenderer(CreateGFRenderer(RenderStyleProtocol));
  view.SetExportRegionUpperLeft({0, 0});
  view.SetExportRegionLowerRight({100, 77});
  const std::string file =
      (std::filesystem::temp_directory_path() / ("bench-views-" + std::to_string(::getpid()) + ".pdf")).string();
  for (auto _ : state)
    if (!view.ExportRegionAsMultiPageProtocolPDF(file)) state.SkipWithError("export failed");
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
  std::filesystem::remove(file);
}
BENCHMARK(BM_WholeWorldMultiPageProtocolPDF)->Unit(benchmark::kMillisecond)->Iterations(1);

const bool Registered = (Register(), true);

}  // namespace
