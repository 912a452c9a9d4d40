// What tiled drawing relies on: a GF's drawing stays inside its extent, the picture
// comparison sees every drawn change, and a GF's picture does not depend on the GF
// drawn before it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CairoPtr.h"
#include "support/CairoStaticsAtExit.h"
#include "support/GFFixtures.h"
#include "views/GFMapTiles.h"

namespace {

TCairoSurfacePtr WhiteSurface(int w, int h, double scale) {
  TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  const TCairoContextPtr cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  return surface;
}

// Device pixels that are not white, as a bounding rectangle.
TDeviceRect Ink(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  TDeviceRect ink{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        cairo_image_surface_get_data(surface) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
    for (int x = 0; x < w; ++x)
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
        ink.X0 = std::min<int64_t>(ink.X0, x);
        ink.Y0 = std::min<int64_t>(ink.Y0, y);
        ink.X1 = std::max<int64_t>(ink.X1, x + 1);
        ink.Y1 = std::max<int64_t>(ink.Y1, y + 1);
      }
  }
  return ink;
}

// Colour channels that differ by more than a unit between two surfaces, in the first
// `rows` rows and where `counts(x, y)`.
int DifferingChannels(cairo_surface_t* a, cairo_surface_t* b, int width, int rows,
                      const std::function<bool(int, int)>& counts) {
  int differing = 0;
  for (int y = 0; y < rows; ++y) {
    const unsigned char* rowA =
        cairo_image_surface_get_data(a) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(a);
    const unsigned char* rowB =
        cairo_image_surface_get_data(b) + static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(b);
    for (int x = 0; x < width; ++x)
      if (counts(x, y))
        for (int c = 0; c < 3; ++c)
          if (std::abs(rowA[4 * x + c] - rowB[4 * x + c]) > 1) ++differing;
  }
  return differing;
}

// GFs that reach far: everything everywhere, features on every border side, full labels.
std::vector<std::unique_ptr<TGF>> FarReachingGFs() {
  std::vector<std::unique_ptr<TGF>> gfs;
  for (uint32_t seed = 1; seed <= 48; ++seed) gfs.push_back(fixtures::RandomGF(seed));
  gfs.push_back(fixtures::BusyProtocolGF());
  auto border = fixtures::UniformGF(TMountain::Code);
  for (int n = 1; n <= KFCount; ++n)
    for (int d = 0; d < 6; ++d)
      if (KFNeighbour[n][d] == 0)
        for (const EEdgeFeature feature :
             {EdgePass, EdgeGate, EdgeSlope, EdgeRiver, EdgeBridge, EdgeLanding, EdgeRapids, EdgeChannel})
          border->AddFeature(feature, n, d);
  gfs.push_back(std::move(border));
  // Symbols in every KF, the widest first.
  auto symbols = fixtures::UniformGF(TPlain::Code);
  for (int n = 1; n <= KFCount; ++n) {
    TStreamBridge bridge;
    bridge.SetDirection(static_cast<EStreamBridgeDirection>(n % 6));
    symbols->Kf(n).SetBuilding(bridge);
    symbols->Kf(n).SetSpecialBuilding(TPyramidTower());
    symbols->Kf(n).SetTradeCenter(TCapital());
  }
  symbols->Coord = TKUVCoord{1, 'Z', 2, -50};
  for (int n = 0; n < 4; ++n) symbols->TradeCenters.push_back({TradeCenterCapital, 48, true});
  gfs.push_back(std::move(symbols));
  return gfs;
}

TEST(GFMapTiles, EveryGFDrawingStaysInsideItsExtent) {
  const std::vector<std::unique_ptr<TGF>> gfs = FarReachingGFs();
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol})
    for (const double R : {16.0, 32.0, 64.0, 128.0})
      for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "style " << int{style} << ", R " << R << ", scale " << scale);
        const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
        const TGFPens pens = MapPassPens(style, R);
        const double origin = R;  // logical
        const int side = static_cast<int>(5 * R * scale);
        for (const auto& gf : gfs) {
          const TCairoSurfacePtr surface = WhiteSurface(side, side, scale);
          const TCairoContextPtr cr(cairo_create(surface.get()));
          for (const EMapPass pass : {MapPassContents, MapPassLabels, MapPassOutlines})
            DrawMapPass(cr.get(), *renderer, pens[pass], pass, *gf, origin + 0.37, origin + 0.61, R);
          const TDeviceRect ink = Ink(surface.get());
          const TDeviceRect extent = GFDeviceExtent((origin + 0.37) * scale, (origin + 0.61) * scale, R, scale, style);
          ASSERT_FALSE(ink.Empty());
          EXPECT_TRUE(extent.Contains(ink))
              << "ink " << ink.X0 << ", " << ink.Y0 << " .. " << ink.X1 << ", " << ink.Y1 << " outside " << extent.X0
              << ", " << extent.Y0 << " .. " << extent.X1 << ", " << extent.Y1;
          // The margin holds the extent of a GF touching a rectangle wherever it touches.
          EXPECT_GE(GFDeviceMargin(R, scale), std::max(extent.Width(), extent.Height()));
        }
      }
}

// The pixels of a square surface that the given parts of a GF's footprint cover, with
// the GF's origin at device point (x, y).
std::vector<bool> Covered(const std::vector<TLogicalRect>& parts, double x, double y, double scale, int side) {
  std::vector<bool> covered(static_cast<size_t>(side) * side);
  for (const TLogicalRect& part : parts) {
    const TDeviceRect area = GFDeviceArea(part, x, y, scale).Intersection({0, 0, side, side});
    for (int64_t py = area.Y0; py < area.Y1; ++py)
      for (int64_t px = area.X0; px < area.X1; ++px) covered[static_cast<size_t>(py * side + px)] = true;
  }
  return covered;
}

// Pieces of the picture are drawn only with the GFs, passes and KFs whose part of the
// footprint reaches into them, so each must leave every pixel outside its part as it
// was, on any background.
TEST(GFMapTiles, EveryPartOfAGFDrawingStaysInsideItsFootprint) {
  const std::vector<std::unique_ptr<TGF>> gfs = FarReachingGFs();
  struct TSize {
    double R;
    double Scale;
  };
  // KFs at the corners, along the sides and inside.
  const int kfs[] = {1, 4, 5, 9, 16, 22, 23, 30, 37, 43, 46, 48};
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol})
    for (const auto [R, scale] : {TSize{16, 1}, TSize{16, 2}, TSize{48, 1}, TSize{48, 2}, TSize{128, 1}}) {
      SCOPED_TRACE(testing::Message() << "style " << int{style} << ", R " << R << ", scale " << scale);
      const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
      const TGFPens pens = MapPassPens(style, R);
      const TGFFootprint footprint = GFFootprint(style, R);
      const double origin = R;  // logical
      const double x = (origin + 0.37) * scale;
      const double y = (origin + 0.61) * scale;
      const int side = static_cast<int>(4 * R * scale);
      const auto check = [&](const TGF& gf, const std::vector<TLogicalRect>& parts, const std::string& what,
                             const std::function<void(cairo_t*)>& draw) {
        const std::vector<bool> inside = Covered(parts, x, y, scale, side);
        for (const double background : {0.0, 1.0}) {
          const TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side));
          cairo_surface_set_device_scale(surface.get(), scale, scale);
          {
            const TCairoContextPtr cr(cairo_create(surface.get()));
            cairo_set_source_rgb(cr.get(), background, background, background);
            cairo_paint(cr.get());
            draw(cr.get());
          }
          cairo_surface_flush(surface.get());
          const uint32_t untouched = background > 0 ? 0xFFFFFF : 0;
          int outside = 0;
          std::string first;
          for (int py = 0; py < side; ++py) {
            const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()) +
                                                                static_cast<ptrdiff_t>(py) *
                                                                    cairo_image_surface_get_stride(surface.get()));
            for (int px = 0; px < side; ++px)
              if ((row[px] & 0xFFFFFF) != untouched && !inside[static_cast<size_t>(py) * side + px]) {
                if (outside++ == 0) first = std::to_string(px) + ", " + std::to_string(py);
              }
          }
          EXPECT_EQ(outside, 0) << what << " of GF " << gf.Coord.EditorText() << ": first at " << first
                                << " on background " << background;
        }
      };
      const auto pass = [&](const TGF& gf, EMapPass p) {
        return [&, p](cairo_t* cr) { DrawMapPass(cr, *renderer, pens[p], p, gf, origin + 0.37, origin + 0.61, R); };
      };
      for (size_t i = 0; i < gfs.size(); ++i) {
        const TGF& gf = *gfs[i];
        check(gf, footprint.All(), "the whole drawing", [&](cairo_t* cr) {
          for (const EMapPass p : {MapPassContents, MapPassLabels, MapPassOutlines}) pass(gf, p)(cr);
        });
        check(gf, footprint.Label, "the label", pass(gf, MapPassLabels));
        check(gf, footprint.Outline, "the outline", pass(gf, MapPassOutlines));
        // One KF shown at a time: a few GFs with everything, the border and the symbols.
        if (i % 12 != 0 && i + 3 < gfs.size()) continue;
        for (const int n : kfs) {
          TGFRenderer::TKFSet shown;
          shown.set(static_cast<size_t>(n));
          check(gf, {footprint.KFs[static_cast<size_t>(n - 1)]}, "KF " + std::to_string(n), [&](cairo_t* cr) {
            renderer->SetShownKFs(shown);
            pass(gf, MapPassContents)(cr);
            renderer->ShowAllKFs();
          });
        }
      }
    }
}

// KFs that are not shown leave the pen as if they had been drawn: where only shown
// KFs reach, the picture is the whole GF's.
TEST(GFMapTiles, HiddenKFsChangeNothingWhereOnlyShownKFsReach) {
  std::vector<std::unique_ptr<TGF>> gfs;
  for (uint32_t seed = 101; seed <= 108; ++seed) gfs.push_back(fixtures::RandomGF(seed));
  // Sets of shown KFs as the edge of a piece cuts a GF: rows at the top, the left side,
  // every other KF, one KF.
  std::vector<TGFRenderer::TKFSet> masks(4);
  for (int n = 1; n <= KFCount; ++n) {
    const size_t bit = static_cast<size_t>(n);
    if (n <= 14) masks[0].set(bit);
    if (TGFRenderer::KFRow(n) % 2 == 0 || n % 8 < 3) masks[1].set(bit);
    if (n % 2) masks[2].set(bit);
  }
  masks[3].set(23);
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol})
    for (const double scale : {1.0, 1.5}) {
      SCOPED_TRACE(testing::Message() << "style " << int{style} << ", scale " << scale);
      const double R = 48;
      const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
      const TGFPens pens = MapPassPens(style, R);
      const TGFFootprint footprint = GFFootprint(style, R);
      const double x = (R + 0.29) * scale;
      const double y = (R + 0.53) * scale;
      const int side = static_cast<int>(4 * R * scale);
      const auto draw = [&](const TGF& gf, const TGFRenderer::TKFSet& shown) {
        TCairoSurfacePtr surface = WhiteSurface(side, side, scale);
        const TCairoContextPtr cr(cairo_create(surface.get()));
        renderer->SetShownKFs(shown);
        DrawMapPass(cr.get(), *renderer, pens[MapPassContents], MapPassContents, gf, R + 0.29, R + 0.53, R);
        renderer->ShowAllKFs();
        cairo_surface_flush(surface.get());
        return surface;
      };
      for (const auto& gf : gfs) {
        const TCairoSurfacePtr whole = draw(*gf, TGFRenderer::TKFSet().set());
        for (size_t m = 0; m < masks.size(); ++m) {
          std::vector<TLogicalRect> hiddenParts;
          for (int n = 1; n <= KFCount; ++n)
            if (!masks[m][static_cast<size_t>(n)]) hiddenParts.push_back(footprint.KFs[static_cast<size_t>(n - 1)]);
          const std::vector<bool> hidden = Covered(hiddenParts, x, y, scale, side);
          const TCairoSurfacePtr part = draw(*gf, masks[m]);
          const int differing = DifferingChannels(whole.get(), part.get(), side, side, [&](int px, int py) {
            return !hidden[static_cast<size_t>(py) * side + px];
          });
          EXPECT_EQ(differing, 0) << "mask " << m << ", GF " << gf->Coord.EditorText();
        }
      }
    }
}

// Pieces end with the last row they hold: cairo smooths a shape the same in every row
// above the surface's bottom edge, wherever that edge cuts it.
TEST(GFMapTiles, RowsCutOffBelowChangeNothingAbove) {
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol})
    for (const double scale : {1.0, 1.5}) {
      SCOPED_TRACE(testing::Message() << "style " << int{style} << ", scale " << scale);
      const double R = 40;
      const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
      const TGFPens pens = MapPassPens(style, R);
      const int width = static_cast<int>(8 * R * scale);
      const int height = static_cast<int>(6 * R * scale);
      // Two rows of GFs side by side, at fractions of a pixel.
      std::vector<std::unique_ptr<TGF>> gfs;
      for (uint32_t seed = 1; seed <= 6; ++seed) gfs.push_back(fixtures::RandomGF(seed * 31));
      const auto draw = [&](int rows) {
        TCairoSurfacePtr surface = WhiteSurface(width, rows, scale);
        const TCairoContextPtr cr(cairo_create(surface.get()));
        for (const EMapPass pass : {MapPassContents, MapPassLabels, MapPassOutlines})
          for (size_t i = 0; i < gfs.size(); ++i)
            DrawMapPass(cr.get(), *renderer, pens[pass], pass, *gfs[i], 0.3 + 1.5 * R * static_cast<double>(i % 3),
                        0.45 + R * (static_cast<double>(i / 3) * 1.8 + 0.3 * static_cast<double>(i % 3)), R);
        cairo_surface_flush(surface.get());
        return surface;
      };
      const TCairoSurfacePtr whole = draw(height);
      for (int rows = 3; rows < height; rows += 7) {
        const TCairoSurfacePtr cut = draw(rows);
        // As everywhere in the map picture, a unit per channel is allowed.
        EXPECT_EQ(DifferingChannels(whole.get(), cut.get(), width, rows, [](int, int) { return true; }), 0)
            << "with the surface cut after row " << rows;
      }
    }
}

TEST(GFMapTiles, ThePictureComparisonSeesEveryDrawnChangeAndNothingElse) {
  const std::unique_ptr<TGF> base = fixtures::GFWithEveryFeature();
  base->Kf(43).SetTerrain(fixtures::TerrainWithDirection(TStream::Code, StreamDirectionE));
  struct TCase {
    const char* Name;
    std::function<void(TGF&)> Change;
    bool Drawn;
  };
  const TCase cases[] = {
      {"terrain", [](TGF& gf) { gf.Kf(3).SetTerrain(TWater()); }, true},
      {"stream direction", [](TGF& gf) { gf.Kf(43).Terrain().SetStreamDirection(StreamDirectionW); }, true},
      {"trade center", [](TGF& gf) { gf.Kf(44).SetTradeCenter(TMarket()); }, true},
      {"building", [](TGF& gf) { gf.Kf(45).SetBuilding(TDonjon()); }, true},
      {"bridge direction", [](TGF& gf) { gf.Kf(47).Building().SetDirection(SBDirectionW); }, true},
      {"special building", [](TGF& gf) { gf.Kf(46).SetSpecialBuilding(TTomb()); }, true},
      {"river", [](TGF& gf) { gf.AddRiver(20, 2); }, true},
      {"road flag", [](TGF& gf) { gf.AddRoad(9, 8); }, true},
      {"channel removed", [](TGF& gf) { gf.RemoveChannel(35, 0); }, true},
      {"coordinate, shown in labels", [](TGF& gf) { gf.Coord.Number = 7; }, true},
      {"trade-center entry, listed in labels",
       [](TGF& gf) {
         gf.TradeCenters.push_back({TradeCenterCity, 4, true});
       },
       true},
      {"notes", [](TGF& gf) { gf.Notes.push_back("Burg"); }, false},
      {"owners", [](TGF& gf) { gf.Owners.Replace(0, std::make_shared<TGFOwner>(TGFOwner{"Kaiser"})); }, false},
  };
  for (const TCase& c : cases) {
    TGF changed(*base);
    c.Change(changed);
    EXPECT_EQ(!SameMapPicture(*base, changed), c.Drawn) << c.Name;
  }
}

// Before, the last symbol of one GF set the joins and caps the next GF's terrain was
// drawn with, so a GF's corners changed with what happened to be drawn before it.
TEST(GFMapTiles, AGFLooksTheSameWhateverWasDrawnBeforeIt) {
  auto bridges = fixtures::UniformGF(TPlain::Code);
  for (int n = 1; n <= KFCount; ++n) bridges->Kf(n).SetBuilding(TStreamBridge());
  auto pyramids = fixtures::UniformGF(TPlain::Code);
  for (int n = 1; n <= KFCount; ++n) pyramids->Kf(n).SetSpecialBuilding(TPyramidTower());
  const auto after = fixtures::RandomGF(3);
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol}) {
    SCOPED_TRACE(int{style});
    const double R = 64;
    const TGFPens pens = MapPassPens(style, R);
    std::vector<TCairoSurfacePtr> pictures;
    for (const TGF* before : std::vector<const TGF*>{nullptr, bridges.get(), pyramids.get()}) {
      const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
      TCairoSurfacePtr surface = WhiteSurface(400, 200, 1);
      {
        // The earlier GF lies far off, so only the state it leaves can matter.
        const TCairoContextPtr cr(cairo_create(surface.get()));
        for (const EMapPass pass : {MapPassContents, MapPassLabels, MapPassOutlines}) {
          if (before) DrawMapPass(cr.get(), *renderer, pens[pass], pass, *before, 250, 20, R);
          DrawMapPass(cr.get(), *renderer, pens[pass], pass, *after, 20.3, 20.7, R);
        }
      }
      pictures.push_back(std::move(surface));
    }
    for (size_t i = 1; i < pictures.size(); ++i) {
      cairo_surface_flush(pictures[i].get());
      const int stride = cairo_image_surface_get_stride(pictures[0].get());
      int differing = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
          if (std::memcmp(cairo_image_surface_get_data(pictures[0].get()) + y * stride + 4 * x,
                          cairo_image_surface_get_data(pictures[i].get()) + y * stride + 4 * x, 3) != 0)
            ++differing;
      EXPECT_EQ(differing, 0) << "after GF " << i;
    }
  }
}

TEST(GFMapTiles, TheAreaOfAChangeHoldsEveryPixelThatChanges) {
  struct TCase {
    const char* Name;
    std::function<void(TGF&)> Change;
  };
  const TCase cases[] = {
      {"terrain of a top KF", [](TGF& gf) { gf.Kf(1).SetTerrain(TVulcano()); }},
      {"terrain of the leftmost KF", [](TGF& gf) { gf.Kf(23).SetTerrain(TWhirlpool()); }},
      {"terrain of a bottom KF", [](TGF& gf) { gf.Kf(48).SetTerrain(TRockyJungle()); }},
      {"every terrain", [](TGF& gf) {
         const std::vector<uint16_t> codes = fixtures::AllTerrainCodes();
         for (int n = 1; n <= KFCount; ++n) gf.Kf(n).SetTerrain(TTerrain(codes[(n * 7) % codes.size()]));
       }},
      {"stream turned", [](TGF& gf) {
         gf.Kf(30).SetTerrain(fixtures::TerrainWithDirection(TStream::Code, StreamDirectionNW));
       }},
      {"gate on the border", [](TGF& gf) { gf.AddGate(30, 1); }},
      {"slope on the border", [](TGF& gf) { gf.AddSlope(1, 0); }},
      {"pass between two KF", [](TGF& gf) { gf.AddPass(20, 1); }},
      {"rapids between two KF", [](TGF& gf) { gf.AddRapids(12, 3); }},
      {"bridge and landing",
       [](TGF& gf) {
         gf.AddBridge(26, 2);
         gf.AddLanding(26, 5);
       }},
      {"road through the middle", [](TGF& gf) { gf.AddRoad(27, 7); }},
      {"stream bridge",
       [](TGF& gf) {
         TStreamBridge bridge;
         bridge.SetDirection(SBDirectionSW);
         gf.Kf(22).SetBuilding(bridge);
       }},
      {"pyramid", [](TGF& gf) { gf.Kf(4).SetSpecialBuilding(TPyramidTower()); }},
      {"capital, listed in the label", [](TGF& gf) { gf.Kf(40).SetTradeCenter(TCapital()); }},
      {"wall, counted in the label", [](TGF& gf) { gf.AddWall(33, 2); }},
      {"coordinate", [](TGF& gf) { gf.Coord.Letter = 'Q'; }},
      {"trade-center entry",
       [](TGF& gf) {
         gf.TradeCenters.push_back({TradeCenterMarket, -1, true});
       }},
  };
  for (const ERenderStyle style : {RenderStyleClassic, RenderStyleSimplified, RenderStyleProtocol})
    for (const double R : {16.0, 64.0})
      for (const double scale : {1.0, 2.0})
        for (const TCase& c : cases) {
          SCOPED_TRACE(testing::Message() << c.Name << ", style " << int{style} << ", R " << R << ", scale " << scale);
          const auto before = fixtures::RandomGF(17);
          TGF after(*before);
          c.Change(after);
          const TGFPens pens = MapPassPens(style, R);
          const int side = static_cast<int>(3 * R * scale);
          const double origin = 0.5 * R + 0.3;
          std::vector<TCairoSurfacePtr> pictures;
          for (const TGF* gf : std::vector<const TGF*>{before.get(), &after}) {
            const std::unique_ptr<TGFRenderer> renderer = CreateGFRenderer(style);
            TCairoSurfacePtr surface = WhiteSurface(side, side, scale);
            const TCairoContextPtr cr(cairo_create(surface.get()));
            for (const EMapPass pass : {MapPassContents, MapPassLabels, MapPassOutlines})
              DrawMapPass(cr.get(), *renderer, pens[pass], pass, *gf, origin, origin, R);
            cairo_surface_flush(surface.get());
            pictures.push_back(std::move(surface));
          }
          std::vector<TDeviceRect> areas;
          for (const TLogicalRect& a : ChangedGFAreas(*before, after, style, R))
            areas.push_back({static_cast<int64_t>(std::floor((origin + a.X0) * scale)) - GFReachPixels,
                             static_cast<int64_t>(std::floor((origin + a.Y0) * scale)) - GFReachPixels,
                             static_cast<int64_t>(std::ceil((origin + a.X1) * scale)) + GFReachPixels,
                             static_cast<int64_t>(std::ceil((origin + a.Y1) * scale)) + GFReachPixels});
          const int stride = cairo_image_surface_get_stride(pictures[0].get());
          int outside = 0;
          for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
              if (std::memcmp(cairo_image_surface_get_data(pictures[0].get()) + y * stride + 4 * x,
                              cairo_image_surface_get_data(pictures[1].get()) + y * stride + 4 * x, 3) == 0)
                continue;
              const TDeviceRect pixel{x, y, x + 1, y + 1};
              if (std::none_of(areas.begin(), areas.end(), [&](const TDeviceRect& a) { return a.Contains(pixel); }))
                ++outside;
            }
          EXPECT_EQ(outside, 0);
        }
}

TEST(GFMapTiles, SubtractingARectangleLeavesTheRest) {
  const TDeviceRect rect{0, 0, 10, 10};
  struct TCase {
    TDeviceRect Cut;
    int64_t Area;
    size_t Parts;
  };
  for (const TCase& c : {TCase{{3, 3, 6, 6}, 91, 4}, TCase{{-5, -5, 20, 4}, 60, 1}, TCase{{20, 20, 30, 30}, 100, 1},
                         TCase{{-1, -1, 11, 11}, 0, 0}, TCase{{5, -2, 12, 12}, 50, 1}}) {
    const std::vector<TDeviceRect> parts = SubtractRect(rect, c.Cut);
    int64_t area = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      area += parts[i].Area();
      EXPECT_FALSE(parts[i].Intersects(c.Cut));
      EXPECT_TRUE(rect.Contains(parts[i]));
      for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].Intersects(parts[j]));
    }
    EXPECT_EQ(area, c.Area);
    EXPECT_EQ(parts.size(), c.Parts);
  }
}

}  // namespace
