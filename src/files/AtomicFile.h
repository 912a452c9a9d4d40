// Writing through a temporary file in the target's folder that takes the target's
// place only when it is complete and synced.
#pragma once

#include <cstdint>
#include <string>

#include "files/ValueStream.h"

class TRegularFile;

enum class EAtomicFileStep { Create, Write, Sync, Rename };

// Test seam: called before each step; a non-zero result is taken as the errno of
// that step's system call, as if the system had refused it. Null (the default)
// injects nothing.
using TAtomicFileFault = int (*)(EAtomicFileStep step);
void SetAtomicFileFault(TAtomicFileFault fault);

// A file under construction. Until Commit the target is untouched; a file that is
// destroyed uncommitted removes its temporary file. Every error names the target.
class TAtomicFile final : public TByteSink {
 public:
  // Creates the temporary file; EFileCreateError when that fails. A target that is
  // there but is no regular file (a FIFO, a device, a folder, a symlink to one) is
  // never replaced: ENotRegularFileError.
  explicit TAtomicFile(const std::string& fileName);
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  ~TAtomicFile() override;

  // EFileWriteError on failure.
  void Write(const uint8_t* data, size_t size) override;
  // The whole of `source` into a file written nothing else, holes kept as holes.
  void CopyFrom(const TRegularFile& source);
  // Syncs the bytes (EFileWriteError) and renames the file over the target
  // (EFileCreateError).
  void Commit();

 private:
  [[noreturn]] void Fail(bool create, int error);
  void Discard() noexcept;

  std::string Target;    // the name the caller gave, for messages
  std::string Path;      // where the file goes: the target, or what its symlink names
  std::string TempPath;
  bool TempCreated = false;
  int Fd = -1;
};
