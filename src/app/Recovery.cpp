// The recovery file: offered at start, written from snapshots of the maps on a
// thread of its own, removed after a save.
#include "app/Recovery.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "files/AtomicFile.h"
#include "files/FileKeeping.h"
#include "files/KUVFile.h"
#include "files/RegularFile.h"

namespace {

// The last change of a file; none when there is no file.
std::optional<struct timespec> Changed(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

bool Newer(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Thrown into the writing when the file is no longer wanted; the temporary file goes.
struct TStopWriting {};

// Hands the bytes on until told to stop.
class TStoppableSink final : public TByteSink {
 public:
  TStoppableSink(TByteSink& sink, const std::atomic<bool>& stop) : Sink(sink), Stop(stop) {}
  void Write(const uint8_t* data, size_t size) override {
    if (Stop.load()) throw TStopWriting();
    Sink.Write(data, size);
  }

 private:
  TByteSink& Sink;
  const std::atomic<bool>& Stop;
};

}  // namespace

// One thread that writes the newest snapshot handed to it; a newer one replaces one
// still waiting. It touches nothing but the snapshot's copies and the file.
class TRecovery::TWriter {
 public:
  explicit TWriter(std::string fileName) : FileName(std::move(fileName)), Thread([this] { Run(); }) {}
  ~TWriter() {
    {
      std::unique_lock lock(Mutex);
      Idle.wait(lock, [this] { return !Waiting && !Busy; });
      Quit = true;
    }
    Wake.notify_all();
    Thread.join();
  }

  void Submit(TMapSnapshot snapshot, uint64_t revision) {
    {
      std::lock_guard lock(Mutex);
      Waiting = std::move(snapshot);
      WaitingRevision = revision;
    }
    Wake.notify_all();
  }
  // Whether the file holds the revision, or a write of it waits or runs.
  bool Covers(uint64_t revision) const {
    std::lock_guard lock(Mutex);
    return (Waiting && WaitingRevision == revision) || (Busy && BusyRevision == revision) ||
           WrittenRevision == revision;
  }
  // The file holds this revision without a write (it was read from it).
  void Holds(uint64_t revision) {
    std::lock_guard lock(Mutex);
    WrittenRevision = revision;
  }
  // Drops a waiting snapshot, stops the one being written and forgets what the file
  // holds: the caller removes it.
  void Discard() {
    std::unique_lock lock(Mutex);
    Waiting.reset();
    StopWriting = true;
    Idle.wait(lock, [this] { return !Busy; });
    StopWriting = false;
    WrittenRevision.reset();
  }
  void Wait() {
    std::unique_lock lock(Mutex);
    Idle.wait(lock, [this] { return !Waiting && !Busy; });
  }
  // The revision the file holds from the last write that worked.
  std::optional<uint64_t> Written() const {
    std::lock_guard lock(Mutex);
    return WrittenRevision;
  }
  std::string Error() const {
    std::lock_guard lock(Mutex);
    return LastError;
  }

 private:
  void Run() {
    // The event loop's thread comes first, as for the map's draw workers: the write
    // never preempts it and yields to it.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    std::unique_lock lock(Mutex);
    for (;;) {
      Wake.wait(lock, [this] { return Quit || Waiting; });
      if (!Waiting) return;
      const TMapSnapshot snapshot = std::move(*Waiting);
      const uint64_t revision = WaitingRevision;
      Waiting.reset();
      Busy = true;
      BusyRevision = revision;
      lock.unlock();
      std::string error;
      bool written = false;
      try {
        TAtomicFile file(FileName);
        TStoppableSink sink(file, StopWriting);
        snapshot.WriteTo(sink);
        if (StopWriting.load()) throw TStopWriting();
        file.Commit();
        written = true;
      } catch (const TStopWriting&) {
      } catch (const std::exception& e) {
        error = e.what();
      }
      lock.lock();
      if (written) WrittenRevision = revision;
      if (written || !error.empty()) LastError = error;
      Busy = false;
      Idle.notify_all();
    }
  }

  const std::string FileName;
  mutable std::mutex Mutex;
  std::condition_variable Wake;
  std::condition_variable Idle;
  std::optional<TMapSnapshot> Waiting;
  uint64_t WaitingRevision = 0;
  bool Busy = false;
  uint64_t BusyRevision = 0;
  bool Quit = false;
  std::atomic<bool> StopWriting{false};
  std::optional<uint64_t> WrittenRevision;
  std::string LastError;
  std::thread Thread;
};

TRecovery::TRecovery(const std::string& mapFile)
    : Path(mapFile + ".recovery"), MapPath(mapFile), Writer(std::make_unique<TWriter>(Path)) {}

TRecovery::~TRecovery() = default;

// ---- At start ----

std::string TRecovery::Question(std::time_t changed) {
  struct tm local {};
  localtime_r(&changed, &local);
  char date[64];
  std::strftime(date, sizeof date, "%d.%m.%Y, %H:%M", &local);
  return std::string("Die letzte Sitzung wurde nicht ordnungsgemäß beendet. Sollen die Änderungen vom ") + date +
         " wiederhergestellt werden?";
}

TRecovery::TStart TRecovery::OfferAtStart(TDialogs& dialogs, const TReader& read) {
  TStart start;
  const std::optional<struct timespec> recovery = Changed(Path);
  if (!recovery) return start;
  const std::optional<struct timespec> map = Changed(MapPath);
  // The map was written after it (a later run, or by hand): the recovery file is old.
  if (map && !Newer(*recovery, *map)) {
    try {
      MoveToFreeName(Path, Path + ".old");
    } catch (const std::exception&) {
    }
    return start;
  }
  if (!dialogs.QuestionYesNo(Question(recovery->tv_sec))) {
    try {
      MoveToFreeName(Path, Path + ".old");
    } catch (const std::exception& e) {
      start.Message = e.what();
    }
    return start;
  }
  try {
    const std::vector<uint8_t> bytes = ReadRegularFile(Path, TKUVMapDataFile::SizeLimit);
    read(bytes, Path);
    start.Restored = true;
    return start;
  } catch (const std::exception& e) {
    start.Failed = true;
    start.Message = e.what();
  }
  // Kept like an unreadable map; the map is loaded instead.
  try {
    const std::string kept = MoveToFreeName(Path, Path + ".unreadable");
    start.Message += "\rDie Datei liegt jetzt unter " + kept + ". Die Karte wird ohne die Änderungen geladen.";
  } catch (const std::exception& e) {
    start.Message += std::string("\rSie konnte nicht beiseitegelegt werden: ") + e.what();
  }
  return start;
}

// ---- While running ----

void TRecovery::Watch(const TEditHistory& history, const TGFMap& stygien, const TGFMap& eldrien,
                      bool unsavedAtStart) {
  History = &history;
  Stygien = &stygien;
  Eldrien = &eldrien;
  if (unsavedAtStart) {
    SavedRevision.reset();
    Writer->Holds(Revision());
    Ours = true;
  } else {
    SavedRevision = Revision();
  }
}

bool TRecovery::Unsaved() const { return History && SavedRevision != Revision(); }

void TRecovery::HistoryChanged() {
  if (!History) return;
  if (const TEditStep* step = History->ChangedStep())
    for (const TEditGFOperation& operation : step->Operations)
      if (operation.Position) Snapshotter.Changed(operation.Plane, *operation.Position);
}

void TRecovery::Input(TTime now) { LastInput = now; }

bool TRecovery::Tick(TTime now) {
  if (!History) return false;
  const bool due = Unsaved() && !Writer->Covers(Revision()) && now - LastInput >= Pause &&
                   (!LastWrite || now - *LastWrite >= Interval);
  if (!due) {
    if (!Primed) Primed = Snapshotter.Prime(*Stygien, *Eldrien, PrimeBudget);
    return false;
  }
  LastWrite = now;
  Ours = true;
  Writer->Submit(Snapshotter.Take(*Stygien, *Eldrien), Revision());
  return true;
}

bool TRecovery::WriteNow() {
  if (!Unsaved()) return false;
  // Not in a hurry here: every GF is compared, for any change the history missed.
  if (!Writer->Covers(Revision())) {
    Ours = true;
    Writer->Submit(Snapshotter.Take(*Stygien, *Eldrien, true), Revision());
  }
  Writer->Wait();
  return Writer->Written() == Revision();
}

void TRecovery::Saved() {
  Writer->Discard();
  // Only a file of this run: one of another that could not be put aside stays.
  if (Ours) ::unlink(Path.c_str());
  Ours = false;
  SavedRevision = Revision();
}

void TRecovery::Wait() { Writer->Wait(); }

std::string TRecovery::LastError() const { return Writer->Error(); }
