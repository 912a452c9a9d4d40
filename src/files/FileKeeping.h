// Keeping files instead of losing them: a backup taken in one step, a file moved
// aside to a name that is still free, and the temporary files of writes that a kill
// interrupted.
#pragma once

#include <string>
#include <vector>

// Makes `backup` hold what `file` holds now, replacing an older backup in one step
// (a link to the file where the file system allows it, else a copy). The file itself
// is not touched. Raises the file errors.
void KeepBackup(const std::string& file, const std::string& backup);

// Renames `file` to `base`, or to "base.1", "base.2", ... when that is taken; a file
// of such a name is never replaced. Returns the new name; raises EFileCreateError.
std::string MoveToFreeName(const std::string& file, const std::string& base);

// Removes what TAtomicFile leaves in `folder` when its process is killed while it
// writes one of `names`: ".<name>.tmp<pid>-<n>". Only call it while no other process
// writes these names (holding the map's lock). Returns the names removed.
std::vector<std::string> RemoveLeftoverTempFiles(const std::string& folder, const std::vector<std::string>& names);
