// The map view under the hand: wheel and touchpad scrolling, Shift+wheel sideways,
// Ctrl+wheel through the zoom tags around the pointer, and dragging with the middle
// button; none of them touches selection, marks or export region.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/Map.h"
#include "support/CairoStaticsAtExit.h"
#include "support/RecordingGFRenderer.h"
#include "views/GFMap.h"

namespace {

// Every test starts from a 640 × 480 view with a selected cell, one mark and an export region set,
// so each test can check that the hand leaves them all as they were.
class GFMapHand : public ::testing::Test {
 protected:
  static constexpr int W = 640;
  static constexpr int H = 480;

  void SetUp() override {
    View.GFMap = &Map;
    View.SetSize(W, H);
    // Nothing needs to be seen here: a renderer that draws nothing keeps it quick.
    View.SetGFRenderer(std::make_unique<TRecordingGFRenderer>(false));
    View.Show();
    View.SelectCell(40, 30);
    View.Mark({41, 30});
    View.SetExportRegionUpperLeft({38, 28});
    View.SetExportRegionLowerRight({44, 33});
    // Counts repaint requests to the host, so a test can tell how many repaints one event caused.
    View.HostUpdate = [this] { ++HostUpdates; };
    View.OnZoomChanged = [this](TGFMapEditor& sender) {
      EXPECT_EQ(&sender, &View);
      ++ZoomEvents;
    };
  }

  void ExpectNothingElseChanged() const {
    EXPECT_EQ(View.SelectedCell(), (TIntegerPoint{40, 30}));
    EXPECT_EQ(View.MarkedCells(), (std::vector<TIntegerPoint>{{41, 30}}));
    EXPECT_EQ(View.ExportRegionUpperLeft(), (TIntegerPoint{38, 28}));
    EXPECT_EQ(View.ExportRegionLowerRight(), (TIntegerPoint{44, 33}));
    // Scrolling and dragging only move the window over the picture, so no rebuild may be pending
    // afterwards.
    EXPECT_FALSE(View.NeedsRebuild());
  }

  // The world point under view point (px, py), in GF radii.
  TDoublePoint WorldUnder(double px, double py) const {
    // A scroll bar position is the world pixel at the view's centre, so position − W/2 + px is the
    // world pixel under the pointer; dividing by the radius gives GF radii.
    return {(View.HorzScrollBar.Position() - W / 2.0 + px) / View.CellRadius(),
            (View.VertScrollBar.Position() - H / 2.0 + py) / View.CellRadius()};
  }

  TGFMap Map{1};
  TGFMapEditor View;
  int HostUpdates = 0;
  int ZoomEvents = 0;
};

TEST_F(GFMapHand, TheWheelScrollsThreeSmallStepsANotchAndATouchpadItsPixels) {
  struct TCase {
    const char* Name;
    TWheelEvent Event;
    double Radius;
    int Horz, Vert;  // moves of the positions
  };
  // Whole steps stand for wheel notches and pixels for touchpad movement; the pixel arguments
  // default to zero for a plain wheel.
  const auto wheel = [](TShiftState shift, double x, double y, int px = 0, int py = 0) {
    TWheelEvent e;
    e.Shift = shift;
    e.StepsX = x;
    e.StepsY = y;
    e.PixelsX = px;
    e.PixelsY = py;
    return e;
  };
  // A positive step moves the position back and a negative one forward. Horizontally a notch is
  // three small changes: 3 × lrint(1.5 × 64) = 288, and two notches give 576. At radius 128 three
  // steps would exceed a page, so the move stops at H. Touchpad pixels move the position by their
  // own count with the opposite sign.
  const TCase cases[] = {
      {"a notch away from the user", wheel(0, 0, 1), 64, 0, -333},
      {"a notch towards the user", wheel(0, 0, -1), 64, 0, 333},
      {"a notch to the left", wheel(0, 1, 0), 64, -288, 0},
      {"Shift turns it sideways", wheel(ssShift, 0, 1), 64, -288, 0},
      {"Shift with a notch to the right", wheel(ssShift, 0, -2), 64, 576, 0},
      {"at 200 % a notch is at most a page", wheel(0, 0, -1), 128, 0, H},
      {"touchpad pixels", wheel(0, 0, 0, 25, -40), 64, -25, 40},
      {"touchpad pixels with Shift", wheel(ssShift, 0, 0, 0, 10), 64, -10, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    View.SetCellRadius(c.Radius);
    // Recentering on the same cell for every case gives each move the same starting point and room
    // in both directions.
    View.CenterOn(40, 30);
    View.Invalidate();
    const int horz = View.HorzScrollBar.Position();
    const int vert = View.VertScrollBar.Position();
    const int updates = HostUpdates;
    EXPECT_TRUE(View.MouseWheel(c.Event));
    EXPECT_EQ(View.HorzScrollBar.Position() - horz, c.Horz);
    EXPECT_EQ(View.VertScrollBar.Position() - vert, c.Vert);
    // Both bars moved, one repaint.
    EXPECT_EQ(HostUpdates, updates + 1);
    ExpectNothingElseChanged();
  }
  EXPECT_EQ(ZoomEvents, 0);
}

TEST_F(GFMapHand, PartsOfNotchesAddUp) {
  const int vert = View.VertScrollBar.Position();
  TWheelEvent half;
  half.StepsY = 0.25;
  for (int i = 0; i < 4; ++i) View.MouseWheel(half);
  // Four quarter notches add up to one whole notch, the same −333 as in the wheel test.
  EXPECT_EQ(View.VertScrollBar.Position() - vert, -333);
  // An empty event is not used.
  EXPECT_FALSE(View.MouseWheel(TWheelEvent{}));
}

TEST_F(GFMapHand, CtrlWheelStepsThroughTheZoomTagsAroundThePointer) {
  View.CenterOn(40, 30);
  const double px = 150;
  const double py = 380;
  struct TStep {
    double Steps;
    double Radius;
  };
  // At radius 64 each notch moves one tag: 80, 96, then 128, where it stays at the top. Going
  // down, −3 from 96 gives 48 and −2 from 48 gives 16, the bottom, where −1 does nothing. Half
  // notches add up, so two halves move 16 to 32.
  const TStep steps[] = {{1, 80},  {1, 96},  {1, 128}, {1, 128},  {-1, 96},
                         {-3, 48}, {-2, 16}, {-1, 16}, {0.5, 16}, {0.5, 32}};
  int expectedEvents = 0;
  double radius = View.CellRadius();
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << step.Steps << " notches to R = " << step.Radius);
    const TDoublePoint before = WorldUnder(px, py);
    TWheelEvent wheel;
    wheel.Shift = ssCtrl;
    wheel.X = static_cast<int>(px);
    wheel.Y = static_cast<int>(py);
    wheel.StepsY = step.Steps;
    EXPECT_TRUE(View.MouseWheel(wheel));
    EXPECT_EQ(View.CellRadius(), step.Radius);
    // A zoom event is expected only when the radius actually changes, not when a notch hits a
    // limit.
    if (step.Radius != radius) ++expectedEvents;
    radius = step.Radius;
    EXPECT_EQ(ZoomEvents, expectedEvents);
    // The point under the pointer stays there, to the pixel.
    const TDoublePoint after = WorldUnder(px, py);
    // A tolerance of 1/radius GF radii is one screen pixel.
    EXPECT_NEAR(after.X, before.X, 1 / radius);
    EXPECT_NEAR(after.Y, before.Y, 1 / radius);
    // The horizontal small change follows the radius as lrint(1.5 × R).
    EXPECT_EQ(View.HorzScrollBar.SmallChange(), std::lrint(1.5 * radius));
    ExpectNothingElseChanged();
  }
}

TEST_F(GFMapHand, TheMiddleButtonDragsTheMap) {
  View.SetFocused(false);
  std::vector<EMouseButton> pressed;
  // The middle press must still reach the host's handler, as well as starting the drag and
  // focusing the view.
  View.OnMouseDown = [&](TCairoPaintBox&, EMouseButton button, TShiftState, int, int) { pressed.push_back(button); };
  const int horz = View.HorzScrollBar.Position();
  const int vert = View.VertScrollBar.Position();
  View.MouseDown(EMouseButton::Middle, 0, 300, 200);
  EXPECT_TRUE(View.Focused());
  EXPECT_EQ(pressed, std::vector<EMouseButton>{EMouseButton::Middle});

  struct TMove {
    TShiftState Shift;
    int X, Y;
    int Horz, Vert;  // positions against the start
  };
  // The map follows the pointer: moving 30 pixels right lowers the horizontal position by 30.
  // Shift held during a move does not end the drag, and moving back to the press point returns
  // both positions to their start.
  const TMove moves[] = {
      {ssMiddle, 330, 190, -30, 10},
      {ssMiddle, 280, 220, 20, -20},
      {ssMiddle | ssShift, 300, 200, 0, 0},
  };
  for (const TMove& m : moves) {
    const int updates = HostUpdates;
    View.MouseMove(m.Shift, m.X, m.Y);
    EXPECT_EQ(View.HorzScrollBar.Position() - horz, m.Horz);
    EXPECT_EQ(View.VertScrollBar.Position() - vert, m.Vert);
    EXPECT_LE(HostUpdates, updates + 1);
  }
  View.MouseMove(ssMiddle, 250, 250);
  View.MouseUp(EMouseButton::Middle, 0, 250, 250);
  const int afterRelease = View.HorzScrollBar.Position();
  View.MouseMove(ssMiddle, 100, 100);  // a new drag needs a new press
  EXPECT_EQ(View.HorzScrollBar.Position(), afterRelease);
  ExpectNothingElseChanged();
}

// A move reported with no middle button held ends the drag, so the later move with ssMiddle
// scrolls nothing.
TEST_F(GFMapHand, AReleaseTheHostMissedEndsTheDrag) {
  View.MouseDown(EMouseButton::Middle, 0, 300, 200);
  View.MouseMove(0, 350, 250);  // no button held any more
  const int horz = View.HorzScrollBar.Position();
  View.MouseMove(ssMiddle, 400, 250);
  EXPECT_EQ(View.HorzScrollBar.Position(), horz);
}

TEST_F(GFMapHand, TheLeftButtonDoesNotDrag) {
  const int horz = View.HorzScrollBar.Position();
  View.MouseDown(EMouseButton::Left, 0, 300, 200);
  View.MouseMove(ssLeft, 350, 250);
  EXPECT_EQ(View.HorzScrollBar.Position(), horz);
}

}  // namespace
