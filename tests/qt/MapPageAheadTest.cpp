// The map page's Qt face hands the user's input and the ticks of its timer to the
// drawing ahead of the overviews: work under way stops at a key typed anywhere.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <chrono>

#include "app/MapPage.h"
#include "model/Map.h"
#include "qt/QtMapPageForm.h"
#include "support/CairoStaticsAtExit.h"

namespace {

using namespace std::chrono_literals;

TEST(MapPageAheadTest, TheTimerStartsDrawingAheadAndAKeyAnywhereStopsIt) {
  TGFMap stygien(1);
  TGFMap eldrien(2);
  TMapPageForm page;
  page.SetStygienMap(&stygien);
  page.SetEldrienMap(&eldrien);
  page.DrawAhead.IdleDelay = 300ms;
  {
    QtMapPageForm form(page);
    form.resize(700, 500);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Idle from the start: a tick of the timer sets the workers going.
    QTRY_VERIFY_WITH_TIMEOUT(page.DrawAhead.Running(), 5000);
    EXPECT_TRUE(page.DrawAhead.Idle());
    // A key typed on the status line, away from the maps, reaches it all the same: what
    // the workers hold is given up, and they wait for the next idle time.
    QTest::keyClick(form.StatusLabel(), Qt::Key_A);
    EXPECT_FALSE(page.DrawAhead.Idle());
    QTRY_VERIFY_WITH_TIMEOUT(!page.DrawAhead.Running(), 2000);
    EXPECT_FALSE(page.DrawAhead.Complete());
    // Idle again, it goes on.
    QTRY_VERIFY_WITH_TIMEOUT(page.DrawAhead.Running(), 5000);
    page.StygienMapEditor->StopDrawing();
    page.EldrienMapEditor->StopDrawing();
  }
}

}  // namespace
