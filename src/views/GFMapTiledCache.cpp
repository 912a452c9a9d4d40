// What the tiled map view keeps: its layers of pieces and their lifetime, the parts
// redrawn after changes of the map, and the memory of the pieces, freed by their worth.
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/ShapeCache.h"
#include "views/GFMapAhead.h"
#include "views/GFMapTiledDrawing.h"

using namespace tiled;

// --- Lifecycle -------------------------------------------------------------------

void TGFMapEditor::TTiledDrawing::CancelJobs(bool ahead, bool foreground) {
  // Jobs are only flagged here and none leave Jobs, since the lambda answers false in every case.
  // A job of AheadTier is flagged only when ahead is true, and a job of any other tier only when
  // foreground is true. For example, Restart passes (false, true), which flags every job except
  // those drawing ahead.
  std::erase_if(Jobs, [&](const std::shared_ptr<TMapDrawJob>& job) {
    if (job->Tier == AheadTier ? !ahead : !foreground) return false;
    job->Cancelled = true;
    // Its tiles take the part back as pending when it finishes.
    return false;
  });
}

void TGFMapEditor::TTiledDrawing::StopWorkers() {
  // Every job is flagged before the list is cleared, so anyone still holding a job's shared_ptr
  // sees that it was cancelled. AheadJobs goes back to zero because the list it counts is now
  // empty. The destructor relies on this method.
  for (const auto& job : Jobs) job->Cancelled = true;
  Jobs.clear();
  AheadJobs = 0;
  Workers.reset();
}

void TGFMapEditor::TTiledDrawing::DropLayer(const std::string& id) {
  const auto it = Layers.find(id);
  // An unknown id does nothing. The layer's jobs are flagged before its tiles go, so their
  // pictures are not taken in.
  if (it == Layers.end()) return;
  for (const auto& job : Jobs)
    if (job->LayerId == id) job->Cancelled = true;
  // With a host the surfaces serve the next tiles, and what is left goes after the
  // frame, so that a zoom is shown without waiting for memory to be handed back.
  if (Async()) {
    // The surfaces move into Spare before the layer is erased. Without a host they are freed right
    // away, together with the layer.
    for (auto& [tileId, tile] : it->second.Tiles) Spare.push_back(std::move(tile.Surface));
    ScheduleCleanup();
  }
  // Cur points into a node of Layers, so it must be cleared before that node is erased, or it
  // would dangle.
  if (Cur == &it->second) Cur = nullptr;
  Layers.erase(it);
}

void TGFMapEditor::TTiledDrawing::DropPictures() {
  for (const auto& job : Jobs) job->Cancelled = true;
  Jobs.clear();
  AheadJobs = 0;
  // The ids are copied first because DropLayer erases entries from Layers, which would break a
  // loop that walks Layers directly.
  std::vector<std::string> ids;
  for (const auto& [id, layer] : Layers) ids.push_back(id);
  for (const std::string& id : ids) DropLayer(id);
  NeededPatches.clear();
  ++Epoch;
  Complete = false;
  Composed = false;
}

void TGFMapEditor::TTiledDrawing::ForgetMap(const TGFMap* map) {
  // Pictures are dropped while the old Map is still set. The copies, the flag and the queued cells
  // all refer to the old map, so they are reset as well.
  DropPictures();
  std::fill(Snapshots.begin(), Snapshots.end(), nullptr);
  SnapshotCount = 0;
  MapMayHaveChanged = false;
  ChangedCells.clear();
  Map = map;
}

void TGFMapEditor::TTiledDrawing::Restart(const TKey& key, const TDeviceRect& screen, const TPhase& phase) {
  const auto next = Layers.find(LayerId(key));
  // Readiness is checked before any layer is dropped, because the layer of key may be dropped
  // below.
  const bool ready = next != Layers.end() && ScreenTilesComplete(next->second, screen, phase);
  // A preview is taken only with a host, only when a layer shown before was composed, and only
  // when the new layer cannot yet cover the screen on its own.
  if (Async() && Cur && Composed && !ready) CapturePreview();
  CancelJobs(false, true);
  NeededPatches.clear();
  std::vector<std::string> gone;
  // A layer goes if its style or scale differs from key. The shown layer also goes if it has no
  // ahead rank and a different key. For example, a change of scale drops every layer of the old
  // scale, including layers ranked as drawn ahead.
  for (const auto& [id, layer] : Layers)
    if (layer.Key.Style != key.Style || layer.Key.Scale != key.Scale ||
        (&layer == Cur && layer.Rank == AheadRankNone && !(layer.Key == key)))
      gone.push_back(id);
  for (const std::string& id : gone) DropLayer(id);
  // Layer creates the entry when it is missing. Cur can point into the map because std::map nodes
  // stay in place when other entries are inserted.
  Cur = &Layer(key);
  Complete = false;
  Composed = false;
}

void TGFMapEditor::TTiledDrawing::CapturePreview() {
  const int w = static_cast<int>(LastScreen.Width());
  const int h = static_cast<int>(LastScreen.Height());
  // An empty last screen leaves the old preview untouched. The surface is created again only when
  // its size changed.
  if (w <= 0 || h <= 0) return;
  if (!Preview || cairo_image_surface_get_width(Preview.get()) != w ||
      cairo_image_surface_get_height(Preview.get()) != h) {
    Preview.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  }
  // This needs a non-null Cur; Restart checks for it before calling. The device scale is the
  // layer's scale.
  cairo_surface_set_device_scale(Preview.get(), Cur->Scale(), Cur->Scale());
  ComposeLayer(Preview.get(), LastScreen, LastPhase);
  PreviewShown = true;
  PreviewLeft = LastWindow.Left;
  PreviewTop = LastWindow.Top;
  PreviewR = Cur->R();
}

// --- Changes of the map --------------------------------------------------------------

// GF (x, y) may differ from its copy: the parts of the tiles and corrections under
// what changed are drawn again, in every layer.
void TGFMapEditor::TTiledDrawing::CellChanged(int32_t x, int32_t y) {
  // Snapshots is laid out column by column, at index x * Rows + y. Moving the copy out empties the
  // slot, so Snapshot() takes a fresh copy the next time it is asked.
  std::shared_ptr<const TGF>& slot = Snapshots[static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y)];
  const std::shared_ptr<const TGF> before = std::move(slot);
  if (before) --SnapshotCount;
  if (Layers.empty()) return;
  const TGF* after = nullptr;
  std::unique_ptr<TGF> empty;
  // after is set only when a copy existed. Without one, areas stays empty, and the whole CellRect
  // of each tile's phase counts as changed. A GF the map does not store is compared against one
  // made by the factory.
  if (before && Map) {
    after = Map->Peek(x, y);
    if (!after) {
      empty = Map->GFFactory().CreateGF(x, y);
      after = empty.get();
    }
  }
  for (auto& [id, layer] : Layers) {
    // Without the copy the whole GF counts as changed.
    std::optional<std::vector<TLogicalRect>> areas;
    if (after) areas = ChangedGFAreas(*before, *after, layer.Key.Style, layer.R());
    const TDoublePoint o = WorldOrigin(x, y, layer.R());
    const double s = layer.Scale();
    const auto changed = [&](const TPhase& phase) {
      if (!areas) return std::vector<TDeviceRect>{layer.CellRect(x, y, phase)};
      std::vector<TDeviceRect> rects;
      // Each logical area is placed at the GF's device origin, scaled by s and shifted by the
      // phase.
      for (const TLogicalRect& a : *areas) rects.push_back(GFDeviceArea(a, o.X * s - phase.X, o.Y * s - phase.Y, s));
      return rects;
    };
    // An empty list means the change puts no different ink in this style, so the layer keeps all
    // its pixels.
    if (areas && areas->empty()) continue;
    for (auto& [tileId, tile] : layer.Tiles)
      for (const TDeviceRect& rect : changed(tile.Phase)) {
        // Clipping keeps each pending rectangle inside its own tile.
        const TDeviceRect touched = rect.Intersection(tile.Rect);
        if (touched.Empty()) continue;
        AddPending(tile, touched);
        if (&layer == Cur) Complete = false;
      }
    // A patch touched by any changed area is erased whole instead of being marked pending.
    for (auto it = layer.Patches.begin(); it != layer.Patches.end();) {
      const std::vector<TDeviceRect> rects = changed(it->second.Phase);
      if (std::any_of(rects.begin(), rects.end(),
                      [&](const TDeviceRect& r) { return r.Intersects(it->second.Rect); })) {
        it = layer.Patches.erase(it);
        if (&layer == Cur) Complete = false;
      } else {
        ++it;
      }
    }
  }
}

void TGFMapEditor::TTiledDrawing::AddPending(TTile& tile, const TDeviceRect& rect) {
  // A rectangle already covered by a pending one is ignored, and pending ones covered by the new
  // rectangle are removed. When the count passes MaxPendingRects, that is on the 65th rectangle,
  // they all merge into their union.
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

bool TGFMapEditor::TTiledDrawing::TrackChanges() {
  if (!Map) return false;
  const bool compared = MapMayHaveChanged;
  // Only when the flag is set is every existing copy compared with the map. Cells without a copy
  // are skipped, because CellChanged treats them as wholly changed when they are needed. Cells
  // named in ChangedCells are handled either way.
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

// --- Memory ----------------------------------------------------------------------------

int64_t TGFMapEditor::TTiledDrawing::OtherBytes() const {
  int64_t spare = 0;
  for (const TCairoSurfacePtr& surface : Spare) spare += SurfaceBytes(surface.get());
  // The copies are not measured. Each one is estimated at sizeof(TGF) plus 256 bytes.
  return SurfaceBytes(View.BackBufferSurface.get()) + SurfaceBytes(Preview.get()) + spare +
         SnapshotCount * static_cast<int64_t>(sizeof(TGF) + 256);
}

int64_t TGFMapEditor::TTiledDrawing::PictureBytes() const {
  int64_t bytes = 0;
  for (const auto& [id, layer] : Layers)
    for (const auto& [tileId, tile] : layer.Tiles) bytes += SurfaceBytes(tile.Surface.get());
  for (const auto& [id, layer] : Layers)
    for (const auto& [key, patch] : layer.Patches) bytes += SurfaceBytes(patch.Surface.get());
  return bytes;
}

void TGFMapEditor::TTiledDrawing::CollectEvictable(std::vector<TEvictable>& out) const {
  for (const auto& [id, layer] : Layers)
    for (const auto& [tileId, tile] : layer.Tiles) {
      // A tile that a job is drawing now is never offered. The const_cast lets FitCaches call
      // DropTile through Owner later.
      if (!tile.Drawing.empty()) continue;
      // The tiles of the window shown stay.
      if (&layer == Cur && Composed && tile.Phase == LastPhase && tile.Rect.Intersects(LastScreen)) continue;
      out.push_back({const_cast<TTiledDrawing*>(this), id, tileId, layer.Rank, tile.LastUse,
                     SurfaceBytes(tile.Surface.get())});
    }
}

void TGFMapEditor::TTiledDrawing::DropTile(const std::string& layerId, const std::string& tileId) {
  const auto layer = Layers.find(layerId);
  if (layer == Layers.end()) return;
  // A layer that is gone, or a tile id it does not have, changes nothing.
  layer->second.Tiles.erase(tileId);
}

void TGFMapEditor::TTiledDrawing::EvictPatches() {
  for (auto& [id, layer] : Layers) {
    std::map<std::string, TPatch>& patches = layer.Patches;
    while (patches.size() > MaxPatches) {
      auto oldest = patches.end();
      // The oldest patch is chosen by LastUse. It must not be drawing, and in the shown layer it
      // must not be in NeededPatches. When no patch qualifies the loop stops, even above
      // MaxPatches.
      for (auto it = patches.begin(); it != patches.end(); ++it)
        if (!it->second.Drawing &&
            (&layer != Cur ||
             std::find(NeededPatches.begin(), NeededPatches.end(), it->first) == NeededPatches.end()) &&
            (oldest == patches.end() || it->second.LastUse < oldest->second.LastUse))
          oldest = it;
      if (oldest == patches.end()) break;
      patches.erase(oldest);
    }
  }
}

// --- The view's side ---------------------------------------------------------------------

std::vector<TGFMapEditor*> TGFMapEditor::CacheSharers() {
  // With draw-ahead, every view it names shares one memory limit; without it, only this view does.
  if (FDrawAhead) return FDrawAhead->Views();
  return {this};
}

bool TGFMapEditor::FitCaches(const std::vector<TGFMapEditor*>& views, int64_t need, int belowRank) {
  // The shapes the drawing threads keep may grow to their limits at any time; this
  // thread draws pieces too.
  TShapeCache::ThisThread();
  // The total counts each shape cache at its full limit, not at its size now.
  int64_t total = TShapeCache::AllLimits();
  for (const TGFMapEditor* view : views) total += view->CacheBytes();
  const int64_t limit = CacheLimit - Headroom;
  if (total + need <= limit) return true;
  std::vector<TTiledDrawing::TEvictable> candidates;
  for (const TGFMapEditor* view : views)
    if (view->Tiled) view->Tiled->CollectEvictable(candidates);
  // Tiles are freed lowest rank first, and the least recently used first within a rank. The walk
  // stops at the first tile whose rank is belowRank or higher. For example, if the limit works out
  // to 92 MiB, the total is 90 MiB and need is 4 MiB, tiles go until the total is at most 88 MiB.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    return a.Rank != b.Rank ? a.Rank < b.Rank : a.LastUse < b.LastUse;
  });
  for (const TTiledDrawing::TEvictable& c : candidates) {
    if (c.Rank >= belowRank) break;
    c.Owner->DropTile(c.LayerId, c.TileId);
    total -= c.Bytes;
    if (total + need <= limit) return true;
  }
  return false;
}

int64_t TGFMapEditor::CacheBytes() const {
  // A view without tiled state counts zero bytes.
  if (!Tiled) return 0;
  return Tiled->Bytes();
}
