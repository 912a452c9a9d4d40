// kuvtool show FILE COORD: one GF with its 48 KF, owners, trade-center entries, notes
// and the statistics the GF editor shows.
#include "KuvTool.h"
#include "model/Find.h"
#include "model/GFText.h"

namespace {

// The --world option is taken first, so it may stand anywhere, and the rest are positional.
int RunShow(TArguments& args, std::ostream& out) {
  const std::optional<std::string> world = args.TakeOption("world");
  const std::string mapFile = args.Take("FILE");
  const std::string at = args.Take("COORD");
  args.Done();

  // A coordinate names its world by its plane digit; X,Y takes --world.
  int32_t plane = world ? ParseWorld(*world) : 1;
  // Text without a comma that starts with 1 or 2 is a coordinate whose first digit is its plane.
  // For example, "2L'-11" alone picks Eldrien, while "2L'-11 --world stygien" is a usage error.
  if (at.find(',') == std::string::npos && !at.empty() && (at[0] == '1' || at[0] == '2')) {
    const int32_t named = at[0] - '0';
    if (world && named != plane) throw EUsageError("coordinate " + at + " is not on " + WorldName(static_cast<uint8_t>(plane)));
    plane = named;
  }
  const std::unique_ptr<TLoadedMapFile> maps = LoadMapFile(mapFile);
  const TGFMap& map = maps->World(plane);
  // ParseGridPosition checks again that a coordinate lies on the chosen world's plane.
  const TIntegerPoint cell = ParseGridPosition(at, map);

  // Peek gives null for a cell with no stored GF. Then a fresh GF from the map's factory is
  // described instead, owned by `none`, which also adds "kein GF gespeichert" to the header line.
  const TGF* gf = map.Peek(cell.X, cell.Y);
  std::unique_ptr<TGF> none;
  if (!gf) gf = (none = map.GFFactory().CreateGF(cell.X, cell.Y)).get();
  out << WorldName(map.plane()) << " " << map.CoordFactory().CreateCoordFromIndex(cell.X, cell.Y).ParserText() << " ("
      << cell.X << "," << cell.Y << ")" << (none ? ": kein GF gespeichert" : "") << "\n";
  for (const std::string& line : DescribeGF(*gf)) out << line << "\n";
  return 0;
}

const TToolCommandRegistration Show({"show", "FILE COORD [--world stygien|eldrien]",
                                     "one GF: its KF, owners, trade-center entries, notes and statistics",
                                     "Prints the GF at COORD: a line with its world, coordinate and grid position,\n"
                                     "then its 48 KF (terrain, trade center, buildings, edge features by side:\n"
                                     "NE E SE SW W NW, and Nor .. Ydd for the further road flags), its owners,\n"
                                     "trade-center entries and notes, and the statistics of the GF editor\n"
                                     "(Wasser KF and Land KF with percentages and REH, Unwirtlich).\n"
                                     "COORD is a coordinate such as 1B'-7 or 2L'-11, whose first digit picks the\n"
                                     "world, or X,Y in the world of --world. A cell without a GF shows an empty one.\n",
                                     &RunShow});

}  // namespace
