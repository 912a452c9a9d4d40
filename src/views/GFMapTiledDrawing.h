// The tiled drawing state of a world map view: layers of picture pieces per zoom and
// style (the one shown and those drawn ahead), the jobs that draw them, the changes
// of the map they follow and the memory they take.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "views/GFMap.h"
#include "views/GFMapTiles.h"

namespace tiled {

// Tiles are split into blocks of this many device pixels; only blocks in sight are
// drawn at first.
inline constexpr int64_t BlockSize = 64;
// Most pending rectangles a tile keeps apart before they are merged.
inline constexpr size_t MaxPendingRects = 64;
inline constexpr size_t MaxPatches = 256;
// Room left for what the caches do not count.
inline constexpr int64_t Headroom = int64_t{8} << 20;
// Jobs of the lowest tier: pictures drawn ahead while the program is idle.
inline constexpr int AheadTier = 2;

inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

inline int64_t SurfaceBytes(cairo_surface_t* surface) {
  if (!surface) return 0;
  return int64_t{cairo_image_surface_get_stride(surface)} * cairo_image_surface_get_height(surface);
}

}  // namespace tiled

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
  // The pieces of one zoom in one style.
  struct TLayer {
    TKey Key;
    std::string Id;
    TGFPens Pens{};
    // Where any GF's drawing may put ink, relative to its origin, by parts and all of it.
    std::shared_ptr<const TGFFootprint> Footprint;
    std::vector<TLogicalRect> FootprintParts;
    std::map<std::string, TTile> Tiles;
    // Corrections along the edges of windows shown, or of the window a zoom will show.
    std::map<std::string, TPatch> Patches;
    // Whether the column labels stay clear of the next column (else the plain rebuild).
    std::optional<bool> LabelsClear;
    // How much the pieces are worth against others when memory is short.
    int Rank = AheadRankNone;

    double R() const { return Key.R; }
    double Scale() const { return Key.Scale; }

    // Device pixels that the drawing of GF (x, y) may touch.
    TDeviceRect CellRect(int32_t x, int32_t y, const TPhase& phase) const {
      const TDoublePoint o = WorldOrigin(x, y, R());
      return GFDeviceExtent(o.X * Scale() - phase.X, o.Y * Scale() - phase.Y, R(), Scale(), Key.Style);
    }

    // Calls f(x, y) for every GF whose drawing may touch rect, in the map's drawing order.
    // The others would leave every pixel of rect as it is. An f that answers false stops
    // the walk.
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
      const TGFReach reach = GFReach(Key.Style);
      const int32_t x0 =
          std::max(0, static_cast<int32_t>(std::floor((left - (2 + reach.Right) * r - slack) / (1.5 * r))));
      const int32_t x1 = std::min(TGFMap::Columns - 1,
                                  static_cast<int32_t>(std::ceil((right + reach.Left * r + slack) / (1.5 * r))));
      for (int32_t x = x0; x <= x1; ++x) {
        // Rows whose origin e * (2y + 100 - x) lies near the rectangle.
        const int32_t y0 = std::max(
            0, static_cast<int32_t>(std::floor(((top - 2 * e - reach.Bottom * r - slack) / e - 100 + x) / 2)));
        const int32_t y1 = std::min(
            TGFMap::Rows - 1, static_cast<int32_t>(std::ceil(((bottom + reach.Top * r + slack) / e - 100 + x) / 2)));
        for (int32_t y = y0; y <= y1; ++y) {
          const TDeviceRect cell = CellRect(x, y, phase);
          if (!cell.Intersects(rect)) continue;
          // Only the GFs on the rectangle's edge need a closer look.
          const auto call = [&] {
            if constexpr (std::is_same_v<decltype(f(x, y)), bool>) {
              return f(x, y);
            } else {
              f(x, y);
              return true;
            }
          };
          if (rect.Contains(cell)) {
            if (!call()) return;
            continue;
          }
          const TDoublePoint o = WorldOrigin(x, y, r);
          if (FootprintTouches(FootprintParts, o.X * s - phase.X, o.Y * s - phase.Y, s, rect) && !call()) return;
        }
      }
    }

    bool AnyCellTouching(const TDeviceRect& rect, const TPhase& phase) const {
      bool any = false;
      ForCellsTouching(rect, phase, [&](int32_t, int32_t) {
        any = true;
        return false;
      });
      return any;
    }
  };
  struct TPatchPlan {
    std::string Key;
    TDeviceRect Rect;
    std::vector<int32_t> Excluded;
  };
  // A tile that may be freed for memory.
  struct TEvictable {
    TTiledDrawing* Owner;
    std::string LayerId;
    std::string TileId;
    int Rank;
    uint64_t LastUse;
    int64_t Bytes;
  };

  explicit TTiledDrawing(TGFMapEditor& view)
      : View(view), Snapshots(static_cast<size_t>(TGFMap::Columns) * TGFMap::Rows) {}
  ~TTiledDrawing() { StopWorkers(); }

  TGFMapEditor& View;
  std::map<std::string, TLayer> Layers;
  // The layer of the zoom and style shown; null before the first picture.
  TLayer* Cur = nullptr;
  // Pieces are drawn across tiles, so the size of a tile only sets how finely the
  // picture is kept and freed.
  int64_t TileSize = 256;
  uint64_t Epoch = 0;
  const TGFMap* Map = nullptr;

  std::vector<std::shared_ptr<const TGF>> Snapshots;
  int64_t SnapshotCount = 0;
  bool MapMayHaveChanged = false;
  std::vector<TIntegerPoint> ChangedCells;

  // The corrections of the window shown, in the layer shown.
  std::vector<std::string> NeededPatches;
  std::vector<std::shared_ptr<TMapDrawJob>> Jobs;
  int AheadJobs = 0;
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

  bool Async() const { return static_cast<bool>(View.HostPost); }

  static std::string TileId(const TPhase& phase, int64_t i, int64_t j) {
    return std::to_string(std::lrint(phase.X * 1024)) + ":" + std::to_string(std::lrint(phase.Y * 1024)) + ":" +
           std::to_string(i) + ":" + std::to_string(j);
  }
  static std::string LayerId(const TKey& key) {
    return std::to_string(key.Style) + ":" + std::to_string(std::lrint(key.R * 1024)) + ":" +
           std::to_string(std::lrint(key.Scale * 1024));
  }

  // The device pixel grid of a window corner: whole pixels plus a phase.
  static void Split(double v, int64_t& whole, double& phase) {
    whole = static_cast<int64_t>(std::floor(v));
    phase = std::nearbyint((v - static_cast<double>(whole)) * 1024) / 1024;
    if (phase >= 1) {
      ++whole;
      phase = 0;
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

  TLayer& Layer(const TKey& key) {
    const std::string id = LayerId(key);
    const auto it = Layers.find(id);
    if (it != Layers.end()) return it->second;
    TLayer& layer = Layers[id];
    layer.Key = key;
    layer.Id = id;
    layer.Pens = MapPassPens(key.Style, key.R);
    layer.Footprint = std::make_shared<const TGFFootprint>(GFFootprint(key.Style, key.R));
    layer.FootprintParts = layer.Footprint->All();
    return layer;
  }

  // --- Lifecycle (GFMapTiledCache.cpp) -------------------------------------------

  void CancelJobs(bool ahead, bool foreground);
  void StopWorkers();
  void DropLayer(const std::string& id);
  void DropPictures();
  void ForgetMap(const TGFMap* map);
  // Makes the layer of `key` the one shown; the one shown before goes unless it is
  // drawn ahead, and layers of another style go with it. The old picture is kept as a
  // preview unless the new one is there for the screen already.
  void Restart(const TKey& key, const TDeviceRect& screen, const TPhase& phase);
  void CapturePreview();

  // --- Changes of the map (GFMapTiledCache.cpp) ---------------------------------

  void CellChanged(int32_t x, int32_t y);
  static void AddPending(TTile& tile, const TDeviceRect& rect);
  // Returns whether every copy was compared with the map.
  bool TrackChanges();

  // --- Memory (GFMapTiledCache.cpp) ---------------------------------------------

  int64_t OtherBytes() const;
  int64_t PictureBytes() const;
  int64_t Bytes() const { return PictureBytes() + OtherBytes(); }
  void CollectEvictable(std::vector<TEvictable>& out) const;
  void DropTile(const std::string& layerId, const std::string& tileId);
  // Frees the patches beyond their number, in every layer.
  void EvictPatches();

  // --- Jobs (GFMapTiled.cpp) ----------------------------------------------------

  std::shared_ptr<TMapDrawJob> NewJob(const TLayer& layer, const TDeviceRect& rect, const TPhase& phase,
                                      const std::vector<int32_t>& excluded = {});
  double Distance(const TDeviceRect& rect, const TDeviceRect& screen) const {
    const double dx = (rect.X0 + rect.X1 - screen.X0 - screen.X1) / 2.0;
    const double dy = (rect.Y0 + rect.Y1 - screen.Y0 - screen.Y1) / 2.0;
    return dx * dx + dy * dy;
  }
  TTile& GetTile(TLayer& layer, const TPhase& phase, int64_t i, int64_t j);
  void MergeRects(const TLayer& layer, std::vector<TDeviceRect>& rects, std::vector<std::vector<TDeviceRect>>& groups,
                  const std::vector<TDeviceRect>& busy) const;
  void ScheduleRegion(TLayer& layer, const TPhase& phase, const TDeviceRect& wanted, int tier,
                      const TDeviceRect& screen, bool createTiles, std::vector<std::shared_ptr<TMapDrawJob>>& jobs);
  std::vector<TPatchPlan> CulledPatches(const TLayer& layer, const TWindow& window, const TDeviceRect& screen,
                                        const TPhase& phase) const;
  // With a host, the jobs' pictures arrive through its event loop; without one, this
  // thread helps and takes them in before returning.
  void Submit(std::vector<std::shared_ptr<TMapDrawJob>>& jobs);
  void Finish(const std::shared_ptr<TMapDrawJob>& job);
  void ScheduleCleanup();
  void ScheduleRepaint();

  // --- Putting the picture together (GFMapTiled.cpp) ----------------------------

  void ComposeLayer(cairo_surface_t* target, const TDeviceRect& screen, const TPhase& phase);
  bool ScreenComplete(const TDeviceRect& screen, const TPhase& phase) const;
  bool ScreenTilesComplete(const TLayer& layer, const TDeviceRect& screen, const TPhase& phase) const;
};
