// Tiled drawing of the world map view: pieces of the picture drawn on worker threads
// from copies of the GFs and put together with the labels into the back buffer;
// corrections along the left and top edges where the plain rebuild leaves out GFs
// whose drawings reach into the window.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "views/GFMapAhead.h"
#include "views/GFMapTiledDrawing.h"

using namespace tiled;

namespace {

void SelectLabelFont(cairo_t* cr, double R) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 24 * R / 64);
}

}  // namespace

bool TGFMapEditor::IsStyleRenderer(const TGFRenderer& renderer) {
  const std::type_info& type = typeid(renderer);
  return type == typeid(TClassicGFRenderer) || type == typeid(TSimplifiedGFRenderer) ||
         type == typeid(TProtocolGFRenderer);
}


// --- Jobs ---------------------------------------------------------------------------

std::shared_ptr<TMapDrawJob> TGFMapEditor::TTiledDrawing::NewJob(const TLayer& layer, const TDeviceRect& rect,
                                                                  const TPhase& phase,
                                            const std::vector<int32_t>& excluded) {
  auto job = std::make_shared<TMapDrawJob>();
  job->Style = layer.Key.Style;
  job->R = layer.R();
  job->Scale = layer.Scale();
  job->Rect = rect;
  job->Margin = GFDeviceMargin(layer.R(), layer.Scale());
  job->Left = (rect.X0 - job->Margin + phase.X) / layer.Scale();
  job->Top = (rect.Y0 - job->Margin + phase.Y) / layer.Scale();
  job->Pens = layer.Pens;
  job->Footprint = layer.Footprint;
  job->Epoch = Epoch;
  job->LayerId = layer.Id;
  layer.ForCellsTouching(rect, phase, [&](int32_t x, int32_t y) {
    if (std::binary_search(excluded.begin(), excluded.end(), x * TGFMap::Rows + y)) return;
    const TDoublePoint origin = WorldOrigin(x, y, layer.R());
    job->Cells.push_back({x, y, origin.X, origin.Y, Snapshot(x, y)});
  });
  return job;
}

TGFMapEditor::TTiledDrawing::TTile& TGFMapEditor::TTiledDrawing::GetTile(TLayer& layer, const TPhase& phase, int64_t i,
                                                                         int64_t j) {
  const std::string id = TileId(phase, i, j);
  auto it = layer.Tiles.find(id);
  if (it != layer.Tiles.end()) return it->second;
  TTile& tile = layer.Tiles[id];
  tile.Phase = phase;
  tile.Rect = {i * TileSize, j * TileSize, (i + 1) * TileSize, (j + 1) * TileSize};
  // Where no GF reaches, the tile is white at once.
  const bool blank = !layer.AnyCellTouching(tile.Rect, phase);
  if (!blank) tile.Pending = {tile.Rect};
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
  cairo_surface_set_device_scale(tile.Surface.get(), layer.Scale(), layer.Scale());
  const TCairoContextPtr context(cairo_create(tile.Surface.get()));
  cairo_t* cr = context.get();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (PreviewShown && !blank && &layer == Cur) {
    // The old picture, scaled to the new zoom, until the new one is drawn.
    const double g = PreviewR / layer.R();
    cairo_translate(cr, -(tile.Rect.X0 + phase.X) / layer.Scale(), -(tile.Rect.Y0 + phase.Y) / layer.Scale());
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
void TGFMapEditor::TTiledDrawing::MergeRects(const TLayer& layer, std::vector<TDeviceRect>& rects,
                        std::vector<std::vector<TDeviceRect>>& groups, const std::vector<TDeviceRect>& busy) const {
  // Roughly what drawing a rectangle costs: the KFs that reach into it, those in it
  // and those in a ring around it as wide as a KF's drawing.
  const TLogicalRect& kf = layer.Footprint->KFs[0];
  const auto reach = static_cast<int64_t>(std::ceil((kf.X1 - kf.X0) * layer.Scale())) + 2 * GFReachPixels;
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
void TGFMapEditor::TTiledDrawing::ScheduleRegion(TLayer& layer, const TPhase& phase, const TDeviceRect& wanted,
                                                 int tier, const TDeviceRect& screen, bool createTiles,
                                                 std::vector<std::shared_ptr<TMapDrawJob>>& jobs) {
  const int64_t T = TileSize;
  std::vector<TDeviceRect> parts;
  std::vector<TDeviceRect> busyRects;
  const int64_t tileBytes = T * T * 4;
  for (int64_t j = FloorDiv(wanted.Y0, T); j <= FloorDiv(wanted.Y1 - 1, T); ++j)
    for (int64_t i = FloorDiv(wanted.X0, T); i <= FloorDiv(wanted.X1 - 1, T); ++i) {
      const std::string id = TileId(phase, i, j);
      if (!createTiles && !layer.Tiles.contains(id) && !FitCaches(View.CacheSharers(), tileBytes, layer.Rank))
        continue;
      TTile& tile = GetTile(layer, phase, i, j);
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
  MergeRects(layer, parts, groups, busyRects);
  const int workers = Workers ? Workers->ThreadCount() : TMapDrawWorkers::DefaultThreadCount();
  // Pieces of a few GFs across at least; one area alone is shared by the workers. An
  // area tall enough is cut into bands of GF rows: every row of GFs lies at a place of
  // its own within the pixel grid, so bands share few shapes and each thread's shape
  // cache learns its own, where pieces side by side would each draw every shape first.
  // Otherwise cuts run across the shorter side, where fewer KFs are drawn twice. With
  // a host, more and smaller pieces show sooner.
  const double gfPixels = 3 * layer.R() * layer.Scale();
  const int64_t most = Async() ? 2 * workers : workers;
  for (size_t p = 0; p < parts.size(); ++p) {
    const TDeviceRect& part = parts[p];
    const bool across = part.Width() >= part.Height() && part.Height() < 4 * gfPixels;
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
      auto job = NewJob(layer, piece, phase);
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
          const auto tile = layer.Tiles.find(id);
          if (tile == layer.Tiles.end()) continue;
          tile->second.Drawing.push_back(job.get());
          job->TileIds.push_back(id);
        }
      jobs.push_back(std::move(job));
    }
  }
}

std::vector<TGFMapEditor::TTiledDrawing::TPatchPlan> TGFMapEditor::TTiledDrawing::CulledPatches(
    const TLayer& layer, const TWindow& window, const TDeviceRect& screen, const TPhase& phase) const {
  const double r = layer.R();
  const double e = HalfHeight(r);
  const double s = layer.Scale();
  std::vector<TPatchPlan> plans;
  const auto add = [&](const TDeviceRect& zone) {
    if (!zone.Intersects(screen)) return;
    TPatchPlan plan;
    plan.Rect = zone;
    layer.ForCellsTouching(zone, phase, [&](int32_t x, int32_t y) {
      if (!VisibleAt(window, WorldOrigin(x, y, r), r)) plan.Excluded.push_back(x * TGFMap::Rows + y);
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
    const TDeviceRect column = layer.CellRect(culled, 0, phase);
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
    const TDeviceRect cell = layer.CellRect(x, above, phase);
    if (cell.Y1 <= screen.Y0) continue;
    const int64_t boxBottom = static_cast<int64_t>(std::floor((WorldOrigin(x, above, r).Y + 2 * e) * s - phase.Y));
    add({cell.X0, boxBottom - 1, cell.X1, cell.Y1});
  }
  return plans;
}

void TGFMapEditor::TTiledDrawing::Submit(std::vector<std::shared_ptr<TMapDrawJob>>& jobs) {
  if (jobs.empty()) return;
  if (!Workers) Workers = std::make_unique<TMapDrawWorkers>(TMapDrawWorkers::DefaultThreadCount());
  for (const auto& job : jobs)
    if (job->Tier == AheadTier) ++AheadJobs;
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
void TGFMapEditor::TTiledDrawing::Finish(const std::shared_ptr<TMapDrawJob>& job) {
  if (!job) return;
  const auto listed = std::find(Jobs.begin(), Jobs.end(), job);
  if (listed == Jobs.end() && job->Tier == AheadTier) return;  // counted off when the workers stopped
  if (listed != Jobs.end()) Jobs.erase(listed);
  const bool ahead = job->Tier == AheadTier;
  if (ahead) --AheadJobs;
  bool shown = false;
  if (job->Epoch == Epoch) {
    const auto layer = Layers.find(job->LayerId);
    if (job->IsPatch) {
      TPatch* patch = nullptr;
      if (layer != Layers.end())
        if (const auto it = layer->second.Patches.find(job->PatchKey); it != layer->second.Patches.end())
          patch = &it->second;
      if (patch && patch->Drawing == job.get()) {
        patch->Drawing = nullptr;
        shown = &layer->second == Cur;
        if (job->Result) {
          // Only the rectangle without its margin.
          TCairoSurfacePtr inner(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(job->Rect.Width()),
                                                            static_cast<int>(job->Rect.Height())));
          CopyPixels(inner.get(), 0, 0, job->Result.get(), job->Margin, job->Margin, job->Rect.Width(),
                     job->Rect.Height());
          patch->Surface = std::move(inner);
        }
      }
    } else if (layer != Layers.end()) {
      for (const std::string& id : job->TileIds) {
        const auto it = layer->second.Tiles.find(id);
        if (it == layer->second.Tiles.end()) continue;
        TTile& tile = it->second;
        const auto drawing = std::find(tile.Drawing.begin(), tile.Drawing.end(), job.get());
        if (drawing == tile.Drawing.end()) continue;
        tile.Drawing.erase(drawing);
        const TDeviceRect part = job->Rect.Intersection(tile.Rect);
        if (&layer->second == Cur && tile.Phase == LastPhase && part.Intersects(LastScreen)) shown = true;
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
  }
  // Pieces drawn ahead out of sight need no new frame.
  if (shown || !ahead) {
    LayerDirty = true;
    if (Async()) ScheduleRepaint();
  }
  if (ahead && Async()) View.AheadJobFinished();
}

void TGFMapEditor::TTiledDrawing::ScheduleCleanup() {
  if (CleanupPosted) return;
  CleanupPosted = true;
  View.Post([self = weak_from_this()] {
    if (const auto state = self.lock()) {
      state->CleanupPosted = false;
      state->Spare.clear();
    }
  });
}

void TGFMapEditor::TTiledDrawing::ScheduleRepaint() {
  if (RepaintPosted) return;
  RepaintPosted = true;
  View.Post([self = weak_from_this()] {
    if (const auto state = self.lock()) {
      state->RepaintPosted = false;
      state->View.Invalidate();
    }
  });
}

// --- Putting the picture together ------------------------------------------------

void TGFMapEditor::TTiledDrawing::ComposeLayer(cairo_surface_t* target, const TDeviceRect& screen,
                                               const TPhase& phase) {
  for (int64_t j = FloorDiv(screen.Y0, TileSize); j <= FloorDiv(screen.Y1 - 1, TileSize); ++j)
    for (int64_t i = FloorDiv(screen.X0, TileSize); i <= FloorDiv(screen.X1 - 1, TileSize); ++i) {
      const auto it = Cur->Tiles.find(TileId(phase, i, j));
      if (it == Cur->Tiles.end()) continue;
      const TTile& tile = it->second;
      CopyPixels(target, tile.Rect.X0 - screen.X0, tile.Rect.Y0 - screen.Y0, tile.Surface.get(), 0, 0, TileSize,
                 TileSize);
    }
  for (const std::string& key : NeededPatches) {
    const auto it = Cur->Patches.find(key);
    if (it == Cur->Patches.end() || !it->second.Surface || !(it->second.Phase == phase)) continue;
    const TPatch& patch = it->second;
    CopyPixels(target, patch.Rect.X0 - screen.X0, patch.Rect.Y0 - screen.Y0, patch.Surface.get(), 0, 0,
               patch.Rect.Width(), patch.Rect.Height());
  }
}

// Whether the screen part of every tile is drawn.
bool TGFMapEditor::TTiledDrawing::ScreenTilesComplete(const TLayer& layer, const TDeviceRect& screen,
                                                      const TPhase& phase) const {
  for (int64_t j = FloorDiv(screen.Y0, TileSize); j <= FloorDiv(screen.Y1 - 1, TileSize); ++j)
    for (int64_t i = FloorDiv(screen.X0, TileSize); i <= FloorDiv(screen.X1 - 1, TileSize); ++i) {
      const auto it = layer.Tiles.find(TileId(phase, i, j));
      if (it == layer.Tiles.end()) {
        // Where no GF reaches, the tile would be white at once.
        if (!layer.AnyCellTouching({i * TileSize, j * TileSize, (i + 1) * TileSize, (j + 1) * TileSize}, phase))
          continue;
        return false;
      }
      for (const TDeviceRect& pending : it->second.Pending)
        if (pending.Intersects(screen)) return false;
      for (const TMapDrawJob* job : it->second.Drawing)
        if (job->Rect.Intersects(screen)) return false;
    }
  return true;
}

// Whether the screen part of every tile and every correction is drawn.
bool TGFMapEditor::TTiledDrawing::ScreenComplete(const TDeviceRect& screen, const TPhase& phase) const {
  if (!ScreenTilesComplete(*Cur, screen, phase)) return false;
  for (const std::string& key : NeededPatches) {
    const auto it = Cur->Patches.find(key);
    if (it == Cur->Patches.end() || !it->second.Surface) return false;
  }
  return true;
}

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
  AheadStale();
  FNeedsRebuild = true;
  Invalidate();
}

void TGFMapEditor::GFChanged(int32_t x, int32_t y) {
  if (Tiled && TGFMap::InGrid(x, y)) Tiled->ChangedCells.push_back({x, y});
  AheadStale();
  FNeedsRebuild = true;
  Invalidate();
}

bool TGFMapEditor::PictureComplete() const {
  if (FNeedsRebuild) return false;
  if (!UsesTiles() || !Tiled) return true;
  return Tiled->Complete && !Tiled->LayerDirty;
}

bool TGFMapEditor::DrawingPending() const { return Tiled && !Tiled->Jobs.empty(); }

bool TGFMapEditor::ForegroundDrawing() const {
  if (!Tiled) return false;
  return std::any_of(Tiled->Jobs.begin(), Tiled->Jobs.end(),
                     [](const auto& job) { return job->Tier != AheadTier; });
}

void TGFMapEditor::StopDrawing() {
  if (!Tiled) return;
  TTiledDrawing& t = *Tiled;
  // Work that was under way is drawn again on the next draw.
  for (auto& [id, layer] : t.Layers)
    for (auto& [tileId, tile] : layer.Tiles) {
      for (const TMapDrawJob* job : tile.Drawing) TTiledDrawing::AddPending(tile, job->Rect.Intersection(tile.Rect));
      tile.Drawing.clear();
    }
  for (auto& [id, layer] : t.Layers)
    for (auto& [key, patch] : layer.Patches) patch.Drawing = nullptr;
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
  TTiledDrawing::TPhase phase;
  int64_t x0 = 0;
  int64_t y0 = 0;
  TTiledDrawing::Split(window.Left * s, x0, phase.X);
  TTiledDrawing::Split(window.Top * s, y0, phase.Y);
  const TDeviceRect screen{x0, y0, x0 + cairo_image_surface_get_width(BackBufferSurface.get()),
                           y0 + cairo_image_surface_get_height(BackBufferSurface.get())};
  const TTiledDrawing::TKey key{RenderStyleOf(*FGFRenderer), R, s};
  if (!t.Cur || !(t.Cur->Key == key)) t.Restart(key, screen, phase);
  TTiledDrawing::TLayer& layer = *t.Cur;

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
  if (!layer.LabelsClear) {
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
    layer.LabelsClear = clear;
  }
  if (!*layer.LabelsClear) {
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
  t.ScheduleRegion(layer, phase, toBlocks(screen), 0, screen, true, jobs);

  t.NeededPatches.clear();
  for (TTiledDrawing::TPatchPlan& plan : t.CulledPatches(layer, window, screen, phase)) {
    TTiledDrawing::TPatch& patch = layer.Patches[plan.Key];
    patch.Phase = phase;
    patch.Rect = plan.Rect;
    patch.LastUse = ++t.Clock;
    t.NeededPatches.push_back(plan.Key);
    if (patch.Surface || patch.Drawing) continue;
    auto job = t.NewJob(layer, plan.Rect, phase, plan.Excluded);
    job->IsPatch = true;
    job->PatchKey = plan.Key;
    job->Serial = t.Serial;
    job->Distance = t.Distance(plan.Rect, screen);
    patch.Drawing = job.get();
    jobs.push_back(std::move(job));
  }

  const bool async = t.Async();
  // While the window is complete, the ring around it is drawn ahead for scrolling.
  if (async && jobs.empty() && t.ScreenComplete(screen, phase) &&
      std::none_of(t.Jobs.begin(), t.Jobs.end(), [](const auto& job) { return job->Tier != AheadTier; })) {
    const TDeviceRect ring{screen.X0 - T, screen.Y0 - T, screen.X1 + T, screen.Y1 + T};
    t.ScheduleRegion(layer, phase, toBlocks(ring), 1, screen, false, jobs);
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
  t.EvictPatches();
  FitCaches(CacheSharers(), 0, INT_MAX);
}
