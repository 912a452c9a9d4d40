// kuvtool merge MINE THEIRS -o OUT: takes over a fellow player's map as the program's
// "Karte eines Mitspielers übernehmen" does and writes the result to OUT.
#include <filesystem>

#include "KuvTool.h"
#include "files/Merge.h"
#include "model/Find.h"

namespace {

// Equal strings or the same filesystem object count as the same file. The error_code overload
// makes a path that does not exist yet, such as a new OUT, compare as different instead of
// throwing.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

int RunMerge(TArguments& args, std::ostream& out) {
  // -o is taken first, and --output replaces it when both are given.
  std::optional<std::string> outFile = args.TakeFlag("-o");
  if (const auto output = args.TakeOption("output")) outFile = output;
  const std::string mine = args.Take("MINE");
  const std::string theirs = args.Take("THEIRS");
  args.Done();
  // OUT is checked against both inputs after Done, so neither input can be overwritten by the
  // result.
  if (!outFile) throw EUsageError("-o OUT is missing");
  if (SameFile(*outFile, mine) || SameFile(*outFile, theirs))
    throw EUsageError("OUT must be another file than MINE and THEIRS");

  // Both files are read whole before anything is written.
  const std::unique_ptr<TLoadedMapFile> maps = LoadMapFile(mine);
  const std::unique_ptr<TOtherMapFile> other = ReadOtherMapFile(theirs);
  // The plan is worked out on the unchanged maps, then applied, then saved. Because the report and
  // conflict lines are printed from the same plan, they describe exactly what was written.
  const TMergePlan plan = PlanMerge(maps->Stygien, maps->Eldrien, maps->Owners, *other);
  ApplyMerge(plan, maps->Stygien, maps->Eldrien, maps->Owners);
  SaveMapFile(*maps, *outFile);

  for (const std::string& line : MergeReportLines(plan)) out << line << "\n";
  // Conflicts follow the report, indented, each with its world, coordinate and KF text.
  for (const TMergeConflict& conflict : plan.Conflicts)
    out << "  " << WorldName(conflict.Plane) << " " << conflict.Coord.ParserText() << ": " << ConflictKFText(conflict)
        << "\n";
  return 0;
}

const TToolCommandRegistration Merge({"merge", "MINE THEIRS -o OUT",
                                      "take over a fellow player's map, written to OUT",
                                      "Reads MINE and THEIRS (map files of any version, 1 to 7) whole, takes over\n"
                                      "what THEIRS knows and MINE lacks, GF by GF in both worlds, and writes the\n"
                                      "result as version 7 to OUT (also --output OUT), which must be another file:\n"
                                      "  - a GF missing or empty in MINE (every KF unknown and bare, no notes, no\n"
                                      "    entries, owners only \"Niemand\") becomes theirs whole;\n"
                                      "  - otherwise a KF unknown in MINE and known in THEIRS becomes theirs whole,\n"
                                      "    and the trade-center entries follow as in the GF editor;\n"
                                      "  - note lines of theirs that MINE lacks are appended; owners are taken\n"
                                      "    when MINE has only \"Niemand\";\n"
                                      "  - a KF known in both with other contents is a conflict: MINE is kept.\n"
                                      "Prints the report of the program: GFs changed and taken whole, KFs filled,\n"
                                      "GFs with new notes and owners, and the conflicts with their coordinates.\n",
                                      &RunMerge});

}  // namespace
