// kuvtool export-region: the export region of a world as PDF, multi-page PDF, SVG
// or PNG, written by the world map view's own exports.
#include "ExportRegionCommand.h"

#include <charconv>

#include "model/Exception.h"
#include "render/Renderer.h"

namespace {

// The map page's zoom in percent.
int ParseZoom(const std::string& text) {
  // Parses the text as a plain decimal number. Any text after the digits, as in "150%", is
  // rejected by the end check, and values outside 1..1000 are rejected too.
  int percent = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), percent);
  if (ec != std::errc() || end != text.data() + text.size() || percent < 1 || percent > 1000)
    throw EUsageError("bad zoom " + text + " (percent, 1..1000)");
  return percent;
}

int RunExportRegion(TArguments& args, std::ostream&) {
  const int32_t plane = TakeWorld(args);
  const std::optional<std::string> from = args.TakeOption("from");
  const std::optional<std::string> to = args.TakeOption("to");
  const std::optional<std::string> format = args.TakeOption("format");
  const ERenderStyle style = ParseExportStyle(args.TakeOption("style").value_or("classic"));
  // The default "100" goes through the same parse as a value given on the command line.
  const int zoom = ParseZoom(args.TakeOption("zoom").value_or("100"));
  if (!from) throw EUsageError("--from is missing");
  if (!to) throw EUsageError("--to is missing");
  if (!format) throw EUsageError("--format is missing");
  // The format is checked before positional arguments are taken and before the map is loaded.
  if (*format != "pdf" && *format != "multipage-pdf" && *format != "svg" && *format != "png")
    throw EUsageError("unknown format " + *format + " (pdf, multipage-pdf, svg or png)");
  const std::string mapFile = args.Take("MAPFILE");
  const std::string outFile = args.Take("OUTFILE");
  args.Done();

  TExportSession session(mapFile, plane, style);
  TGFMapEditor& view = session.View;
  const TIntegerPoint upperLeft = ParseGridPosition(*from, session.Map());
  // Both positions are parsed against the loaded world. The zoom then becomes the cell radius as a
  // share of 64, so 150 gives 96.
  const TIntegerPoint lowerRight = ParseGridPosition(*to, session.Map());
  // The header's font follows the zoom on screen.
  view.SetCellRadius(zoom / 100.0 * 64);
  // As the popup menu sets them: upper-left first.
  view.SetExportRegionUpperLeft(upperLeft);
  // Set after the upper-left corner, so a --to left of or above --from is handled as the view
  // handles it.
  view.SetExportRegionLowerRight(lowerRight);

  // The protocol style changes only which PDF methods run; svg and png always use the same
  // methods, drawn with the renderer the session set up.
  const bool protocol = style == RenderStyleProtocol;
  bool written = false;
  if (*format == "pdf")
    written = protocol ? view.ExportRegionAsProtocolPDF(outFile) : view.ExportRegionAsPDF(outFile);
  else if (*format == "multipage-pdf")
    written = protocol ? view.ExportRegionAsMultiPageProtocolPDF(outFile) : view.ExportRegionAsMultiPagePDF(outFile);
  else if (*format == "svg")
    written = view.ExportRegionAsSVG(outFile);
  else
    written = view.ExportRegionAsPNG(outFile);
  // Turns a false result into an exception carrying the collected messages.
  session.Check(written);
  return 0;
}

const TToolCommandRegistration ExportRegion({"export-region",
                                             "MAPFILE --world stygien|eldrien --from POS --to POS "
                                             "--format pdf|multipage-pdf|svg|png "
                                             "[--style classic|simplified|protocol] [--zoom PERCENT] OUTFILE",
                                             "a region of a world as PDF, SVG or PNG",
                                             "Writes the export region from the upper-left GF --from to the lower-right GF\n"
                                             "--to as the map's menu \"Karte exportieren als\" does:\n"
                                             "  pdf            one page of the region's size (15 mm per GF radius)\n"
                                             "  multipage-pdf  A4 portrait pages that overlap by 20 mm\n"
                                             "  svg            one page of the region's size\n"
                                             "  png            an image at 177 pixels per GF radius, transparent\n"
                                             "--style picks the drawing style; with protocol both PDFs carry the header\n"
                                             "\"Protokoll zu GR:\" ... \"Herrscher:\", whose font follows --zoom (the map\n"
                                             "page's zoom in percent, 100 by default). A --to left of or above --from\n"
                                             "shrinks the region to the GF --to, as in the program.\n",
                                             &RunExportRegion});

}  // namespace

// Shared by the region and marked commands; the callers pass "classic" when --style is absent.
ERenderStyle ParseExportStyle(const std::string& text) {
  if (text == "classic") return RenderStyleClassic;
  if (text == "simplified") return RenderStyleSimplified;
  if (text == "protocol") return RenderStyleProtocol;
  throw EUsageError("unknown style " + text + " (classic, simplified or protocol)");
}

// Maps is set in the initializer list, before the body points View at one of its worlds, and the
// session owns both.
TExportSession::TExportSession(const std::string& mapFile, int32_t plane, ERenderStyle style)
    : Maps(LoadMapFile(mapFile)) {
  View.GFMap = &Maps->World(plane);
  // The view reports through this collector, and Check reads its Messages when an export fails.
  View.Dialogs = &Dialogs;
  // Plane 1 is named Stygien, and any other plane Eldrien.
  View.PlaneName = plane == 1 ? "Stygien" : "Eldrien";
  View.SetGFRenderer(CreateGFRenderer(style));
}

void TExportSession::Check(bool written) const {
  if (written) return;
  std::string text;
  // Joins the messages with newlines, so {"a", "b"} becomes "a\nb".
  for (const std::string& message : Dialogs.Messages) text += (text.empty() ? "" : "\n") + message;
  // With no messages at all, a fixed text still explains the failure.
  throw EKUVException(text.empty() ? std::string("export stopped") : text);
}
