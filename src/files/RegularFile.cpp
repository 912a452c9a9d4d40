// Regular files on POSIX: open without blocking, fstat, read or copy by data extents.
#include "files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/AtomicFile.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

EFileOpenError OpenError(const std::string& fileName, int error) {
  return EFileOpenError("Unable to open file \"" + fileName + "\": " + Reason(error));
}

EReadError ReadError(const std::string& fileName, int error) {
  return EReadError("Unable to read file \"" + fileName + "\": " + Reason(error));
}

constexpr size_t CopyChunk = size_t{1} << 20;

}  // namespace

std::string SizeText(uint64_t size) {
  if (size > 0 && size % GiB == 0) return std::to_string(size / GiB) + " GiB";
  if (size > 0 && size % MiB == 0) return std::to_string(size / MiB) + " MiB";
  if (size > 0 && size % KiB == 0) return std::to_string(size / KiB) + " KiB";
  return std::to_string(size) + " Bytes";
}

std::string NotRegularFileMessage(const std::string& fileName) {
  return "Die Datei " + fileName + " ist keine gewöhnliche Datei";
}

TRegularFile::TRegularFile(const std::string& fileName) : Name(fileName) {
  // O_NONBLOCK: opening a FIFO waits for a writer otherwise. O_NOCTTY: a terminal
  // device must not become the controlling one just by being looked at.
  Fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all; it is still no file to read or to replace.
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw ENotRegularFileError(NotRegularFileMessage(Name));
    throw OpenError(Name, error);
  }
  struct stat st {};
  if (::fstat(Fd, &st) != 0) {
    const int error = errno;
    ::close(Fd);
    throw OpenError(Name, error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(Fd);
    throw ENotRegularFileError(NotRegularFileMessage(Name));
  }
  FSize = static_cast<uint64_t>(st.st_size);
  // Reads of a regular file block as they always do.
  if (const int flags = ::fcntl(Fd, F_GETFL); flags >= 0) (void)::fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK);
}

TRegularFile::~TRegularFile() {
  if (Fd >= 0) ::close(Fd);
}

void TRegularFile::CheckSize(uint64_t limit) const {
  if (FSize > limit)
    throw EFileTooLargeError("Die Datei " + Name + " ist größer als " + SizeText(limit) + " und wird nicht gelesen");
}

std::vector<uint8_t> TRegularFile::ReadStart(uint64_t count) const {
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min(count, FSize)));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(Fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ReadError(Name, errno);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

int TRegularFile::CopyTo(int target) const {
  const auto end = static_cast<off_t>(FSize);
  std::vector<uint8_t> buffer;
  off_t pos = 0;
  while (pos < end) {
    // The next stretch of data; what lies before it is a hole and is not written.
    off_t data = ::lseek(Fd, pos, SEEK_DATA);
    off_t hole = end;
    if (data < 0) {
      if (errno == ENXIO) break;  // only a hole up to the end
      if (errno != EINVAL && errno != EOPNOTSUPP) throw ReadError(Name, errno);
      data = pos;  // no extents to ask for: everything is data
    } else {
      hole = ::lseek(Fd, data, SEEK_HOLE);
      if (hole < 0 || hole > end) hole = end;
    }
    if (buffer.empty()) buffer.resize(CopyChunk);
    for (off_t at = data; at < hole;) {
      const size_t want = static_cast<size_t>(std::min<off_t>(hole - at, static_cast<off_t>(buffer.size())));
      const ssize_t n = ::pread(Fd, buffer.data(), want, at);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw ReadError(Name, errno);
      }
      if (n == 0) break;  // the file shrank
      for (ssize_t written = 0; written < n;) {
        const ssize_t w = ::pwrite(target, buffer.data() + written, static_cast<size_t>(n - written), at + written);
        if (w < 0) {
          if (errno == EINTR) continue;
          return errno;
        }
        written += w;
      }
      at += n;
    }
    pos = hole;
  }
  // A hole at the end is made by the length alone.
  return ::ftruncate(target, end) == 0 ? 0 : errno;
}

std::string TRegularFile::CopyToFreeName(const std::string& base) const {
  for (int n = 0; n < 10000; ++n) {
    std::string name = base;
    if (n > 0) name.append(".").append(std::to_string(n));
    // The name is claimed first (O_EXCL passes over any name that is taken, even by a
    // dangling symlink), so the rename of the finished copy replaces only our claim.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw EFileCreateError("Unable to create file \"" + name + "\": " + Reason(errno));
    }
    ::close(fd);
    try {
      TAtomicFile copy(name);
      copy.CopyFrom(*this);
      copy.Commit();
    } catch (...) {
      ::unlink(name.c_str());
      throw;
    }
    return name;
  }
  throw EFileCreateError("Unable to create a copy of \"" + Name + "\": every name is taken");
}

std::vector<uint8_t> ReadRegularFile(const std::string& fileName, uint64_t limit) {
  const TRegularFile file(fileName);
  file.CheckSize(limit);
  return file.ReadAll();
}
