// The coverage of a shape is cairo's own: drawn once by cairo into an alpha mask at the
// same place within the pixel grid (its path in cairo's 24.8 fixed point, shifted by
// whole pixels), then blended with the arithmetic of cairo's span renderer for an
// opaque colour.
#include "render/ShapeCache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

thread_local TShapeCache* ActiveCache = nullptr;
thread_local cairo_surface_t* ActiveTarget = nullptr;

// Cairo's blend of an opaque pixel with coverage a, two channels at a time, rounding
// as it does.
inline uint32_t Mul8x2(uint32_t x, uint32_t a) {
  const uint32_t t = (x & 0x00ff00ffu) * a + 0x007f007fu;
  return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline uint32_t Add8x2(uint32_t x, uint32_t y) {
  uint32_t t = x + y;
  t |= 0x01000100u - ((t >> 8) & 0x00ff00ffu);
  return t & 0x00ff00ffu;
}

inline uint32_t Blend(uint32_t src, uint32_t a, uint32_t dst) {
  const uint32_t ia = 255 - a;
  return Add8x2(Mul8x2(src, a), Mul8x2(dst, ia)) | (Add8x2(Mul8x2(src >> 8, a), Mul8x2(dst >> 8, ia)) << 8);
}

template <class T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

constexpr int64_t FloorPixel(int64_t fixed) { return fixed >= 0 ? fixed / 256 : -((-fixed + 255) / 256); }

// Coordinates beyond this are left to cairo, which saturates them.
constexpr double CoordinateLimit = 1 << 22;
// Shapes whose mask would be larger than this are cheaper for cairo itself.
constexpr int64_t MaskAreaLimit = 128 * 128;
// What a shape costs besides its coverage: the table's node, its allocation and its bucket.
constexpr size_t MaskOverhead = 80;

// Mixes 64 bits so that every input bit reaches every output bit; the two hashes of a
// shape's description are built from it.
uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

std::atomic<int64_t> AllShapeBytes{0};
std::atomic<int64_t> AllShapeLimits{0};
std::atomic<uint64_t> ShapeEpoch{0};

}  // namespace

TShapeCache::TShapeCache(size_t byteLimit) : FByteLimit(byteLimit) {
  AllShapeLimits.fetch_add(static_cast<int64_t>(byteLimit), std::memory_order_relaxed);
}

TShapeCache::~TShapeCache() {
  Clear();
  AllShapeLimits.fetch_sub(static_cast<int64_t>(FByteLimit), std::memory_order_relaxed);
}

TShapeCache& TShapeCache::ThisThread() {
  thread_local TShapeCache cache;
  return cache;
}

int64_t TShapeCache::AllBytes() { return AllShapeBytes.load(std::memory_order_relaxed); }

int64_t TShapeCache::AllLimits() { return AllShapeLimits.load(std::memory_order_relaxed); }

void TShapeCache::ForgetAll() { ShapeEpoch.fetch_add(1, std::memory_order_relaxed); }

void TShapeCache::Count(int64_t bytes) { AllShapeBytes.fetch_add(bytes, std::memory_order_relaxed); }

void TShapeCache::Clear() {
  Count(-static_cast<int64_t>(Bytes()));
  FNew = {};
  FOld = {};
}

TShapeCache::TUse::TUse(TShapeCache& cache, cairo_surface_t* target)
    : FCache(cache), FPreviousCache(ActiveCache), FPreviousSurface(ActiveTarget), FPreviousTarget(cache.FTarget) {
  ActiveCache = nullptr;
  ActiveTarget = nullptr;
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24)
    return;
  double sx = 0;
  double sy = 0;
  cairo_surface_get_device_scale(target, &sx, &sy);
  if (sx != 1 || sy != 1) return;
  if (const uint64_t epoch = ShapeEpoch.load(std::memory_order_relaxed); cache.FEpoch != epoch) {
    cache.Clear();
    cache.FEpoch = epoch;
  }
  cairo_surface_flush(target);
  // Drawn into by both from now on: cairo must not take it for untouched.
  cairo_surface_mark_dirty(target);
  TTarget& t = cache.FTarget;
  t.Surface = target;
  t.Width = cairo_image_surface_get_width(target);
  t.Height = cairo_image_surface_get_height(target);
  t.Stride = cairo_image_surface_get_stride(target);
  t.Data = cairo_image_surface_get_data(target);
  cairo_surface_get_device_offset(target, &t.OffsetX, &t.OffsetY);
  ActiveCache = &cache;
  ActiveTarget = target;
}

TShapeCache::TUse::~TUse() {
  if (ActiveTarget) cairo_surface_mark_dirty(ActiveTarget);
  FCache.FTarget = FPreviousTarget;
  ActiveCache = FPreviousCache;
  ActiveTarget = FPreviousSurface;
}

uint32_t TShapeCache::Pixel(double r, double g, double b) {
  const std::array<double, 3> colour{r, g, b};
  for (const auto& [known, pixel] : FPixels)
    if (known == colour) return pixel;
  if (FPixels.size() >= 256) FPixels.clear();
  // The pixel cairo's span renderer writes where a shape covers it wholly.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 8, 0);
  cairo_line_to(cr, 0, 8);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  uint32_t pixel = 0;
  std::memcpy(&pixel, cairo_image_surface_get_data(surface) + cairo_image_surface_get_stride(surface) + 4, 4);
  cairo_surface_destroy(surface);
  FPixels.emplace_back(colour, pixel);
  return pixel;
}

bool TShapeCache::Draw(cairo_t* cr, bool stroke) {
  if (!FTarget.Surface || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_DEFAULT)
    return false;
  cairo_pattern_t* source = cairo_get_source(cr);
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 0;
  if (cairo_pattern_get_type(source) != CAIRO_PATTERN_TYPE_SOLID ||
      cairo_pattern_get_rgba(source, &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS || a != 1)
    return false;
  if (stroke && cairo_get_dash_count(cr) != 0) return false;

  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_path_t* path = cairo_copy_path(cr);
  if (path->status != CAIRO_STATUS_SUCCESS || path->num_data == 0) {
    cairo_path_destroy(path);
    return false;
  }
  // Back to cairo's fixed point device coordinates: the copy went through the inverse
  // of the same transformation, so rounding finds the stored values again.
  FTypes.clear();
  FPoints.clear();
  FKey.clear();
  FLow = {INT64_MAX, INT64_MAX};
  FHigh = {INT64_MIN, INT64_MIN};
  bool inRange = true;
  for (int i = 0; i < path->num_data && inRange; i += path->data[i].header.length) {
    FTypes.push_back(path->data[i].header.type);
    for (int k = 1; k < path->data[i].header.length; ++k) {
      const double x = path->data[i + k].point.x;
      const double y = path->data[i + k].point.y;
      const double dx = m.xx * x + m.xy * y + m.x0 + FTarget.OffsetX;
      const double dy = m.yx * x + m.yy * y + m.y0 + FTarget.OffsetY;
      inRange = std::abs(dx) < CoordinateLimit && std::abs(dy) < CoordinateLimit;
      if (!inRange) break;
      const std::array<int64_t, 2> point{std::llrint(dx * 256), std::llrint(dy * 256)};
      FPoints.push_back(point);
      for (size_t c = 0; c < 2; ++c) {
        FLow[c] = std::min(FLow[c], point[c]);
        FHigh[c] = std::max(FHigh[c], point[c]);
      }
    }
  }
  cairo_path_destroy(path);
  if (!inRange || FPoints.empty()) return false;
  const int64_t baseX = FloorPixel(FLow[0]);
  const int64_t baseY = FloorPixel(FLow[1]);

  Append(FKey, static_cast<uint8_t>(stroke));
  Append(FKey, static_cast<uint8_t>(cairo_get_fill_rule(cr)));
  Append(FKey, cairo_get_tolerance(cr));
  if (stroke) {
    Append(FKey, cairo_get_line_width(cr));
    Append(FKey, static_cast<uint8_t>(cairo_get_line_cap(cr)));
    Append(FKey, static_cast<uint8_t>(cairo_get_line_join(cr)));
    Append(FKey, cairo_get_miter_limit(cr));
    for (const double v : {m.xx, m.yx, m.xy, m.yy}) Append(FKey, v);
  }
  // The elements fix how many points each takes.
  for (const cairo_path_data_type_t type : FTypes) Append(FKey, static_cast<int8_t>(type));
  for (const auto& [x, y] : FPoints) {
    Append(FKey, static_cast<int32_t>(x - baseX * 256));
    Append(FKey, static_cast<int32_t>(y - baseY * 256));
  }

  // Padded to whole words with the length, so that no two descriptions read alike.
  const size_t length = FKey.size();
  FKey.append(8 - length % 8, '\0');
  Append(FKey, static_cast<uint64_t>(length));
  TKey key{0x9e3779b97f4a7c15ull, 0x632be59bd9b4e019ull};
  for (size_t i = 0; i < FKey.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, FKey.data() + i, 8);
    key.A = Mix(key.A ^ word) + i;
    key.B = Mix(key.B + word * 0x94d049bb133111ebull) ^ (key.B >> 29);
  }
  key.A = Mix(key.A);
  key.B = Mix(key.B ^ key.A);

  TMask mask;
  const uint8_t* coverage = Find(key, mask);
  if (coverage) {
    ++FHits;
  } else {
    ++FMisses;
    mask = Render(cr, stroke, baseX, baseY, FRendered);
    Keep(key, mask, FRendered.data());
    coverage = FRendered.data();
  }
  if (!mask.Usable) return false;
  const int64_t x0 = baseX + mask.X;
  const int64_t y0 = baseY + mask.Y;
  // A shape the surface's edge cuts is smoothed differently there: cairo draws it.
  if (x0 < 0 || y0 < 0 || x0 + mask.Width > FTarget.Width || y0 + mask.Height > FTarget.Height) return false;

  const uint32_t pixel = Pixel(r, g, b);
  for (int row = 0; row < mask.Height; ++row) {
    auto* d = reinterpret_cast<uint32_t*>(FTarget.Data + (y0 + row) * FTarget.Stride) + x0;
    // The blend gives the pixel itself at full coverage and leaves it at none: no
    // branch, so the loop vectorises.
    for (int col = 0; col < mask.Width; ++col) d[col] = Blend(pixel, coverage[col], d[col]);
    coverage += mask.Width;
  }
  return true;
}

TShapeCache::TMask TShapeCache::Render(cairo_t* cr, bool stroke, int64_t baseX, int64_t baseY,
                                      std::vector<uint8_t>& coverage) const {
  TMask mask;
  coverage.clear();
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double reach = 0;
  if (stroke) {
    const double scale = std::max(std::abs(m.xx) + std::abs(m.xy), std::abs(m.yx) + std::abs(m.yy));
    // A miter reaches at most half the width times the limit from its corner; a
    // square cap half the width times the root of two.
    reach = 0.5 * cairo_get_line_width(cr) * scale * std::max(cairo_get_miter_limit(cr), 1.5);
  }
  if (!(reach < 64)) return mask;
  const int64_t pad = static_cast<int64_t>(std::ceil(reach)) + 2;
  const int64_t width = (FHigh[0] - baseX * 256) / 256 + 1 + 2 * pad;
  const int64_t height = (FHigh[1] - baseY * 256) / 256 + 1 + 2 * pad;
  if (width * height > MaskAreaLimit) return mask;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(width), static_cast<int>(height));
  cairo_t* mc = cairo_create(surface);
  cairo_set_fill_rule(mc, cairo_get_fill_rule(cr));
  cairo_set_tolerance(mc, cairo_get_tolerance(cr));
  const auto at = [&](size_t i) {
    return std::array<double, 2>{static_cast<double>(FPoints[i][0] - baseX * 256) / 256 + static_cast<double>(pad),
                                 static_cast<double>(FPoints[i][1] - baseY * 256) / 256 + static_cast<double>(pad)};
  };
  size_t next = 0;
  for (const cairo_path_data_type_t type : FTypes) {
    if (type == CAIRO_PATH_MOVE_TO) {
      const auto p = at(next++);
      cairo_move_to(mc, p[0], p[1]);
    } else if (type == CAIRO_PATH_LINE_TO) {
      const auto p = at(next++);
      cairo_line_to(mc, p[0], p[1]);
    } else if (type == CAIRO_PATH_CURVE_TO) {
      const auto p1 = at(next);
      const auto p2 = at(next + 1);
      const auto p3 = at(next + 2);
      next += 3;
      cairo_curve_to(mc, p1[0], p1[1], p2[0], p2[1], p3[0], p3[1]);
    } else {
      cairo_close_path(mc);
    }
  }
  if (stroke) {
    // The pen as the context has it; the path is in device space already.
    const cairo_matrix_t pen{m.xx, m.yx, m.xy, m.yy, 0, 0};
    cairo_set_matrix(mc, &pen);
    cairo_set_line_width(mc, cairo_get_line_width(cr));
    cairo_set_line_cap(mc, cairo_get_line_cap(cr));
    cairo_set_line_join(mc, cairo_get_line_join(cr));
    cairo_set_miter_limit(mc, cairo_get_miter_limit(cr));
    cairo_stroke(mc);
  } else {
    cairo_fill(mc);
  }
  cairo_destroy(mc);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int64_t left = width;
  int64_t top = height;
  int64_t right = -1;
  int64_t bottom = -1;
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x)
      if (data[y * stride + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  const bool cut = right >= 0 && (left == 0 || top == 0 || right == width - 1 || bottom == height - 1);
  if (!cut) {
    mask.Usable = true;
    if (right >= 0) {
      mask.X = static_cast<int>(left - pad);
      mask.Y = static_cast<int>(top - pad);
      mask.Width = static_cast<uint16_t>(right - left + 1);
      mask.Height = static_cast<uint16_t>(bottom - top + 1);
      for (int64_t y = top; y <= bottom; ++y)
        coverage.insert(coverage.end(), data + y * stride + left, data + y * stride + right + 1);
    }
  }
  cairo_surface_destroy(surface);
  return mask;
}

const uint8_t* TShapeCache::Find(const TKey& key, TMask& mask) {
  if (const auto it = FNew.Masks.find(key); it != FNew.Masks.end()) {
    mask = it->second;
    return FNew.Coverage.data() + mask.Offset;
  }
  const auto it = FOld.Masks.find(key);
  if (it == FOld.Masks.end()) return nullptr;
  mask = it->second;
  // Copied, not moved: the old generation goes as a whole.
  FRendered.assign(FOld.Coverage.data() + mask.Offset,
                   FOld.Coverage.data() + mask.Offset + size_t{mask.Width} * mask.Height);
  Keep(key, mask, FRendered.data());
  return FRendered.data();
}

void TShapeCache::Keep(const TKey& key, TMask mask, const uint8_t* coverage) {
  const size_t size = size_t{mask.Width} * mask.Height;
  if (FNew.Bytes + size + MaskOverhead > FByteLimit / 2) {
    Count(-static_cast<int64_t>(FOld.Bytes));
    FOld = std::move(FNew);
    FNew = {};
  }
  mask.Offset = static_cast<uint32_t>(FNew.Coverage.size());
  FNew.Coverage.insert(FNew.Coverage.end(), coverage, coverage + size);
  FNew.Masks.emplace(key, mask);
  // The bytes the vector took, not only those it holds.
  const size_t bytes = FNew.Masks.size() * MaskOverhead + FNew.Coverage.capacity();
  Count(static_cast<int64_t>(bytes) - static_cast<int64_t>(FNew.Bytes));
  FNew.Bytes = bytes;
}

namespace {

void Shape(cairo_t* cr, bool stroke, bool preserve) {
  if (ActiveCache && cairo_get_group_target(cr) == ActiveTarget && ActiveCache->Draw(cr, stroke)) {
    if (!preserve) cairo_new_path(cr);
    return;
  }
  if (stroke)
    preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
  else
    preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

}  // namespace

void ShapeFill(cairo_t* cr) { Shape(cr, false, false); }
void ShapeFillPreserve(cairo_t* cr) { Shape(cr, false, true); }
void ShapeStroke(cairo_t* cr) { Shape(cr, true, false); }
void ShapeStrokePreserve(cairo_t* cr) { Shape(cr, true, true); }
