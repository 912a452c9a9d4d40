// The program's icon: one GF of the game in the classic style, drawn by the renderers.
#include "render/AppIcon.h"

#include <array>

#include "render/GFRenderer.h"
#include "render/KFRenderer.h"
#include "render/SymbolRenderer.h"

namespace {

// Terrain codes of KF 1..48, row by row (4, 5, 6, 7, 8, 7, 6, 5 KF).
constexpr std::array<uint16_t, KFCount> IconTerrain{{
    400, 500, 500, 300,                     //
    500, 400, 300, 301, 300,                //
    400, 300, 300, 201, 201, 300,           //
    300, 201, 200, 200, 200, 201, 200,      //
    201, 200, 200, 200, 200, 200, 100, 100,  //
    200, 201, 200, 200, 100, 100, 100,      //
    201, 200, 200, 100, 100, 100,           //
    201, 200, 100, 100, 100,                //
}};

// The river: from the foot of the mountains down to the lake, as KF and side.
constexpr std::array<std::array<int, 2>, 7> IconRiver{{{7, 1}, {13, 0}, {13, 1}, {13, 2}, {19, 1}, {27, 0}, {27, 1}}};

// The KF with the building, which the icon shows enlarged.
constexpr int IconKeep = 25;

void HexagonPath(cairo_t* cr, const THexagon& corners) {
  cairo_new_path(cr);
  for (const TDoublePoint& corner : corners) cairo_line_to(cr, corner.X, corner.Y);
  cairo_close_path(cr);
}

}  // namespace

std::unique_ptr<TGF> AppIconGF() {
  auto gf = std::make_unique<TGF>();
  for (int n = 1; n <= KFCount; ++n) gf->Kf(n).SetTerrain(TTerrain(IconTerrain[static_cast<size_t>(n - 1)]));
  for (const auto& [kf, side] : IconRiver) gf->AddRiver(kf, side);
  gf->Kf(IconKeep).SetBuilding(TThreeStoryDonjon());
  return gf;
}

void DrawAppIcon(cairo_t* cr, double size) {
  const std::unique_ptr<TGF> gf = AppIconGF();
  TClassicGFRenderer renderer;
  // A margin for the outline's stroke.
  const double R = size * 0.47;
  const double x = size / 2 - R;
  const double y = size / 2 - R * Sqrt3 / 2;
  cairo_save(cr);

  // The GF, clipped to its outline so the top row's KF points do not stick out.
  const THexagon outline = renderer.GFHexagon(x, y, R);
  cairo_save(cr);
  HexagonPath(cr, outline);
  cairo_clip(cr);
  renderer.Paint(cr, *gf, x, y, R);
  // The river again, twice as wide, so it still reads at 48 pixels.
  const TRGB& river = renderer.Colour(GFColourRiver);
  cairo_set_source_rgb(cr, river.R, river.G, river.B);
  cairo_set_line_width(cr, 0.6 * renderer.KFApothem());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& [kf, side] : IconRiver) {
    const TSegment segment = renderer.KFSide(kf, side, x, y, R);
    cairo_move_to(cr, segment.A.X, segment.A.Y);
    cairo_line_to(cr, segment.B.X, segment.B.Y);
  }
  cairo_stroke(cr);

  // The KF with the building, enlarged as under a magnifying glass.
  const TDoublePoint offset = renderer.KFCentreOffset(IconKeep);
  const double cx = x + offset.X;
  const double cy = y + offset.Y;
  const double r = 2.6 * renderer.KFRadius();
  const TKf& keep = gf->Kf(IconKeep);
  renderer.KFRenderer().Draw(cr, keep, cx, cy, r);
  DrawBuildingSymbol(renderer.SymbolRenderer(), cr, keep.Building().BuildingType(), keep.Building().Direction(), cx, cy, r);
  HexagonPath(cr, TKFRenderer::HexagonPoints(cx, cy, r));
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.08 * r);
  cairo_stroke(cr);
  cairo_restore(cr);

  // A bold outline, drawn after the clip so its full width shows.
  HexagonPath(cr, outline);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, size / 48 * 1.25);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}
