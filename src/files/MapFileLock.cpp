// The map's lock: an flock on "<map>.lock", which the kernel drops when the
// process ends, however it ends. The file holds the owner's process id for people.
#include "files/MapFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/FileErrors.h"

std::unique_ptr<TMapFileLock> TMapFileLock::TryLock(const std::string& mapFile) {
  const std::string path = LockFileName(mapFile);
  const auto fail = [&](int error) {
    return EFileCreateError("Unable to create file \"" + path + "\": " + std::strerror(error));
  };
  // A holder that ends removes the file while it still holds the lock; whoever
  // locked that removed file tries again on the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) throw fail(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return nullptr;
      throw fail(error);
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      ::close(fd);
      continue;
    }
    const std::string owner = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) (void)!::write(fd, owner.data(), owner.size());
    return std::make_unique<TMapFileLock>(TKey(), path, fd);
  }
  throw fail(EAGAIN);
}

TMapFileLock::~TMapFileLock() {
  ::unlink(Path.c_str());
  ::close(Fd);
}
