// The simplified style: flat rimless terrain, fewer edge features, no trade-center symbols.
#include "render/GFRenderer.h"
#include "render/ShapeCache.h"

namespace {

// Opaque black: the colour of passages and of the surf, rapids and wave motifs drawn over water.
constexpr TRGB Black{0, 0, 0};
// A fixed water colour, not the KF renderer's entry.
constexpr TRGB FloodColour{0.5, 0.898, 1};
// Set as this style's pass colour in the constructor, and used as a placeholder source in
// DrawCliffFeature.
constexpr TRGB PaleGreen{0.8, 1, 0.8};

// Every colour goes in as an opaque solid source; ShapeFill and ShapeStroke hand a source with
// alpha below 1, or one that is not solid, straight to cairo, so this keeps the shape cache
// usable.
void SetColour(cairo_t* cr, const TRGB& c) { cairo_set_source_rgb(cr, c.R, c.G, c.B); }

}  // namespace

// --- KF renderer ---

void TSimplifiedKfRenderer::DrawVoid(cairo_t*) {}
void TSimplifiedKfRenderer::DrawImpassable(cairo_t* cr) { FlatHex(cr, Colour(KFColourImpassable)); }
// Draws nothing, so DrawMist leaves its KF blank apart from the flow arrow.
void TSimplifiedKfRenderer::DrawUnknown(cairo_t*) {}
// Uses the simplified unknown-land entry, a different table entry from the one DrawPlain fills
// with.
void TSimplifiedKfRenderer::DrawUnknownLand(cairo_t* cr) { FlatHex(cr, Colour(KFColourSimplifiedUnknownLand)); }

void TSimplifiedKfRenderer::DrawMist(cairo_t* cr, const TKf& kf) {
  DrawUnknown(cr);
  FlowArrow(cr, kf, false);
}

void TSimplifiedKfRenderer::DrawWater(cairo_t* cr) { FlatHex(cr, Colour(KFColourWater)); }

// Fills with the water entry directly rather than through DrawWater, then adds the flow arrow over
// it.
void TSimplifiedKfRenderer::DrawStream(cairo_t* cr, const TKf& kf) {
  FlatHex(cr, Colour(KFColourWater));
  FlowArrow(cr, kf, false);
}

// The spiral comes after the water fill so it paints over it; surf and rapids below keep the same
// order.
void TSimplifiedKfRenderer::DrawWhirlpool(cairo_t* cr) {
  DrawWater(cr);
  WhirlSpiral(cr);
}

// Only a ring: the hexagon's outline is stroked in the water colour and never filled, so whatever
// lies beneath stays visible inside it.
void TSimplifiedKfRenderer::DrawIceSea(cairo_t* cr) {
  FlatHexPath(cr);
  SetColour(cr, Colour(KFColourWater));
  // The stroke is centred on the outline, so half of it falls inside the hexagon: with Radius() 16
  // the width is 2 and the ring reaches 1 unit inwards.
  cairo_set_line_width(cr, 0.125 * Radius());
  // Leaves no path behind, whether the cache or cairo draws it, so Star4 does not inherit the
  // outline.
  ShapeStroke(cr);
  Star4(cr, Colour(KFColourWater));
}

void TSimplifiedKfRenderer::DrawSurf(cairo_t* cr) {
  DrawWater(cr);
  SurfZigzags(cr, Black);
}

void TSimplifiedKfRenderer::DrawRapids(cairo_t* cr) {
  DrawWater(cr);
  RapidsCurves(cr, Black);
}

// Every plain, highland and rocky variant below, up to DrawRockyCrater, forwards here, so woods,
// swamp, jungle, glacier, tundra, oasis, desert and crater all come out as this one fill.
void TSimplifiedKfRenderer::DrawPlain(cairo_t* cr) { FlatHex(cr, Colour(KFColourUnknownLand)); }
void TSimplifiedKfRenderer::DrawPlainWoods(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainSwamp(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainJungle(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainGlacier(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainTundra(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainOasis(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainDesert(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawPlainCrater(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighland(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandWoods(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandSwamp(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandJungle(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandGlacier(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandTundra(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandOasis(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandDesert(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawHighlandCrater(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRocky(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyWoods(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockySwamp(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyJungle(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyGlacier(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyTundra(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyOasis(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyDesert(cairo_t* cr) { DrawPlain(cr); }
void TSimplifiedKfRenderer::DrawRockyCrater(cairo_t* cr) { DrawPlain(cr); }

// Caldera and vulcano draw this fill and then a five-pointed star; they differ only in the star's
// colour entry.
void TSimplifiedKfRenderer::DrawMountain(cairo_t* cr) { FlatHex(cr, Colour(KFColourMountain)); }

void TSimplifiedKfRenderer::DrawCaldera(cairo_t* cr) {
  DrawMountain(cr);
  FivePointStar(cr, Colour(KFColourCalderaStar));
}

void TSimplifiedKfRenderer::DrawVulcano(cairo_t* cr) {
  DrawMountain(cr);
  FivePointStar(cr, Colour(KFColourVulcanoStar));
}

// Has no picture of its own in this style: the KF stays blank.
void TSimplifiedKfRenderer::DrawMountainGlacier(cairo_t*) {}

// --- Symbol renderer ---

void TSimplifiedSymbolRenderer::DrawFortressSymbol(cairo_t*, double, double, double) {}
// These trade-center symbols draw nothing, yet DrawTradeCenterSymbol still returns true for their
// codes, so callers treat them as drawn.
void TSimplifiedSymbolRenderer::DrawMarketSymbol(cairo_t*, double, double, double) {}
void TSimplifiedSymbolRenderer::DrawCitySymbol(cairo_t*, double, double, double) {}
void TSimplifiedSymbolRenderer::DrawProvincialCapitalSymbol(cairo_t*, double, double, double) {}
void TSimplifiedSymbolRenderer::DrawCapitalSymbol(cairo_t*, double, double, double) {}
void TSimplifiedSymbolRenderer::DrawRuinedCitySymbol(cairo_t*, double, double, double) {}
void TSimplifiedSymbolRenderer::DrawFoundationSymbol(cairo_t*, double, double, double) {}

// --- GF renderer ---

TSimplifiedGFRenderer::TSimplifiedGFRenderer()
    : TGFRenderer(std::make_unique<TSimplifiedKfRenderer>(), std::make_unique<TSimplifiedSymbolRenderer>()) {
  // Runs after the base constructor, so this entry replaces whatever the base table held for
  // passes.
  FColourTable[GFColourPass] = PaleGreen;
}

TSimplifiedGFRenderer::~TSimplifiedGFRenderer() = default;

// These features leave no mark in this style; Paint still calls each of them at its place in the
// order.
void TSimplifiedGFRenderer::DrawRiverFeature(cairo_t*, const TGF&, double, double, double) {}
void TSimplifiedGFRenderer::DrawWadiFeature(cairo_t*, const TGF&, double, double, double) {}
void TSimplifiedGFRenderer::DrawSlopeFeature(cairo_t*, const TGF&, double, double, double) {}
void TSimplifiedGFRenderer::DrawGateFeature(cairo_t*, const TGF&, double, double, double) {}
void TSimplifiedGFRenderer::DrawBridgeFeature(cairo_t*, const TGF&, double, double, double) {}
void TSimplifiedGFRenderer::DrawTrenchFeature(cairo_t*, const TGF&, double, double, double) {}

void TSimplifiedGFRenderer::DrawCliffFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetColour(cr, PaleGreen);  // replaced before anything is drawn
  // As a stroke, 0.2 of the KF apothem reaches 0.1 of the apothem beyond the half-hexagon's
  // outline, which is how far the flooded half grows.
  cairo_set_line_width(cr, 0.2 * KFApothem());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The stroke in the fill colour widens the flooded half a little on each edge.
  ForEachSide(cr, gf, &TKf::Cliff, false, [&](int n, int d) {
    HalfHexagonPath(cr, n, d, x, y, R);
    SetColour(cr, FloodColour);
    // The stroke must keep the path for the fill that follows; ShapeFill then clears it, so each
    // side's half-hexagon starts from an empty path.
    ShapeStrokePreserve(cr);
    ShapeFill(cr);
  });
}

void TSimplifiedGFRenderer::DrawPassageFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetColour(cr, Black);
  // Thinner than the cliff's 0.2, so a passage's black half reaches 0.075 of the apothem past its
  // outline.
  cairo_set_line_width(cr, 0.15 * KFApothem());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  ForEachSide(cr, gf, &TKf::Passage, false, [&](int n, int d) {
    HalfHexagonPath(cr, n, d, x, y, R);
    SetColour(cr, Black);
    // Stroke then fill in the same black, as for cliffs; the one path from HalfHexagonPath serves
    // both.
    ShapeStrokePreserve(cr);
    ShapeFill(cr);
  });
}

void TSimplifiedGFRenderer::DrawRapidsFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  cairo_set_line_width(cr, 0.2 * KFApothem());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Rapids, false, [&](int n, int d) {
    HalfHexagonPath(cr, n, d, x, y, R);
    SetColour(cr, FloodColour);
    // Filled only, without the widening stroke cliffs get, so the flooded halves keep the
    // outline's exact edge.
    ShapeFill(cr);
  });
  // The waves go over the flooded halves in black, with line width 0.1 of the apothem and round
  // caps set for them.
  SetColour(cr, Black);
  cairo_set_line_width(cr, 0.1 * KFApothem());
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  RapidsWaves(cr, gf, x, y, R);
}

void TSimplifiedGFRenderer::Paint(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetGFRadius(R);
  TKFRenderer& kfRenderer = KFRenderer();
  // KFs are numbered from 1 to KFCount inclusive; each is drawn at the GF centre plus its own
  // offset, at KFRadius().
  for (int n = 1; n <= KFCount; ++n) {
    const TDoublePoint offset = KFCentreOffset(n);
    kfRenderer.Draw(cr, gf.Kf(n), x + offset.X, y + offset.Y, KFRadius());
  }
  // Features follow the KFs in a fixed order, each painting over what came before: cliffs and
  // passages lie under the wall, road and building layers, and the outline goes last on top of
  // all.
  DrawCliffFeature(cr, gf, x, y, R);
  DrawPassageFeature(cr, gf, x, y, R);
  DrawPassFeature(cr, gf, x, y, R);
  DrawSlopeFeature(cr, gf, x, y, R);
  DrawRiverFeature(cr, gf, x, y, R);
  DrawWadiFeature(cr, gf, x, y, R);
  DrawTrenchFeature(cr, gf, x, y, R);
  DrawRapidsFeature(cr, gf, x, y, R);
  DrawWallFeature(cr, gf, x, y, R);
  DrawRoadFeature(cr, gf, x, y, R);
  DrawBuildings(cr, gf, x, y, R);
  DrawSpecialBuildings(cr, gf, x, y, R);
  DrawGateFeature(cr, gf, x, y, R);
  DrawBridgeFeature(cr, gf, x, y, R);
  DrawLandingFeature(cr, gf, x, y, R);
  DrawTradeCenters(cr, gf, x, y, R);
  DrawOutline(cr, gf, x, y, R);
}
