// The recovery file on the dense two-world map (every cell of both worlds a random GF
// with everything in it): what its ticks cost the event loop while the player edits and
// pauses, and how a frame's work on the event loop fares while the writer thread writes.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/GFFixtures.h"
#include "app/Recovery.h"

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Milliseconds(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of the calling thread: what it spent itself, whatever else the machine runs.
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Resident set size in MB, from /proc/self/statm.
double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0;
  int64_t resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / 1e6;
}

struct TSession {
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
  TEditHistory History;
  std::string MapFile =
      (std::filesystem::temp_directory_path() / ("bench_app-" + std::to_string(::getpid()) + ".map")).string();
  std::unique_ptr<TRecovery> Recovery;

  TSession() {
    uint32_t seed = 1;
    for (TGFMap* map : {&Stygien, &Eldrien})
      for (int32_t x = 0; x < TGFMap::Columns; ++x)
        for (int32_t y = 0; y < TGFMap::Rows; ++y) {
          std::unique_ptr<TGF> gf = fixtures::RandomGF(seed++);
          gf->Coord = map->CoordFactory().CreateCoordFromIndex(x, y);
          map->setElement(x, y, std::move(gf));
        }
    Recovery = std::make_unique<TRecovery>(MapFile);
    History.OnChange = [this] { Recovery->HistoryChanged(); };
    Recovery->Watch(History, Stygien, Eldrien, false);
  }
  ~TSession() {
    Recovery.reset();
    std::remove((MapFile + ".recovery").c_str());
  }
  // One KF changed in the GF editor: the map changes, the history records the step.
  void Edit(int step) {
    const int32_t x = step % TGFMap::Columns;
    TGF& gf = Stygien.getElement(x, 26);
    gf.Kf(1 + step % KFCount).River ^= 1;
    TEditStep edit;
    edit.Caption = "Fluss";
    edit.Operations.push_back({nullptr, std::make_shared<const TGF>(gf), TIntegerPoint{x, 26}, 1, EditGFKindEdit});
    History.Record(std::move(edit));
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// An edit, then the ticks of the pause that follows, every 500 ms as in the program:
// three idle ones, the fourth that takes the snapshot and hands it to the writer. Before,
// the ticks of the first seconds of the run gave every GF its first copy; the longest
// of those and the memory the copies take are counters too. The time is the ticks' sum; the counters
// give the median and the longest writing tick and the longest tick that copies ahead,
// in the thread's own CPU time (the wall time suffers from whatever else runs).
void BM_RecoveryPauseTicks(benchmark::State& state) {
  TSession session;
  TClock::time_point now = TClock::now();
  std::vector<double> writing;
  double ahead = 0;
  const double before = ResidentMB();
  for (bool primed = false; !primed;) {
    const double cpu = ThreadCpuMilliseconds();
    session.Recovery->Tick(now);
    ahead = std::max(ahead, ThreadCpuMilliseconds() - cpu);
    primed = ThreadCpuMilliseconds() - cpu < 0.05;
    now += 500ms;
  }
  state.counters["copies_MB"] = ResidentMB() - before;
  int step = 0;
  for (auto _ : state) {
    session.Edit(step++);
    session.Recovery->Input(now);
    double total = 0;
    for (int tick = 1; tick <= 4; ++tick) {
      const TClock::time_point start = TClock::now();
      const double cpu = ThreadCpuMilliseconds();
      const bool wrote = session.Recovery->Tick(now + tick * 500ms);
      const double ms = ThreadCpuMilliseconds() - cpu;
      total += Milliseconds(TClock::now() - start);
      if (wrote) writing.push_back(ms);
    }
    state.SetIterationTime(total / 1000);
    state.PauseTiming();
    session.Recovery->Wait();
    now += TRecovery::Interval + 1s;
    state.ResumeTiming();
  }
  state.counters["ahead_tick_max_ms"] = ahead;
  state.counters["write_tick_median_ms"] = Median(writing);
  state.counters["write_tick_max_ms"] = writing.empty() ? 0 : *std::max_element(writing.begin(), writing.end());
}
BENCHMARK(BM_RecoveryPauseTicks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The writer thread's whole write of the file (snapshot to disk, with sync), seen from
// the event loop, which meanwhile does a frame's work again and again: the counters
// give the frame's shortest time, its longest time over half a second without a
// write, and its longest time over half a second from the writing tick on.
void BM_RecoveryWriteBesideFrames(benchmark::State& state) {
  TSession session;
  TClock::time_point now = TClock::now();
  // A few milliseconds of work on the model, as a frame might do.
  const auto frame = [&session] {
    const TClock::time_point start = TClock::now();
    size_t sum = 0;
    for (int32_t x = 0; x < TGFMap::Columns; x += 2)
      for (int32_t y = 0; y < TGFMap::Rows; ++y) sum += session.Stygien.Peek(x, y)->LandKFCount();
    benchmark::DoNotOptimize(sum);
    return Milliseconds(TClock::now() - start);
  };
  double alone = 1e9;
  for (int i = 0; i < 20; ++i) alone = std::min(alone, frame());
  double withoutWrite = 0;
  double longest = 0;
  int step = 0;
  for (auto _ : state) {
    session.Edit(step++);
    session.Recovery->Input(now);
    // Every GF has its first copy, as after the ticks of the first seconds of a run.
    for (int tick = 1; tick <= 30; ++tick) session.Recovery->Tick(now + tick * 50ms);
    for (const TClock::time_point quiet = TClock::now(); TClock::now() - quiet < 500ms;)
      withoutWrite = std::max(withoutWrite, frame());
    const TClock::time_point start = TClock::now();
    session.Recovery->Tick(now + 2s);
    std::vector<double> frames;
    while (frames.size() < 20 || TClock::now() - start < 500ms) frames.push_back(frame());
    longest = std::max(longest, *std::max_element(frames.begin(), frames.end()));
    session.Recovery->Wait();
    state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    now += TRecovery::Interval + 1s;
  }
  state.counters["frame_alone_ms"] = alone;
  state.counters["frame_longest_without_write_ms"] = withoutWrite;
  state.counters["frame_longest_ms"] = longest;
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(session.MapFile + ".recovery")) / 1e6;
}
BENCHMARK(BM_RecoveryWriteBesideFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
