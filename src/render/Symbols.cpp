// The classic symbols of trade centers, buildings and special buildings, and the
// dispatch from their codes.
#include "model/Buildings.h"
#include "model/Terrain.h"
#include "render/Geometry.h"
#include "render/ShapeCache.h"
#include "render/SymbolRenderer.h"

namespace {

// Opaque black source and the line width; cairo reads the width in user units when it strokes, so
// a later cairo_scale widens it too.
void Pen(cairo_t* cr, double width) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, width);
}

// Each segment is stroked on its own: ShapeStroke leaves no path, so two crossing lines are two
// separate shapes for the cache, not one joined path.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  ShapeStroke(cr);
}

// cairo_arc would otherwise join any current point to the arc's start with a line; the new
// sub-path drops that point so the circle stands alone.
void Circle(cairo_t* cr, double x, double y, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius, 0, FullCircle);
}

// A solid shape with a rim of half the line width.
void Keep(cairo_t* cr) {
  // The stroke first, keeping the path, then the fill, which clears it: half the pen lies outside
  // the path, so a circle of radius 0.4r under a 0.15r pen comes out as a disc of radius 0.475r.
  ShapeStrokePreserve(cr);
  ShapeFill(cr);
}

// Points are in units of r and scaled here; the first starts a sub-path, the rest are joined to
// it, and cairo_close_path adds the edge back to the first; the caller strokes or keeps the path.
void Polygon(cairo_t* cr, std::initializer_list<TDoublePoint> points, double r) {
  bool first = true;
  for (const TDoublePoint& p : points) {
    if (first)
      cairo_move_to(cr, p.X * r, p.Y * r);
    else
      cairo_line_to(cr, p.X * r, p.Y * r);
    first = false;
  }
  cairo_close_path(cr);
}

}  // namespace

void TClassicSymbolRenderer::DrawFortressSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // Pen was set before the save, so cairo_restore undoes only the translation; the diagonals run
  // corner to corner of a 0.8r square about the centre.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  Line(cr, -0.4 * r, -0.4 * r, 0.4 * r, 0.4 * r);
  Line(cr, -0.4 * r, 0.4 * r, 0.4 * r, -0.4 * r);
  cairo_restore(cr);
}

// A ring: stroked only, so it covers radii 0.325r to 0.475r; DrawRuinedCitySymbol draws the
// fortress cross over it.
void TClassicSymbolRenderer::DrawMarketSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  Circle(cr, x, y, 0.4 * r);
  ShapeStroke(cr);
}

// The same circle as the market, kept instead of stroked: a solid disc of radius 0.475r.
void TClassicSymbolRenderer::DrawCitySymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  Circle(cr, x, y, 0.4 * r);
  Keep(cr);
}

void TClassicSymbolRenderer::DrawProvincialCapitalSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // The disc is raised by 0.1r so the bar fits beneath: its rim ends at y + 0.325r and the bar,
  // 0.15r thick about y + 0.5r, begins at y + 0.425r, leaving a gap of 0.1r.
  Circle(cr, x, y - 0.1 * r, 0.35 * r);
  Keep(cr);
  Line(cr, x - 0.4 * r, y + 0.5 * r, x + 0.4 * r, y + 0.5 * r);
}

void TClassicSymbolRenderer::DrawCapitalSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  Circle(cr, x, y, 0.4 * r);
  ShapeStroke(cr);
  // ShapeStroke cleared the ring's path, so the dot is a path of its own: kept, it reaches 0.175r,
  // leaving 0.15r of background inside the ring's inner edge at 0.325r.
  Circle(cr, x, y, 0.1 * r);
  Keep(cr);
}

void TClassicSymbolRenderer::DrawRuinedCitySymbol(cairo_t* cr, double x, double y, double r) {
  // Each helper sets its own pen, so the order only decides that the cross lies on top of the
  // ring.
  DrawMarketSymbol(cr, x, y, r);
  DrawFortressSymbol(cr, x, y, r);
}

void TClassicSymbolRenderer::DrawFoundationSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // Four strokes through the centre at angles of 0 to 3 steps of 0.785398175 radians; each
  // rotation sits inside its own save and restore, so it is taken from the unrotated state rather
  // than added to the last.
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, i * 0.785398175);
    Line(cr, 0, -0.5 * r, 0, 0.5 * r);
    cairo_restore(cr);
  }
}

void TClassicSymbolRenderer::DrawTowerSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A 1.2r by 1.5r rectangle, outline only, which the donjon variants divide with horizontal
  // lines.
  Polygon(cr, {{-0.6, -0.75}, {0.6, -0.75}, {0.6, 0.75}, {-0.6, 0.75}}, r);
  ShapeStroke(cr);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawDonjonSymbol(cairo_t* cr, double x, double y, double r) {
  DrawTowerSymbol(cr, x, y, r);
  Pen(cr, 0.15 * r);
  // One bar at the centre height spans the rectangle from side to side, splitting it into two
  // halves of 0.75r each.
  Line(cr, x - 0.6 * r, y, x + 0.6 * r, y);
}

void TClassicSymbolRenderer::DrawThreeStoryDonjonSymbol(cairo_t* cr, double x, double y, double r) {
  DrawTowerSymbol(cr, x, y, r);
  Pen(cr, 0.15 * r);
  // Bars at y − 0.25r and y + 0.25r split the 1.5r height into three storeys of 0.5r each.
  Line(cr, x - 0.6 * r, y - 0.25 * r, x + 0.6 * r, y - 0.25 * r);
  Line(cr, x - 0.6 * r, y + 0.25 * r, x + 0.6 * r, y + 0.25 * r);
}

void TClassicSymbolRenderer::DrawTempleTowerSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A triangle with its apex 0.8r above the centre and a base 1.6r wide at 0.6r below, stroked
  // only.
  Polygon(cr, {{0, -0.8}, {0.8, 0.6}, {-0.8, 0.6}}, r);
  ShapeStroke(cr);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawGnippahellirSymbol(cairo_t* cr, double x, double y, double r) {
  // A thinner pen, 0.1r, so each dot of radius 0.1r is kept as a disc of radius 0.15r; being one
  // shape repeated, the dots can share a cache entry where they fall at the same place within a
  // pixel.
  Pen(cr, 0.1 * r);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  for (const TDoublePoint p : {TDoublePoint{0, -0.4}, TDoublePoint{0.4, 0.3}, TDoublePoint{-0.4, 0.3}}) {
    Circle(cr, p.X * r, p.Y * r, 0.1 * r);
    Keep(cr);
  }
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawRuinSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.1 * r);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The base slab spans x from −0.5r to 0.5r and y from 0.1r to 0.5r; the upright drawn next
  // shares its right and bottom edges, and the circle is centred on its top edge.
  cairo_rectangle(cr, -0.5 * r, 0.1 * r, 1 * r, 0.4 * r);
  Keep(cr);
  cairo_rectangle(cr, 0.1 * r, -0.3 * r, 0.4 * r, 0.8 * r);
  Keep(cr);
  Circle(cr, -0.2 * r, 0.1 * r, 0.1 * r);
  Keep(cr);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawUnderworldEntranceSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // Set before cairo_save, so the round join stays on the context after this symbol returns; it
  // rounds the corners where the flat feet turn into the arch.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // One open path: a flat foot from −0.6r to −0.2r, four curves over a top at y − 0.5r and down to
  // 0.2r, then a flat foot out to 0.6r, all in one stroke so the joins apply between them.
  cairo_move_to(cr, -0.6 * r, 0.4 * r);
  cairo_line_to(cr, -0.2 * r, 0.4 * r);
  cairo_curve_to(cr, -0.2 * r, 0.4 * r, -0.5 * r, 0.3 * r, -0.5 * r, 0);
  cairo_curve_to(cr, -0.5 * r, -0.3 * r, -0.3 * r, -0.5 * r, 0, -0.5 * r);
  cairo_curve_to(cr, 0.3 * r, -0.5 * r, 0.5 * r, -0.3 * r, 0.5 * r, 0);
  cairo_curve_to(cr, 0.5 * r, 0.3 * r, 0.2 * r, 0.4 * r, 0.2 * r, 0.4 * r);
  cairo_line_to(cr, 0.6 * r, 0.4 * r);
  ShapeStroke(cr);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawMirageFortressSymbol(cairo_t* cr, double x, double y, double r) {
  DrawTowerSymbol(cr, x, y, r);
  Pen(cr, 0.15 * r);
  // Butt caps end each diagonal exactly at a corner of the tower's rectangle instead of running
  // past it; the cap stays on the context afterwards.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Line(cr, x - 0.6 * r, y - 0.75 * r, x + 0.6 * r, y + 0.75 * r);
  Line(cr, x + 0.6 * r, y - 0.75 * r, x - 0.6 * r, y + 0.75 * r);
}

void TClassicSymbolRenderer::DrawPortalSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // Two posts 0.7r apart under a lintel 1r long across their tops, which overhangs each post by
  // 0.15r.
  Line(cr, x - 0.35 * r, y - 0.4 * r, x - 0.35 * r, y + 0.4 * r);
  Line(cr, x + 0.35 * r, y - 0.4 * r, x + 0.35 * r, y + 0.4 * r);
  Line(cr, x - 0.5 * r, y - 0.4 * r, x + 0.5 * r, y - 0.4 * r);
}

void TClassicSymbolRenderer::DrawObeliskSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A narrow spire, 0.4r wide at its foot 0.5r below the centre and pointed 0.5r above it, kept as
  // a solid shape.
  Polygon(cr, {{0, -0.5}, {-0.1, -0.4}, {-0.2, 0.5}, {0.2, 0.5}, {0.1, -0.4}, {0, -0.5}}, r);
  Keep(cr);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawTombSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // A 1r upright and a 0.6r crossbar 0.2r above the centre, as two separate strokes.
  Line(cr, x, y - 0.5 * r, x, y + 0.5 * r);
  Line(cr, x - 0.3 * r, y - 0.2 * r, x + 0.3 * r, y - 0.2 * r);
}

namespace {

void PyramidPart(cairo_t* cr, std::initializer_list<TDoublePoint> points, double r) {
  // Each part is its own kept polygon, filled and rimmed before the next one is built.
  Polygon(cr, points, r);
  Keep(cr);
}

void PyramidBase(cairo_t* cr, double r) {
  PyramidPart(cr, {{-0.35635359, 0.11740331}, {-0.4558011, 0.28867403}, {0.4558011, 0.28867403}, {0.35635359, 0.11740331}},
              r);
}

}  // namespace

void TClassicSymbolRenderer::DrawPyramidTowerSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  // Miter joins keep the trapezoid's corners sharp; set before the save, the join outlives the
  // call, and the shape cache widens its mask for how far a miter can reach.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The scale widens the rim too.
  cairo_scale(cr, 1.3, 1.3);
  // Under the 1.3 scale the 0.15r pen strokes 0.195r wide, and the base's points grow by the same
  // factor.
  PyramidBase(cr, r);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawPyramidDonjonSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1.3, 1.3);
  // A smaller trapezoid whose bottom edge lies 0.232r above the base's top edge before the 1.3
  // scale.
  PyramidPart(cr,
              {{-0.11878453, -0.28867403}, {-0.22099448, -0.11464088}, {0.22099447, -0.11464088}, {0.11878453, -0.28867403}},
              r);
  PyramidBase(cr, r);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawRiverBridgeSymbol(cairo_t* cr, double x, double y, double r) {
  Pen(cr, 0.15 * r);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // An arch from (−0.5r, 0.3r) up to a crown at (0, −0.2r) and down to (0.5r, 0.3r); both curves
  // meet the crown with a horizontal tangent.
  cairo_move_to(cr, -0.5 * r, 0.3 * r);
  cairo_curve_to(cr, -0.5 * r, 0.3 * r, -0.5 * r, -0.2 * r, 0, -0.2 * r);
  cairo_curve_to(cr, 0.5 * r, -0.2 * r, 0.5 * r, 0.3 * r, 0.5 * r, 0.3 * r);
  ShapeStroke(cr);
  cairo_restore(cr);
}

void TClassicSymbolRenderer::DrawStreamBridgeSymbol(cairo_t* cr, double x, double y, double r, double angle) {
  Pen(cr, 0.15 * r);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The angle comes in degrees and is turned into radians; the stroke's cache key holds the
  // rotated matrix, so each direction is a separate cache entry.
  cairo_rotate(cr, angle * RenderPi / 180);
  // Two railings mirrored about the bridge's axis: for side −1 the rail runs at y = −0.3r and its
  // ends turn out to −0.5r at x = ±0.7r; each is stroked on its own.
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(cr, -0.7 * r, side * 0.5 * r);
    cairo_line_to(cr, -0.5 * r, side * 0.3 * r);
    cairo_line_to(cr, 0.5 * r, side * 0.3 * r);
    cairo_line_to(cr, 0.7 * r, side * 0.5 * r);
    ShapeStroke(cr);
  }
  cairo_restore(cr);
}

bool DrawTradeCenterSymbol(TSymbolRenderer& symbols, cairo_t* cr, int tradeCenterType, double x, double y, double r) {
  // False for any code without a symbol; true means only that a renderer method was called, which
  // in the simplified style draws nothing.
  switch (tradeCenterType) {
    case TradeCenterFortress: symbols.DrawFortressSymbol(cr, x, y, r); return true;
    case TradeCenterMarket: symbols.DrawMarketSymbol(cr, x, y, r); return true;
    case TradeCenterCity: symbols.DrawCitySymbol(cr, x, y, r); return true;
    case TradeCenterProvincialCapital: symbols.DrawProvincialCapitalSymbol(cr, x, y, r); return true;
    case TradeCenterCapital: symbols.DrawCapitalSymbol(cr, x, y, r); return true;
    case TradeCenterRuinedCity: symbols.DrawRuinedCitySymbol(cr, x, y, r); return true;
    default: return false;
  }
}

bool DrawBuildingSymbol(TSymbolRenderer& symbols, cairo_t* cr, int buildingType, int direction, double x, double y,
                        double r) {
  // direction is read only for the stream bridge: direction 1 gives 0 degrees, and direction 3
  // gives (3 − 1) × 60 = 120.
  switch (buildingType) {
    case BuildingFoundation: symbols.DrawFoundationSymbol(cr, x, y, r); return true;
    case BuildingTower: symbols.DrawTowerSymbol(cr, x, y, r); return true;
    case BuildingDonjon: symbols.DrawDonjonSymbol(cr, x, y, r); return true;
    case BuildingThreeStoryDonjon: symbols.DrawThreeStoryDonjonSymbol(cr, x, y, r); return true;
    case BuildingTempleTower: symbols.DrawTempleTowerSymbol(cr, x, y, r); return true;
    case BuildingRiverBridge: symbols.DrawRiverBridgeSymbol(cr, x, y, r); return true;
    // The railings run towards the side the bridge faces: E is unrotated.
    case BuildingStreamBridge: symbols.DrawStreamBridgeSymbol(cr, x, y, r, (direction - 1) * 60.0); return true;
    case BuildingPyramidTower: symbols.DrawPyramidTowerSymbol(cr, x, y, r); return true;
    case BuildingPyramidDonjon: symbols.DrawPyramidDonjonSymbol(cr, x, y, r); return true;
    default: return false;
  }
}

bool DrawSpecialBuildingSymbol(TSymbolRenderer& symbols, cairo_t* cr, int buildingType, double x, double y, double r) {
  // Pyramid towers are drawn here by the same method as in DrawBuildingSymbol; any other code
  // returns false.
  switch (buildingType) {
    case BuildingGnippahellir: symbols.DrawGnippahellirSymbol(cr, x, y, r); return true;
    case BuildingRuin: symbols.DrawRuinSymbol(cr, x, y, r); return true;
    case BuildingUnderworldEntrance: symbols.DrawUnderworldEntranceSymbol(cr, x, y, r); return true;
    case BuildingMirageFortress: symbols.DrawMirageFortressSymbol(cr, x, y, r); return true;
    case BuildingPortal: symbols.DrawPortalSymbol(cr, x, y, r); return true;
    case BuildingObelisk: symbols.DrawObeliskSymbol(cr, x, y, r); return true;
    case BuildingTomb: symbols.DrawTombSymbol(cr, x, y, r); return true;
    case BuildingPyramidTower: symbols.DrawPyramidTowerSymbol(cr, x, y, r); return true;
    default: return false;  // the GHZ has no symbol
  }
}
