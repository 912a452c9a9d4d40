// The program's icon: it stays inside its square at every size, shows its river, and
// leaves the caller's drawing state alone (the main window draws it at run time).
#include <gtest/gtest.h>

#include "render/AppIcon.h"
#include "support/CairoStaticsAtExit.h"
#include "support/PixelProbe.h"

namespace {

constexpr int Margin = 8;

TEST(AppIconTest, StaysInItsSquareWithTransparentCornersAndOpaqueMiddle) {
  for (const int size : {16, 48, 128, 256}) {
    SCOPED_TRACE(size);
    TPixelProbe probe(size + 2 * Margin, size + 2 * Margin);
    cairo_translate(probe.Cr(), Margin, Margin);
    DrawAppIcon(probe.Cr(), size);
    ASSERT_EQ(cairo_status(probe.Cr()), CAIRO_STATUS_SUCCESS);
    const int all = probe.CountInked(0, 0, probe.Width(), probe.Height(), 0);
    EXPECT_EQ(probe.CountInked(Margin, Margin, Margin + size, Margin + size, 0), all) << "ink outside the square";
    // A flat-topped hexagon: the square's corners stay transparent.
    const double m = Margin + 1.5;
    const double far = Margin + size - 1.5;
    for (const auto& [x, y] : {std::pair{m, m}, {far, m}, {m, far}, {far, far}})
      EXPECT_TRUE(probe.IsTransparent(x, y));
    EXPECT_GT(probe.At(Margin + size / 2.0, Margin + size / 2.0).A, 0.99);
    // The hexagon fills most of the width.
    EXPECT_GT(probe.At(Margin + size * 0.06, Margin + size / 2.0).A, 0.5);
    EXPECT_GT(probe.At(Margin + size * 0.94, Margin + size / 2.0).A, 0.5);
  }
}

TEST(AppIconTest, RiverShowsAtTheSmallestThemeSize) {
  TPixelProbe probe(48, 48);
  DrawAppIcon(probe.Cr(), 48);
  int blue = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const TPixel p = probe.At(x, y);
      if (p.A > 0.9 && p.B > 0.8 && p.R < 0.35 && p.G < 0.35) ++blue;
    }
  EXPECT_GE(blue, 12);
}

TEST(AppIconTest, LeavesTheCallersStateAsItWas) {
  TPixelProbe probe(64, 64);
  cairo_t* cr = probe.Cr();
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_translate(cr, 2, 3);
  cairo_matrix_t before;
  cairo_get_matrix(cr, &before);

  DrawAppIcon(cr, 32);

  EXPECT_EQ(cairo_get_line_width(cr), 3);
  EXPECT_EQ(cairo_get_line_cap(cr), CAIRO_LINE_CAP_SQUARE);
  cairo_matrix_t after;
  cairo_get_matrix(cr, &after);
  EXPECT_EQ(after.x0, before.x0);
  EXPECT_EQ(after.y0, before.y0);
  EXPECT_EQ(after.xx, before.xx);
  // No clip is left behind, and the source is still red.
  cairo_rectangle(cr, 40, 40, 10, 10);
  cairo_fill(cr);
  EXPECT_TRUE(probe.Is(47, 48, 1, 0, 0));
}

}  // namespace
