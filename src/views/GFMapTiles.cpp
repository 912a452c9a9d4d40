// Pens, per-pass drawing, picture comparison, draw jobs and the worker threads of the
// tiled world map picture.
#include "views/GFMapTiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "render/ShapeCache.h"

// Draws the map picture in separate pieces that must match pixel for pixel when they are put
// together. Each pass of each GF starts from a fixed pen. Comparisons and footprints give the
// logical rectangles a change or a GF can reach, and the device helpers turn these into padded
// pixel rectangles. A TMapDrawJob draws its Rect plus a margin on its own surface, leaving out the
// parts that miss the wanted areas. TMapDrawWorkers threads take the queued jobs in RunsBefore
// order, keep one renderer per style, and call Finished after each job.
void TGFPen::Apply(cairo_t* cr) const {
  cairo_set_line_cap(cr, Cap);
  cairo_set_line_join(cr, Join);
  cairo_set_line_width(cr, Width);
  cairo_set_miter_limit(cr, MiterLimit);
  cairo_set_source_rgba(cr, Red, Green, Blue, Alpha);
}

// When the source is not a solid colour, cairo_pattern_get_rgba fails and the pen falls back to
// opaque black.
TGFPen TGFPen::Of(cairo_t* cr) {
  TGFPen pen;
  pen.Cap = cairo_get_line_cap(cr);
  pen.Join = cairo_get_line_join(cr);
  pen.Width = cairo_get_line_width(cr);
  pen.MiterLimit = cairo_get_miter_limit(cr);
  if (cairo_pattern_get_rgba(cairo_get_source(cr), &pen.Red, &pen.Green, &pen.Blue, &pen.Alpha) !=
      CAIRO_STATUS_SUCCESS) {
    pen.Red = pen.Green = pen.Blue = 0;
    pen.Alpha = 1;
  }
  return pen;
}

// The renderer is new, so no state from earlier drawing leaks in. Each pen is read right after its
// own pass's calls, in the contents, labels, outlines order that DrawMapPass and TMapDrawJob::Draw
// use.
TGFPens MapPassPens(ERenderStyle style, double R) {
  const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
  const TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const TCairoContextPtr context(cairo_create(surface.get()));
  cairo_t* cr = context.get();
  // Only the state left behind counts, not the pixels.
  cairo_rectangle(cr, 0, 0, 0, 0);
  cairo_clip(cr);
  const TGF empty;
  TGFPens pens;
  renderer->DrawKFs(cr, empty, 0, 0, R);
  renderer->DrawGF(cr, empty, 0, 0, R);
  pens[MapPassContents] = TGFPen::Of(cr);
  renderer->DrawLabels(cr, empty, 0, 0, R);
  pens[MapPassLabels] = TGFPen::Of(cr);
  renderer->DrawOutline(cr, empty, 0, 0, R);
  pens[MapPassOutlines] = TGFPen::Of(cr);
  return pens;
}

// The restore means that state a renderer leaves behind never reaches the next GF, which sets its
// own pen instead.
void DrawMapPass(cairo_t* cr, TGFRenderer& renderer, const TGFPen& pen, EMapPass pass, const TGF& gf, double x,
                 double y, double R) {
  cairo_save(cr);
  pen.Apply(cr);
  switch (pass) {
    case MapPassContents:
      renderer.DrawKFs(cr, gf, x, y, R);
      renderer.DrawGF(cr, gf, x, y, R);
      break;
    case MapPassLabels: renderer.DrawLabels(cr, gf, x, y, R); break;
    case MapPassOutlines: renderer.DrawOutline(cr, gf, x, y, R); break;
  }
  cairo_restore(cr);
}

namespace {

bool SameKf(const TKf& p, const TKf& q) {
  return p.Terrain() == q.Terrain() && p.TradeCenter() == q.TradeCenter() && p.Building() == q.Building() &&
         p.SpecialBuilding() == q.SpecialBuilding() && p.Slope == q.Slope && p.River == q.River &&
         p.Rapids == q.Rapids && p.Wall == q.Wall && p.Pass == q.Pass && p.Road == q.Road && p.Gate == q.Gate &&
         p.Cliff == q.Cliff && p.Passage == q.Passage && p.Bridge == q.Bridge && p.Landing == q.Landing &&
         p.Trench == q.Trench && p.Wadi == q.Wadi && p.Channel == q.Channel;
}

// What a protocol label lists of a KF.
bool SameLabelItems(const TKf& p, const TKf& q) {
  return p.TradeCenter() == q.TradeCenter() && p.Building() == q.Building() &&
         p.SpecialBuilding() == q.SpecialBuilding() && p.Wall == q.Wall && p.Trench == q.Trench;
}

}  // namespace

// Only Coord, TradeCenters and each KF from 1 to KFCount are compared, the KFs under SameKf.
bool SameMapPicture(const TGF& a, const TGF& b) {
  if (!(a.Coord == b.Coord) || a.TradeCenters != b.TradeCenters) return false;
  for (int n = 1; n <= KFCount; ++n)
    if (!SameKf(a.Kf(n), b.Kf(n))) return false;
  return true;
}

namespace {

// Around a KF's centre, in KF radii: terrain and symbols stay near the KF; features on
// a side reach a little past the neighbouring KF's centre line.
constexpr double TerrainReach = 1.15;
constexpr double FeatureReach = 1.6;

// Gives a square of half-side reach times the KF radius around KF n's centre. For example, reach
// 1.6 with a KF radius of 10 gives a square 32 wide.
TLogicalRect AroundKF(const TGFRenderer& geometry, int n, double reach) {
  const TDoublePoint c = geometry.KFCentreOffset(n);
  const double r = reach * geometry.KFRadius();
  return {c.X - r, c.Y - r, c.X + r, c.Y + r};
}

// The protocol label of a GF at origin (0, 0). Its lower rows start further left, along
// the upper-left side, with their symbols reaching past the start.
TLogicalRect LabelArea(double R) {
  // With Top 0.16 and a protocol Right of 0.25, R = 10 gives x from 0 to 22.5 and y from -1.6 to
  // 10.
  const TGFReach reach = GFReach(RenderStyleProtocol);
  return {0, -reach.Top * R, (2 + reach.Right) * R, 1.0 * R};
}

}  // namespace

// Only KF centres and radii are read, so a classic renderer serves every style. A KF whose only
// change is its Road gives one square of FeatureReach and no label area. A KF whose terrain alone
// changed gives the smaller TerrainReach square.
std::vector<TLogicalRect> ChangedGFAreas(const TGF& before, const TGF& after, ERenderStyle style, double R) {
  std::vector<TLogicalRect> areas;
  TClassicGFRenderer geometry;
  geometry.SetGFRadius(R);
  bool labelChanged = !(before.Coord == after.Coord) || before.TradeCenters != after.TradeCenters;
  for (int n = 1; n <= KFCount; ++n) {
    const TKf& p = before.Kf(n);
    const TKf& q = after.Kf(n);
    if (SameKf(p, q)) continue;
    const bool features = p.Slope != q.Slope || p.River != q.River || p.Rapids != q.Rapids || p.Wall != q.Wall ||
                          p.Pass != q.Pass || p.Road != q.Road || p.Gate != q.Gate || p.Cliff != q.Cliff ||
                          p.Passage != q.Passage || p.Bridge != q.Bridge || p.Landing != q.Landing ||
                          p.Trench != q.Trench || p.Wadi != q.Wadi || p.Channel != q.Channel;
    areas.push_back(AroundKF(geometry, n, features ? FeatureReach : TerrainReach));
    if (!SameLabelItems(p, q)) labelChanged = true;
  }
  if (labelChanged && style == RenderStyleProtocol) areas.push_back(LabelArea(R));
  return areas;
}

std::vector<TLogicalRect> TGFFootprint::All() const {
  std::vector<TLogicalRect> parts(KFs.begin(), KFs.end());
  parts.insert(parts.end(), Outline.begin(), Outline.end());
  parts.insert(parts.end(), Label.begin(), Label.end());
  return parts;
}

// Every KF square uses the larger FeatureReach, so it covers whatever ChangedGFAreas can report
// for that KF.
TGFFootprint GFFootprint(ERenderStyle style, double R) {
  TClassicGFRenderer geometry;
  geometry.SetGFRadius(R);
  TGFFootprint footprint;
  for (int n = 1; n <= KFCount; ++n)
    footprint.KFs[static_cast<size_t>(n - 1)] = AroundKF(geometry, n, FeatureReach);
  // The outline with the stroke's width on either side, corners included; the slanted
  // sides in short pieces, so that the parts hug them.
  const double w = 0.15 * geometry.KFRadius();
  const THexagon corners = geometry.GFHexagon(0, 0, R);
  constexpr int Pieces = 8;
  // Piece j runs from fraction j/8 to (j+1)/8 of the way to the next corner, wrapping from the
  // last corner to the first, and is padded by w on every side.
  for (size_t i = 0; i < corners.size(); ++i) {
    const TDoublePoint& a = corners[i];
    const TDoublePoint& b = corners[(i + 1) % corners.size()];
    for (int j = 0; j < Pieces; ++j) {
      const TDoublePoint p{a.X + (b.X - a.X) * j / Pieces, a.Y + (b.Y - a.Y) * j / Pieces};
      const TDoublePoint q{a.X + (b.X - a.X) * (j + 1) / Pieces, a.Y + (b.Y - a.Y) * (j + 1) / Pieces};
      footprint.Outline.push_back(
          {std::min(p.X, q.X) - w, std::min(p.Y, q.Y) - w, std::max(p.X, q.X) + w, std::max(p.Y, q.Y) + w});
    }
  }
  if (style == RenderStyleProtocol) footprint.Label.push_back(LabelArea(R));
  return footprint;
}

TDeviceRect TDeviceRect::Intersection(const TDeviceRect& o) const {
  TDeviceRect r{std::max(X0, o.X0), std::max(Y0, o.Y0), std::min(X1, o.X1), std::min(Y1, o.Y1)};
  if (r.Empty()) return {};
  return r;
}

TDeviceRect TDeviceRect::Union(const TDeviceRect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(X0, o.X0), std::min(Y0, o.Y0), std::max(X1, o.X1), std::max(Y1, o.Y1)};
}

// The strips above and below span rect's full width, while the left and right strips span only the
// cut's rows, so no two pieces overlap. For example, (0,0)-(10,10) less (3,3)-(5,5) gives
// (0,0)-(10,3), (0,5)-(10,10), (0,3)-(3,5) and (5,3)-(10,5).
std::vector<TDeviceRect> SubtractRect(const TDeviceRect& rect, const TDeviceRect& cut) {
  const TDeviceRect inner = rect.Intersection(cut);
  if (inner.Empty()) return {rect};
  std::vector<TDeviceRect> parts;
  const auto add = [&](TDeviceRect r) {
    if (!r.Empty()) parts.push_back(r);
  };
  add({rect.X0, rect.Y0, rect.X1, inner.Y0});    // above
  add({rect.X0, inner.Y1, rect.X1, rect.Y1});    // below
  add({rect.X0, inner.Y0, inner.X0, inner.Y1});  // left
  add({inner.X1, inner.Y0, rect.X1, inner.Y1});  // right
  return parts;
}

TGFReach GFReach(ERenderStyle style) {
  return {0.12, 0.16, style == RenderStyleProtocol ? 0.25 : 0.12, 0.09};
}

// The box is 2R wide and 2e = R·sqrt(3) high, widened by the reaches and rounded outward. For
// example, x = y = 0, R = 10, scale 1 in the classic style gives left -4, top -4, right
// ceil(21.2)+2 = 24 and bottom ceil(18.22)+2 = 21.
TDeviceRect GFDeviceExtent(double x, double y, double R, double scale, ERenderStyle style) {
  const TGFReach reach = GFReach(style);
  const double e = R * std::sqrt(3.0) / 2;
  return {static_cast<int64_t>(std::floor(x - reach.Left * R * scale)) - GFReachPixels,
          static_cast<int64_t>(std::floor(y - reach.Top * R * scale)) - GFReachPixels,
          static_cast<int64_t>(std::ceil(x + (2 + reach.Right) * R * scale)) + GFReachPixels,
          static_cast<int64_t>(std::ceil(y + (2 * e + reach.Bottom * R) * scale)) + GFReachPixels};
}

TDeviceRect GFDeviceArea(const TLogicalRect& area, double x, double y, double scale) {
  return {static_cast<int64_t>(std::floor(x + area.X0 * scale)) - GFReachPixels,
          static_cast<int64_t>(std::floor(y + area.Y0 * scale)) - GFReachPixels,
          static_cast<int64_t>(std::ceil(x + area.X1 * scale)) + GFReachPixels,
          static_cast<int64_t>(std::ceil(y + area.Y1 * scale)) + GFReachPixels};
}

bool FootprintTouches(const std::vector<TLogicalRect>& parts, double x, double y, double scale,
                      const TDeviceRect& rect) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const TLogicalRect& part) { return GFDeviceArea(part, x, y, scale).Intersects(rect); });
}

// The set is indexed by the KF number n, while the footprint array holds KF n at n - 1.
TGFPartsTouching GFPartsTouching(const TGFFootprint& footprint, double x, double y, double scale,
                                 const TDeviceRect& rect) {
  TGFPartsTouching parts;
  for (int n = 1; n <= KFCount; ++n)
    parts.KFs[static_cast<size_t>(n)] =
        GFDeviceArea(footprint.KFs[static_cast<size_t>(n - 1)], x, y, scale).Intersects(rect);
  parts.Outline = FootprintTouches(footprint.Outline, x, y, scale, rect);
  parts.Label = FootprintTouches(footprint.Label, x, y, scale, rect);
  return parts;
}

// The protocol reach is the widest, so one margin serves every style. For example, R = 10 at scale
// 1 gives ceil(23.7) = 24, plus 4, plus 2, which is 30.
int64_t GFDeviceMargin(double R, double scale) {
  const TGFReach reach = GFReach(RenderStyleProtocol);
  return static_cast<int64_t>(std::ceil((2 + reach.Left + reach.Right) * R * scale)) + 2 * GFReachPixels + 2;
}

// A negative start on either side moves the other side's start forward and shortens the run by the
// same amount. For example, toX -3 with width 10 becomes toX 0, fromX 3 and width 7. The run is
// then cut to fit both surfaces.
void CopyPixels(cairo_surface_t* to, int64_t toX, int64_t toY, cairo_surface_t* from, int64_t fromX, int64_t fromY,
                int64_t width, int64_t height) {
  const int64_t toW = cairo_image_surface_get_width(to);
  const int64_t toH = cairo_image_surface_get_height(to);
  const int64_t fromW = cairo_image_surface_get_width(from);
  const int64_t fromH = cairo_image_surface_get_height(from);
  // Clip against both surfaces.
  if (toX < 0) {
    fromX -= toX;
    width += toX;
    toX = 0;
  }
  if (toY < 0) {
    fromY -= toY;
    height += toY;
    toY = 0;
  }
  if (fromX < 0) {
    toX -= fromX;
    width += fromX;
    fromX = 0;
  }
  if (fromY < 0) {
    toY -= fromY;
    height += fromY;
    fromY = 0;
  }
  width = std::min({width, toW - toX, fromW - fromX});
  height = std::min({height, toH - toY, fromH - fromY});
  if (width <= 0 || height <= 0) return;
  // Flushing before raw access and marking the rectangle dirty afterwards keep cairo's view of
  // both surfaces in step with the bytes.
  cairo_surface_flush(from);
  cairo_surface_flush(to);
  const int toStride = cairo_image_surface_get_stride(to);
  const int fromStride = cairo_image_surface_get_stride(from);
  unsigned char* toData = cairo_image_surface_get_data(to);
  const unsigned char* fromData = cairo_image_surface_get_data(from);
  // Each pixel takes four bytes, and each row is addressed by its own surface's stride.
  for (int64_t row = 0; row < height; ++row)
    std::memcpy(toData + (toY + row) * toStride + toX * 4, fromData + (fromY + row) * fromStride + fromX * 4,
                static_cast<size_t>(width) * 4);
  cairo_surface_mark_dirty_rectangle(to, static_cast<int>(toX), static_cast<int>(toY), static_cast<int>(width),
                                     static_cast<int>(height));
}

// The device scale lets the renderer work in logical units. Parts are worked out for all cells
// first; then each pass runs over all cells, so labels and outlines lie over every neighbour's
// contents.
void TMapDrawJob::Draw(TGFRenderer& renderer) {
  // No margin below: rows cut off there change nothing above them.
  TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(Rect.Width() + 2 * Margin),
                                                      static_cast<int>(Rect.Height() + Margin)));
  cairo_surface_set_device_scale(surface.get(), Scale, Scale);
  {
    const TCairoContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const TShapeCache::TUse shapes(TShapeCache::ThisThread(), surface.get());
    renderer.SetGFRadius(R);
    // What of each GF reaches into the wanted areas, at their place on the surface.
    std::vector<TDeviceRect> wanted;
    // This moves the areas from the world device grid to surface pixels, where Rect's corner sits
    // at (Margin, Margin).
    for (const TDeviceRect& area : Areas.empty() ? std::vector<TDeviceRect>{Rect} : Areas)
      wanted.push_back({area.X0 - Rect.X0 + Margin, area.Y0 - Rect.Y0 + Margin, area.X1 - Rect.X0 + Margin,
                        area.Y1 - Rect.Y0 + Margin});
    std::vector<TGFPartsTouching> parts(Cells.size());
    for (size_t i = 0; i < Cells.size(); ++i) {
      TGFPartsTouching& p = parts[i];
      if (!Footprint) {
        p.KFs.set();
        p.Outline = p.Label = true;
        continue;
      }
      for (const TDeviceRect& area : wanted) {
        // The parts found for each wanted area are OR-ed together, with the cell's origin given in
        // device pixels on the surface.
        const TGFPartsTouching q = GFPartsTouching(*Footprint, (Cells[i].OriginX - Left) * Scale,
                                                   (Cells[i].OriginY - Top) * Scale, Scale, area);
        p.KFs |= q.KFs;
        p.Outline = p.Outline || q.Outline;
        p.Label = p.Label || q.Label;
      }
    }
    for (const EMapPass pass : {MapPassContents, MapPassLabels, MapPassOutlines})
      for (size_t i = 0; i < Cells.size(); ++i) {
        // A cancel ends each pass's loop at once; the check after the passes then returns while
        // Result is still null.
        if (Cancelled.load(std::memory_order_relaxed)) break;
        const TGFPartsTouching& p = parts[i];
        if (pass == MapPassContents ? p.KFs.none() : pass == MapPassLabels ? !p.Label : !p.Outline) continue;
        const TMapJobCell& cell = Cells[i];
        // The renderer is reused for later cells and jobs, so it is reset to show all KFs after
        // every call.
        if (pass == MapPassContents) renderer.SetShownKFs(p.KFs);
        DrawMapPass(cr, renderer, Pens[pass], pass, *cell.GF, cell.OriginX - Left, cell.OriginY - Top, R);
        renderer.ShowAllKFs();
      }
    if (Cancelled.load(std::memory_order_relaxed)) return;
  }
  cairo_surface_flush(surface.get());
  Result = std::move(surface);
}

TMapDrawWorkers::TMapDrawWorkers(int threads) {
  for (int i = 0; i < std::max(threads, 1); ++i) Threads.emplace_back([this] { Run(); });
}

// Queued jobs are dropped and waiting workers return. A job already being drawn finishes before
// its thread is joined.
TMapDrawWorkers::~TMapDrawWorkers() {
  {
    std::lock_guard lock(Mutex);
    Stopping = true;
    Queue.clear();
  }
  Wake.notify_all();
  for (std::thread& thread : Threads) thread.join();
}

int TMapDrawWorkers::DefaultThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // An unknown core count gives 2; otherwise the count is capped at 4, so 8 cores give 4.
  return cores == 0 ? 2 : static_cast<int>(std::clamp(cores, 1u, 4u));
}

void TMapDrawWorkers::Submit(std::shared_ptr<TMapDrawJob> job) {
  {
    std::lock_guard lock(Mutex);
    Queue.push_back(std::move(job));
  }
  Wake.notify_one();
}

void TMapDrawWorkers::Run() {
  // Its shape cache from the start, so that the memory budget leaves room for it.
  TShapeCache::ThisThread();
#if defined(__linux__)
  // The event loop's thread comes first, so that the view follows the hand while
  // pieces are drawn: workers do not preempt it when they wake, and yield to it.
  const sched_param batch{};
  // SCHED_BATCH requires a priority of 0, which the value-initialised param supplies. The nice
  // value of 10 applies to this thread alone, because its thread id is passed.
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  // There is one renderer per style, made on first use and kept for this thread's later jobs.
  std::array<std::unique_ptr<TGFRenderer>, 3> renderers;
  for (;;) {
    std::shared_ptr<TMapDrawJob> job;
    {
      std::unique_lock lock(Mutex);
      Wake.wait(lock, [this] { return Stopping || !Queue.empty(); });
      if (Stopping) return;
      const auto first =
          std::min_element(Queue.begin(), Queue.end(), [](const auto& a, const auto& b) { return a->RunsBefore(*b); });
      job = std::move(*first);
      Queue.erase(first);
    }
    if (!job->Cancelled.load()) {
      std::unique_ptr<TGFRenderer>& renderer = renderers[job->Style];
      if (!renderer) renderer = CreateGFRenderer(job->Style);
      job->Draw(*renderer);
    }
    // Finished runs whether the job was drawn, skipped as cancelled, or given up while drawing.
    if (job->Finished) job->Finished();
  }
}
