// kuvtool's command table and shared helpers.
#include "KuvTool.h"

#include <algorithm>
#include <charconv>

#include "files/KUVFile.h"
#include "model/Exception.h"

namespace {

// The table is a function-local static, so registrations from the static initialisers of other
// files find it constructed, whatever order the files initialise in.
std::vector<TToolCommand>& Table() {
  static std::vector<TToolCommand> table;
  return table;
}

// "--" alone (size 2) and single-dash words such as "-o" do not count as options here, so they
// pass as positional arguments.
bool IsOption(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

// Accepts only a whole decimal number in 0..limit, because from_chars must consume all of the
// text. For example, "100" with limit 100 passes, while "101", "5x", "-1" and "" fail.
bool ParseIndex(std::string_view text, int32_t limit, int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && value >= 0 && value <= limit;
}

// Any plane other than 1 is named Eldrien.
const char* WorldName(int32_t plane) { return plane == 1 ? "Stygien" : "Eldrien"; }

// The words of `text`, wrapped at 80 columns; the first line starts with `first`,
// the following ones with `indent` spaces. An optional part in brackets is one word.
std::string Wrap(std::string_view first, std::string_view text, size_t indent) {
  // Splits at spaces outside brackets, using `depth` to count open brackets, so "[--text TEXT]"
  // stays one word. Running `i` up to text.size() flushes the last word, and `i > start` drops
  // empty words from repeated spaces.
  std::vector<std::string_view> words;
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || (text[i] == ' ' && depth == 0)) {
      if (i > start) words.push_back(text.substr(start, i - start));
      start = i + 1;
    } else if (text[i] == '[') {
      ++depth;
    } else if (text[i] == ']' && depth > 0) {
      --depth;
    }
  }
  std::string result(first);
  size_t lineStart = 0;
  bool lineEmpty = true;
  for (const std::string_view word : words) {
    // `result.size() - lineStart` is the current line's length, including the `first` prefix or
    // the indent. A word moves to a new line when line, space and word would pass 80. A word alone
    // on a line is never split, even when longer than 80.
    if (!lineEmpty && result.size() - lineStart + 1 + word.size() > 80) {
      result += "\n";
      lineStart = result.size();
      result.append(indent, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) result += ' ';
    result += word;
    lineEmpty = false;
  }
  return result + "\n";
}

constexpr std::string_view CommonNotes =
    "POS is a grid position X,Y (column 0..100, row 0..77) or a coordinate of the\n"
    "chosen world as the program writes it, such as 1A+0 or 1A'+50 in Stygien and\n"
    "2A+0 or 2K'-13 in Eldrien.\n"
    "--world defaults to stygien and --style to classic. Options may stand anywhere\n"
    "after the command, as --name VALUE or --name=VALUE.\n"
    "kuvtool never writes the map file it reads, except with resave.\n"
    "\n"
    "Exit status: 0 success; 1 the work failed, with the message on standard error;\n"
    "2 bad arguments, with the usage on standard error.\n";

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Messages break their lines with CR or CR LF, as the program's boxes take them; a
// terminal wants LF, or the next line overwrites the last.
std::string TerminalText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result += text[i];
    } else {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return result;
}

}  // namespace

// Only the first occurrence is taken. A repeated option stays in Args and makes Done fail.
std::optional<std::string> TArguments::TakeOption(std::string_view name) {
  const std::string flag = "--" + std::string(name);
  for (auto it = Args.begin(); it != Args.end(); ++it) {
    if (*it == flag) {
      // The word after the flag is taken as the value even when it starts with "--".
      if (it + 1 == Args.end()) throw EUsageError(flag + " needs a value");
      std::string value = *(it + 1);
      // Erasing invalidates `it`, so the function returns at once.
      Args.erase(it, it + 2);
      return value;
    }
    if (it->starts_with(flag + "=")) {
      std::string value = it->substr(flag.size() + 1);
      Args.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

std::string TArguments::Take(std::string_view what) {
  std::optional<std::string> arg = TakeOptional();
  if (!arg) throw EUsageError(std::string(what) + " is missing");
  return *arg;
}

// An option at the front is reported as unknown, so a command must take all its options before its
// positional arguments.
std::optional<std::string> TArguments::TakeOptional() {
  if (Args.empty()) return std::nullopt;
  if (IsOption(Args.front())) throw EUsageError("unknown option " + Args.front());
  std::string arg = Args.front();
  Args.erase(Args.begin());
  return arg;
}

void TArguments::Done() const {
  if (Args.empty()) return;
  if (IsOption(Args.front())) throw EUsageError("unknown option " + Args.front());
  throw EUsageError("too many arguments: " + Args.front());
}

// Inserting at upper_bound keeps the table sorted by name, whatever order the static registrations
// run in. A duplicate name goes after the existing one, and find_if in RunKuvTool picks the first.
TToolCommandRegistration::TToolCommandRegistration(const TToolCommand& command) {
  std::vector<TToolCommand>& table = Table();
  table.insert(std::upper_bound(table.begin(), table.end(), command,
                                [](const TToolCommand& a, const TToolCommand& b) { return a.Name < b.Name; }),
               command);
}

const std::vector<TToolCommand>& ToolCommands() { return Table(); }

// Name and synopsis are padded to 40 columns so the summaries line up. A longer line just gets one
// space before its summary.
std::string UsageText() {
  std::string text = "usage: kuvtool COMMAND [ARGUMENTS]\n";
  for (const TToolCommand& command : ToolCommands()) {
    std::string line = "  " + std::string(command.Name) + " " + std::string(command.Synopsis);
    if (line.size() < 40) line.resize(40, ' ');
    text += line + " " + std::string(command.Summary) + "\n";
  }
  return text;
}

std::string FullUsageText() {
  std::string text =
      "usage: kuvtool COMMAND [ARGUMENTS]\n"
      "       kuvtool COMMAND --help\n"
      "       kuvtool --help | --version\n"
      "\n"
      "Inspects, converts and exports the map data files of KUV Manager\n"
      "(Quolmira.map) without a display. An export writes the same file as the\n"
      "program's menu item of that export.\n"
      "\n"
      "Commands:\n";
  for (const TToolCommand& command : ToolCommands()) {
    text += Wrap("  " + std::string(command.Name) + " ", command.Synopsis, 6);
    text += "      " + std::string(command.Summary) + "\n";
  }
  text += "\n";
  text += CommonNotes;
  text += "\nkuvtool COMMAND --help tells more about one command.\n";
  return text;
}

std::string CommandHelpText(const TToolCommand& command) {
  std::string text = Wrap("usage: kuvtool " + std::string(command.Name) + " ", command.Synopsis, 8);
  std::string summary(command.Summary);
  // Capitalises an ASCII lowercase first letter, so "the GFs ..." becomes "The GFs ...", and a
  // period is appended.
  if (!summary.empty() && summary[0] >= 'a' && summary[0] <= 'z') summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
  text += "\n" + summary + ".\n\n";
  text += command.Details;
  text += "\n";
  text += CommonNotes;
  return text;
}

std::string_view KuvToolVersion() { return KUV_VERSION; }

// Order matters: an empty line gives usage and status 2. Help and --version are recognised only as
// the first word. Then the command is looked up, and a --help anywhere after it prints its help
// instead of running it.
int RunKuvTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << UsageText();
    return 2;
  }
  if (IsHelp(args[0]) || args[0] == "help") {
    out << FullUsageText();
    return 0;
  }
  if (args[0] == "--version") {
    out << "kuvtool " << KuvToolVersion() << "\n";
    return 0;
  }
  const auto& commands = ToolCommands();
  const auto command = std::find_if(commands.begin(), commands.end(),
                                    [&](const TToolCommand& c) { return c.Name == args[0]; });
  if (command == commands.end()) {
    err << "kuvtool: unknown command " << args[0] << "\n" << UsageText();
    return 2;
  }
  // This holds even where --help would be an option's value, as in "find F --text --help".
  if (std::any_of(args.begin() + 1, args.end(), IsHelp)) {
    out << CommandHelpText(*command);
    return 0;
  }
  // EUsageError derives from std::runtime_error, so its handler must come before the
  // std::exception one, or bad arguments would give status 1.
  try {
    TArguments rest(std::vector<std::string>(args.begin() + 1, args.end()));
    return command->Run(rest, out);
  } catch (const EUsageError& e) {
    err << "kuvtool " << command->Name << ": " << TerminalText(e.what()) << "\n" << UsageText();
    return 2;
  } catch (const std::exception& e) {
    // Output already written is flushed before the error message, so when both streams reach one
    // terminal the message comes last.
    out.flush();
    err << TerminalText(e.what()) << "\n";
    return 1;
  }
}

// Only the exact lowercase words are accepted.
int32_t ParseWorld(std::string_view text) {
  if (text == "stygien") return 1;
  if (text == "eldrien") return 2;
  throw EUsageError("unknown world " + std::string(text) + " (stygien or eldrien)");
}

int32_t TakeWorld(TArguments& args) {
  const std::optional<std::string> world = args.TakeOption("world");
  return world ? ParseWorld(*world) : 1;
}

// A comma selects the X,Y form, checked against Columns-1 and Rows-1, so "100,77" is the largest
// position. Any other text is parsed as a coordinate and must lie on the map's own plane.
TIntegerPoint ParseGridPosition(std::string_view text, const TGFMap& map) {
  if (const size_t comma = text.find(','); comma != std::string_view::npos) {
    TIntegerPoint point;
    if (!ParseIndex(text.substr(0, comma), TGFMap::Columns - 1, point.X) ||
        !ParseIndex(text.substr(comma + 1), TGFMap::Rows - 1, point.Y))
      throw EUsageError("bad grid position " + std::string(text) + " (X,Y with X 0..100 and Y 0..77)");
    return point;
  }
  TKUVCoord coord;
  try {
    coord = map.CoordFactory().CreateCoord(text);
  } catch (const EIllegalCoordException& e) {
    throw EUsageError("bad coordinate " + std::string(text) + ": " + e.what());
  }
  if (coord.Plane != map.plane())
    throw EUsageError("coordinate " + std::string(text) + " is not on " + WorldName(map.plane()));
  return map.CoordSystem().CoordToIndex(coord);
}

// The owner list is attached before Read so the reader fills it. Version is fetched only after
// Read.
std::unique_ptr<TLoadedMapFile> LoadMapFile(const std::string& fileName) {
  auto maps = std::make_unique<TLoadedMapFile>();
  TKUVMapDataFile file(maps->Stygien, maps->Eldrien);
  file.GFOwnerList = &maps->Owners;
  file.Read(fileName);
  maps->Version = file.Version();
  return maps;
}

void SaveMapFile(TLoadedMapFile& maps, const std::string& fileName) {
  TKUVMapDataFile(maps.Stygien, maps.Eldrien).Write(fileName);
}
