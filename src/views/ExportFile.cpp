// Export files through a temporary file.
#include "views/ExportFile.h"

// Construction errors from the file propagate to the caller; Create is the variant that turns them
// into a null result.
TExportFile::TExportFile(const std::string& fileName) : File(fileName) {}

std::unique_ptr<TExportFile> TExportFile::Create(const std::string& fileName) {
  try {
    return std::make_unique<TExportFile>(fileName);
  } catch (const EKUVException&) {
    return nullptr;
  }
}

cairo_status_t TExportFile::Write(void* closure, const unsigned char* data, unsigned int length) {
  auto& self = *static_cast<TExportFile*>(closure);
  // Once a flush has failed or the watcher has said stop, every later call reports a write error
  // without touching the buffer, so cairo gives up.
  if (self.Failed || self.Stopped) return CAIRO_STATUS_WRITE_ERROR;
  self.Buffer.insert(self.Buffer.end(), data, data + length);
  // Data is gathered until at least 64 KiB (1 << 16 bytes) are waiting, then handed on in one
  // write.
  if (self.Buffer.size() >= BufferSize && !self.Flush()) return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}

bool TExportFile::Flush() {
  if (Failed || Stopped) return false;
  try {
    File.Write(Buffer.data(), Buffer.size());
    Total += static_cast<int64_t>(Buffer.size());
    Buffer.clear();
  } catch (const EKUVException&) {
    Failed = true;
    return false;
  }
  // The watcher is asked only after a successful write, with the running total.
  if (Watcher && !Watcher(Total)) Stopped = true;
  return !Stopped;
}

bool TExportFile::Commit() {
  if (!Flush()) return false;
  try {
    File.Commit();
    return true;
  } catch (const EKUVException&) {
    Failed = true;
    return false;
  }
}
