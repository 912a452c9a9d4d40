// Shapes drawn again from their coverage: the world map repeats a few shapes (a KF
// hexagon, a dot, a river side) thousands of times at a few places within a pixel.
// Cairo spends most of a map picture building, stroking and scan converting those
// paths. The cache keeps the coverage cairo computed for a shape at its place within
// the pixel grid and blends it the way cairo's own span renderer does, so the pixels
// are the ones cairo draws.
#pragma once

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TShapeCache {
 public:
  // What a thread's cache may hold; beyond it, the shapes not used lately go.
  static constexpr size_t DefaultByteLimit = size_t{8} << 20;

  // The surface drawn into, as the compositing needs it.
  struct TTarget {
    cairo_surface_t* Surface = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    unsigned char* Data = nullptr;
    double OffsetX = 0;
    double OffsetY = 0;
  };

  explicit TShapeCache(size_t byteLimit = DefaultByteLimit);
  ~TShapeCache();
  TShapeCache(const TShapeCache&) = delete;
  TShapeCache& operator=(const TShapeCache&) = delete;

  // The cache of the calling thread: shapes are the same in every style.
  static TShapeCache& ThisThread();
  // What the caches of all threads hold together, and what they may come to hold: the
  // part of a memory budget to leave them.
  static int64_t AllBytes();
  static int64_t AllLimits();
  // Every thread's cache starts anew at its next use (for measuring a cold picture).
  static void ForgetAll();

  // While it lives, the shape operations below on contexts drawing into `target` (an
  // RGB24 image surface without clip or device scale) use the cache on this thread.
  // Everything else they hand to cairo. Without a target it switches the cache off,
  // for drawing under a clip.
  class TUse {
   public:
    TUse(TShapeCache& cache, cairo_surface_t* target);
    ~TUse();
    TUse(const TUse&) = delete;
    TUse& operator=(const TUse&) = delete;

   private:
    TShapeCache& FCache;
    TShapeCache* FPreviousCache;
    cairo_surface_t* FPreviousSurface;
    TShapeCache::TTarget FPreviousTarget;
  };

  size_t Bytes() const { return FNew.Bytes + FOld.Bytes; }
  size_t Shapes() const { return FNew.Masks.size() + FOld.Masks.size(); }
  size_t Hits() const { return FHits; }
  size_t Misses() const { return FMisses; }
  void Clear();

  // Draws the current path as cairo_fill / cairo_stroke would; false when this one must
  // be left to cairo (the caller then calls it). Keeps the path.
  bool Draw(cairo_t* cr, bool stroke);

 private:
  // 128 bits of the shape's description: a collision is not to be expected in the life
  // of the universe, and the description itself need not be kept.
  struct TKey {
    uint64_t A = 0;
    uint64_t B = 0;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& key) const { return static_cast<size_t>(key.A); }
  };
  struct TMask {
    int32_t X = 0;  // relative to the shape's base pixel
    int32_t Y = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    bool Usable = false;
    uint32_t Offset = 0;  // of the coverage in the generation's bytes
  };
  // Shapes come into the new generation; when it is full, it becomes the old one and
  // the old one goes. A shape found in the old generation moves to the new one.
  struct TGeneration {
    std::unordered_map<TKey, TMask, TKeyHash> Masks;
    std::vector<uint8_t> Coverage;
    size_t Bytes = 0;
  };

  TMask Render(cairo_t* cr, bool stroke, int64_t baseX, int64_t baseY, std::vector<uint8_t>& coverage) const;
  const uint8_t* Find(const TKey& key, TMask& mask);
  void Keep(const TKey& key, TMask mask, const uint8_t* coverage);
  void Count(int64_t bytes);
  uint32_t Pixel(double r, double g, double b);

  size_t FByteLimit;
  uint64_t FEpoch = 0;
  TGeneration FNew;
  TGeneration FOld;
  std::vector<std::pair<std::array<double, 3>, uint32_t>> FPixels;  // colour → cairo's pixel for it
  std::string FKey;
  // The path of the shape drawn: its elements, their points in cairo's fixed point
  // device coordinates, and the corner of the points' bounds.
  std::vector<cairo_path_data_type_t> FTypes;
  std::vector<std::array<int64_t, 2>> FPoints;
  std::array<int64_t, 2> FLow{};
  std::array<int64_t, 2> FHigh{};
  std::vector<uint8_t> FRendered;
  size_t FHits = 0;
  size_t FMisses = 0;
  TTarget FTarget;
};

// The renderers' fills and strokes: through the cache in use on this thread where it
// can draw them, by cairo otherwise.
void ShapeFill(cairo_t* cr);
void ShapeFillPreserve(cairo_t* cr);
void ShapeStroke(cairo_t* cr);
void ShapeStrokePreserve(cairo_t* cr);
