// Tiled drawing of the world map view: pieces of the picture kept per zoom and style,
// drawn on worker threads from copies of the GFs and put together with the labels
// into the back buffer; corrections along the left and top edges where the plain
// rebuild leaves out GFs whose drawings reach into the window.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "views/GFMap.h"
#include "views/GFMapTiles.h"

namespace {

// Tiles are split into blocks of this many device pixels; only blocks in sight are
// drawn at first.
constexpr int64_t BlockSize = 64;
// Most pending rectangles a tile keeps apart before they are merged.
constexpr size_t MaxPendingRects = 64;
constexpr size_t MaxPatches = 256;
// Room left for what the caches do not count.
constexpr int64_t Headroom = int64_t{8} << 20;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int64_t SurfaceBytes(cairo_surface_t* surface) {
  if (!surface) return 0;
  return int64_t{cairo_image_surface_get_stride(surface)} * cairo_image_surface_get_height(surface);
}

void SelectLabelFont(cairo_t* cr, double R) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 24 * R / 64);
}

bool IsStyleRenderer(const TGFRenderer& renderer) {
  const std::type_info& type = typeid(renderer);
  return type == typeid(TClassicGFRenderer) || type == typeid(TSimplifiedGFRenderer) ||
         type == typeid(TProtocolGFRenderer);
}

}  // namespace

struct TGFMapEditor::TTiledDrawing : std::enable_shared_from_this<TTiledDrawing> {
  struct TKey {
    ERenderStyle Style;
    double R;
    double Scale;
    bool operator==(const TKey&) const = default;
  };
  // Where the device pixel grid sits against the world: a fraction of a pixel.
  struct TPhase {
    double X = 0;
    double Y = 0;
    bool operator==(const TPhase&) const = default;
  };
  struct TTile {
    TPhase Phase;
    TDeviceRect Rect;
    TCairoSurfacePtr Surface;
    // Parts whose pixels are not the current picture (never drawn, or under a changed GF).
    std::vector<TDeviceRect> Pending;
    // Jobs drawing parts of the tile now.
    std::vector<const TMapDrawJob*> Drawing;
    uint64_t LastUse = 0;
  };
  // The picture of a rectangle along the left or top edge without the GFs that the
  // window leaves out there.
  struct TPatch {
    TPhase Phase;
    TDeviceRect Rect;
    TCairoSurfacePtr Surface;
    const TMapDrawJob* Drawing = nullptr;
    uint64_t LastUse = 0;
  };
  struct TPatchPlan {
    std::string Key;
    TDeviceRect Rect;
    std::vector<int32_t> Excluded;
  };

  explicit TTiledDrawing(TGFMapEditor& view)
      : View(view), Snapshots(static_cast<size_t>(TGFMap::Columns) * TGFMap::Rows) {}
  ~TTiledDrawing() { StopWorkers(); }

  TGFMapEditor& View;
  std::optional<TKey> Key;
  TGFPens Pens{};
  // Where any GF's drawing may put ink, relative to its origin, by parts and all of it.
  std::shared_ptr<const TGFFootprint> Footprint;
  std::vector<TLogicalRect> FootprintParts;
  // Pieces are drawn across tiles, so the size of a tile only sets how finely the
  // picture is kept and freed.
  int64_t TileSize = 256;
  uint64_t Epoch = 0;
  const TGFMap* Map = nullptr;
  std::optional<bool> LabelsClear;

  std::vector<std::shared_ptr<const TGF>> Snapshots;
  int64_t SnapshotCount = 0;
  bool MapMayHaveChanged = false;
  std::vector<TIntegerPoint> ChangedCells;

  std::map<std::string, TTile> Tiles;
  std::map<std::string, TPatch> Patches;
  std::vector<std::string> NeededPatches;
  std::vector<std::shared_ptr<TMapDrawJob>> Jobs;
  std::unique_ptr<TMapDrawWorkers> Workers;
  // Renderers of this thread, for the pieces it draws while it waits for the workers.
  std::array<std::unique_ptr<TGFRenderer>, 3> OwnRenderers;
  std::vector<TCairoSurfacePtr> Spare;
  bool CleanupPosted = false;

  // The last picture before a zoom or style change, shown scaled where the new one
  // is not drawn yet. The surface stays for the next zoom.
  TCairoSurfacePtr Preview;
  bool PreviewShown = false;
  double PreviewLeft = 0;
  double PreviewTop = 0;
  double PreviewR = 0;

  bool Composed = false;
  TWindow LastWindow{0, 0, 0, 0};
  TDeviceRect LastScreen;
  TPhase LastPhase;
  bool Complete = false;
  bool LayerDirty = false;
  bool RepaintPosted = false;
  uint64_t Clock = 0;
  // Counts the composes, so that the newest requests are drawn first.
  int64_t Serial = 0;

  double R() const { return Key->R; }
  double Scale() const { return Key->Scale; }
  bool Async() const { return static_cast<bool>(View.HostPost); }

  static std::string TileId(const TPhase& phase, int64_t i, int64_t j) {
    return std::to_string(std::lrint(phase.X * 1024)) + ":" + std::to_string(std::lrint(phase.Y * 1024)) + ":" +
           std::to_string(i) + ":" + std::to_string(j);
  }

  // Device pixels that the drawing of GF (x, y) may touch.
  TDeviceRect CellRect(int32_t x, int32_t y, const TPhase& phase) const {
    const TDoublePoint o = WorldOrigin(x, y, R());
    return GFDeviceExtent(o.X * Scale() - phase.X, o.Y * Scale() - phase.Y, R(), Scale(), Key->Style);
  }

  // Calls f(x, y) for every GF whose drawing may touch rect, in the map's drawing order.
  // The others would leave every pixel of rect as it is.
  template <class F>
  void ForCellsTouching(const TDeviceRect& rect, const TPhase& phase, F&& f) const {
    const double r = R();
    const double e = HalfHeight(r);
    const double s = Scale();
    const double left = (rect.X0 + phase.X) / s;
    const double right = (rect.X1 + phase.X) / s;
    const double top = (rect.Y0 + phase.Y) / s;
    const double bottom = (rect.Y1 + phase.Y) / s;
    const double slack = 4 * (GFReachPixels + 1) / s;
    const TGFReach reach = GFReach(Key->Style);
    const int32_t x0 =
        std::max(0, static_cast<int32_t>(std::floor((left - (2 + reach.Right) * r - slack) / (1.5 * r))));
    const int32_t x1 =
        std::min(TGFMap::Columns - 1, static_cast<int32_t>(std::ceil((right + reach.Left * r + slack) / (1.5 * r))));
    for (int32_t x = x0; x <= x1; ++x) {
      // Rows whose origin e * (2y + 100 - x) lies near the rectangle.
      const int32_t y0 =
          std::max(0, static_cast<int32_t>(std::floor(((top - 2 * e - reach.Bottom * r - slack) / e - 100 + x) / 2)));
      const int32_t y1 = std::min(
          TGFMap::Rows - 1, static_cast<int32_t>(std::ceil(((bottom + reach.Top * r + slack) / e - 100 + x) / 2)));
      for (int32_t y = y0; y <= y1; ++y) {
        const TDeviceRect cell = CellRect(x, y, phase);
        if (!cell.Intersects(rect)) continue;
        // Only the GFs on the rectangle's edge need a closer look.
        if (rect.Contains(cell)) {
          f(x, y);
          continue;
        }
        const TDoublePoint o = WorldOrigin(x, y, r);
        if (FootprintTouches(FootprintParts, o.X * s - phase.X, o.Y * s - phase.Y, s, rect)) f(x, y);
      }
    }
  }

  const std::shared_ptr<const TGF>& Snapshot(int32_t x, int32_t y) {
    std::shared_ptr<const TGF>& slot = Snapshots[static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y)];
    if (!slot) {
      const TGF* stored = Map->Peek(x, y);
      slot =
          stored ? std::make_shared<const TGF>(*stored) : std::shared_ptr<const TGF>(Map->GFFactory().CreateGF(x, y));
      ++SnapshotCount;
    }
    return slot;
  }

  // --- Lifecycle ---------------------------------------------------------------

  void CancelJobs() {
    for (const auto& job : Jobs) job->Cancelled = true;
    Jobs.clear();
  }

  void StopWorkers() {
    CancelJobs();
    Workers.reset();
  }

  void DropPictures() {
    CancelJobs();
    // With a host the surfaces serve the next tiles, and what is left goes after the
    // frame, so that a zoom is shown without waiting for memory to be handed back.
    if (Async()) {
      for (auto& [id, tile] : Tiles) Spare.push_back(std::move(tile.Surface));
      ScheduleCleanup();
    }
    Tiles.clear();
    Patches.clear();
    NeededPatches.clear();
    ++Epoch;
    Complete = false;
    Composed = false;
  }

  void ForgetMap(const TGFMap* map) {
    DropPictures();
    std::fill(Snapshots.begin(), Snapshots.end(), nullptr);
    SnapshotCount = 0;
    MapMayHaveChanged = false;
    ChangedCells.clear();
    LabelsClear.reset();
    Map = map;
  }

  void Restart(const TKey& key) {
    if (Async() && Key && Composed) CapturePreview();
    DropPictures();
    Key = key;
    Pens = MapPassPens(key.Style, key.R);
    Footprint = std::make_shared<const TGFFootprint>(GFFootprint(key.Style, key.R));
    FootprintParts = Footprint->All();
    LabelsClear.reset();
  }

  void CapturePreview() {
    const int w = static_cast<int>(LastScreen.Width());
    const int h = static_cast<int>(LastScreen.Height());
    if (w <= 0 || h <= 0) return;
    if (!Preview || cairo_image_surface_get_width(Preview.get()) != w ||
        cairo_image_surface_get_height(Preview.get()) != h) {
      Preview.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    }
    cairo_surface_set_device_scale(Preview.get(), Scale(), Scale());
    ComposeLayer(Preview.get(), LastScreen, LastPhase);
    PreviewShown = true;
    PreviewLeft = LastWindow.Left;
    PreviewTop = LastWindow.Top;
    PreviewR = R();
  }

  // --- Changes of the map --------------------------------------------------------

  // GF (x, y) may differ from its copy: the parts of the tiles and corrections under
  // what changed are drawn again.
  void CellChanged(int32_t x, int32_t y) {
    std::shared_ptr<const TGF>& slot = Snapshots[static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y)];
    const std::shared_ptr<const TGF> before = std::move(slot);
    if (before) --SnapshotCount;
    if (!Key) return;
    // Without the copy the whole GF counts as changed.
    std::optional<std::vector<TLogicalRect>> areas;
    if (before && Map) {
      const TGF* after = Map->Peek(x, y);
      std::unique_ptr<TGF> empty;
      if (!after) {
        empty = Map->GFFactory().CreateGF(x, y);
        after = empty.get();
      }
      areas = ChangedGFAreas(*before, *after, Key->Style, R());
    }
    const TDoublePoint o = WorldOrigin(x, y, R());
    const auto changed = [&](const TPhase& phase) {
      if (!areas) return std::vector<TDeviceRect>{CellRect(x, y, phase)};
      std::vector<TDeviceRect> rects;
      for (const TLogicalRect& a : *areas)
        rects.push_back(GFDeviceArea(a, o.X * Scale() - phase.X, o.Y * Scale() - phase.Y, Scale()));
      return rects;
    };
    for (auto& [id, tile] : Tiles)
      for (const TDeviceRect& rect : changed(tile.Phase)) {
        const TDeviceRect touched = rect.Intersection(tile.Rect);
        if (touched.Empty()) continue;
        AddPending(tile, touched);
        Complete = false;
      }
    for (auto it = Patches.begin(); it != Patches.end();) {
      const std::vector<TDeviceRect> rects = changed(it->second.Phase);
      if (std::any_of(rects.begin(), rects.end(),
                      [&](const TDeviceRect& r) { return r.Intersects(it->second.Rect); })) {
        it = Patches.erase(it);
        Complete = false;
      } else {
        ++it;
      }
    }
  }

  static void AddPending(TTile& tile, const TDeviceRect& rect) {
    for (const TDeviceRect& pending : tile.Pending)
      if (pending.Contains(rect)) return;
    std::erase_if(tile.Pending, [&](const TDeviceRect& pending) { return rect.Contains(pending); });
    tile.Pending.push_back(rect);
    if (tile.Pending.size() > MaxPendingRects) {
      TDeviceRect all;
      for (const TDeviceRect& pending : tile.Pending) all = all.Union(pending);
      tile.Pending = {all};
    }
  }

  // Returns whether every copy was compared with the map.
  bool TrackChanges() {
    if (!Map) return false;
    const bool compared = MapMayHaveChanged;
    if (MapMayHaveChanged) {
      MapMayHaveChanged = false;
      for (int32_t x = 0; x < TGFMap::Columns; ++x)
        for (int32_t y = 0; y < TGFMap::Rows; ++y) {
          const std::shared_ptr<const TGF>& snapshot =
              Snapshots[static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y)];
          if (!snapshot) continue;
          const TGF* stored = Map->Peek(x, y);
          const bool same =
              stored ? SameMapPicture(*snapshot, *stored) : SameMapPicture(*snapshot, *Map->GFFactory().CreateGF(x, y));
          if (!same) CellChanged(x, y);
        }
    }
    for (const TIntegerPoint& p : ChangedCells) CellChanged(p.X, p.Y);
    ChangedCells.clear();
    return compared;
  }

  // --- Jobs --------------------------------------------------------------------

  std::shared_ptr<TMapDrawJob> NewJob(const TDeviceRect& rect, const TPhase& phase,
                                      const std::vector<int32_t>& excluded = {}) {
    auto job = std::make_shared<TMapDrawJob>();
    job->Style = Key->Style;
    job->R = R();
    job->Scale = Scale();
    job->Rect = rect;
    job->Margin = GFDeviceMargin(R(), Scale());
    job->Left = (rect.X0 - job->Margin + phase.X) / Scale();
    job->Top = (rect.Y0 - job->Margin + phase.Y) / Scale();
    job->Pens = Pens;
    job->Footprint = Footprint;
    job->Epoch = Epoch;
    ForCellsTouching(rect, phase, [&](int32_t x, int32_t y) {
      if (std::binary_search(excluded.begin(), excluded.end(), x * TGFMap::Rows + y)) return;
      const TDoublePoint origin = WorldOrigin(x, y, R());
      job->Cells.push_back({x, y, origin.X, origin.Y, Snapshot(x, y)});
    });
    return job;
  }

  double Distance(const TDeviceRect& rect, const TDeviceRect& screen) const {
    const double dx = (rect.X0 + rect.X1 - screen.X0 - screen.X1) / 2.0;
    const double dy = (rect.Y0 + rect.Y1 - screen.Y0 - screen.Y1) / 2.0;
    return dx * dx + dy * dy;
  }

  TTile& GetTile(const TPhase& phase, int64_t i, int64_t j) {
    const std::string id = TileId(phase, i, j);
    auto it = Tiles.find(id);
    if (it != Tiles.end()) return it->second;
    TTile& tile = Tiles[id];
    tile.Phase = phase;
    tile.Rect = {i * TileSize, j * TileSize, (i + 1) * TileSize, (j + 1) * TileSize};
    tile.Pending = {tile.Rect};
    const auto fits = [&](const TCairoSurfacePtr& surface) {
      return cairo_image_surface_get_width(surface.get()) == TileSize;
    };
    if (const auto spare = std::find_if(Spare.begin(), Spare.end(), fits); spare != Spare.end()) {
      tile.Surface = std::move(*spare);
      Spare.erase(spare);
    } else {
      tile.Surface.reset(
          cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(TileSize), static_cast<int>(TileSize)));
    }
    cairo_surface_set_device_scale(tile.Surface.get(), Scale(), Scale());
    const TCairoContextPtr context(cairo_create(tile.Surface.get()));
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (PreviewShown) {
      // The old picture, scaled to the new zoom, until the new one is drawn.
      const double g = PreviewR / R();
      cairo_translate(cr, -(tile.Rect.X0 + phase.X) / Scale(), -(tile.Rect.Y0 + phase.Y) / Scale());
      cairo_scale(cr, 1 / g, 1 / g);
      cairo_translate(cr, PreviewLeft, PreviewTop);
      cairo_set_source_surface(cr, Preview.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
      cairo_paint(cr);
    }
    return tile;
  }

  // Draws rectangles as one where that costs less than drawing them apart, so that
  // the KFs around a change are not drawn again for each of its parts. Nothing is
  // joined across a rectangle that a job draws now. groups[i] keeps the rectangles
  // that rects[i] was joined from.
  void MergeRects(std::vector<TDeviceRect>& rects, std::vector<std::vector<TDeviceRect>>& groups,
                  const std::vector<TDeviceRect>& busy) const {
    // Roughly what drawing a rectangle costs: the KFs that reach into it, those in it
    // and those in a ring around it as wide as a KF's drawing.
    const TLogicalRect& kf = Footprint->KFs[0];
    const auto reach = static_cast<int64_t>(std::ceil((kf.X1 - kf.X0) * Scale())) + 2 * GFReachPixels;
    const auto cost = [reach](const TDeviceRect& r) { return (r.Width() + reach) * (r.Height() + reach); };
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < rects.size() && !merged; ++i)
        for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
          const TDeviceRect both = rects[i].Union(rects[j]);
          if (cost(both) > cost(rects[i]) + cost(rects[j])) continue;
          if (std::any_of(busy.begin(), busy.end(), [&](const TDeviceRect& b) { return b.Intersects(both); })) continue;
          rects[i] = both;
          rects.erase(rects.begin() + static_cast<ptrdiff_t>(j));
          groups[i].insert(groups[i].end(), groups[j].begin(), groups[j].end());
          groups.erase(groups.begin() + static_cast<ptrdiff_t>(j));
          merged = true;
        }
    }
  }

  // Starts drawing the pending parts of the tiles that lie in `wanted`: parts next to
  // each other are drawn as one, cut into bands for the workers.
  void ScheduleRegion(const TPhase& phase, const TDeviceRect& wanted, int tier, const TDeviceRect& screen,
                      bool createTiles, std::vector<std::shared_ptr<TMapDrawJob>>& jobs) {
    const int64_t T = TileSize;
    std::vector<TDeviceRect> parts;
    std::vector<TDeviceRect> busyRects;
    const int64_t tileBytes = T * T * 4;
    for (int64_t j = FloorDiv(wanted.Y0, T); j <= FloorDiv(wanted.Y1 - 1, T); ++j)
      for (int64_t i = FloorDiv(wanted.X0, T); i <= FloorDiv(wanted.X1 - 1, T); ++i) {
        const std::string id = TileId(phase, i, j);
        if (!createTiles && !Tiles.contains(id) && Bytes() + tileBytes > CacheLimit - Headroom) continue;
        TTile& tile = GetTile(phase, i, j);
        tile.LastUse = ++Clock;
        for (const TMapDrawJob* job : tile.Drawing) busyRects.push_back(job->Rect);
        for (size_t k = 0; k < tile.Pending.size();) {
          const TDeviceRect pending = tile.Pending[k];
          const TDeviceRect part = pending.Intersection(wanted);
          const bool busy = std::any_of(tile.Drawing.begin(), tile.Drawing.end(),
                                        [&](const TMapDrawJob* job) { return job->Rect.Intersects(part); });
          if (part.Empty() || busy) {
            ++k;
            continue;
          }
          tile.Pending.erase(tile.Pending.begin() + static_cast<ptrdiff_t>(k));
          for (const TDeviceRect& rest : SubtractRect(pending, part)) tile.Pending.push_back(rest);
          parts.push_back(part);
        }
      }
    std::vector<std::vector<TDeviceRect>> groups;
    for (const TDeviceRect& part : parts) groups.push_back({part});
    MergeRects(parts, groups, busyRects);
    const int workers = Workers ? Workers->ThreadCount() : TMapDrawWorkers::DefaultThreadCount();
    // Pieces of a few GFs across at least; one area alone is shared by the workers. Cuts
    // run across the shorter side, where fewer KFs are drawn twice. With a host, more
    // and smaller pieces show sooner.
    const double gfPixels = 3 * R() * Scale();
    const int64_t most = Async() ? 2 * workers : workers;
    for (size_t p = 0; p < parts.size(); ++p) {
      const TDeviceRect& part = parts[p];
      const bool across = part.Width() >= part.Height();
      const int64_t length = across ? part.Width() : part.Height();
      int64_t pieces = std::clamp<int64_t>(static_cast<int64_t>(length / (2 * gfPixels)), 1, most);
      // Each piece draws only the KFs that reach into it, so even a single GF changed is
      // cut; a single KF is not.
      if (parts.size() == 1 && length >= 2 * BlockSize) pieces = std::max<int64_t>(pieces, workers);
      pieces = std::clamp<int64_t>(pieces, 1, std::max<int64_t>(1, length / BlockSize));
      const int64_t start = across ? part.X0 : part.Y0;
      int64_t from = start;
      // Large areas are cut along whole blocks.
      const bool alongBlocks = length >= pieces * 4 * BlockSize;
      for (int64_t k = 1; k <= pieces; ++k) {
        int64_t to = start + length * k / pieces;
        if (k < pieces && alongBlocks) to = start + (to - start) / BlockSize * BlockSize;
        if (to <= from) continue;
        const TDeviceRect piece =
            across ? TDeviceRect{from, part.Y0, to, part.Y1} : TDeviceRect{part.X0, from, part.X1, to};
        from = to;
        auto job = NewJob(piece, phase);
        if (groups[p].size() > 1)
          for (const TDeviceRect& area : groups[p])
            if (const TDeviceRect inPiece = area.Intersection(piece); !inPiece.Empty()) job->Areas.push_back(inPiece);
        job->Tier = tier;
        job->Serial = Serial;
        job->Distance = Distance(piece, screen);
        for (int64_t tj = FloorDiv(piece.Y0, T); tj <= FloorDiv(piece.Y1 - 1, T); ++tj)
          for (int64_t ti = FloorDiv(piece.X0, T); ti <= FloorDiv(piece.X1 - 1, T); ++ti) {
            // Joined rectangles may cross tiles that were left out for memory.
            const std::string id = TileId(phase, ti, tj);
            const auto tile = Tiles.find(id);
            if (tile == Tiles.end()) continue;
            tile->second.Drawing.push_back(job.get());
            job->TileIds.push_back(id);
          }
        jobs.push_back(std::move(job));
      }
    }
  }

  std::vector<TPatchPlan> CulledPatches(const TWindow& window, const TDeviceRect& screen, const TPhase& phase) const {
    const double r = R();
    const double e = HalfHeight(r);
    const double s = Scale();
    std::vector<TPatchPlan> plans;
    const auto add = [&](const TDeviceRect& zone) {
      if (!zone.Intersects(screen)) return;
      TPatchPlan plan;
      plan.Rect = zone;
      ForCellsTouching(zone, phase, [&](int32_t x, int32_t y) {
        if (!View.IsVisible(window, WorldOrigin(x, y, r))) plan.Excluded.push_back(x * TGFMap::Rows + y);
      });
      if (plan.Excluded.empty()) return;
      plan.Key = TileId(phase, zone.X0, zone.Y0) + ":" + std::to_string(zone.X1) + ":" + std::to_string(zone.Y1);
      for (const int32_t cell : plan.Excluded) {
        plan.Key += ',';
        plan.Key += std::to_string(cell);
      }
      plans.push_back(std::move(plan));
    };

    // The column left of the visible ones reaches into the left edge.
    int32_t culled = -1;
    for (int32_t x = 0; x < TGFMap::Columns && !(window.Left - 2 * r < WorldOrigin(x, 0, r).X); ++x) culled = x;
    if (culled >= 0) {
      const TDeviceRect column = CellRect(culled, 0, phase);
      const int64_t boxRight = static_cast<int64_t>(std::floor((WorldOrigin(culled, 0, r).X + 2 * r) * s - phase.X));
      if (column.X1 > screen.X0)
        for (int64_t j = FloorDiv(screen.Y0, TileSize); j <= FloorDiv(screen.Y1 - 1, TileSize); ++j)
          add({boxRight - 1, j * TileSize, column.X1, (j + 1) * TileSize});
    }
    // In every column in sight, the GF above the visible ones reaches into the top edge.
    for (int32_t x = culled + 1; x < TGFMap::Columns; ++x) {
      const double wx = WorldOrigin(x, 0, r).X;
      if (!(wx < window.Right + 2 * r)) break;
      int32_t above = -1;
      const int32_t guess = static_cast<int32_t>(std::floor(((window.Top - 2 * e) / e - 100 + x) / 2));
      for (int32_t y = std::max(0, guess - 1); y <= std::min(TGFMap::Rows - 1, guess + 2); ++y)
        if (!(window.Top - 2 * e < WorldOrigin(x, y, r).Y)) above = y;
      if (above < 0) continue;
      const TDeviceRect cell = CellRect(x, above, phase);
      if (cell.Y1 <= screen.Y0) continue;
      const int64_t boxBottom = static_cast<int64_t>(std::floor((WorldOrigin(x, above, r).Y + 2 * e) * s - phase.Y));
      add({cell.X0, boxBottom - 1, cell.X1, cell.Y1});
    }
    return plans;
  }

  void Submit(std::vector<std::shared_ptr<TMapDrawJob>>& jobs) {
    if (jobs.empty()) return;
    if (!Workers) Workers = std::make_unique<TMapDrawWorkers>(TMapDrawWorkers::DefaultThreadCount());
    if (Async()) {
      const std::function<void(std::function<void()>)> post = View.HostPost;
      const std::weak_ptr<TTiledDrawing> self = weak_from_this();
      for (auto& job : jobs) {
        job->Finished = [post, self, weakJob = std::weak_ptr<TMapDrawJob>(job)] {
          std::shared_ptr<TMapDrawJob> done = weakJob.lock();
          post([self, done] {
            if (const auto state = self.lock()) state->Finish(done);
          });
        };
        Jobs.push_back(job);
      }
      for (const auto& job : jobs) Workers->Submit(job);
      return;
    }
    // Waiting anyway, this thread draws the first piece itself.
    const auto latch = std::make_shared<TJobLatch>();
    for (size_t i = 1; i < jobs.size(); ++i) {
      latch->Add();
      jobs[i]->Finished = [latch] { latch->Done(); };
      Jobs.push_back(jobs[i]);
      Workers->Submit(jobs[i]);
    }
    Jobs.push_back(jobs.front());
    std::unique_ptr<TGFRenderer>& renderer = OwnRenderers[jobs.front()->Style];
    if (!renderer) renderer = CreateGFRenderer(jobs.front()->Style);
    jobs.front()->Draw(*renderer);
    latch->Wait();
    for (auto& job : jobs) Finish(job);
  }

  // Takes a job's picture in, on the view's thread.
  void Finish(const std::shared_ptr<TMapDrawJob>& job) {
    if (!job) return;
    std::erase(Jobs, job);
    if (job->Epoch != Epoch) return;
    if (job->IsPatch) {
      const auto it = Patches.find(job->PatchKey);
      if (it == Patches.end() || it->second.Drawing != job.get()) return;
      it->second.Drawing = nullptr;
      if (job->Result) {
        // Only the rectangle without its margin.
        TCairoSurfacePtr inner(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(job->Rect.Width()),
                                                          static_cast<int>(job->Rect.Height())));
        CopyPixels(inner.get(), 0, 0, job->Result.get(), job->Margin, job->Margin, job->Rect.Width(),
                   job->Rect.Height());
        it->second.Surface = std::move(inner);
      }
    } else {
      for (const std::string& id : job->TileIds) {
        const auto it = Tiles.find(id);
        if (it == Tiles.end()) continue;
        TTile& tile = it->second;
        const auto drawing = std::find(tile.Drawing.begin(), tile.Drawing.end(), job.get());
        if (drawing == tile.Drawing.end()) continue;
        tile.Drawing.erase(drawing);
        const TDeviceRect part = job->Rect.Intersection(tile.Rect);
        if (!job->Result) {
          AddPending(tile, part);
          continue;
        }
        // Only the pixels the job was drawn for: elsewhere in Rect it leaves out KFs.
        const auto take = [&](const TDeviceRect& area) {
          const TDeviceRect r = area.Intersection(part);
          if (r.Empty()) return;
          CopyPixels(tile.Surface.get(), r.X0 - tile.Rect.X0, r.Y0 - tile.Rect.Y0, job->Result.get(),
                     r.X0 - job->Rect.X0 + job->Margin, r.Y0 - job->Rect.Y0 + job->Margin, r.Width(), r.Height());
        };
        if (job->Areas.empty())
          take(part);
        else
          for (const TDeviceRect& area : job->Areas) take(area);
      }
    }
    LayerDirty = true;
    if (Async()) ScheduleRepaint();
  }

  void ScheduleCleanup() {
    if (CleanupPosted) return;
    CleanupPosted = true;
    View.Post([self = weak_from_this()] {
      if (const auto state = self.lock()) {
        state->CleanupPosted = false;
        state->Spare.clear();
      }
    });
  }

  void ScheduleRepaint() {
    if (RepaintPosted) return;
    RepaintPosted = true;
    View.Post([self = weak_from_this()] {
      if (const auto state = self.lock()) {
        state->RepaintPosted = false;
        state->View.Invalidate();
      }
    });
  }

  // --- Putting the picture together ---------------------------------------------

  void ComposeLayer(cairo_surface_t* target, const TDeviceRect& screen, const TPhase& phase) {
    for (int64_t j = FloorDiv(screen.Y0, TileSize); j <= FloorDiv(screen.Y1 - 1, TileSize); ++j)
      for (int64_t i = FloorDiv(screen.X0, TileSize); i <= FloorDiv(screen.X1 - 1, TileSize); ++i) {
        const auto it = Tiles.find(TileId(phase, i, j));
        if (it == Tiles.end()) continue;
        const TTile& tile = it->second;
        CopyPixels(target, tile.Rect.X0 - screen.X0, tile.Rect.Y0 - screen.Y0, tile.Surface.get(), 0, 0, TileSize,
                   TileSize);
      }
    for (const std::string& key : NeededPatches) {
      const auto it = Patches.find(key);
      if (it == Patches.end() || !it->second.Surface || !(it->second.Phase == phase)) continue;
      const TPatch& patch = it->second;
      CopyPixels(target, patch.Rect.X0 - screen.X0, patch.Rect.Y0 - screen.Y0, patch.Surface.get(), 0, 0,
                 patch.Rect.Width(), patch.Rect.Height());
    }
  }

  // Whether the screen part of every tile and every correction is drawn.
  bool ScreenComplete(const TDeviceRect& screen, const TPhase& phase) const {
    for (int64_t j = FloorDiv(screen.Y0, TileSize); j <= FloorDiv(screen.Y1 - 1, TileSize); ++j)
      for (int64_t i = FloorDiv(screen.X0, TileSize); i <= FloorDiv(screen.X1 - 1, TileSize); ++i) {
        const auto it = Tiles.find(TileId(phase, i, j));
        if (it == Tiles.end()) return false;
        for (const TDeviceRect& pending : it->second.Pending)
          if (pending.Intersects(screen)) return false;
        for (const TMapDrawJob* job : it->second.Drawing)
          if (job->Rect.Intersects(screen)) return false;
      }
    for (const std::string& key : NeededPatches) {
      const auto it = Patches.find(key);
      if (it == Patches.end() || !it->second.Surface) return false;
    }
    return true;
  }

  int64_t OtherBytes() const {
    int64_t spare = 0;
    for (const TCairoSurfacePtr& surface : Spare) spare += SurfaceBytes(surface.get());
    return SurfaceBytes(View.BackBufferSurface.get()) + SurfaceBytes(Preview.get()) + spare +
           SnapshotCount * static_cast<int64_t>(sizeof(TGF) + 256);
  }

  int64_t PictureBytes() const {
    int64_t bytes = 0;
    for (const auto& [id, tile] : Tiles) bytes += SurfaceBytes(tile.Surface.get());
    for (const auto& [key, patch] : Patches) bytes += SurfaceBytes(patch.Surface.get());
    return bytes;
  }

  int64_t Bytes() const { return PictureBytes() + OtherBytes(); }

  // Frees the pieces used longest ago until everything fits.
  void Evict(const TDeviceRect& screen) {
    while (Patches.size() > MaxPatches) {
      auto oldest = Patches.end();
      for (auto it = Patches.begin(); it != Patches.end(); ++it)
        if (!it->second.Drawing &&
            std::find(NeededPatches.begin(), NeededPatches.end(), it->first) == NeededPatches.end() &&
            (oldest == Patches.end() || it->second.LastUse < oldest->second.LastUse))
          oldest = it;
      if (oldest == Patches.end()) break;
      Patches.erase(oldest);
    }
    int64_t bytes = Bytes();
    while (bytes > CacheLimit - Headroom) {
      auto oldest = Tiles.end();
      for (auto it = Tiles.begin(); it != Tiles.end(); ++it)
        if (it->second.Drawing.empty() && !(it->second.Phase == LastPhase && it->second.Rect.Intersects(screen)) &&
            (oldest == Tiles.end() || it->second.LastUse < oldest->second.LastUse))
          oldest = it;
      if (oldest == Tiles.end()) break;
      bytes -= SurfaceBytes(oldest->second.Surface.get());
      Tiles.erase(oldest);
    }
  }
};

// --- The view's side ------------------------------------------------------------

bool TGFMapEditor::UsesTiles() const {
  return FTiledDrawing && GFMap && Width() > 0 && Height() > 0 && IsStyleRenderer(*FGFRenderer);
}

void TGFMapEditor::SetTiledDrawing(bool on) {
  if (on == FTiledDrawing) return;
  FTiledDrawing = on;
  if (!on && Tiled) Tiled->DropPictures();
  FNeedsRebuild = true;
  Invalidate();
}

void TGFMapEditor::InvalidateMap() {
  if (Tiled) Tiled->MapMayHaveChanged = true;
  FNeedsRebuild = true;
  Invalidate();
}

void TGFMapEditor::GFChanged(int32_t x, int32_t y) {
  if (Tiled && TGFMap::InGrid(x, y)) Tiled->ChangedCells.push_back({x, y});
  FNeedsRebuild = true;
  Invalidate();
}

bool TGFMapEditor::PictureComplete() const {
  if (FNeedsRebuild) return false;
  if (!UsesTiles() || !Tiled) return true;
  return Tiled->Complete && !Tiled->LayerDirty;
}

bool TGFMapEditor::DrawingPending() const { return Tiled && !Tiled->Jobs.empty(); }

int64_t TGFMapEditor::CacheBytes() const {
  if (!Tiled) return 0;
  return Tiled->Bytes();
}

void TGFMapEditor::StopDrawing() {
  if (!Tiled) return;
  TTiledDrawing& t = *Tiled;
  // Work that was under way is drawn again on the next draw.
  for (auto& [id, tile] : t.Tiles) {
    for (const TMapDrawJob* job : tile.Drawing) TTiledDrawing::AddPending(tile, job->Rect.Intersection(tile.Rect));
    tile.Drawing.clear();
  }
  for (auto& [key, patch] : t.Patches) patch.Drawing = nullptr;
  t.StopWorkers();
  t.Complete = false;
  t.LayerDirty = true;
}

void TGFMapEditor::ComposeTiled(const TWindow& window) {
  if (!Tiled) Tiled = std::make_shared<TTiledDrawing>(*this);
  TTiledDrawing& t = *Tiled;
  if (!FNeedsRebuild && !t.LayerDirty) return;

  const double s = DeviceScale();
  const double R = FCellRadius;
  if (GFMap != t.Map) t.ForgetMap(GFMap);
  const TTiledDrawing::TKey key{RenderStyleOf(*FGFRenderer), R, s};
  if (!t.Key || !(*t.Key == key)) t.Restart(key);

  // The device pixel grid of the window: whole pixels plus a phase.
  const auto split = [](double v, int64_t& whole, double& phase) {
    whole = static_cast<int64_t>(std::floor(v));
    phase = std::nearbyint((v - static_cast<double>(whole)) * 1024) / 1024;
    if (phase >= 1) {
      ++whole;
      phase = 0;
    }
  };
  TTiledDrawing::TPhase phase;
  int64_t x0 = 0;
  int64_t y0 = 0;
  split(window.Left * s, x0, phase.X);
  split(window.Top * s, y0, phase.Y);
  const TDeviceRect screen{x0, y0, x0 + cairo_image_surface_get_width(BackBufferSurface.get()),
                           y0 + cairo_image_surface_get_height(BackBufferSurface.get())};

  const bool comparedAll = t.TrackChanges();
  // The plain rebuild asks the map for every visible cell and draws what it finds; so
  // does this one: a visible GF that differs from its copy is drawn again, even where
  // no change was reported. The copies that are left were just compared.
  if (FNeedsRebuild)
    for (int32_t x = 0; x < TGFMap::Columns; ++x)
      for (int32_t y = 0; y < TGFMap::Rows; ++y) {
        if (!IsVisible(window, WorldOrigin(x, y, R))) continue;
        const TGF& gf = GFMap->getElement(x, y);
        const std::shared_ptr<const TGF>& copy =
            t.Snapshots[static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y)];
        if (copy && !comparedAll && !SameMapPicture(*copy, gf)) t.CellChanged(x, y);
      }

  const TCairoContextPtr context(cairo_create(BackBufferSurface.get()));
  cairo_t* cr = context.get();

  // The column labels go on top of all outlines here, while the plain rebuild draws
  // each before the next column's outlines: the same pixels as long as no label
  // reaches the next column. Otherwise this window is drawn the plain way.
  if (!t.LabelsClear) {
    const double k = R * 0.25 / std::sqrt(3.0);
    // Half the outline's width with its corner, and antialiasing on both sides.
    const double reach = 0.075 * k * 1.2 + 2 / s;
    bool clear = true;
    SelectLabelFont(cr, R);
    for (int32_t x = 0; x + 1 < TGFMap::Columns && clear; ++x) {
      const std::string text = std::to_string(GFMap->plane() == 2 ? x - 50 : 50 - x);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, text.c_str(), &extents);
      // Relative to the column's origin.
      const double inkRight = R - extents.width / 2 + extents.x_bearing + extents.width;
      clear = inkRight + reach < 1.5 * R;
    }
    t.LabelsClear = clear;
  }
  if (!*t.LabelsClear) {
    RebuildBackBuffer(window);
    t.Complete = true;
    t.LayerDirty = false;
    return;
  }

  std::vector<std::shared_ptr<TMapDrawJob>> jobs;
  ++t.Serial;
  const int64_t T = t.TileSize;
  const auto toBlocks = [](const TDeviceRect& r) {
    return TDeviceRect{FloorDiv(r.X0, BlockSize) * BlockSize, FloorDiv(r.Y0, BlockSize) * BlockSize,
                       (FloorDiv(r.X1 - 1, BlockSize) + 1) * BlockSize,
                       (FloorDiv(r.Y1 - 1, BlockSize) + 1) * BlockSize};
  };
  // Whole blocks around the window, so that edges are not drawn in slivers.
  t.ScheduleRegion(phase, toBlocks(screen), 0, screen, true, jobs);

  t.NeededPatches.clear();
  for (TTiledDrawing::TPatchPlan& plan : t.CulledPatches(window, screen, phase)) {
    TTiledDrawing::TPatch& patch = t.Patches[plan.Key];
    patch.Phase = phase;
    patch.Rect = plan.Rect;
    patch.LastUse = ++t.Clock;
    t.NeededPatches.push_back(plan.Key);
    if (patch.Surface || patch.Drawing) continue;
    auto job = t.NewJob(plan.Rect, phase, plan.Excluded);
    job->IsPatch = true;
    job->PatchKey = plan.Key;
    job->Serial = t.Serial;
    job->Distance = t.Distance(plan.Rect, screen);
    patch.Drawing = job.get();
    jobs.push_back(std::move(job));
  }

  // While the window is complete, the ring around it is drawn ahead for scrolling.
  const bool async = t.Async();
  if (async && jobs.empty() && t.Jobs.empty() && t.ScreenComplete(screen, phase)) {
    const TDeviceRect ring{screen.X0 - T, screen.Y0 - T, screen.X1 + T, screen.Y1 + T};
    t.ScheduleRegion(phase, toBlocks(ring), 1, screen, false, jobs);
  }

  // Without a host the pieces are waited for first; with one they follow the frame.
  if (!async) t.Submit(jobs);
  t.ComposeLayer(BackBufferSurface.get(), screen, phase);
  {
    // cairo places glyphs by rounding device coordinates, halves to even, so the labels
    // go onto a strip that lies in device space as the plain rebuild's surface does.
    const int64_t margin = GFDeviceMargin(R, s);
    const int64_t band =
        std::min<int64_t>(screen.Height(), static_cast<int64_t>(std::ceil((20 + 24 * R / 64) * s)) + 2);
    const TCairoSurfacePtr strip(cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(screen.Width() + 2 * margin), static_cast<int>(band + margin)));
    cairo_surface_set_device_scale(strip.get(), s, s);
    cairo_surface_set_device_offset(strip.get(), static_cast<double>(margin), static_cast<double>(margin));
    CopyPixels(strip.get(), margin, margin, BackBufferSurface.get(), 0, 0, screen.Width(), band);
    {
      const TCairoContextPtr labels(cairo_create(strip.get()));
      for (int32_t x = 0; x < TGFMap::Columns; ++x) DrawColumnLabel(labels.get(), x, window);
    }
    cairo_surface_flush(strip.get());
    CopyPixels(BackBufferSurface.get(), 0, 0, strip.get(), margin, margin, screen.Width(), band);
  }
  DrawRowLabels(cr, window);
  cairo_surface_flush(BackBufferSurface.get());
  if (async) t.Submit(jobs);

  t.Composed = true;
  t.LastWindow = window;
  t.LastScreen = screen;
  t.LastPhase = phase;
  t.LayerDirty = false;
  t.Complete = t.ScreenComplete(screen, phase);
  if (t.Complete) t.PreviewShown = false;
  t.Evict(screen);
}
