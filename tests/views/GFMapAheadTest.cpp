// Overview pictures drawn ahead while the program is idle: they wait for idleness and
// stop at any input, a zoom or a tab switch to them shows the plain picture at once,
// edits made meanwhile reach them, and all caches together stay under the limit.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "model/Map.h"
#include "support/CairoStaticsAtExit.h"
#include "support/GFFixtures.h"
#include "views/GFMap.h"
#include "views/GFMapAhead.h"
#include "views/MapViewHost.h"

namespace {

using namespace std::chrono_literals;

// Pixels whose colour channels differ by more than one unit.
int DifferingPixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  int count = 0;
  const int w = cairo_image_surface_get_width(a);
  const int h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a) + 4 * x;
      const unsigned char* q = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b) + 4 * x;
      for (int c = 0; c < 4; ++c)
        if (std::abs(p[c] - q[c]) > 1) {
          ++count;
          break;
        }
    }
  return count;
}

// Busy GFs around the selected ones, so that the overviews show something everywhere
// a test looks.
void Fill(TGFMap& map, uint32_t seed) {
  for (int32_t x = 40; x <= 60; ++x)
    for (int32_t y = 18; y <= 34; ++y) {
      std::unique_ptr<TGF> gf = fixtures::RandomGF(seed + static_cast<uint32_t>(x * 100 + y));
      gf->Coord = map.CoordFactory().CreateCoordFromIndex(x, y);
      map.setElement(x, y, std::move(gf));
    }
}

// Two worlds as on the map page: their views share one coordinator, which runs on a
// clock the test moves. Plain views of the same maps give the pictures to compare with.
class GFMapAhead : public ::testing::Test {
 protected:
  GFMapAhead() : Ahead([this] { return Time; }) {
    Fill(Stygien, 1);
    Fill(Eldrien, 2);
    // The half zoom only where a test asks for it: each overview costs a world's GFs.
    Ahead.HalfRadius = 0;
    for (TGFMapEditor* view : {&Shown, &Other, &PlainShown, &PlainOther}) {
      view->GFMap = view == &Shown || view == &PlainShown ? &Stygien : &Eldrien;
      view->SetSize(360, 260);
      view->SelectCell(50, 26);
      view->CenterOn(50, 26);
    }
    for (TGFMapEditor* view : {&PlainShown, &PlainOther}) view->SetTiledDrawing(false);
    host.Attach(Shown);
    host.Attach(Other);
    Ahead.Attach(Shown);
    Ahead.Attach(Other);
    Ahead.SetShown(&Shown);
    Shown.Show();
    PlainShown.Show();
    Shown.Invalidate();
    EXPECT_TRUE(host.PumpUntil([&] { return Shown.PictureComplete() && !Shown.DrawingPending(); }));
  }
  ~GFMapAhead() override {
    Shown.StopDrawing();
    Other.StopDrawing();
  }

  // Lets the idle time pass and pumps until the overviews are drawn, checking the
  // memory of all caches after every task.
  void DrawAheadToTheEnd() {
    Time += 1s;
    Ahead.Tick();
    ASSERT_TRUE(host.PumpUntil([&] {
      EXPECT_LE(Ahead.CacheBytes(), TGFMapEditor::CacheLimit);
      Most = std::max(Most, Ahead.CacheBytes());
      if (!Ahead.Running()) Ahead.Tick();
      return Ahead.Complete();
    }));
  }

  // The view shows the plain picture in the first frame, without a task run.
  void ExpectExactAtOnce(TGFMapEditor& view, TGFMapEditor& plain, const std::function<void(TGFMapEditor&)>& act) {
    act(view);
    act(plain);
    view.Invalidate();
    plain.Invalidate();
    EXPECT_TRUE(view.PictureComplete());
    EXPECT_EQ(DifferingPixels(view.Surface(), plain.Surface()), 0);
  }

  std::chrono::steady_clock::time_point Time{};
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
  TMapViewHost host;
  TGFMapEditor Shown;
  TGFMapEditor Other;
  TGFMapEditor PlainShown;
  TGFMapEditor PlainOther;
  TMapDrawAhead Ahead;
  int64_t Most = 0;
};

TEST_F(GFMapAhead, WaitsForIdlenessAndStopsAtAnyInput) {
  // Input just now: nothing starts.
  Ahead.Input();
  Time += 100ms;
  Ahead.Tick();
  EXPECT_FALSE(Ahead.Idle());
  EXPECT_FALSE(Ahead.Running());

  Time += 1s;
  Ahead.Tick();
  EXPECT_TRUE(Ahead.Idle());
  EXPECT_TRUE(Ahead.Running());
  // A key stops it: what the workers still hold is given up, and nothing new starts.
  int key = Key::Right;
  Shown.KeyDown(key, 0);
  EXPECT_FALSE(Ahead.Idle());
  ASSERT_TRUE(host.PumpUntil([&] { return !Ahead.Running(); }));
  Ahead.Tick();
  EXPECT_FALSE(Ahead.Running());
  EXPECT_FALSE(Ahead.Complete());

  // Idle again, it goes on to the end.
  DrawAheadToTheEnd();
  EXPECT_GT(Most, 0);
}

TEST_F(GFMapAhead, AZoomToTheOverviewOrATabSwitchToTheOtherWorldIsExactAtOnce) {
  Ahead.HalfRadius = 24;
  DrawAheadToTheEnd();
  ExpectExactAtOnce(Shown, PlainShown, [](TGFMapEditor& v) { v.SetCellRadius(16); });
  ExpectExactAtOnce(Shown, PlainShown, [](TGFMapEditor& v) { v.SetCellRadius(24); });

  // The other world's tab: shown for the first time, then zoomed out.
  Ahead.SetShown(&Other);
  for (TGFMapEditor* view : {&Other, &PlainOther}) view->Show();
  Other.Invalidate();
  ASSERT_TRUE(host.PumpUntil([&] { return Other.PictureComplete(); }));
  ExpectExactAtOnce(Other, PlainOther, [](TGFMapEditor& v) { v.SetCellRadius(16); });
}

TEST_F(GFMapAhead, EditsWhileItRunsReachTheOverviews) {
  Time += 1s;
  Ahead.Tick();
  ASSERT_TRUE(Ahead.Running());
  host.RunQueued();
  // A paste out of sight, GFs changed in place by the GF editor, a cell cleared.
  Shown.SelectCell(44, 20);
  Shown.SetSelectedGF(fixtures::RandomGF(77));
  for (int32_t x = 52; x <= 57; ++x) Stygien.getElement(x, 31).Kf(x % 48 + 1).SetTerrain(TVulcano());
  Shown.InvalidateMap();
  Other.SelectCell(45, 20);
  Other.SetSelectedGF(std::make_unique<TGF>());
  PlainShown.SelectCell(44, 20);
  DrawAheadToTheEnd();

  // Edits once the overviews are drawn, one of them while the first is drawn again.
  const auto flip = [](TKf& kf) {
    kf.SetTerrain(kf.Terrain().TerrainType() == TWater::Code ? TTerrain(TVulcano::Code) : TTerrain(TWater::Code));
  };
  flip(Stygien.getElement(48, 24).Kf(20));
  Shown.GFChanged(48, 24);
  ASSERT_TRUE(host.PumpUntil([&] { return Shown.PictureComplete() && !Shown.DrawingPending(); }));
  Time += 1s;
  Ahead.Tick();
  ASSERT_TRUE(Ahead.Running());
  flip(Stygien.getElement(49, 25).Kf(21));
  flip(Stygien.getElement(48, 24).Kf(30));
  Shown.InvalidateMap();
  DrawAheadToTheEnd();

  for (TGFMapEditor* view : {&Shown, &PlainShown}) view->SelectCell(52, 28);
  ExpectExactAtOnce(Shown, PlainShown, [](TGFMapEditor& v) { v.SetCellRadius(16); });
  for (TGFMapEditor* view : {&Other, &PlainOther}) {
    view->SelectCell(45, 21);
    view->Show();
  }
  Other.Invalidate();
  ASSERT_TRUE(host.PumpUntil([&] { return Other.PictureComplete(); }));
  ExpectExactAtOnce(Other, PlainOther, [](TGFMapEditor& v) { v.SetCellRadius(16); });
}

TEST_F(GFMapAhead, AStyleChangeStartsItOverInTheNewStyle) {
  DrawAheadToTheEnd();
  for (TGFMapEditor* view : {&Shown, &Other, &PlainShown, &PlainOther})
    view->SetGFRenderer(CreateGFRenderer(RenderStyleProtocol));
  ASSERT_TRUE(host.PumpUntil([&] { return Shown.PictureComplete() && !Shown.DrawingPending(); }));
  EXPECT_FALSE(Ahead.Complete());
  DrawAheadToTheEnd();
  ExpectExactAtOnce(Shown, PlainShown, [](TGFMapEditor& v) { v.SetCellRadius(16); });
}

TEST_F(GFMapAhead, WhenMemoryIsShortTheHalfZoomGoesFirst) {
  // The half zoom at 100 % would take far more than the limit.
  Ahead.HalfRadius = 64;
  DrawAheadToTheEnd();
  EXPECT_GT(Most, TGFMapEditor::CacheLimit * 3 / 4);
  // Scrolling at 150 % takes memory from the 200 % pictures, not from the overviews.
  Shown.SetCellRadius(96);
  PlainShown.SetCellRadius(96);
  for (int step = 0; step < 12; ++step) {
    Shown.HorzScrollBar.UserScroll(Shown.HorzScrollBar.Position() + 700);
    Shown.VertScrollBar.UserScroll(Shown.VertScrollBar.Position() + 500);
    ASSERT_TRUE(host.PumpUntil([&] {
      EXPECT_LE(Ahead.CacheBytes(), TGFMapEditor::CacheLimit);
      return Shown.PictureComplete() && !Shown.DrawingPending();
    }));
  }
  for (TGFMapEditor* view : {&Shown, &PlainShown}) view->SelectCell(50, 26);
  ExpectExactAtOnce(Shown, PlainShown, [](TGFMapEditor& v) { v.SetCellRadius(16); });
}

}  // namespace
