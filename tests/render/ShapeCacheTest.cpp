#include "render/ShapeCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "render/GFRenderer.h"
#include "support/CairoStaticsAtExit.h"
#include "support/GFFixtures.h"

namespace {

using TSurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A surface with a noisy background, so that every blend shows.
TSurfacePtr NoisySurface(int width, int height, uint32_t seed) {
  TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  std::mt19937 random(seed);
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = 0xff000000u | (random() & 0xffffffu);
      std::memcpy(data + y * stride + x * 4, &pixel, 4);
    }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// The first differing pixel, or -1.
int64_t FirstDifference(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int stride = cairo_image_surface_get_stride(a);
  const int height = cairo_image_surface_get_height(a);
  const unsigned char* p = cairo_image_surface_get_data(a);
  const unsigned char* q = cairo_image_surface_get_data(b);
  for (int64_t i = 0; i < int64_t{stride} * height; ++i)
    if (p[i] != q[i]) return i / 4;
  return -1;
}

// Draws the same picture twice, by cairo and through the cache, onto the same noise;
// `draw` gets the context and whether the cache is in use.
void ExpectSamePixels(int width, int height, const std::function<void(cairo_t*)>& draw, TShapeCache& cache,
                      double offset = 0) {
  const TSurfacePtr plain = NoisySurface(width, height, 7);
  const TSurfacePtr cached = NoisySurface(width, height, 7);
  cairo_surface_set_device_offset(plain.get(), offset, offset);
  cairo_surface_set_device_offset(cached.get(), offset, offset);
  {
    cairo_t* cr = cairo_create(plain.get());
    draw(cr);
    cairo_destroy(cr);
  }
  {
    const TShapeCache::TUse use(cache, cached.get());
    cairo_t* cr = cairo_create(cached.get());
    draw(cr);
    cairo_destroy(cr);
  }
  const int64_t at = FirstDifference(plain.get(), cached.get());
  const int stride = cairo_image_surface_get_stride(plain.get()) / 4;
  EXPECT_EQ(at, -1) << "first different pixel at (" << at % stride << ", " << at / stride << ")";
}

}  // namespace

TEST(ShapeCache, DrawsEveryKindOfShapeWithCairosPixels) {
  // Hexagons, lines with every cap and join, curves and arcs, under translations,
  // rotations and scales, at random places within the pixel: each shape five times at
  // the same sub-pixel place and elsewhere, so the cache both misses and hits.
  TShapeCache cache;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  struct TShape {
    int Kind;
    double X, Y, Size, Width, Angle;
    cairo_line_cap_t Cap;
    cairo_line_join_t Join;
    bool Stroke, Preserve;
    double R, G, B;
  };
  std::vector<TShape> shapes;
  for (int i = 0; i < 400; ++i) {
    TShape s{static_cast<int>(random() % 5),
             10 + unit(random) * 150,
             10 + unit(random) * 100,
             0.5 + unit(random) * 12,
             0.01 + unit(random) * unit(random) * 3,
             unit(random) * 6.3,
             static_cast<cairo_line_cap_t>(random() % 3),
             static_cast<cairo_line_join_t>(random() % 3),
             random() % 2 == 0,
             random() % 3 == 0,
             unit(random),
             unit(random),
             (random() % 4) * 0.25};
    for (int k = 0; k < 5; ++k) {
      shapes.push_back(s);
      // Whole pixels away, so the same coverage applies.
      s.X = std::fmod(s.X + 37, 160) + 10;
      s.Y = std::fmod(s.Y + 23, 100) + 10;
    }
  }
  const auto draw = [&](cairo_t* cr) {
    for (const TShape& s : shapes) {
      cairo_save(cr);
      cairo_set_source_rgb(cr, s.R, s.G, s.B);
      cairo_set_line_width(cr, s.Width);
      cairo_set_line_cap(cr, s.Cap);
      cairo_set_line_join(cr, s.Join);
      switch (s.Kind) {
        case 0:  // a hexagon in place
          for (int c = 0; c < 6; ++c) {
            const double a = c * 1.0471975512;
            (c == 0 ? cairo_move_to : cairo_line_to)(cr, s.X + s.Size * std::sin(a), s.Y - s.Size * std::cos(a));
          }
          cairo_close_path(cr);
          break;
        case 1:  // a rotated cross of lines
          cairo_translate(cr, s.X, s.Y);
          cairo_rotate(cr, s.Angle);
          cairo_move_to(cr, 0, -s.Size);
          cairo_line_to(cr, 0, s.Size);
          cairo_move_to(cr, -s.Size, 0);
          cairo_line_to(cr, s.Size, 0);
          break;
        case 2:  // a dot
          cairo_new_sub_path(cr);
          cairo_arc(cr, s.X, s.Y, 0.15 * s.Size, 0, 6.2831854);
          break;
        case 3:  // a scaled open curve
          cairo_translate(cr, s.X, s.Y);
          cairo_scale(cr, 0.05 * s.Size, 0.05 * s.Size);
          cairo_move_to(cr, -10, 0);
          cairo_curve_to(cr, 0, -10, 0, 10, 10, 0);
          break;
        default:  // an axis-aligned bar, which cairo takes as boxes
          cairo_rectangle(cr, s.X, s.Y, s.Size, s.Size * 0.3);
          break;
      }
      if (s.Stroke)
        s.Preserve ? ShapeStrokePreserve(cr) : ShapeStroke(cr);
      else
        s.Preserve ? ShapeFillPreserve(cr) : ShapeFill(cr);
      // What a preserved path draws next.
      if (s.Preserve) {
        cairo_set_source_rgb(cr, s.B, s.R, s.G);
        s.Stroke ? ShapeFill(cr) : ShapeStroke(cr);
      }
      cairo_restore(cr);
    }
  };
  ExpectSamePixels(180, 130, draw, cache);
  EXPECT_GT(cache.Hits(), cache.Misses());
  // A device offset, as the views give their surfaces a margin.
  ExpectSamePixels(180, 130, draw, cache, 3);
}

TEST(ShapeCache, LeavesToCairoWhatItCannotDrawTheSame) {
  // Translucent colours, other operators, dashes, a clip-free scope switched off, and
  // shapes the surface's edge cuts: all the same pixels as cairo's.
  TShapeCache cache;
  const auto draw = [](cairo_t* cr) {
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.5);
    cairo_arc(cr, 30, 30, 9.3, 0, 6.2831854);
    ShapeFill(cr);
    cairo_set_source_rgb(cr, 0.9, 0.1, 0.2);
    cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
    cairo_arc(cr, 40, 32, 7.7, 0, 6.2831854);
    ShapeFill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    const double dashes[] = {2.5, 1.5};
    cairo_set_dash(cr, dashes, 2, 0.3);
    cairo_move_to(cr, 3.3, 50.2);
    cairo_line_to(cr, 70.1, 57.9);
    ShapeStroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Cut by the left, top, right and bottom edges.
    for (const auto& [x, y] : {std::pair{0.4, 30.2}, {40.3, 0.3}, {79.6, 30.1}, {40.2, 59.7}}) {
      cairo_arc(cr, x, y, 4.4, 0, 6.2831854);
      ShapeStroke(cr);
      cairo_arc(cr, x, y, 3.1, 0, 6.2831854);
      ShapeFill(cr);
    }
  };
  ExpectSamePixels(80, 60, draw, cache);

  // Where a clip is set, a use without a surface switches the cache off.
  const TSurfacePtr cached = NoisySurface(40, 40, 3);
  const TSurfacePtr plain = NoisySurface(40, 40, 3);
  const auto clipped = [](cairo_surface_t* target, void (*fill)(cairo_t*)) {
    cairo_t* cr = cairo_create(target);
    cairo_rectangle(cr, 10, 10, 7.5, 7.5);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_arc(cr, 15.2, 15.7, 6.3, 0, 6.2831854);
    fill(cr);
    cairo_destroy(cr);
  };
  {
    const TShapeCache::TUse use(cache, cached.get());
    const TShapeCache::TUse off(cache, nullptr);
    clipped(cached.get(), ShapeFill);
  }
  clipped(plain.get(), cairo_fill);
  EXPECT_EQ(FirstDifference(cached.get(), plain.get()), -1);
}

TEST(ShapeCache, DrawsWholeGFsOfEveryStyleWithCairosPixels) {
  // Random GFs with everything at the map's radii, at odd places in the pixel grid.
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol})
    for (const double R : {16.0, 32.0, 64.0}) {
      SCOPED_TRACE(testing::Message() << "style " << style << ", R " << R);
      TShapeCache cache;
      const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
      const auto draw = [&](cairo_t* cr) {
        for (int i = 0; i < 4; ++i) {
          const std::unique_ptr<TGF> gf = fixtures::RandomGF(static_cast<uint32_t>(i + 1));
          const double x = 3 + 1.5 * R * i;
          const double y = 4.3 + R * Sqrt3 * 0.5 * (i % 2) + 0.37 * i;
          renderer->DrawKFs(cr, *gf, x, y, R);
          renderer->DrawGF(cr, *gf, x, y, R);
          renderer->DrawLabels(cr, *gf, x, y, R);
          renderer->DrawOutline(cr, *gf, x, y, R);
        }
      };
      const int width = static_cast<int>(8 + 1.5 * R * 4 + R);
      const int height = static_cast<int>(10 + R * Sqrt3 * 1.5);
      ExpectSamePixels(width, height, draw, cache);
    }
}

TEST(ShapeCache, KeepsWithinItsLimitAndDrawsTheSameAfterForgetting) {
  // Far more shapes than a small cache holds, each drawn twice in a row and all of them
  // again in a second round, when the cache has forgotten them: every pixel stays
  // cairo's.
  const int64_t before = TShapeCache::AllBytes();
  const int64_t limitsBefore = TShapeCache::AllLimits();
  {
    TShapeCache cache(16 << 10);
    EXPECT_EQ(TShapeCache::AllLimits() - limitsBefore, 16 << 10);
    const auto draw = [](cairo_t* cr) {
      for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1500; ++i) {
          cairo_arc(cr, 5 + (i % 60) * 2.5 + i * 0.0037, 5 + (i / 60) * 4.1, 1.2 + (i % 7) * 0.1, 0, 6.2831854);
          cairo_set_source_rgb(cr, (i % 3) / 2.0, (i % 5) / 4.0, round);
          ShapeFillPreserve(cr);
          cairo_set_source_rgb(cr, round, (i % 3) / 2.0, (i % 5) / 4.0);
          ShapeFill(cr);
        }
    };
    ExpectSamePixels(160, 110, draw, cache);
    EXPECT_LE(cache.Bytes(), size_t{16} << 10);
    EXPECT_GE(cache.Hits(), 3000u);
    EXPECT_GE(cache.Misses(), 3000u);
    EXPECT_EQ(TShapeCache::AllBytes() - before, static_cast<int64_t>(cache.Bytes()));
  }
  EXPECT_EQ(TShapeCache::AllBytes(), before);
  EXPECT_EQ(TShapeCache::AllLimits(), limitsBefore);
}
