// kuvtool export-marked: GFs marked in the order given, as PDF, multi-page PDF or
// exchange file, written by the world map view's own exports.
#include <string>
#include <string_view>

#include "ExportRegionCommand.h"

namespace {

// Parses and checks every option before the map file is loaded, so a usage error never costs a
// load.
int RunExportMarked(TArguments& args, std::ostream&) {
  const int32_t plane = TakeWorld(args);
  const std::optional<std::string> marks = args.TakeOption("marks");
  const std::optional<std::string> format = args.TakeOption("format");
  const ERenderStyle style = ParseExportStyle(args.TakeOption("style").value_or("classic"));
  if (!marks) throw EUsageError("--marks is missing");
  if (!format) throw EUsageError("--format is missing");
  // Only these three format names are accepted, and each picks one of the view's export methods
  // below.
  if (*format != "pdf" && *format != "multipage-pdf" && *format != "kvx")
    throw EUsageError("unknown format " + *format + " (pdf, multipage-pdf or kvx)");
  const std::string mapFile = args.Take("MAPFILE");
  const std::string outFile = args.Take("OUTFILE");
  args.Done();

  // The session loads the map and sets up the view with the chosen world and style.
  TExportSession session(mapFile, plane, style);
  TGFMapEditor& view = session.View;
  // Splits --marks on ';' and marks each position in order, so "a;b;c" marks a, then b, then c.
  // Each piece is parsed as it stands, so an empty piece, as after a trailing ';', goes to
  // ParseGridPosition too.
  std::string_view rest = *marks;
  for (;;) {
    const size_t semicolon = rest.find(';');
    view.Mark(ParseGridPosition(rest.substr(0, semicolon), session.Map()));
    // find gives npos once no ';' is left, which means the last piece has just been marked.
    if (semicolon == std::string_view::npos) break;
    // Drops the piece and its ';' so the next find starts after them.
    rest.remove_prefix(semicolon + 1);
  }

  bool written = false;
  if (*format == "pdf")
    written = view.ExportMarkedAsPDF(outFile);
  else if (*format == "multipage-pdf")
    written = view.ExportMarkedAsMultiPagePDF(outFile);
  else
    written = view.ExportMarkedAsExchangeFile(outFile);
  // A failed export becomes an exception carrying the view's dialog messages.
  session.Check(written);
  return 0;
}

// The registration object links the command name, its usage text and RunExportMarked.
const TToolCommandRegistration ExportMarked({"export-marked",
                                             "MAPFILE --world stygien|eldrien --marks POS[;POS...] "
                                             "--format pdf|multipage-pdf|kvx "
                                             "[--style classic|simplified|protocol] OUTFILE",
                                             "marked GFs as PDF or exchange file",
                                             "Marks the GFs of --marks in the order given (positions separated by ';',\n"
                                             "quoted for the shell) and writes them as the map's menu \"Markierte GF\n"
                                             "exportieren als\" does:\n"
                                             "  pdf            one page with the marked GFs among empty neighbours, with\n"
                                             "                 row letters on the left and numbers along the top\n"
                                             "  multipage-pdf  the same picture on A4 pages that overlap by 20 mm\n"
                                             "  kvx            the exchange file of the marked GFs, in marking order\n",
                                             &RunExportMarked});

}  // namespace
