// Pieces of the world map picture drawn apart from the view: the pen each GF starts
// from, jobs that draw a rectangle of the map from copies of its GFs, and the worker
// threads that run them.
#pragma once

#include <cairo.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "controls/CairoPtr.h"
#include "model/GF.h"
#include "render/GFRenderer.h"

// The drawing state a GF's pass starts from. Renderers leave caps, joins, widths and
// colours set; every GF of the map starts from the same pen, so its picture does not
// depend on which GFs happened to be drawn before it.
struct TGFPen {
  cairo_line_cap_t Cap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t Join = CAIRO_LINE_JOIN_MITER;
  double Width = 2.0;
  double MiterLimit = 10.0;
  double Red = 0;
  double Green = 0;
  double Blue = 0;
  double Alpha = 1;

  void Apply(cairo_t* cr) const;
  static TGFPen Of(cairo_t* cr);
  bool operator==(const TGFPen&) const = default;
};

// The three passes over the GFs of a map picture: terrain with features and symbols,
// then labels, then outlines.
enum EMapPass : int { MapPassContents = 0, MapPassLabels = 1, MapPassOutlines = 2 };
using TGFPens = std::array<TGFPen, 3>;

// The pen of each pass: what drawing an empty GF in that style leaves behind after
// the passes before, as if an empty GF had been drawn just before.
TGFPens MapPassPens(ERenderStyle style, double R);

// One pass of one GF at origin (x, y) from the pass's pen; the context's state is
// restored afterwards.
void DrawMapPass(cairo_t* cr, TGFRenderer& renderer, const TGFPen& pen, EMapPass pass, const TGF& gf, double x,
                 double y, double R);

// Whether two GFs give the same picture in every style (notes and owners are never drawn).
bool SameMapPicture(const TGF& a, const TGF& b);

// A rectangle in logical units.
struct TLogicalRect {
  double X0 = 0;
  double Y0 = 0;
  double X1 = 0;
  double Y1 = 0;
};

// Where the picture of a GF of radius R at origin (0, 0) may differ between `before`
// and `after` in the style: around each KF whose contents differ, and over the label
// when what the label lists differs. Empty when the pictures are the same.
std::vector<TLogicalRect> ChangedGFAreas(const TGF& before, const TGF& after, ERenderStyle style, double R);

// Where the drawing of any GF of radius R at origin (0, 0) may put ink in the style, by
// the parts of it that can be left out: around each KF (its terrain, symbols and the
// features on its sides), along the outline and, in the protocol style, over the label.
// Pixels outside all of them keep what was there before the GF was drawn.
struct TGFFootprint {
  // KF n at [n - 1].
  std::array<TLogicalRect, KFCount> KFs{};
  std::vector<TLogicalRect> Outline;
  std::vector<TLogicalRect> Label;

  std::vector<TLogicalRect> All() const;
};
TGFFootprint GFFootprint(ERenderStyle style, double R);

// A rectangle of device pixels; X and Y count from the origin of a device grid (the
// window's, or the one that covers the whole world at one zoom).
struct TDeviceRect {
  int64_t X0 = 0;
  int64_t Y0 = 0;
  int64_t X1 = 0;  // exclusive
  int64_t Y1 = 0;  // exclusive

  bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
  int64_t Width() const { return X1 - X0; }
  int64_t Height() const { return Y1 - Y0; }
  int64_t Area() const { return Empty() ? 0 : Width() * Height(); }
  bool Intersects(const TDeviceRect& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
  bool Contains(const TDeviceRect& o) const { return X0 <= o.X0 && Y0 <= o.Y0 && o.X1 <= X1 && o.Y1 <= Y1; }
  TDeviceRect Intersection(const TDeviceRect& o) const;
  TDeviceRect Union(const TDeviceRect& o) const;
  bool operator==(const TDeviceRect&) const = default;
};

// The parts of `rect` outside `cut` (up to four rectangles).
std::vector<TDeviceRect> SubtractRect(const TDeviceRect& rect, const TDeviceRect& cut);

// How far the drawing of a GF may reach beyond its bounding box, in parts of R: the
// tips of the top KF row, features on border sides, symbols of border KF and, in the
// protocol style, labels running past the right edge.
struct TGFReach {
  double Left;
  double Top;
  double Right;
  double Bottom;
};
TGFReach GFReach(ERenderStyle style);
// Added for antialiasing and text hinting.
inline constexpr int64_t GFReachPixels = 2;

// Device pixels the drawing of a GF of radius R may touch, with its bounding-box
// origin at device point (x, y).
TDeviceRect GFDeviceExtent(double x, double y, double R, double scale, ERenderStyle style);
// The device pixels of a GF's logical rectangle (relative to its origin, as in
// ChangedGFAreas and GFFootprint) with the GF's origin at device point (x, y).
TDeviceRect GFDeviceArea(const TLogicalRect& area, double x, double y, double scale);
// Whether any of the parts of a GF with its origin at device point (x, y) reaches into rect.
bool FootprintTouches(const std::vector<TLogicalRect>& parts, double x, double y, double scale,
                      const TDeviceRect& rect);
// The parts of a GF's drawing that reach into rect, with the GF's origin at device point (x, y).
struct TGFPartsTouching {
  TGFRenderer::TKFSet KFs;
  bool Outline = false;
  bool Label = false;
};
TGFPartsTouching GFPartsTouching(const TGFFootprint& footprint, double x, double y, double scale,
                                 const TDeviceRect& rect);
// A surface this many device pixels bigger than a rectangle on every side holds every
// shape of every GF that touches the rectangle, in any style. cairo smooths a shape that
// the left or right edge of its surface cuts differently, in whole pixel rows of it, and
// one that the top edge cuts in the rows below, so pictures that must match are drawn
// with no shape cut there. Cutting rows off at the bottom changes none of the rows above.
int64_t GFDeviceMargin(double R, double scale);

// Copies a rectangle between two RGB24 image surfaces, clipped to both.
void CopyPixels(cairo_surface_t* to, int64_t toX, int64_t toY, cairo_surface_t* from, int64_t fromX, int64_t fromY,
                int64_t width, int64_t height);

// One GF to draw in a job: its grid position, its bounding-box origin in the world
// and a copy of it that nobody changes.
struct TMapJobCell {
  int32_t X = 0;
  int32_t Y = 0;
  double OriginX = 0;
  double OriginY = 0;
  std::shared_ptr<const TGF> GF;
};

// Draws one rectangle of the map picture: white, then the three passes over its GFs in
// the map's order (columns left to right, rows top to bottom in each). Everything a
// worker reads belongs to the job; the view fills it on its own thread and reads the
// result only after Finished ran.
struct TMapDrawJob {
  ERenderStyle Style = RenderStyleClassic;
  double R = 0;
  double Scale = 1;
  // The rectangle to draw, and the margin drawn left of, right of and above it so that
  // no shape touching it is cut there; the surface ends with Rect's last row.
  TDeviceRect Rect;
  int64_t Margin = 0;
  // World point of the drawing surface's top-left corner (Rect's corner less Margin).
  double Left = 0;
  double Top = 0;
  TGFPens Pens;
  // Where in Rect the picture is wanted (all of Rect when empty): the rest of Rect may
  // come out wrong and is not taken from the result.
  std::vector<TDeviceRect> Areas;
  // The GFs whose footprint reaches into Rect. Of each, only the passes and KFs that
  // reach into the wanted areas are drawn; all of it without a footprint.
  std::vector<TMapJobCell> Cells;
  std::shared_ptr<const TGFFootprint> Footprint;
  // Order of drawing: lower tiers first, then the newest requests, then the nearest
  // to the middle of the window.
  int Tier = 0;
  int64_t Serial = 0;
  double Distance = 0;
  bool RunsBefore(const TMapDrawJob& other) const {
    if (Tier != other.Tier) return Tier < other.Tier;
    if (Serial != other.Serial) return Serial > other.Serial;
    return Distance < other.Distance;
  }

  // Written by the worker: Rect with its margin, Rect's top-left corner at (Margin, Margin).
  TCairoSurfacePtr Result;
  std::atomic<bool> Cancelled{false};
  // Runs on the worker thread once the job is drawn or given up; Result is null then.
  std::function<void()> Finished;

  // Bookkeeping of the view, on its thread only.
  uint64_t Epoch = 0;
  // The tiles the picture goes into, or the edge correction it is.
  std::vector<std::string> TileIds;
  std::string PatchKey;
  bool IsPatch = false;
  // The zoom and style the picture belongs to.
  std::string LayerId;

  // Draws the job with the given renderer of the job's style.
  void Draw(TGFRenderer& renderer);
};

// Threads that draw map jobs, each with its own renderers (renderers keep state in
// fields, so they are never shared). Jobs run by priority.
class TMapDrawWorkers {
 public:
  explicit TMapDrawWorkers(int threads);
  ~TMapDrawWorkers();
  TMapDrawWorkers(const TMapDrawWorkers&) = delete;
  TMapDrawWorkers& operator=(const TMapDrawWorkers&) = delete;

  void Submit(std::shared_ptr<TMapDrawJob> job);
  int ThreadCount() const { return static_cast<int>(Threads.size()); }
  // The number of threads to use on this machine.
  static int DefaultThreadCount();

 private:
  void Run();

  std::mutex Mutex;
  std::condition_variable Wake;
  std::vector<std::shared_ptr<TMapDrawJob>> Queue;
  bool Stopping = false;
  std::vector<std::thread> Threads;
};

// Counts finished jobs for a caller that waits for all of them.
class TJobLatch {
 public:
  void Add() {
    std::lock_guard lock(Mutex);
    ++Open;
  }
  void Done() {
    std::lock_guard lock(Mutex);
    if (--Open == 0) AllDone.notify_all();
  }
  void Wait() {
    std::unique_lock lock(Mutex);
    AllDone.wait(lock, [this] { return Open == 0; });
  }

 private:
  std::mutex Mutex;
  std::condition_variable AllDone;
  int Open = 0;
};
