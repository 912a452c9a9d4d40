// What the tiled map view keeps and for how long: its memory stays under the limit
// and is freed by zoom and style changes; pieces drawn for a view that stopped or
// went away change nothing.
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <vector>

#include "model/Map.h"
#include "support/CairoStaticsAtExit.h"
#include "support/GFFixtures.h"
#include "views/GFMap.h"
#include "views/MapViewHost.h"

namespace {

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const int h = cairo_image_surface_get_height(a);
  const int w = cairo_image_surface_get_width(a);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a) + 4 * x;
      const unsigned char* q = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b) + 4 * x;
      for (int c = 0; c < 4; ++c)
        if (std::abs(p[c] - q[c]) > 1) return false;
    }
  return true;
}

TEST(GFMapCache, MemoryStaysUnderTheLimitAndGoesWithTheZoomAndTheStyle) {
  TGFMap map(2);
  TGFMapEditor view;
  view.GFMap = &map;
  view.SetSize(1280, 960);
  view.Show();
  view.SetCellRadius(128);
  // Window after window over the world, far more than the limit holds.
  int64_t most = 0;
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column) {
      view.HorzScrollBar.UserScroll(640 + 1280 * (row % 2 ? 8 - column : column));
      view.VertScrollBar.UserScroll(480 + 960 * row);
      ASSERT_TRUE(view.PictureComplete());
      ASSERT_LE(view.CacheBytes(), TGFMapEditor::CacheLimit);
      most = std::max(most, view.CacheBytes());
    }
  EXPECT_GT(most, TGFMapEditor::CacheLimit / 2);

  view.SetCellRadius(32);
  const int64_t zoomed = view.CacheBytes();
  EXPECT_LT(zoomed, TGFMapEditor::CacheLimit / 8);
  view.SetGFRenderer(CreateGFRenderer(RenderStyleProtocol));
  EXPECT_LE(view.CacheBytes(), zoomed + zoomed / 4);
}

// The map of this file: a few busy GFs around the middle of the window.
void FillMiddle(TGFMap& map) {
  for (int32_t x = 47; x <= 53; ++x)
    for (int32_t y = 23; y <= 29; ++y) map.setElement(x, y, fixtures::RandomGF(static_cast<uint32_t>(x * 100 + y)));
}

TEST(GFMapCache, PiecesForAViewThatIsGoneChangeNothing) {
  TGFMap map(1);
  FillMiddle(map);
  TMapViewHost host;
  auto view = std::make_unique<TGFMapEditor>();
  host.Attach(*view);
  view->GFMap = &map;
  view->SetSize(500, 400);
  view->Show();
  view->Invalidate();
  EXPECT_FALSE(view->PictureComplete());
  view.reset();
  // Whatever the workers posted before they stopped finds no view.
  host.RunQueued();
  SUCCEED();
}

TEST(GFMapCache, AfterStoppingTheWorkersTheNextDrawCompletesThePicture) {
  TGFMap map(1);
  FillMiddle(map);
  TMapViewHost host;
  TGFMapEditor view;
  TGFMapEditor plain;
  host.Attach(view);
  for (TGFMapEditor* v : {&view, &plain}) {
    v->GFMap = &map;
    v->SetSize(500, 400);
    v->Show();
  }
  plain.SetTiledDrawing(false);
  view.Invalidate();
  view.StopDrawing();
  EXPECT_FALSE(view.PictureComplete());
  host.RunQueued();
  // Hidden, the view keeps what arrives and draws it when shown.
  view.SetVisible(false);
  view.InvalidateMap();
  view.SetVisible(true);
  view.Invalidate();
  ASSERT_TRUE(host.PumpUntil([&] { return view.PictureComplete() && !view.DrawingPending(); }));
  plain.Invalidate();
  EXPECT_TRUE(SamePixels(view.Surface(), plain.Surface()));
  view.StopDrawing();
}

}  // namespace
