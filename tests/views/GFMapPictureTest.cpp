// The tiled map picture against the plain full rebuild: after scrolls, zooms, edits,
// pastes and style changes, at both pixel phases of the window, at device scale 2 and
// when pieces arrive later through a host's event queue.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/Map.h"
#include "support/CairoStaticsAtExit.h"
#include "support/GFFixtures.h"
#include "views/GFMap.h"
#include "views/MapViewHost.h"

namespace {

// A GF as players have them: every KF terrain (some water), few features and symbols.
std::unique_ptr<TGF> TypicalGF(uint32_t seed) {
  std::mt19937 random(seed);
  const auto chance = [&random](double p) { return std::bernoulli_distribution(p)(random); };
  const std::vector<uint16_t> codes = fixtures::AllTerrainCodes();
  auto gf = std::make_unique<TGF>();
  for (int n = 1; n <= KFCount; ++n) {
    const uint16_t code = chance(0.3) ? TWater::Code : codes[random() % codes.size()];
    gf->Kf(n).SetTerrain(fixtures::TerrainWithDirection(code, static_cast<EStreamDirection>(random() % 7)));
    if (chance(0.03)) gf->Kf(n).SetBuilding(TTower());
    if (chance(0.02)) gf->Kf(n).SetTradeCenter(TCity());
    if (chance(0.02)) gf->Kf(n).SetSpecialBuilding(TObelisk());
    for (int d = 0; d < 6; ++d) {
      if (chance(0.06)) gf->AddRiver(n, d);
      if (chance(0.05)) gf->AddRoad(n, d);
      if (chance(0.03)) gf->AddWall(n, d);
      if (chance(0.02)) gf->AddPass(n, d);
      if (chance(0.02)) gf->AddGate(n, d);
    }
  }
  return gf;
}

// Column 10..30, rows 5..30 typical; a block of fully populated GFs around (20, 15).
void FillWorld(TGFMap& map) {
  for (int32_t x = 8; x <= 32; ++x)
    for (int32_t y = 3; y <= 32; ++y) {
      const uint32_t seed = static_cast<uint32_t>(x * 100 + y);
      std::unique_ptr<TGF> gf =
          (std::abs(x - 20) <= 2 && std::abs(y - 15) <= 3) ? fixtures::RandomGF(seed) : TypicalGF(seed);
      gf->Coord = map.CoordFactory().CreateCoordFromIndex(x, y);
      map.setElement(x, y, std::move(gf));
    }
}

struct TDifference {
  int Count = 0;
  int MaxChannel = 0;
  std::string First;
};

// Pixels whose colour channels differ by more than one unit.
TDifference Compare(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  TDifference result;
  const int w = cairo_image_surface_get_width(a);
  const int h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
    result.Count = -1;
    result.First = "sizes differ";
    return result;
  }
  for (int y = 0; y < h; ++y) {
    const unsigned char* rowA =
        cairo_image_surface_get_data(a) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(a);
    const unsigned char* rowB =
        cairo_image_surface_get_data(b) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(b);
    for (int x = 0; x < w; ++x) {
      int worst = 0;
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(rowA[4 * x + c] - rowB[4 * x + c]));
      result.MaxChannel = std::max(result.MaxChannel, worst);
      if (worst > 1) {
        if (result.Count == 0) {
          std::ostringstream out;
          out << "first at (" << x << ", " << y << ")";
          result.First = out.str();
        }
        ++result.Count;
      }
    }
  }
  return result;
}

// The same map in two views of the same size: one tiled, one plain.
class GFMapPicture : public ::testing::Test {
 protected:
  void SetUpViews(int width, int height, double scale = 1) {
    FillWorld(Map);
    for (TGFMapEditor* view : {&Tiled, &Plain}) {
      view->GFMap = &Map;
      view->SetSize(width, height);
      view->SetDeviceScale(scale);
      view->Show();
      view->SelectCell(20, 15);
      view->SetExportRegionUpperLeft({18, 13});
      view->SetExportRegionLowerRight({23, 17});
      view->Mark({21, 16});
      view->CenterOn(20, 15);
    }
    Plain.SetTiledDrawing(false);
  }

  // Applies the step to both views and compares what they show.
  void Both(const std::string& name, const std::function<void(TGFMapEditor&)>& step) {
    SCOPED_TRACE(name);
    step(Tiled);
    step(Plain);
    Tiled.Invalidate();
    Plain.Invalidate();
    ASSERT_TRUE(Tiled.PictureComplete());
    const TDifference difference = Compare(Tiled.Surface(), Plain.Surface());
    EXPECT_EQ(difference.Count, 0) << difference.First << ", largest difference " << difference.MaxChannel;
  }

  TGFMap Map{1};
  TGFMapEditor Tiled;
  TGFMapEditor Plain;
};

TEST_F(GFMapPicture, ScrollsZoomsEditsPastesAndStylesGiveThePlainPicture) {
  SetUpViews(420, 300);
  Both("first picture", [](TGFMapEditor&) {});
  // Pixel by pixel across GF borders, so that GFs left out along the left and top edges
  // come and go.
  for (int step = 1; step <= 24; ++step)
    Both("scroll right " + std::to_string(step),
         [](TGFMapEditor& v) { v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 3); });
  for (int step = 1; step <= 24; ++step)
    Both("scroll down " + std::to_string(step),
         [](TGFMapEditor& v) { v.VertScrollBar.UserScroll(v.VertScrollBar.Position() + 3); });
  Both("a page back", [](TGFMapEditor& v) {
    v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() - v.HorzScrollBar.LargeChange());
    v.VertScrollBar.UserScroll(v.VertScrollBar.Position() - 170);
  });
  Both("back over what was seen", [](TGFMapEditor& v) { v.CenterOn(20, 15); });

  // An edit in the GF editor, reported when the map tab shows again.
  Both("edited GF", [this](TGFMapEditor& v) {
    if (&v == &Tiled) {
      TGF& gf = Map.getElement(20, 15);
      gf.Kf(7).SetTerrain(TMountain());
      gf.AddRiver(20, 1);
      gf.Kf(30).SetBuilding(TDonjon());
    }
    v.InvalidateMap();
  });
  Both("edge of the GF changed", [this](TGFMapEditor& v) {
    if (&v == &Tiled) {
      Map.getElement(21, 15).AddWall(30, 1);
      Map.getElement(21, 15).Kf(4).SetTerrain(TWater());
    }
    v.GFChanged(21, 15);
  });
  // Nobody reports this one; the next rebuild reads the map, as the plain one does.
  Both("unreported edit, then a scroll", [this](TGFMapEditor& v) {
    if (&v == &Tiled) Map.getElement(20, 16).Kf(9).SetTerrain(TWater());
    v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 1);
  });
  Both("paste", [](TGFMapEditor& v) {
    v.SelectCell(19, 16);
    auto gf = fixtures::RandomGF(99);
    v.SetSelectedGF(std::move(gf));
  });
  Both("cut", [](TGFMapEditor& v) {
    v.SelectCell(22, 14);
    v.SetSelectedGF(std::make_unique<TGF>());
  });
  Both("undo of the cut", [](TGFMapEditor& v) { v.SetSelectedGF(TypicalGF(2214)); });

  for (const ERenderStyle style : {RenderStyleSimplified, RenderStyleProtocol, RenderStyleClassic})
    Both("style " + std::to_string(style), [style](TGFMapEditor& v) { v.SetGFRenderer(CreateGFRenderer(style)); });

  for (const int tag : TGFMapEditor::ZoomTags)
    Both("zoom " + std::to_string(tag), [tag](TGFMapEditor& v) {
      v.SelectCell(20, 15);
      v.SetCellRadius(tag / 100.0 * 64);
    });
  Both("protocol at 200 %", [](TGFMapEditor& v) { v.SetGFRenderer(CreateGFRenderer(RenderStyleProtocol)); });
  for (int step = 1; step <= 12; ++step)
    Both("protocol scroll " + std::to_string(step), [](TGFMapEditor& v) {
      v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 17);
      v.VertScrollBar.UserScroll(v.VertScrollBar.Position() + 13);
    });
  Both("simplified at 25 %", [](TGFMapEditor& v) {
    v.SetGFRenderer(CreateGFRenderer(RenderStyleSimplified));
    v.SetCellRadius(16);
  });
  for (int step = 1; step <= 12; ++step)
    Both("small scroll " + std::to_string(step), [](TGFMapEditor& v) {
      v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() - 2);
      v.VertScrollBar.UserScroll(v.VertScrollBar.Position() - 3);
    });
  Both("edit at 25 %", [this](TGFMapEditor& v) {
    if (&v == &Tiled) Map.getElement(18, 12).Kf(20).SetTerrain(TVulcano());
    v.InvalidateMap();
  });
  Both("the world's corner", [](TGFMapEditor& v) { v.CenterOn(0, 0); });
}

// An edit is drawn again with only the GFs whose drawing reaches into the changed
// area: KFs along every part of a GF's border, next to fully populated neighbours.
TEST_F(GFMapPicture, EditsAlongTheBorderOfAGFGiveThePlainPicture) {
  SetUpViews(360, 260);
  // Corners and sides of the GF: the top row, the left and right corners, the bottom row.
  const int kfs[] = {1, 4, 5, 9, 16, 22, 23, 30, 37, 43, 46, 48};
  const std::vector<uint16_t> codes = fixtures::AllTerrainCodes();
  int turn = 0;
  for (const double R : {64.0, 48.0})
    for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol}) {
      Both("style " + std::to_string(style) + " at R " + std::to_string(R), [&](TGFMapEditor& v) {
        v.SetGFRenderer(CreateGFRenderer(style));
        v.SelectCell(20, 15);
        v.SetCellRadius(R);
      });
      for (const int n : kfs) {
        ++turn;
        Both("KF " + std::to_string(n), [&](TGFMapEditor& v) {
          if (&v == &Tiled) {
            TGF& gf = Map.getElement(20, 15);
            gf.Kf(n).SetTerrain(TTerrain(codes[static_cast<size_t>(turn * 5) % codes.size()]));
            for (int d = 0; d < 6; ++d)
              if (KFNeighbour[n][d] == 0) gf.AddFeature(turn % 2 ? EdgePass : EdgeGate, n, d);
          }
          // Half of them reported, half found by comparing.
          if (turn % 2)
            v.GFChanged(20, 15);
          else
            v.InvalidateMap();
        });
      }
    }
}

// Passes and gates on every side along the GF's border: drawings that reach beyond it.
std::unique_ptr<TGF> BorderGF(uint16_t terrain) {
  auto gf = fixtures::UniformGF(terrain);
  for (int n = 1; n <= KFCount; ++n)
    for (int d = 0; d < 6; ++d)
      if (KFNeighbour[n][d] == 0) {
        gf->AddPass(n, d);
        gf->AddGate(n, d);
      }
  return gf;
}

TEST_F(GFMapPicture, GFsLeftOutAlongTheLeftAndTopEdgesStayOut) {
  SetUpViews(300, 200);
  for (int32_t x = 8; x <= 32; ++x)
    for (int32_t y = 3; y <= 32; ++y) Map.setElement(x, y, BorderGF((x + y) % 2 ? TPlain::Code : TMountain::Code));
  Both("new map", [](TGFMapEditor& v) { v.InvalidateMap(); });
  const double R = 64;
  const double e = Tiled.CellHalfHeight();
  // The window's left edge just right of column 15's box, its top just below the box
  // of row 12 in column 16: both GFs are left out, their passes reach in.
  for (const int dx : {0, 1, 2, 4})
    for (const int dy : {0, 1, 2, 4}) {
      const double left = 1.5 * R * 15 + 2 * R + dx;
      const double top = std::ceil(e * (2 * 12 + 100 - 16) + 2 * e) + dy;
      Both("left edge " + std::to_string(dx) + ", top edge " + std::to_string(dy), [&](TGFMapEditor& v) {
        v.HorzScrollBar.UserScroll(static_cast<int>(left + 150));
        v.VertScrollBar.UserScroll(static_cast<int>(top + 100));
      });
    }
}

TEST_F(GFMapPicture, OddSizesPutTheWindowOnHalfPixels) {
  SetUpViews(333, 211);
  for (int step = 0; step < 10; ++step)
    Both("scroll " + std::to_string(step), [](TGFMapEditor& v) {
      v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 7);
      v.VertScrollBar.UserScroll(v.VertScrollBar.Position() + 5);
    });
  Both("zoom", [](TGFMapEditor& v) { v.SetCellRadius(48); });
  Both("resize to even", [](TGFMapEditor& v) { v.SetSize(334, 212); });
}

TEST_F(GFMapPicture, DeviceScaleTwoIsDrawnAtTwiceThePixels) {
  SetUpViews(240, 160, 2);
  Both("first picture", [](TGFMapEditor&) {});
  Both("scroll", [](TGFMapEditor& v) { v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 41); });
  Both("edit", [](TGFMapEditor& v) { v.SetSelectedGF(fixtures::RandomGF(7)); });

  // Not a scaled copy of the picture at scale 1: edges are sharper.
  TGFMapEditor single;
  single.GFMap = &Map;
  single.SetSize(240, 160);
  single.Show();
  single.SelectCell(Tiled.SelectedCell().X, Tiled.SelectedCell().Y);
  single.HorzScrollBar.SetPosition(Tiled.HorzScrollBar.Position());
  single.VertScrollBar.SetPosition(Tiled.VertScrollBar.Position());
  single.Invalidate();
  TCairoSurfacePtr upscaled(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 480, 320));
  {
    const TCairoContextPtr cr(cairo_create(upscaled.get()));
    cairo_scale(cr.get(), 2, 2);
    cairo_set_source_surface(cr.get(), single.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_paint(cr.get());
  }
  ASSERT_EQ(cairo_image_surface_get_width(Tiled.Surface()), 480);
  const TDifference difference = Compare(Tiled.Surface(), upscaled.get());
  EXPECT_GT(difference.Count, 480 * 320 / 50);
}

TEST_F(GFMapPicture, AFractionalDeviceScaleMovesThePixelGridWithTheScrollPosition) {
  SetUpViews(240, 160, 1.5);
  for (int step = 0; step < 5; ++step)
    Both("scroll " + std::to_string(step), [](TGFMapEditor& v) {
      v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 1);
      v.VertScrollBar.UserScroll(v.VertScrollBar.Position() + 3);
    });
  Both("edit", [](TGFMapEditor& v) { v.SetSelectedGF(fixtures::RandomGF(11)); });
}

TEST_F(GFMapPicture, PiecesArrivingLaterEndInThePlainPicture) {
  TMapViewHost host;
  host.Attach(Tiled);
  SetUpViews(400, 280);
  struct TStep {
    const char* Name;
    std::function<void(TGFMapEditor&)> Act;
  };
  const TStep steps[] = {
      {"first picture", [](TGFMapEditor&) {}},
      {"scroll", [](TGFMapEditor& v) { v.HorzScrollBar.UserScroll(v.HorzScrollBar.Position() + 150); }},
      {"zoom", [](TGFMapEditor& v) { v.SetCellRadius(32); }},
      {"edit while pieces are under way", [](TGFMapEditor& v) { v.SetSelectedGF(fixtures::RandomGF(5)); }},
      // The GF editor writes into the map's GFs while workers draw the ring ahead.
      {"GFs changed in place",
       [this](TGFMapEditor& v) {
         if (&v == &Tiled)
           for (int32_t x = 16; x <= 24; ++x)
             for (int32_t y = 11; y <= 19; ++y) Map.getElement(x, y).Kf(x % 48 + 1).SetTerrain(TVulcano());
         v.InvalidateMap();
       }},
      {"style", [](TGFMapEditor& v) { v.SetGFRenderer(CreateGFRenderer(RenderStyleProtocol)); }},
      {"wheel",
       [](TGFMapEditor& v) {
         TWheelEvent wheel;
         wheel.StepsY = -1;
         v.MouseWheel(wheel);
       }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Act(Tiled);
    step.Act(Plain);
    Tiled.Invalidate();
    Plain.Invalidate();
    ASSERT_TRUE(host.PumpUntil([&] { return Tiled.PictureComplete(); }));
    const TDifference difference = Compare(Tiled.Surface(), Plain.Surface());
    EXPECT_EQ(difference.Count, 0) << difference.First << ", largest difference " << difference.MaxChannel;
  }
  Tiled.StopDrawing();
}

}  // namespace
