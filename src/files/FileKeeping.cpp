// Backups, moving aside and leftovers, on POSIX.
#include "files/FileKeeping.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "files/AtomicFile.h"
#include "files/FileErrors.h"
#include "files/RegularFile.h"

namespace {

std::string CreateFailure(const std::string& name, int error) {
  return "Unable to create file \"" + name + "\": " + std::strerror(error);
}

// Renames without replacing; false when `to` exists.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) throw EFileCreateError(CreateFailure(to, errno));
  // A file system without that flag: a new link fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  throw EFileCreateError(CreateFailure(to, errno));
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void KeepBackup(const std::string& file, const std::string& backup) {
  const std::filesystem::path target(backup);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() + "/" : std::string();
  const std::string temp = folder + "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "-link";
  ::unlink(temp.c_str());
  // The map is always replaced by a new file, never written in place, so a link keeps
  // its old bytes for good. A symlinked map is followed to its file.
  if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    if (::rename(temp.c_str(), backup.c_str()) == 0) return;
    const int error = errno;
    ::unlink(temp.c_str());
    throw EFileCreateError(CreateFailure(backup, error));
  }
  const TRegularFile source(file);
  TAtomicFile copy(backup);
  copy.CopyFrom(source);
  copy.Commit();
}

std::string MoveToFreeName(const std::string& file, const std::string& base) {
  for (int n = 0; n < 10000; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    if (RenameNoReplace(file, name)) return name;
  }
  throw EFileCreateError("Unable to move \"" + file + "\" aside: every name is taken");
}

std::vector<std::string> RemoveLeftoverTempFiles(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string entryName = entry.path().filename().string();
    for (const std::string& name : names) {
      const std::string stem = "." + name + ".tmp";
      if (entryName.compare(0, stem.size(), stem) != 0) continue;
      // "<pid>-<n>", or "<pid>-link" of a backup.
      const std::string tail = entryName.substr(stem.size());
      const size_t dash = tail.find('-');
      if (dash == std::string::npos || !AllDigits(tail.substr(0, dash))) continue;
      const std::string counter = tail.substr(dash + 1);
      if (!AllDigits(counter) && counter != "link") continue;
      struct stat st {};
      if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (::unlink(entry.path().c_str()) == 0) removed.push_back(entryName);
    }
  }
  return removed;
}
