// The map exports: the export region as PDF (single or multi-page, plain or with
// the protocol header), SVG or PNG, and the marked GFs as PDF or exchange file.
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "files/AtomicFile.h"
#include "files/KUVFile.h"
#include "views/ExportFile.h"
#include "views/GFMap.h"

namespace {

// Report shows these messages followed by the numeric status.
const std::string PDFFailureMessage = "Ups, irgendwas ist schiefgelaufen. Kann die PDF-Datei nicht erzeugen. Status: ";
const std::string GeneralFailureMessage = "Ups, irgendwas ist schiefgelaufen. Status: ";
const std::string NoMarksMessage = "Es sind keine GF markiert.";

// This gives the enum's number, not a description of the status.
std::string StatusText(cairo_status_t status) { return std::to_string(static_cast<int>(status)); }

// The largest page a PDF may have (200 inches). The frame of any region inside the
// grid is less than half of it; a larger one comes from corners far outside the grid
// and would give a page that viewers show empty, or pages without end.
constexpr double MaxDrawingSide = 14400;

// Creates the file of a PDF or SVG export and the surface of the given page size
// that writes it. A drawing without area (a region whose lower-right corner lies
// above its upper-left one) has no picture. The failing status, or success.
cairo_status_t OpenVectorFile(const std::string& fileName, bool svg, TDoublePoint drawing, TDoublePoint page,
                              std::unique_ptr<TExportFile>& file, TCairoSurfacePtr& surface) {
  // The negated form also rejects NaN sizes, since every comparison with NaN is false.
  if (!(drawing.X > 0 && drawing.Y > 0 && drawing.X <= MaxDrawingSide && drawing.Y <= MaxDrawingSide))
    return CAIRO_STATUS_INVALID_SIZE;
  // A file that cannot be created is reported as a write error.
  file = TExportFile::Create(fileName);
  if (!file) return CAIRO_STATUS_WRITE_ERROR;
  // The page size may differ from the drawing size; multi-page exports pass A4. The surface writes
  // through the file, and callers declare the file before the surface, so the surface is destroyed
  // first.
  surface.reset(svg ? cairo_svg_surface_create_for_stream(TExportFile::Write, file.get(), page.X, page.Y)
                    : cairo_pdf_surface_create_for_stream(TExportFile::Write, file.get(), page.X, page.Y));
  // A surface that could not be created reports its failure through its status.
  return cairo_surface_status(surface.get());
}

}  // namespace

// Adds up the drawing work against a total and passes it to the callback; without a callback
// nothing ever stops.
class TGFMapEditor::TProgressCounter {
 public:
  TProgressCounter(const TExportProgress& callback, int64_t total) : Callback(callback), Total(total) {}
  // False when the callback asks to stop.
  bool Advance(int64_t work) {
    Done += work;
    return !Callback || Callback(EExportPhase::Drawing, Done, Total);
  }
  // The file is being written: bytes so far. False when the callback asks to stop.
  bool Writing(int64_t written) const { return !Callback || Callback(EExportPhase::Writing, written, 0); }

  // The last phase: `write` has cairo write the rest of the file into `file`. The
  // callback is asked before, for every piece written and before the complete file
  // takes its target's place. Stopped when the callback asked to stop, else the first
  // failure's status or success.
  struct TWritten {
    bool Stopped = false;
    cairo_status_t Status = CAIRO_STATUS_SUCCESS;
  };
  TWritten WriteFile(TExportFile& file, const std::function<cairo_status_t()>& write) const;

  // Releases the context and finishes the surface, which writes the rest of a PDF or
  // SVG in the last phase; an export stopped while drawing writes nothing more.
  TWritten FinishVectorFile(TCairoContextPtr context, cairo_surface_t* surface, TExportFile& file, bool drawn) const {
    // The context's status is read before the context is released, because it cannot be asked
    // afterwards.
    const cairo_status_t drawing = cairo_status(context.get());
    context.reset();
    // After a stop while drawing, the file is told to stop before finishing flushes the rest, and
    // the result is Stopped.
    if (!drawn) {
      file.Stop();
      cairo_surface_finish(surface);
      return {true};
    }
    return WriteFile(file, [&] {
      cairo_surface_finish(surface);
      // A drawing error takes precedence over the surface's own status.
      return drawing != CAIRO_STATUS_SUCCESS ? drawing : cairo_surface_status(surface);
    });
  }

 private:
  const TExportProgress& Callback;
  int64_t Total;
  int64_t Done = 0;
};

TGFMapEditor::TProgressCounter::TWritten TGFMapEditor::TProgressCounter::WriteFile(
    TExportFile& file, const std::function<cairo_status_t()>& write) const {
  // The callback may stop the export before any byte is written.
  if (!Writing(0)) return {true};
  file.Watch([this](int64_t written) { return Writing(written); });
  cairo_status_t status = write();
  // Stopped is checked before Commit, so a stopped write never takes the target's place.
  if (file.WasStopped()) return {true};
  if (status == CAIRO_STATUS_SUCCESS && !file.Commit()) status = CAIRO_STATUS_WRITE_ERROR;
  // The callback can also stop during Commit, so WasStopped is read again.
  return {file.WasStopped(), status};
}

int64_t TGFMapEditor::TCellRange::Count() const {
  // An inverted range counts 0; the product is computed in 64 bits so that large ranges cannot
  // overflow.
  if (LastRow < FirstRow || LastColumn < FirstColumn) return 0;
  return int64_t{LastRow - FirstRow + 1} * (LastColumn - FirstColumn + 1);
}

TGFMapEditor::TCellRange TGFMapEditor::TExportPicture::InGrid() const {
  // Clamped to the grid, so a range wholly outside the grid counts 0 cells.
  return {std::max(Range.FirstRow, 0), std::min(Range.LastRow, TGFMap::Rows - 1), std::max(Range.FirstColumn, 0),
          std::min(Range.LastColumn, TGFMap::Columns - 1)};
}

TGFMapEditor::TExportPicture TGFMapEditor::RegionPicture(int32_t rowsBefore, int32_t rowsAfter, int32_t columnsAround,
                                                          double R) const {
  const TIntegerPoint ul = FExportRegionUpperLeft;
  const TIntegerPoint lr = FExportRegionLowerRight;
  // The counts widen the drawn cells beyond the corners. For example, (2, 0, 2) with an upper-left
  // of (5, 10) and a lower-right of (20, 30) gives rows 8 to 30 and columns 3 to 22.
  return {ul, lr, {ul.Y - rowsBefore, lr.Y + rowsAfter, ul.X - columnsAround, lr.X + columnsAround}, R};
}

std::optional<TGFMapEditor::TExportPicture> TGFMapEditor::MarkedPicture() {
  if (FMarkedCells.empty()) return std::nullopt;
  int32_t minX = FMarkedCells.front().X;
  int32_t maxX = minX;
  int32_t minY = FMarkedCells.front().Y;
  int32_t maxY = minY;
  for (const TIntegerPoint& p : FMarkedCells) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  // The search always finds a cell, since minY and maxY come from marked cells. It takes the first
  // mark of that row in list order, not the leftmost one.
  const auto firstInRow = [&](int32_t y) {
    return *std::find_if(FMarkedCells.begin(), FMarkedCells.end(), [&](const TIntegerPoint& p) { return p.Y == y; });
  };
  const TIntegerPoint top = firstInRow(minY);
  const TIntegerPoint bottom = firstInRow(maxY);
  // Widened so that every column's top and bottom edges lie inside.
  const TIntegerPoint ul{minX - 1, minY - (top.X - minX + 1) - 1};
  const TIntegerPoint lr{maxX + 1, maxY + (maxX - bottom.X + 1) + 1};
  TExportPicture picture{ul, lr, {ul.Y - 1, lr.Y + 1, ul.X - 1, lr.X + 1}, ExportRadius};
  picture.Marked = true;
  return picture;
}

void TGFMapEditor::Report(const std::string& text) const {
  // Without dialogs, failures pass silently.
  if (Dialogs) Dialogs->ShowMessage(text);
}

// Each sweep covers every cell, so labels lie over all GFs and outlines over all labels. Each row
// of each sweep advances the progress by its column count, which adds up to the total of 3 *
// Count. Returns false when the callback stops the export.
bool TGFMapEditor::DrawSweeps(cairo_t* cr, const TExportPicture& picture, TDoublePoint shift, bool pageOnly,
                              TProgressCounter& progress) {
  const double R = picture.R;
  const double e = HalfHeight(R);
  const TCellRange range = picture.InGrid();

  // Only marked cells show their GF; the rest are empty GFs that know their place.
  std::vector<bool> marked;
  if (picture.Marked) {
    // Flags are indexed by x * Rows + y; marks outside the grid are ignored.
    marked.assign(static_cast<size_t>(TGFMap::Columns) * TGFMap::Rows, false);
    for (const TIntegerPoint& p : FMarkedCells)
      if (TGFMap::InGrid(p.X, p.Y)) marked[static_cast<size_t>(p.X) * TGFMap::Rows + p.Y] = true;
    if (!EmptyGF) EmptyGF = std::make_unique<TGF>();
  }
  const auto gfAt = [&](int32_t x, int32_t y) -> const TGF& {
    if (!picture.Marked || marked[static_cast<size_t>(x) * TGFMap::Rows + y]) return GFMap->getElement(x, y);
    // A single empty GF is reused for every unmarked cell. Its reference holds only until the next
    // gfAt call, and each use ends before that call.
    EmptyGF->Coord = GFMap->CoordFactory().CreateCoordFromIndex(x, y);
    return *EmptyGF;
  };

  TGFRenderer& renderer = *FGFRenderer;
  // Clamped so that an empty range adds no negative work.
  const int64_t rowWork = std::max(range.LastColumn - range.FirstColumn + 1, 0);
  for (int sweep = 0; sweep < 3; ++sweep)
    for (int32_t y = range.FirstRow; y <= range.LastRow; ++y) {
      for (int32_t x = range.FirstColumn; x <= range.LastColumn; ++x) {
        const TDoublePoint offset = GridOffset(x - picture.UpperLeft.X, y - picture.UpperLeft.Y, R);
        const TDoublePoint origin{offset.X - shift.X, offset.Y - shift.Y};
        // On a page, cells whose origin lies beyond the page by more than 2R across or 2e down are
        // skipped. They are still counted in the row's progress.
        if (pageOnly && !(-2 * R < origin.X && origin.X < A4Width + 2 * R && -2 * e < origin.Y &&
                          origin.Y < A4Height + 2 * e))
          continue;
        const TGF& gf = gfAt(x, y);
        if (sweep == 0) {
          renderer.DrawKFs(cr, gf, origin.X, origin.Y, R);
          renderer.DrawGF(cr, gf, origin.X, origin.Y, R);
        } else if (sweep == 1) {
          renderer.DrawLabels(cr, gf, origin.X, origin.Y, R);
        } else {
          renderer.DrawOutline(cr, gf, origin.X, origin.Y, R);
          if (picture.Marked) DrawMarkedLabels(cr, picture, x, y, origin);
        }
      }
      if (!progress.Advance(rowWork)) return false;
    }
  return true;
}

void TGFMapEditor::DrawMarkedLabels(cairo_t* cr, const TExportPicture& picture, int32_t x, int32_t y,
                                    TDoublePoint origin) {
  const int32_t left = picture.UpperLeft.X;
  const int32_t top = picture.UpperLeft.Y;
  // The row label goes on the left column, except its top cell; the number label goes on the cell
  // where y = top + Rnd((x - left) / 2 + 0.5), for example top + 2 when x - left = 3.
  const bool rowLabel = x == left && y != top;
  const bool numberLabel = y == top + Rnd((x - left) / 2.0 + 0.5);
  if (!rowLabel && !numberLabel) return;

  const double R = picture.R;
  const double e = HalfHeight(R);
  const TKUVCoord coord = GFMap->getElement(x, y).Coord;
  // The protocol labels leave their own font selected; these labels keep theirs.
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // The size scales with R: 24 at R = 64.
  cairo_set_font_size(cr, 24 * R / 64);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const auto centred = [&](const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The text is centred on the point (R, e) from the cell's origin.
    cairo_move_to(cr, origin.X + R - extents.width / 2, origin.Y + e + extents.height / 2);
    cairo_show_text(cr, text.c_str());
  };
  if (rowLabel) centred(coord.RowText());
  if (numberLabel) centred(coord.NumberText());
}

void TGFMapEditor::DrawProtocolHeader(cairo_t* cr, double pageWidth, bool text) {
  // The white band is filled even without text, so every page of the first row is blank at the
  // top.
  cairo_rectangle(cr, 0, 0, pageWidth, 37);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  if (!text) return;

  // No face is chosen: the text keeps the one the last labels left selected.
  cairo_set_font_size(cr, 12 * FCellRadius / 64);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Returns the text's width, so the next item can be placed after it.
  const auto filledText = [&](double x, const char* s) {
    cairo_move_to(cr, x, 30);
    cairo_text_path(cr, s);
    cairo_fill(cr);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s, &extents);
    return extents.width;
  };
  // Blank lines for handwriting, with the line width the last outline left.
  const auto blankLine = [&](double from, double to) {
    cairo_move_to(cr, from, 30);
    cairo_line_to(cr, to, 30);
    cairo_stroke(cr);
  };
  const double w1 = filledText(20, "Protokoll zu GR:");
  blankLine(w1 + 30, w1 + 70);
  const double w2 = filledText(w1 + 80, "Herrscher:");
  blankLine(w1 + 90 + w2, 575.3);
}

bool TGFMapEditor::ExportSinglePage(const std::string& fileName, bool svg, bool protocol,
                                    const TExportPicture& picture, const TExportProgress& callback) {
  if (!GFMap) return false;
  // PDF and SVG failures are reported with different messages.
  const std::string& failure = svg ? GeneralFailureMessage : PDFFailureMessage;
  const TDoublePoint size = RegionSize(picture.UpperLeft, picture.LowerRight, picture.R);
  std::unique_ptr<TExportFile> file;
  TCairoSurfacePtr surface;
  // The page is as large as the drawing, giving one page.
  const cairo_status_t status = OpenVectorFile(fileName, svg, size, size, file, surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    Report(failure + StatusText(status));
    return false;
  }

  TCairoContextPtr context(cairo_create(surface.get()));
  cairo_t* cr = context.get();
  cairo_rectangle(cr, 0, 0, size.X, size.Y);
  cairo_clip(cr);
  const TCellRange range = picture.InGrid();
  // The total matches DrawSweeps: three sweeps over every cell in the grid.
  TProgressCounter progress(callback, 3 * range.Count());
  // Advance(0) lets the callback stop before anything is drawn.
  const bool drawn = progress.Advance(0) && DrawSweeps(cr, picture, {0, 0}, false, progress);
  // The header is drawn after the sweeps, over the top of the picture.
  if (drawn && protocol) DrawProtocolHeader(cr, size.X, true);
  const TProgressCounter::TWritten written = progress.FinishVectorFile(std::move(context), surface.get(), *file, drawn);
  // A stopped export returns false without a message.
  if (written.Stopped) return false;
  if (written.Status != CAIRO_STATUS_SUCCESS) {
    Report(failure + StatusText(written.Status));
    return false;
  }
  return true;
}

bool TGFMapEditor::ExportMultiPage(const std::string& fileName, bool protocol, const TExportPicture& picture,
                                   const TExportProgress& callback) {
  if (!GFMap) return false;
  const TDoublePoint size = RegionSize(picture.UpperLeft, picture.LowerRight, picture.R);
  std::unique_ptr<TExportFile> file;
  TCairoSurfacePtr surface;
  const cairo_status_t status = OpenVectorFile(fileName, false, size, {A4Width, A4Height}, file, surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    Report(GeneralFailureMessage + StatusText(status));
    return false;
  }

  // In a direction where the region is smaller than a page there is one page, clipped to the whole
  // size.
  const bool wide = size.X >= A4Width;
  const bool tall = size.Y >= A4Height;
  // For example, with a page size of 600 and a step of 500, a size of 1200 gives ceil(2.4) = 3
  // pages.
  const int columns = PageCount(size.X, A4Width, PageStepX);
  const int rows = PageCount(size.Y, A4Height, PageStepY);
  const TCellRange range = picture.InGrid();
  // Every page walks all cells again, so the total is multiplied by the number of pages.
  TProgressCounter progress(callback, 3 * range.Count() * columns * rows);

  TCairoContextPtr context(cairo_create(surface.get()));
  cairo_t* cr = context.get();
  bool drawn = progress.Advance(0);
  for (int r = 0; drawn && r < rows; ++r)
    for (int c = 0; drawn && c < columns; ++c) {
      // The part of the region that remains from this page's origin.
      const double pw = wide ? size.X - c * PageStepX : size.X;
      const double ph = tall ? size.Y - r * PageStepY : size.Y;
      cairo_reset_clip(cr);
      cairo_rectangle(cr, 0, 0, pw, ph);
      cairo_clip(cr);
      drawn = DrawSweeps(cr, picture, {c * PageStepX, r * PageStepY}, true, progress);
      // The header goes only on the first row of pages, and its text only on the first page.
      if (drawn && protocol && r == 0) DrawProtocolHeader(cr, A4Width, c == 0);
      cairo_show_page(cr);
    }
  const TProgressCounter::TWritten written = progress.FinishVectorFile(std::move(context), surface.get(), *file, drawn);
  if (written.Stopped) return false;
  if (written.Status != CAIRO_STATUS_SUCCESS) {
    Report(GeneralFailureMessage + StatusText(written.Status));
    return false;
  }
  return true;
}

int TGFMapEditor::PageCount(double size, double pageSize, double step) {
  // A size smaller than one page always gives one page.
  return size < pageSize ? 1 : static_cast<int>(std::ceil(size / step));
}

bool TGFMapEditor::ExportRegionAsPDF(const std::string& fileName, const TExportProgress& progress) {
  // The rows-before, rows-after and columns-around counts differ by format: 2, 0, 2 here, 2, 2, 2
  // for the multi-page PDFs, and 1, 0, 1 for SVG and PNG.
  return ExportSinglePage(fileName, false, false, RegionPicture(2, 0, 2, ExportRadius), progress);
}

bool TGFMapEditor::ExportRegionAsProtocolPDF(const std::string& fileName, const TExportProgress& progress) {
  return ExportSinglePage(fileName, false, true, RegionPicture(2, 0, 2, ExportRadius), progress);
}

bool TGFMapEditor::ExportRegionAsMultiPagePDF(const std::string& fileName, const TExportProgress& progress) {
  return ExportMultiPage(fileName, false, RegionPicture(2, 2, 2, ExportRadius), progress);
}

bool TGFMapEditor::ExportRegionAsMultiPageProtocolPDF(const std::string& fileName, const TExportProgress& progress) {
  return ExportMultiPage(fileName, true, RegionPicture(2, 2, 2, ExportRadius), progress);
}

bool TGFMapEditor::ExportRegionAsSVG(const std::string& fileName, const TExportProgress& progress) {
  return ExportSinglePage(fileName, true, false, RegionPicture(1, 0, 1, ExportRadius), progress);
}

bool TGFMapEditor::ExportMarkedAsPDF(const std::string& fileName, const TExportProgress& progress) {
  if (!GFMap) return false;
  const std::optional<TExportPicture> picture = MarkedPicture();
  if (!picture) {
    Report(NoMarksMessage);
    return false;
  }
  return ExportSinglePage(fileName, false, false, *picture, progress);
}

bool TGFMapEditor::ExportMarkedAsMultiPagePDF(const std::string& fileName, const TExportProgress& progress) {
  if (!GFMap) return false;
  const std::optional<TExportPicture> picture = MarkedPicture();
  if (!picture) {
    Report(NoMarksMessage);
    return false;
  }
  return ExportMultiPage(fileName, false, *picture, progress);
}

bool TGFMapEditor::ExportRegionAsPNG(const std::string& fileName, const TExportProgress& callback) {
  if (!GFMap) return false;
  // The PNG is drawn at its own radius, PNGExportRadius.
  const TExportPicture picture = RegionPicture(1, 0, 1, PNGExportRadius);
  const TDoublePoint size = RegionSize(picture.UpperLeft, picture.LowerRight, picture.R);
  const auto fail = [&](cairo_status_t status) {
    Report(GeneralFailureMessage + StatusText(status));
    return false;
  };
  // Refused before anything is drawn: cairo's side limit, and the memory the image needs.
  if (!(size.X < MaxImageSide + 1 && size.Y < MaxImageSide + 1)) return fail(CAIRO_STATUS_INVALID_SIZE);
  const int width = Rnd(size.X);
  const int height = Rnd(size.Y);
  // The sides are checked again after rounding, which can give 0 for a tiny region.
  if (width <= 0 || height <= 0 || width > MaxImageSide || height > MaxImageSide)
    return fail(CAIRO_STATUS_INVALID_SIZE);
  // The byte count is computed in 64 bits, from the row stride cairo needs for ARGB32 times the
  // height.
  if (int64_t{cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)} * height > MaxImageBytes)
    return fail(CAIRO_STATUS_NO_MEMORY);

  const std::unique_ptr<TExportFile> file = TExportFile::Create(fileName);
  if (!file) return fail(CAIRO_STATUS_WRITE_ERROR);
  const TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) return fail(status);

  TCairoContextPtr context(cairo_create(surface.get()));
  cairo_t* cr = context.get();
  cairo_rectangle(cr, 0, 0, size.X, size.Y);
  cairo_clip(cr);
  const TCellRange range = picture.InGrid();
  TProgressCounter progress(callback, 3 * range.Count());
  const bool drawn = progress.Advance(0) && DrawSweeps(cr, picture, {0, 0}, false, progress);
  // The status is read before the context is released.
  status = cairo_status(cr);
  context.reset();
  // A stop while drawing returns before anything is encoded into the file.
  if (!drawn) return false;
  // Encoding the image into the file is the last phase.
  const TProgressCounter::TWritten written = progress.WriteFile(*file, [&] {
    // A drawing or surface error is reported instead of encoding the image.
    const cairo_status_t image = status != CAIRO_STATUS_SUCCESS ? status : cairo_surface_status(surface.get());
    if (image != CAIRO_STATUS_SUCCESS) return image;
    return cairo_surface_write_to_png_stream(surface.get(), TExportFile::Write, file.get());
  });
  if (written.Stopped) return false;
  if (written.Status != CAIRO_STATUS_SUCCESS) return fail(written.Status);
  return true;
}

bool TGFMapEditor::ExportMarkedAsExchangeFile(const std::string& fileName, const TExportProgress& callback) {
  if (!GFMap) return false;
  // The progress total is the number of marks; the whole export is built in memory before anything
  // is written.
  const auto total = static_cast<int64_t>(FMarkedCells.size());
  TProgressCounter progress(callback, total);
  if (!progress.Advance(0)) return false;
  std::vector<const TGF*> gfs;
  gfs.reserve(FMarkedCells.size());
  for (const TIntegerPoint& p : FMarkedCells) gfs.push_back(&GFMap->getElement(p.X, p.Y));
  TMemorySink bytes;
  TKUVMapExporter().ExportTo(bytes, gfs);
  // The callback may stop the export after building and before writing.
  if (!progress.Advance(total) || !progress.Writing(0)) return false;
  // The writer's errors are raised, as the writer raises them.
  TAtomicFile file(fileName);
  file.Write(bytes.Bytes.data(), bytes.Bytes.size());
  if (!progress.Writing(static_cast<int64_t>(bytes.Bytes.size()))) return false;
  // Commit comes after the last progress check, so a stop before it leaves the file uncommitted.
  file.Commit();
  return true;
}
