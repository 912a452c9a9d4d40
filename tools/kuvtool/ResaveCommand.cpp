// kuvtool resave MAPFILE [OUTFILE]: reads a map file of any version and writes it as
// version 7, by default over itself.
#include "KuvTool.h"
#include "files/MapFileLock.h"
#include "model/Exception.h"

namespace {

int RunResave(TArguments& args, std::ostream&) {
  const std::string mapFile = args.Take("MAPFILE");
  const std::string outFile = args.TakeOptional().value_or(mapFile);
  args.Done();
  // Never behind the back of a KUV Manager that has the map open: it would write its
  // own maps over this file when it ends.
  const std::unique_ptr<TMapFileLock> lock = TMapFileLock::TryLock(outFile);
  if (!lock)
    throw EKUVException(outFile + " is open in KUV Manager (" + TMapFileLock::LockFileName(outFile) +
                        " is held); quit it first");
  const std::unique_ptr<TLoadedMapFile> maps = LoadMapFile(mapFile);
  SaveMapFile(*maps, outFile);
  return 0;
}

const TToolCommandRegistration Resave({"resave", "MAPFILE [OUTFILE]", "write a map file again as version 7",
                                       "Reads a map file of any version (1 to 7), as the program reads it at start,\n"
                                       "and writes it as version 7 to OUTFILE or, without OUTFILE, over MAPFILE.\n"
                                       "This converts an old file. The written file replaces the old one only once\n"
                                       "it is complete, so a failure leaves OUTFILE as it was. While a KUV Manager\n"
                                       "has OUTFILE open (OUTFILE.lock is held), nothing is written.\n",
                                       &RunResave});

}  // namespace
