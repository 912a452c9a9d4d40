// The classic terrain pictures: level colours with the patterns of vegetation and features.
#include "render/KFRenderer.h"
#include "render/ShapeCache.h"

namespace {

// These three colours are fixed here rather than taken from the colour table, so a change to the
// table does not alter mist, surf or rapids.
constexpr TRGB White{1, 1, 1};
constexpr TRGB Pink{1, 0.75, 0.75};
constexpr TRGB RapidsBlue{0, 0, 1};

}  // namespace

// Each stroke is 1.4 radii long and runs through the centre, turned 30 degrees either way from
// vertical, so the two form an X. Each stroke has its own save and restore, so the second rotation
// does not add to the first.
void TClassicKFRenderer::DrawVoid(cairo_t* cr) {
  const TRGB& c = Colour(KFColourVoidCross);
  cairo_set_source_rgb(cr, c.R, c.G, c.B);
  cairo_set_line_width(cr, 0.2 * Radius());
  for (const double degrees : {-30.0, 30.0}) {
    cairo_save(cr);
    cairo_translate(cr, CentreX(), CentreY());
    cairo_rotate(cr, DegToRad(degrees));
    cairo_move_to(cr, 0, -0.7 * Radius());
    cairo_line_to(cr, 0, 0.7 * Radius());
    ShapeStroke(cr);
    cairo_restore(cr);
  }
}

void TClassicKFRenderer::DrawImpassable(cairo_t* cr) { HexBase(cr, Colour(KFColourImpassable)); }
void TClassicKFRenderer::DrawUnknown(cairo_t* cr) { OutlineOnly(cr); }
void TClassicKFRenderer::DrawUnknownLand(cairo_t* cr) { HexBase(cr, Colour(KFColourUnknownLand)); }

// Mist uses the fixed pink rather than a table colour, then adds the flow arrow for the KF's
// direction.
void TClassicKFRenderer::DrawMist(cairo_t* cr, const TKf& kf) {
  HexBase(cr, Pink);
  FlowArrow(cr, kf, true);
}

void TClassicKFRenderer::DrawWater(cairo_t* cr) { HexBase(cr, Colour(KFColourWater)); }

void TClassicKFRenderer::DrawStream(cairo_t* cr, const TKf& kf) {
  HexBase(cr, Colour(KFColourStream));
  FlowArrow(cr, kf, true);
}

// The whirlpool is built on DrawWater, so any change to the water picture also changes the
// whirlpool.
void TClassicKFRenderer::DrawWhirlpool(cairo_t* cr) {
  DrawWater(cr);
  WhirlSpiral(cr);
}

// Ice sea has no base fill: only the outline, with a four-point star in the water colour.
void TClassicKFRenderer::DrawIceSea(cairo_t* cr) {
  OutlineOnly(cr);
  Star4(cr, Colour(KFColourWater));
}

void TClassicKFRenderer::DrawSurf(cairo_t* cr) {
  HexBase(cr, Colour(KFColourWater));
  SurfZigzags(cr, White);
}

void TClassicKFRenderer::DrawRapids(cairo_t* cr) {
  HexBase(cr, Colour(KFColourWater));
  RapidsCurves(cr, RapidsBlue);
}

void TClassicKFRenderer::DrawPlain(cairo_t* cr) { HexBase(cr, Colour(KFColourPlain)); }
// Plain, highland and rocky all share one scheme: woods add a dot to the base, jungle adds a dot
// to swamp, tundra adds a dot to glacier, oasis and crater add an inner hexagon, and glacier is an
// outline with a star in the level colour.
void TClassicKFRenderer::DrawPlainWoods(cairo_t* cr) {
  DrawPlain(cr);
  Dot(cr, Colour(KFColourDot));
}
// Swamp reverses the roles of the two colours: the ground takes the swamp colour, and the level
// colour shows only in the hash.
void TClassicKFRenderer::DrawPlainSwamp(cairo_t* cr) {
  HexBase(cr, Colour(KFColourSwampGround));
  Hash(cr, Colour(KFColourPlain));
}
void TClassicKFRenderer::DrawPlainJungle(cairo_t* cr) {
  DrawPlainSwamp(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawPlainGlacier(cairo_t* cr) {
  OutlineOnly(cr);
  Star4(cr, Colour(KFColourPlain));
}
void TClassicKFRenderer::DrawPlainTundra(cairo_t* cr) {
  DrawPlainGlacier(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawPlainOasis(cairo_t* cr) {
  DrawPlain(cr);
  InnerHex(cr, Colour(KFColourWater));
}
// Desert works the same way as swamp: the ground is the desert colour, and the level's colour
// appears only in the dots.
void TClassicKFRenderer::DrawPlainDesert(cairo_t* cr) {
  HexBase(cr, Colour(KFColourDesert));
  Dot(cr, Colour(KFColourPlain));
}
void TClassicKFRenderer::DrawPlainCrater(cairo_t* cr) {
  DrawPlain(cr);
  InnerHex(cr, Colour(KFColourCraterHex));
}

// Highland repeats the plain variants with its own colour, so a change to one variant should be
// made to the matching variants of plain and rocky as well.
void TClassicKFRenderer::DrawHighland(cairo_t* cr) { HexBase(cr, Colour(KFColourHighland)); }
void TClassicKFRenderer::DrawHighlandWoods(cairo_t* cr) {
  DrawHighland(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawHighlandSwamp(cairo_t* cr) {
  HexBase(cr, Colour(KFColourSwampGround));
  Hash(cr, Colour(KFColourHighland));
}
void TClassicKFRenderer::DrawHighlandJungle(cairo_t* cr) {
  DrawHighlandSwamp(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawHighlandGlacier(cairo_t* cr) {
  OutlineOnly(cr);
  Star4(cr, Colour(KFColourHighland));
}
void TClassicKFRenderer::DrawHighlandTundra(cairo_t* cr) {
  DrawHighlandGlacier(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawHighlandOasis(cairo_t* cr) {
  DrawHighland(cr);
  InnerHex(cr, Colour(KFColourWater));
}
void TClassicKFRenderer::DrawHighlandDesert(cairo_t* cr) {
  HexBase(cr, Colour(KFColourDesert));
  Dot(cr, Colour(KFColourHighland));
}
void TClassicKFRenderer::DrawHighlandCrater(cairo_t* cr) {
  DrawHighland(cr);
  InnerHex(cr, Colour(KFColourCraterHex));
}

// Rocky follows the same scheme again, this time with the rocky colour.
void TClassicKFRenderer::DrawRocky(cairo_t* cr) { HexBase(cr, Colour(KFColourRocky)); }
void TClassicKFRenderer::DrawRockyWoods(cairo_t* cr) {
  DrawRocky(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawRockySwamp(cairo_t* cr) {
  HexBase(cr, Colour(KFColourSwampGround));
  Hash(cr, Colour(KFColourRocky));
}
void TClassicKFRenderer::DrawRockyJungle(cairo_t* cr) {
  DrawRockySwamp(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawRockyGlacier(cairo_t* cr) {
  OutlineOnly(cr);
  Star4(cr, Colour(KFColourRocky));
}
void TClassicKFRenderer::DrawRockyTundra(cairo_t* cr) {
  DrawRockyGlacier(cr);
  Dot(cr, Colour(KFColourDot));
}
void TClassicKFRenderer::DrawRockyOasis(cairo_t* cr) {
  DrawRocky(cr);
  InnerHex(cr, Colour(KFColourWater));
}
void TClassicKFRenderer::DrawRockyDesert(cairo_t* cr) {
  HexBase(cr, Colour(KFColourDesert));
  Dot(cr, Colour(KFColourRocky));
}
void TClassicKFRenderer::DrawRockyCrater(cairo_t* cr) {
  DrawRocky(cr);
  InnerHex(cr, Colour(KFColourCraterHex));
}

// The mountain level has only three variants here, caldera, volcano and glacier, and caldera and
// volcano differ only in the colour of the star.
void TClassicKFRenderer::DrawMountain(cairo_t* cr) { HexBase(cr, Colour(KFColourMountain)); }
void TClassicKFRenderer::DrawCaldera(cairo_t* cr) {
  DrawMountain(cr);
  FivePointStar(cr, Colour(KFColourCalderaStar));
}
void TClassicKFRenderer::DrawVulcano(cairo_t* cr) {
  DrawMountain(cr);
  FivePointStar(cr, Colour(KFColourVulcanoStar));
}
void TClassicKFRenderer::DrawMountainGlacier(cairo_t* cr) {
  OutlineOnly(cr);
  Star4(cr, Colour(KFColourMountain));
}
