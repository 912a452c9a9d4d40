// Keeping what a player has: snapshots of the maps that another thread may write,
// the map's lock, the backup, moving a file aside and removing leftovers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/AtomicFile.h"
#include "files/FileKeeping.h"
#include "files/KUVFile.h"
#include "files/MapFileLock.h"
#include "files/MapSnapshot.h"
#include "support/GFFixtures.h"
#include "support/MapFileWriter.h"

namespace {

namespace fs = std::filesystem;
using kuvtest::TBytes;

// ---- Snapshots ----

class MapSnapshotTest : public testing::Test {
 protected:
  void SetUp() override {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      TGFMap& map = seed % 2 ? Stygien : Eldrien;
      const int32_t x = static_cast<int32_t>(seed * 13 % TGFMap::Columns);
      const int32_t y = static_cast<int32_t>(seed * 7 % TGFMap::Rows);
      auto gf = fixtures::RandomGF(seed);
      gf->Coord = map.CoordFactory().CreateCoordFromIndex(x, y);
      map.Store(x, y, std::move(gf));
    }
  }
  TBytes MapBytes() {
    TMemorySink sink;
    TKUVMapDataFile(Stygien, Eldrien).WriteTo(sink);
    return sink.Bytes;
  }
  static TBytes Bytes(const TMapSnapshot& snapshot) {
    TMemorySink sink;
    snapshot.WriteTo(sink);
    return sink.Bytes;
  }

  kuvtest::TTempDir Dir;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
};

TEST_F(MapSnapshotTest, WritesTheMapsBytesAndCopiesAgainOnlyTheCellsToldOf) {
  TMapSnapshotter snapshotter;
  const TMapSnapshot first = snapshotter.Take(Stygien, Eldrien);
  EXPECT_EQ(snapshotter.LastCopies(), 6u);
  const TBytes before = MapBytes();
  EXPECT_EQ(Bytes(first), before);

  // Every kind of change the file keeps, each in one GF, told of as the history does.
  struct TEdit {
    const char* Name;
    uint8_t Plane;
    TIntegerPoint At;
    std::function<void()> Change;
  };
  const TEdit edits[] = {
      {"a KF's terrain", 1, {13, 7}, [&] { Stygien.getElement(13, 7).Kf(5).SetTerrain(TTerrain(201)); }},
      {"an edge", 1, {13, 7}, [&] { Stygien.getElement(13, 7).AddRiver(20, 2); }},
      {"a note", 2, {26, 14}, [&] { Eldrien.getElement(26, 14).Notes.push_back("neu"); }},
      {"an owner", 2, {26, 14},
       [&] { Eldrien.getElement(26, 14).Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{"Kara"})); }},
      {"a trade-center entry", 1, {39, 21}, [&] { Stygien.getElement(39, 21).TradeCenters.push_back({}); }},
      {"a GF put in place of another", 1, {13, 7}, [&] { Stygien.Store(13, 7, fixtures::RandomGF(99)); }},
      {"a cell emptied", 2, {26, 14}, [&] { Eldrien.setElement(26, 14, std::make_unique<TGF>()); }},
      {"a cell given a GF", 2, {0, 0}, [&] { Eldrien.getElement(0, 0).Kf(1).SetTerrain(TTerrain(200)); }},
  };
  for (const TEdit& edit : edits) {
    SCOPED_TRACE(edit.Name);
    edit.Change();
    snapshotter.Changed(edit.Plane, edit.At);
    const TMapSnapshot next = snapshotter.Take(Stygien, Eldrien);
    EXPECT_EQ(Bytes(next), MapBytes());
    EXPECT_LE(snapshotter.LastCopies(), 1u);
  }
  // Nothing told of: nothing copied.
  snapshotter.Take(Stygien, Eldrien);
  EXPECT_EQ(snapshotter.LastCopies(), 0u);
  // An earlier snapshot is not touched by what came later: another thread may still write it.
  EXPECT_EQ(Bytes(first), before);

  // A change nobody told of is found when every cell is compared.
  Stygien.getElement(39, 21).Notes.push_back("still");
  EXPECT_NE(Bytes(snapshotter.Take(Stygien, Eldrien)), MapBytes());
  EXPECT_EQ(Bytes(snapshotter.Take(Stygien, Eldrien, true)), MapBytes());
  EXPECT_EQ(snapshotter.LastCopies(), 1u);

  first.Write(Dir / "snap.map");
  EXPECT_EQ(kuvtest::LoadBytes(Dir / "snap.map"), before);
}

TEST_F(MapSnapshotTest, TheFirstCopiesAreMadeAheadALittleAtATime) {
  TMapSnapshotter snapshotter;
  const size_t cells = 2 * static_cast<size_t>(TGFMap::Columns) * TGFMap::Rows;
  size_t calls = 0;
  while (!snapshotter.Prime(Stygien, Eldrien, 5000)) ++calls;
  EXPECT_EQ(calls + 1, (cells + 4999) / 5000);
  // A cell changed while the copies were made ahead, and told of.
  Eldrien.getElement(26, 14).Notes.push_back("neu");
  snapshotter.Changed(2, {26, 14});
  const TMapSnapshot snapshot = snapshotter.Take(Stygien, Eldrien);
  EXPECT_EQ(snapshotter.LastCopies(), 1u);
  EXPECT_EQ(Bytes(snapshot), MapBytes());
}

// ---- The lock ----

// A lock held by another process: a child that takes it and waits to be killed.
class TLockHolder {
 public:
  explicit TLockHolder(const std::string& lockFile) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    Pid = ::fork();
    if (Pid == 0) {
      // Nothing but system calls in the child.
      const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0644);
      const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
      (void)!::write(ready[1], &ok, 1);
      for (;;) ::pause();
    }
    char ok = '0';
    (void)!::read(ready[0], &ok, 1);
    Held = ok == '1';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~TLockHolder() { Kill(); }
  // Dies as a crash would: the lock file stays.
  void Kill() {
    if (Pid <= 0) return;
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  bool Held = false;

 private:
  pid_t Pid = -1;
};

TEST(MapFileLock, OneHolderAtATimeAndTheFileGoesWithTheLock) {
  kuvtest::TTempDir dir;
  const std::string map = dir / "Quolmira.map";
  {
    const auto lock = TMapFileLock::TryLock(map);
    ASSERT_TRUE(lock);
    EXPECT_EQ(lock->FileName(), map + ".lock");
    const std::string owner = std::to_string(::getpid()) + "\n";
    EXPECT_EQ(kuvtest::LoadBytes(map + ".lock"), TBytes(owner.begin(), owner.end()));
    // Another lock of this process is another holder, too.
    EXPECT_FALSE(TMapFileLock::TryLock(map));
  }
  EXPECT_FALSE(fs::exists(map + ".lock"));
  EXPECT_TRUE(TMapFileLock::TryLock(map));
  EXPECT_THROW(TMapFileLock::TryLock(dir / "missing/Quolmira.map"), EFileCreateError);
}

TEST(MapFileLock, ALockOfADeadProcessIsTakenOver) {
  kuvtest::TTempDir dir;
  const std::string map = dir / "Quolmira.map";
  // A lock file left behind, with a process id that may well be in use by now.
  kuvtest::SaveBytes(map + ".lock", {'1', '\n'});
  EXPECT_TRUE(TMapFileLock::TryLock(map));

  TLockHolder other(map + ".lock");
  ASSERT_TRUE(other.Held);
  EXPECT_FALSE(TMapFileLock::TryLock(map));
  other.Kill();
  ASSERT_TRUE(fs::exists(map + ".lock"));
  const auto lock = TMapFileLock::TryLock(map);
  ASSERT_TRUE(lock);
}

// ---- Backup, moving aside, leftovers ----

TEST(KeepBackup, TheBackupKeepsTheBytesWhileTheFileIsReplaced) {
  kuvtest::TTempDir dir;
  const std::string file = dir / "Quolmira.map";
  const std::string backup = file + ".bak";
  kuvtest::SaveBytes(file, {1, 2, 3});
  kuvtest::SaveBytes(backup, {9});
  KeepBackup(file, backup);
  EXPECT_EQ(kuvtest::LoadBytes(backup), (TBytes{1, 2, 3}));
  {
    TAtomicFile next(file);
    const uint8_t bytes[] = {4, 5};
    next.Write(bytes, 2);
    next.Commit();
  }
  EXPECT_EQ(kuvtest::LoadBytes(backup), (TBytes{1, 2, 3}));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Quolmira.map", "Quolmira.map.bak"}));

  // A symlinked file: the backup is a file with the bytes the link leads to.
  const std::string linked = dir / "link.map";
  ASSERT_EQ(::symlink("Quolmira.map", linked.c_str()), 0);
  KeepBackup(linked, linked + ".bak");
  EXPECT_FALSE(fs::is_symlink(linked + ".bak"));
  EXPECT_EQ(kuvtest::LoadBytes(linked + ".bak"), (TBytes{4, 5}));

  EXPECT_THROW(KeepBackup(dir / "missing.map", dir / "missing.map.bak"), EFileOpenError);
  EXPECT_FALSE(fs::exists(dir / "missing.map.bak"));
}

TEST(MoveToFreeName, TakesTheFirstFreeNameAndReplacesNothing) {
  kuvtest::TTempDir dir;
  const std::string base = dir / "Quolmira.map.recovery.old";
  kuvtest::SaveBytes(base, {1});
  ASSERT_EQ(::symlink("nirgendwo", (base + ".1").c_str()), 0);
  kuvtest::SaveBytes(dir / "Quolmira.map.recovery", {7});
  EXPECT_EQ(MoveToFreeName(dir / "Quolmira.map.recovery", base), base + ".2");
  EXPECT_EQ(kuvtest::LoadBytes(base), TBytes{1});
  EXPECT_EQ(fs::read_symlink(base + ".1"), "nirgendwo");
  EXPECT_EQ(kuvtest::LoadBytes(base + ".2"), TBytes{7});
  EXPECT_FALSE(fs::exists(dir / "Quolmira.map.recovery"));
  EXPECT_THROW(MoveToFreeName(dir / "gone", base), EFileCreateError);
}

TEST(RemoveLeftoverTempFiles, RemovesOnlyTheTemporaryFilesOfTheNames) {
  kuvtest::TTempDir dir;
  const std::vector<std::string> leftovers = {".KuvManager.ini.tmp77-0", ".Quolmira.map.bak.tmp12-link",
                                              ".Quolmira.map.recovery.tmp5-3", ".Quolmira.map.tmp4242-17"};
  const std::vector<std::string> others = {".Other.map.tmp1-1", ".Quolmira.map.tmp", ".Quolmira.map.tmpx-1",
                                           ".Quolmira.map.tmp1-1x", "Quolmira.map", "Quolmira.map.tmp1-1"};
  for (const auto& name : leftovers) kuvtest::SaveBytes(dir / name, {1});
  for (const auto& name : others) kuvtest::SaveBytes(dir / name, {2});
  fs::create_directory(dir / ".Quolmira.map.tmp9-9");
  std::vector<std::string> removed = RemoveLeftoverTempFiles(
      dir.Path.string(), {"Quolmira.map", "KuvManager.ini", "Quolmira.map.recovery", "Quolmira.map.bak"});
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, leftovers);
  std::vector<std::string> kept = others;
  kept.push_back(".Quolmira.map.tmp9-9");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir.Entries(), kept);
}

}  // namespace
