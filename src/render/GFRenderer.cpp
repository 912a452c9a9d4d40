// The GF renderer frame: sizes from the radius, KF positions, the drawing order of a
// GF, the symbol passes, the outline and the choice of style.
#include "render/GFRenderer.h"
#include "render/ShapeCache.h"

namespace {

// KF numbers before each of the eight rows.
constexpr int KFBeforeRow[8] = {0, 4, 9, 15, 22, 30, 37, 43};

}  // namespace

// FColourTable is indexed by the GFColour constants, with index 0 unused, so the order of the
// entries must follow those constants. The renderer takes ownership of the KF and symbol
// renderers.
TGFRenderer::TGFRenderer(std::unique_ptr<TKFRenderer> kfRenderer, std::unique_ptr<TSymbolRenderer> symbolRenderer)
    : FColourTable{{
          {0, 0, 0},         // unused
          {0, 0, 1},         // rivers, rapids waves
          {0, 0, 0},         // wadis
          {0, 0, 0},         // walls
          {1, 0, 0},         // passes
          {0, 0, 0},         // slopes
          {0.5, 0.5, 0.5},   // roads
          {0, 0, 0},         // gates
          {0, 0, 0},         // bridges
          {0, 0, 0},         // landings
          {0, 0, 0},         // cliffs
          {0, 0, 0},         // passages
          {0.5, 0.5, 0},     // trenches
          {0.5, 0.5, 0},     // channels, outer band
          {1, 1, 1},         // channels, inner band
          {0.5, 0.898, 1},   // rapids fill
      }},
      FKFRenderer(std::move(kfRenderer)),
      FSymbolRenderer(std::move(symbolRenderer)) {}

TGFRenderer::~TGFRenderer() = default;

// Every size follows from R. For R = 160, the half-height is about 138.6, the apothem is 20 and
// the KF radius is about 23.09. The apothem R/8 lets the widest row of eight KF, each 2a wide,
// span exactly 2R.
void TGFRenderer::SetGFRadius(double R) {
  FGFRadius = R;
  FGFHalfHeight = R * Sqrt3 * 0.5;
  FKFApothem = R * 0.125;
  FKFRadius = FKFApothem * 2 / Sqrt3;
}

// Row counts up while n is past the last KF of the earlier rows. For n = 5, 5 > 4 gives row 2, and
// 5 > 9 fails, so the row stays 2. Any n above 43 gives row 8, and n ≤ 4 gives row 1.
int TGFRenderer::KFRow(int n) {
  int row = 1;
  while (row < 8 && n > KFBeforeRow[row]) ++row;
  return row;
}

TDoublePoint TGFRenderer::KFCentreOffset(int n) const {
  const int row = KFRow(n);
  // Take n = 23: the row is 5, col = 23 − 22 − 1 = 0 and rr = 4, which gives ind 4. Then x = 0 +
  // 4a + a − 4a = a and y = 1.5·4k + 0.5k = 6.5k, so the leftmost KF touches x with its flat side.
  const int col = n - KFBeforeRow[row - 1] - 1;
  const int rr = row - 1;
  // Rows 1 to 5 start further left each; rows 6 to 8 move back in.
  const int ind = rr <= 4 ? rr : 8 - rr;
  const double a = FKFApothem;
  return {2 * a * col + FGFRadius / 2 + a - a * ind, 1.5 * FKFRadius * rr + 0.5 * FKFRadius};
}

// This method, like KFSide and GFHexagon, calls SetGFRadius, so any later KFCentreOffset or
// KFApothem reflects the last R passed to any of them.
THexagon TGFRenderer::KFHexagon(int n, double x, double y, double R) {
  SetGFRadius(R);
  const TDoublePoint offset = KFCentreOffset(n);
  return TKFRenderer::HexagonPoints(x + offset.X, y + offset.Y, FKFRadius);
}

TSegment TGFRenderer::KFSide(int n, int d, double x, double y, double R) {
  const THexagon corners = KFHexagon(n, x, y, R);
  // Side d runs from corner d to corner d+1, and for d = 5 it wraps round to corner 0.
  return {corners[d], corners[(d + 1) % 6]};
}

THexagon TGFRenderer::GFHexagon(double x, double y, double R) {
  SetGFRadius(R);
  const double cx = x + R;
  const double cy = y + FGFHalfHeight;
  const double h = HexCornerFactor * R;
  // The corners start at the left point and run through the lower corners and the right point to
  // the upper ones. They are also kept in FOutlinePoints.
  FOutlinePoints = {{{cx - R, cy}, {cx - 0.5 * R, cy + h}, {cx + 0.5 * R, cy + h}, {cx + R, cy}, {cx + 0.5 * R, cy - h},
                     {cx - 0.5 * R, cy - h}}};
  return FOutlinePoints;
}

// The KF pictures come first, then the features and symbols over them, and the outline goes on
// top.
void TGFRenderer::Paint(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetGFRadius(R);
  DrawKFs(cr, gf, x, y, R);
  DrawGF(cr, gf, x, y, R);
  DrawOutline(cr, gf, x, y, R);
  DrawOutline(cr, gf, x, y, R);
}

TGFRenderer::THiddenKF::THiddenKF(cairo_t* cr, const TGFRenderer& renderer, int n, bool draws)
    : FContext(!draws || renderer.KFShown(n) ? nullptr : cr) {
  if (!FContext) return;
  // The destination kept as it is: cairo builds the paths and sets the pen, but leaves
  // every pixel alone. Nothing of the renderers sets an operator of its own.
  FOperator = cairo_get_operator(FContext);
  cairo_set_operator(FContext, CAIRO_OPERATOR_DEST);
}

TGFRenderer::THiddenKF::~THiddenKF() {
  // The destructor puts back the operator saved at construction; because guards are scoped locals,
  // nested guards restore in reverse order.
  if (FContext) cairo_set_operator(FContext, FOperator);
}

void TGFRenderer::DrawKFs(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetGFRadius(R);
  for (int n = 1; n <= KFCount; ++n) {
    // A KF that is not shown still has its picture built, but the DEST operator leaves its pixels
    // untouched.
    const THiddenKF hidden(cr, *this, n);
    const TDoublePoint offset = KFCentreOffset(n);
    FKFRenderer->Draw(cr, gf.Kf(n), x + offset.X, y + offset.Y, FKFRadius);
  }
}

// Call order is stacking order: gates, bridges and landings lie over buildings, and rapids and
// trade centres cover everything drawn before them.
void TGFRenderer::DrawGF(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  DrawCliffFeature(cr, gf, x, y, R);
  DrawPassageFeature(cr, gf, x, y, R);
  DrawPassFeature(cr, gf, x, y, R);
  DrawSlopeFeature(cr, gf, x, y, R);
  DrawRiverFeature(cr, gf, x, y, R);
  DrawWadiFeature(cr, gf, x, y, R);
  DrawTrenchFeature(cr, gf, x, y, R);
  DrawWallFeature(cr, gf, x, y, R);
  DrawRoadFeature(cr, gf, x, y, R);
  DrawChannelFeature(cr, gf, x, y, R);
  DrawBuildings(cr, gf, x, y, R);
  DrawSpecialBuildings(cr, gf, x, y, R);
  DrawGateFeature(cr, gf, x, y, R);
  DrawBridgeFeature(cr, gf, x, y, R);
  DrawLandingFeature(cr, gf, x, y, R);
  DrawRapidsFeature(cr, gf, x, y, R);
  DrawTradeCenters(cr, gf, x, y, R);
}

// The base renderer draws no labels.
void TGFRenderer::DrawLabels(cairo_t*, const TGF&, double, double, double) {}

void TGFRenderer::OutlinePath(cairo_t* cr, double x, double y) {
  // GFHexagon sets the radius again from FGFRadius, so this only gives the right outline after an
  // earlier SetGFRadius with the GF's R.
  const THexagon corners = GFHexagon(x, y, FGFRadius);
  cairo_move_to(cr, corners[0].X, corners[0].Y);
  for (int i = 1; i < 6; ++i) cairo_line_to(cr, corners[i].X, corners[i].Y);
  cairo_close_path(cr);
}

void TGFRenderer::DrawOutline(cairo_t* cr, const TGF&, double x, double y, double) {
  OutlinePath(cr, x, y);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The outline's width follows the KF radius, so it scales along with the GF.
  cairo_set_line_width(cr, 0.15 * FKFRadius);
  ShapeStroke(cr);
}

void TGFRenderer::DrawTradeCenters(cairo_t* cr, const TGF& gf, double x, double y, double) {
  for (int n = 1; n <= KFCount; ++n) {
    const THiddenKF hidden(cr, *this, n);
    const TDoublePoint offset = KFCentreOffset(n);
    DrawTradeCenterSymbol(*FSymbolRenderer, cr, gf.Kf(n).TradeCenter().TradeCenterType(), x + offset.X, y + offset.Y,
                          FKFRadius);
  }
}

void TGFRenderer::DrawBuildings(cairo_t* cr, const TGF& gf, double x, double y, double) {
  for (int n = 1; n <= KFCount; ++n) {
    const THiddenKF hidden(cr, *this, n);
    const TDoublePoint offset = KFCentreOffset(n);
    const TBuilding& building = gf.Kf(n).Building();
    DrawBuildingSymbol(*FSymbolRenderer, cr, building.BuildingType(), building.Direction(), x + offset.X, y + offset.Y,
                       FKFRadius);
  }
}

void TGFRenderer::DrawSpecialBuildings(cairo_t* cr, const TGF& gf, double x, double y, double) {
  for (int n = 1; n <= KFCount; ++n) {
    const THiddenKF hidden(cr, *this, n);
    const TDoublePoint offset = KFCentreOffset(n);
    DrawSpecialBuildingSymbol(*FSymbolRenderer, cr, gf.Kf(n).SpecialBuilding().BuildingType(), x + offset.X,
                              y + offset.Y, FKFRadius);
  }
}

TClassicGFRenderer::TClassicGFRenderer()
    : TGFRenderer(std::make_unique<TClassicKFRenderer>(), std::make_unique<TClassicSymbolRenderer>()) {}

TClassicGFRenderer::~TClassicGFRenderer() = default;

std::unique_ptr<TGFRenderer> CreateGFRenderer(ERenderStyle style) {
  switch (style) {
    case RenderStyleSimplified: return std::make_unique<TSimplifiedGFRenderer>();
    case RenderStyleProtocol: return std::make_unique<TProtocolGFRenderer>();
    case RenderStyleClassic: break;
  }
  // The classic style, and any value the switch does not name, falls through to the classic
  // renderer.
  return std::make_unique<TClassicGFRenderer>();
}

ERenderStyle RenderStyleOf(const TGFRenderer& renderer) {
  // The style is read from the renderer's dynamic type, and anything that is neither simplified
  // nor protocol counts as classic; this has to agree with CreateGFRenderer so that a style
  // survives a round trip.
  if (dynamic_cast<const TSimplifiedGFRenderer*>(&renderer)) return RenderStyleSimplified;
  if (dynamic_cast<const TProtocolGFRenderer*>(&renderer)) return RenderStyleProtocol;
  return RenderStyleClassic;
}
