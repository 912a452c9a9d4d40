// One program per map: a lock beside the map data file ("<map>.lock") that the
// program and kuvtool take before they touch the map. The lock dies with its
// process, so the lock file a crashed program leaves behind is simply taken over.
#pragma once

#include <memory>
#include <string>
#include <utility>

class TMapFileLock {
 public:
  // "<mapFile>.lock".
  static std::string LockFileName(const std::string& mapFile) { return mapFile + ".lock"; }

  // Takes the lock of the map. Null when another process holds it (or another lock
  // of this process). EFileCreateError when the lock file cannot be made at all
  // (a folder without write permission, say).
  static std::unique_ptr<TMapFileLock> TryLock(const std::string& mapFile);

  struct TKey {
   private:
    TKey() = default;
    friend class TMapFileLock;
  };
  // Only TryLock makes one.
  TMapFileLock(TKey, std::string path, int fd) : Path(std::move(path)), Fd(fd) {}
  TMapFileLock(const TMapFileLock&) = delete;
  TMapFileLock& operator=(const TMapFileLock&) = delete;
  // Removes the lock file and lets the lock go.
  ~TMapFileLock();

  const std::string& FileName() const { return Path; }

 private:
  std::string Path;
  int Fd;
};
