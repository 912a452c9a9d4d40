// Files that are not what a reader expects: FIFOs, devices, sockets, folders, links
// to them, and sparse files of any length. Made in place by the test that needs them.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kuvtest {

inline void MakeFifo(const std::string& path) {
  if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo " + path + ": " + std::strerror(errno));
}

// A bound UNIX socket; the descriptor is closed again, the socket file stays.
inline void MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    throw std::runtime_error("socket " + path + ": " + std::strerror(errno));
  ::close(fd);
}

inline void MakeSymlink(const std::string& path, const std::string& target) {
  std::filesystem::create_symlink(target, path);
}

// A file of `size` bytes that holds `data` at each given offset and holes elsewhere.
inline void MakeSparse(const std::string& path, uint64_t size,
                       const std::vector<std::pair<uint64_t, std::string>>& data = {}) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("open " + path + ": " + std::strerror(errno));
  bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  for (const auto& [offset, bytes] : data)
    ok = ok && ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                   static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!ok) throw std::runtime_error("sparse file " + path + ": " + std::strerror(errno));
}

// Bytes the file takes on the disk.
inline uint64_t AllocatedBytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("stat " + path + ": " + std::strerror(errno));
  return static_cast<uint64_t>(st.st_blocks) * 512;
}

inline bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Everything at a path that is no regular file, each made at the path given.
struct TNotRegularFile {
  const char* Name;
  std::function<void(const std::string& path)> Make;
};

inline std::vector<TNotRegularFile> NotRegularFiles() {
  return {
      {"Fifo", MakeFifo},
      {"LinkToDevZero", [](const std::string& path) { MakeSymlink(path, "/dev/zero"); }},
      {"LinkToDevNull", [](const std::string& path) { MakeSymlink(path, "/dev/null"); }},
      {"Socket", MakeSocket},
      {"Folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"LinkToFifo",
       [](const std::string& path) {
         MakeFifo(path + ".fifo");
         MakeSymlink(path, std::filesystem::path(path + ".fifo").filename().string());
       }},
  };
}

}  // namespace kuvtest
