// Where cairo writes an export: a temporary file that takes the target's place only
// when the export is complete, so that a failed or stopped export leaves neither a
// partial file nor a temporary one, and an older file of that name as it was.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/AtomicFile.h"

class TExportFile {
 public:
  // Raises TAtomicFile's errors: EFileCreateError, ENotRegularFileError for a target
  // that exists but is no regular file.
  explicit TExportFile(const std::string& fileName);
  TExportFile(const TExportFile&) = delete;
  TExportFile& operator=(const TExportFile&) = delete;

  // Null when the file cannot be created.
  static std::unique_ptr<TExportFile> Create(const std::string& fileName);

  // cairo's write function (cairo_write_func_t); the closure is the TExportFile.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

  // From now on every piece handed on to the file asks `watch` with the bytes written
  // so far; false stops the writing: cairo then gets a write error.
  void Watch(std::function<bool(int64_t written)> watch) { Watcher = std::move(watch); }
  // Nothing more is written; cairo gets a write error at its next write.
  void Stop() { Stopped = true; }
  bool WasStopped() const { return Stopped; }
  int64_t Written() const { return Total; }

  // Hands on the rest and puts the file in the target's place. False on failure or
  // when stopped.
  bool Commit();

 private:
  static constexpr size_t BufferSize = size_t{1} << 16;
  bool Flush();

  TAtomicFile File;
  std::vector<uint8_t> Buffer;
  std::function<bool(int64_t)> Watcher;
  int64_t Total = 0;
  bool Failed = false;
  bool Stopped = false;
};
