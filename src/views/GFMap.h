// The world map view: one world's GF grid as a scrollable, zoomable hex map with
// selection, marks and export region, and every export of a map region or of the
// marked GFs.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/CairoPtr.h"
#include "controls/Dialogs.h"
#include "controls/PaintBox.h"
#include "controls/ScrollBar.h"
#include "model/Map.h"
#include "render/GFRenderer.h"

// The phases of an export: the picture is drawn, then the file is written (cairo
// finishing a PDF or SVG, or encoding a PNG).
enum class EExportPhase { Drawing, Writing };
// Called while an export runs: while drawing with the work done and the work in all,
// while writing with the bytes written so far and a total of 0 (not known before).
// Returning false stops the export in either phase, which then leaves no file behind.
using TExportProgress = std::function<bool(EExportPhase phase, int64_t done, int64_t total)>;

class TMapDrawAhead;

class TGFMapEditor : public TCairoPaintBox {
 public:
  // 15 mm in points: the GF radius of the PDF and SVG exports.
  static constexpr double ExportRadius = 42.51968;
  static constexpr double PNGExportRadius = 177.0;
  static constexpr double A4Width = 595.3;
  static constexpr double A4Height = 841.9;
  // Neighbouring pages of a multi-page export overlap by 20 mm.
  static constexpr double PageStepX = 538.607086614;
  static constexpr double PageStepY = 785.207086614;
  // cairo's limit for either side of an image surface, and the most memory a PNG
  // export may ask for.
  static constexpr int MaxImageSide = 32767;
  static constexpr int64_t MaxImageBytes = int64_t{1} << 30;

  TGFMapEditor();
  ~TGFMapEditor() override;

  // The map shown; not owned. Nothing is drawn or exported without one.
  TGFMap* GFMap = nullptr;
  // Where export failures are reported; not owned. Without it they go unreported
  // (the export still returns false).
  TDialogs* Dialogs = nullptr;
  // "Stygien" or "Eldrien": the base of proposed export file names.
  std::string PlaneName;

  // Position = world x (y) of the view centre.
  TScrollBarState HorzScrollBar;
  TScrollBarState VertScrollBar;

  std::function<void(TGFMapEditor& sender)> OnMarkedCellsChanged;
  // Raised after the wheel changed the zoom (Ctrl+wheel), so a zoom control can follow.
  std::function<void(TGFMapEditor& sender)> OnZoomChanged;
  // Raised after the part of the map shown moved or changed its scale (a scroll, a
  // centring, a zoom), so that what is shown under the pointer can follow.
  std::function<void(TGFMapEditor& sender)> OnViewMoved;

  // The zoom steps in percent; CellRadius = tag / 100 * 64.
  static constexpr std::array<int, 7> ZoomTags{25, 50, 75, 100, 125, 150, 200};
  // The most memory the cached map pictures, the GF copies and the buffers take together.
  static constexpr int64_t CacheLimit = int64_t{256} << 20;

  bool NeedsRebuild() const { return FNeedsRebuild; }
  // The map may have changed behind the view's back (an edit in the GF editor):
  // the back buffer is rebuilt on the next draw. With tiled drawing only the parts
  // under GFs that differ from what was drawn are drawn again.
  void InvalidateMap();
  // GF (x, y) of the map changed (an edit, a paste, a cut, an undo): cheaper than
  // InvalidateMap when the changed cells are known.
  void GFChanged(int32_t x, int32_t y);

  // Tiled drawing (on at creation) keeps pieces of the picture for reuse and draws
  // them on worker threads; off, every rebuild draws the whole window from the map.
  // Both give the same picture. Renderers of other classes than the three styles'
  // are always drawn whole.
  void SetTiledDrawing(bool on);
  bool TiledDrawing() const { return FTiledDrawing; }
  // Whether the back buffer shows the exact picture. Without a host (HostPost unset)
  // every draw completes it at once; with one, pieces may follow on later draws.
  bool PictureComplete() const;
  // Whether worker threads still draw pieces for this view (the window or the ring
  // around it drawn ahead).
  bool DrawingPending() const;
  // Bytes held by the cached pictures, the GF copies and the buffers.
  int64_t CacheBytes() const;
  // Draws the overview pictures of both worlds while the program is idle; not owned.
  // Set by TMapDrawAhead::Attach.
  TMapDrawAhead* DrawAhead() const { return FDrawAhead; }
  // Stops the worker threads and forgets the work in progress; the next draw starts
  // them again. A host calls it before it goes away; the destructor calls it too.
  void StopDrawing();

  TGFRenderer& GFRenderer() const { return *FGFRenderer; }
  // Takes the new renderer (a null one changes nothing) and redraws the map in its style.
  void SetGFRenderer(std::unique_ptr<TGFRenderer> renderer);

  double CellRadius() const { return FCellRadius; }
  double CellHalfHeight() const { return FCellHalfHeight; }
  // The zoom: new ranges and steps, then the selected GF comes to the centre.
  void SetCellRadius(double radius);
  // Zooms to `radius` keeping the world point under the view point (px, py) in place.
  void ZoomAround(double radius, double px, double py);

  TIntegerPoint SelectedCell() const { return FSelectedCell; }
  // Column kept in 0..100, row in 0..77. Neither repaints nor scrolls.
  void SelectCell(int32_t x, int32_t y);
  // The selected cell's GF, created when the cell is empty.
  TGF& SelectedGF();
  // Stores gf into the selected cell (an empty GF clears it) and redraws.
  void SetSelectedGF(std::unique_ptr<TGF> gf);

  // Scrolls so that the centre of GF (x, y) comes to the view centre, as far as
  // the ranges allow.
  void CenterOn(int32_t x, int32_t y);

  // The corners of the export region. The setters keep upper-left <= lower-right;
  // the references let the settings store values as they are.
  const TIntegerPoint& ExportRegionUpperLeft() const { return FExportRegionUpperLeft; }
  TIntegerPoint& ExportRegionUpperLeft() { return FExportRegionUpperLeft; }
  const TIntegerPoint& ExportRegionLowerRight() const { return FExportRegionLowerRight; }
  TIntegerPoint& ExportRegionLowerRight() { return FExportRegionLowerRight; }
  void SetExportRegionUpperLeft(TIntegerPoint p);
  void SetExportRegionLowerRight(TIntegerPoint p);

  // Marks, in marking order; a position may appear more than once.
  const std::vector<TIntegerPoint>& MarkedCells() const { return FMarkedCells; }
  bool IsMarked(int32_t x, int32_t y) const;
  void Mark(TIntegerPoint p);
  void Unmark(TIntegerPoint p);
  void ToggleMark(TIntegerPoint p);
  void ClearMarks();
  // Replaces all marks at once (one redraw, one OnMarkedCellsChanged).
  void SetMarks(std::vector<TIntegerPoint> marks);

  // The grid position under a point of the view; (0, 0) when no GF lies there.
  TIntegerPoint CellAt(double px, double py);

  // The draw handler: the back buffer (rebuilt when needed) and the overlays.
  void DrawMap(cairo_t* cr);
  // Back buffer rebuilds so far.
  int64_t RebuildCount() const { return FRebuildCount; }

  // The left button selects (with Shift it toggles the mark); the middle button drags
  // the map. Wheel and drag never change selection, marks or export region.
  void MouseDown(EMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(EMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  // Scrolls (Shift: horizontally); with Ctrl steps through the zoom tags around the pointer.
  bool MouseWheel(const TWheelEvent& event) override;
  void KeyDown(int& key, TShiftState shift) override;

  // Exports; each returns true when the file was written. Failures are reported
  // through Dialogs; a stopped export writes nothing.
  bool ExportRegionAsPDF(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportRegionAsProtocolPDF(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportRegionAsMultiPagePDF(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportRegionAsMultiPageProtocolPDF(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportRegionAsSVG(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportRegionAsPNG(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportMarkedAsPDF(const std::string& fileName, const TExportProgress& progress = {});
  bool ExportMarkedAsMultiPagePDF(const std::string& fileName, const TExportProgress& progress = {});
  // Errors of the exchange-file writer are raised, as the writer raises them.
  bool ExportMarkedAsExchangeFile(const std::string& fileName, const TExportProgress& progress = {});

  // Size of the drawing of a region at radius R: from the top-left of the upper-left
  // GF's bounding box to the bottom-right of the lower-right one's.
  static TDoublePoint RegionSize(TIntegerPoint upperLeft, TIntegerPoint lowerRight, double R);
  // Pages along one side of a multi-page export: one while the drawing is smaller
  // than the page, else as many overlapping steps as it takes.
  static int PageCount(double size, double pageSize, double step);

 protected:
  void DoDraw(cairo_t* cr) override { DrawMap(cr); }
  void ContextCreated() override;
  void Resized() override;

 private:
  struct TWindow {
    double Left, Top, Right, Bottom;
  };
  // Rows and columns an export sweeps over; empty when a last is below its first.
  struct TCellRange {
    int32_t FirstRow, LastRow, FirstColumn, LastColumn;
    int64_t Count() const;
  };
  // What an export draws: the frame of a region and the cells swept around it.
  struct TExportPicture {
    TIntegerPoint UpperLeft;
    TIntegerPoint LowerRight;
    TCellRange Range;
    double R;
    // Only marked cells show their GF; row and number labels along the edges.
    bool Marked = false;
    // The part of Range inside the grid: the cells that are drawn.
    TCellRange InGrid() const;
  };
  class TProgressCounter;

  // Halves go to the even neighbour.
  static int Rnd(double v);
  // e: half the height of a GF of radius R.
  static double HalfHeight(double R);

  // Bounding-box origin of the GF dx columns right of and dy rows below a GF whose
  // origin is (0, 0); each column sits e higher than the one on its left.
  static TDoublePoint GridOffset(int32_t dx, int32_t dy, double R);
  // Bounding-box origin of GF (x, y) in the world at radius R.
  static TDoublePoint WorldOrigin(int32_t x, int32_t y, double R) { return GridOffset(x, y + 50, R); }
  // The view's window into the world, centred on the two scroll positions.
  TWindow Window() const;
  bool IsVisible(const TWindow& window, TDoublePoint origin) const { return VisibleAt(window, origin, FCellRadius); }
  // Whether a GF with that origin is drawn in the window at radius R.
  static bool VisibleAt(const TWindow& window, TDoublePoint origin, double R);
  std::optional<TIntegerPoint> HitCell(double px, double py);

  struct TTiledDrawing;
  friend class TMapDrawAhead;

  // How much pictures drawn ahead are worth when memory is short; the lowest go first.
  enum EAheadRank : int {
    AheadRankHalfZoom = 0,
    AheadRankNone = 1,
    AheadRankOtherWorld = 2,
    AheadRankShownWorld = 3,
  };
  struct TAheadTarget {
    double R;
    int Rank;
    // Device pixels per logical pixel of the screen the views are on.
    double Scale = 1;
  };
  enum class EAheadStep { Done, Working, Blocked };
  // Starts drawing pending pieces of the whole world at the target's zoom, in the
  // style shown, as laid out for a window of the given size (in logical pixels at the
  // target's scale), with up to `most` jobs
  // under way. Blocked when memory holds no more of it.
  EAheadStep DrawAheadStep(const TAheadTarget& target, int width, int height, int most);
  // The zooms drawn ahead from now on with their worth; the others go.
  void KeepAhead(const std::vector<TAheadTarget>& targets);
  void StopDrawingAhead();
  void AheadJobFinished();
  // The pictures drawn ahead may need work again (an edit, a style or size change).
  void AheadStale();
  void NoteInput();
  // Whether pieces of the window or of the ring around it are under way.
  bool ForegroundDrawing() const;
  // The views whose caches share the limit.
  std::vector<TGFMapEditor*> CacheSharers();
  // Frees the pieces of the views worth least, below `belowRank`, until `need` more
  // bytes fit under the limit; false when they do not.
  static bool FitCaches(const std::vector<TGFMapEditor*>& views, int64_t need, int belowRank);
  static bool IsStyleRenderer(const TGFRenderer& renderer);

  void ScrollBarChange(TScrollBarState& sender);
  void RecreateBackBuffer();
  // The plain full rebuild: every visible GF drawn from the map into the back buffer.
  void RebuildBackBuffer(const TWindow& window);
  bool UsesTiles() const;
  // Puts the back buffer together from cached pieces, drawing the missing ones.
  void ComposeTiled(const TWindow& window);
  // The column's number along the top.
  void DrawColumnLabel(cairo_t* cr, int32_t x, const TWindow& window);
  void DrawRowLabels(cairo_t* cr, const TWindow& window);
  // Applies a new radius: ranges and steps, no scrolling.
  void ApplyRadius(double radius);
  // Moves both scroll positions by whole pixels with one repaint.
  void ScrollBy(double dx, double dy);
  void HexagonPath(cairo_t* cr, TDoublePoint origin);
  void MarksChanged();

  TExportPicture RegionPicture(int32_t rowsBefore, int32_t rowsAfter, int32_t columnsAround, double R) const;
  std::optional<TExportPicture> MarkedPicture();
  bool ExportSinglePage(const std::string& fileName, bool svg, bool protocol, const TExportPicture& picture,
                        const TExportProgress& progress);
  bool ExportMultiPage(const std::string& fileName, bool protocol, const TExportPicture& picture,
                       const TExportProgress& progress);
  // The three sweeps, each GF at its picture origin minus shift; with a page, only
  // the GFs whose shifted origin lies near the page. False when stopped.
  bool DrawSweeps(cairo_t* cr, const TExportPicture& picture, TDoublePoint shift, bool pageOnly,
                  TProgressCounter& progress);
  void DrawMarkedLabels(cairo_t* cr, const TExportPicture& picture, int32_t x, int32_t y, TDoublePoint origin);
  void DrawProtocolHeader(cairo_t* cr, double pageWidth, bool text);
  void Report(const std::string& text) const;

  bool FNeedsRebuild = false;
  std::unique_ptr<TGFRenderer> FGFRenderer;
  TIntegerPoint FSelectedCell{50, 26};
  std::vector<TIntegerPoint> FMarkedCells;
  double FCellRadius = 64.0;
  double FCellHalfHeight;
  TIntegerPoint FExportRegionUpperLeft{50, 26};
  TIntegerPoint FExportRegionLowerRight{50, 26};
  TCairoSurfacePtr BackBufferSurface;

  bool HandlesResize = false;
  // While set, scroll changes do not repaint (zooming and centring repaint once at the end).
  bool HoldRepaint = false;
  bool MovedWhileHeld = false;
  // Raises OnViewMoved when scroll positions or radius differ from when it last did.
  void ReportViewMoved();
  struct TShownPart {
    int Horz;
    int Vert;
    double Radius;
    bool operator==(const TShownPart&) const = default;
  };
  TShownPart FReportedPart{0, 0, 64.0};
  int64_t FRebuildCount = 0;
  // Stands in for the unmarked cells of the marked-GF exports.
  std::unique_ptr<TGF> EmptyGF;

  bool FTiledDrawing = true;
  std::shared_ptr<TTiledDrawing> Tiled;
  TMapDrawAhead* FDrawAhead = nullptr;
  // Middle-button drag: where it started and the scroll positions then.
  bool Dragging = false;
  int DragX = 0;
  int DragY = 0;
  int DragHorz = 0;
  int DragVert = 0;
  // Parts of wheel turns not acted on yet.
  double WheelZoomRest = 0;
  double WheelRestX = 0;
  double WheelRestY = 0;
};
