// kuvtool info MAPFILE: the file's version and how much it holds.
#include "KuvTool.h"

namespace {

// Done runs before LoadMapFile, so extra arguments fail as usage errors before the file is opened.
int RunInfo(TArguments& args, std::ostream& out) {
  const std::string mapFile = args.Take("MAPFILE");
  args.Done();
  const std::unique_ptr<TLoadedMapFile> maps = LoadMapFile(mapFile);
  // The owner count is the size of the owner list that LoadMapFile fills while reading.
  out << "version: " << maps->Version << "\n"
      << "Stygien: " << maps->Stygien.StoredCount() << " GF\n"
      << "Eldrien: " << maps->Eldrien.StoredCount() << " GF\n"
      << "owners: " << maps->Owners.size() << "\n";
  return 0;
}

const TToolCommandRegistration Info({"info", "MAPFILE", "version, GFs per world and owners of a map file",
                                 "Prints four lines: the file's version (1 to 7), the number of GFs stored for\n"
                                 "Stygien and for Eldrien, and the number of owners in the file's owner list.\n"
                                 "The file is only read.\n",
                                 &RunInfo});

}  // namespace
