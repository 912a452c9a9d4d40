// kuvtool find FILE [--text T] [--trade-center NAME] [--building NAME] [--terrain NAME]:
// the GFs of both worlds that match, one line each, as the program's find panel finds them.
#include "KuvTool.h"
#include "model/Find.h"

namespace {

// Gives the looked-up value when there is one. Otherwise it throws a usage error that lists every
// caption of `choices` after the name, such as "unknown building X (Turm, Ruine, ...)".
template <class T>
T Named(const std::optional<T>& kind, const std::string& name, const char* what,
        const std::vector<TFindChoice>& choices) {
  if (kind) return *kind;
  std::string known;
  // The separator is added only once `known` already holds text, so the first caption has no
  // leading comma.
  for (const TFindChoice& choice : choices) known += (known.empty() ? "" : ", ") + choice.Caption;
  throw EUsageError("unknown " + std::string(what) + " " + name + " (" + known + ")");
}

// Options are taken before FILE because TakeOptional rejects an option standing at the front.
// Every name is resolved before the map file is loaded, so a bad name fails with status 2 without
// reading anything.
int RunFind(TArguments& args, std::ostream& out) {
  TFindQuery query;
  // An absent --text leaves Text as an empty string.
  query.Text = args.TakeOption("text").value_or("");
  if (const auto name = args.TakeOption("trade-center"))
    query.TradeCenter = Named(TradeCenterOfName(*name), *name, "trade center", TradeCenterChoices());
  if (const auto name = args.TakeOption("building")) {
    // Ordinary and special buildings are joined so that an unknown name lists both kinds. The
    // found type then goes to SpecialBuilding or to Building, depending on IsSpecialBuilding.
    std::vector<TFindChoice> all = BuildingChoices();
    for (TFindChoice& choice : SpecialBuildingChoices()) all.push_back(std::move(choice));
    const EBuildingType type = Named(BuildingOfName(*name), *name, "building", all);
    (TBuilding(type).IsSpecialBuilding() ? query.SpecialBuilding : query.Building) = type;
  }
  if (const auto name = args.TakeOption("terrain"))
    query.Terrain = Named(TerrainOfName(*name), *name, "terrain", TerrainChoices());
  const std::string mapFile = args.Take("FILE");
  args.Done();
  // This check comes after Done, so leftover arguments are reported before a query with no
  // criteria.
  if (query.IsEmpty()) throw EUsageError("give at least one of --text, --trade-center, --building, --terrain");

  const std::unique_ptr<TLoadedMapFile> maps = LoadMapFile(mapFile);
  // Hits are printed in the order FindGFs returns them. No hits prints nothing and still gives
  // status 0.
  for (const TFindHit& hit : FindGFs(maps->Stygien, maps->Eldrien, query))
    out << WorldName(hit.Plane) << " " << hit.Coord.ParserText() << " (" << hit.Position.X << "," << hit.Position.Y
        << "): " << hit.What << "\n";
  return 0;
}

const TToolCommandRegistration Find({"find",
                                     "FILE [--text TEXT] [--trade-center NAME] [--building NAME] [--terrain NAME]",
                                     "the GFs of both worlds that match, one line each",
                                     "Searches Stygien, then Eldrien, row by row, as the program's \"Suchen\" does,\n"
                                     "and prints one line per GF: world, coordinate, grid position and what\n"
                                     "matched. Every option given must hold:\n"
                                     "  --text TEXT          in a note line or an owner's name, without regard\n"
                                     "                       to case (umlauts as typed: \"über\" finds \"Über\")\n"
                                     "  --trade-center NAME  a KF with this trade center (Stadt, Markt, ...)\n"
                                     "  --building NAME      a KF with this building or special building (Turm,\n"
                                     "                       Ruine, ...)\n"
                                     "  --terrain NAME       at least one KF of this terrain (Gebirge,\n"
                                     "                       Hochland/Wald, ...)\n"
                                     "NAME is the program's German name or the English class name (City, Tower,\n"
                                     "Mountain), without regard to case. No hit prints nothing.\n",
                                     &RunFind});

}  // namespace
