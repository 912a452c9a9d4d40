// Reading regular files only: opened without blocking, refused above a size limit
// before anything is read, and copied with their holes kept as holes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileErrors.h"

inline constexpr uint64_t KiB = 1024;
inline constexpr uint64_t MiB = 1024 * KiB;
inline constexpr uint64_t GiB = 1024 * MiB;

// "1 GiB", "1 MiB", "512 KiB" or "1000 Bytes": a size limit as messages name it.
std::string SizeText(uint64_t size);

// "Die Datei NAME ist keine gewöhnliche Datei".
std::string NotRegularFileMessage(const std::string& fileName);

// A regular file open for reading. Opening never blocks, so a FIFO without a writer
// cannot hold the program up. Anything but a regular file (a FIFO, a device, a socket,
// a folder, or a symlink to one of them) gives ENotRegularFileError; a file that cannot
// be opened at all (missing, no permission) EFileOpenError.
class TRegularFile {
 public:
  explicit TRegularFile(const std::string& fileName);
  ~TRegularFile();
  TRegularFile(const TRegularFile&) = delete;
  TRegularFile& operator=(const TRegularFile&) = delete;

  const std::string& FileName() const { return Name; }
  // The size when the file was opened.
  uint64_t Size() const { return FSize; }
  // EFileTooLargeError, with nothing read, when the file is larger than `limit`.
  void CheckSize(uint64_t limit) const;
  // The first `count` bytes, fewer when the file is shorter; EReadError when reading
  // fails.
  std::vector<uint8_t> ReadStart(uint64_t count) const;
  // The bytes up to the size it had when opened (fewer if it shrank since).
  std::vector<uint8_t> ReadAll() const { return ReadStart(FSize); }
  // Writes the bytes into the empty file `target` at their own offsets and gives it
  // the same length, reading only the file's data: a hole stays a hole in the copy.
  // Returns 0, or the errno of the write that failed; EReadError when reading fails.
  int CopyTo(int target) const;
  // Copies the file to the first free name of "<base>", "<base>.1", "<base>.2", ...
  // through an atomic file, holes kept. An existing file of such a name is never
  // replaced, and a copy that fails is removed. Returns the name; EFileCreateError or
  // EFileWriteError on failure.
  std::string CopyToFreeName(const std::string& base) const;

 private:
  std::string Name;
  int Fd = -1;
  uint64_t FSize = 0;
};

// The whole file, refused unless it is a regular file of at most `limit` bytes.
std::vector<uint8_t> ReadRegularFile(const std::string& fileName, uint64_t limit);
