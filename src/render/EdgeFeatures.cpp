// The fourteen edge features of the GF renderer: lines, ticks, arches and fills
// along the KF sides.
#include <cmath>

#include "render/GFRenderer.h"
#include "render/ShapeCache.h"

namespace {

void SetColour(cairo_t* cr, const TRGB& c) { cairo_set_source_rgb(cr, c.R, c.G, c.B); }

// Every feature starts with SetPen, because the cairo context still carries the colour, width and
// cap of whatever was drawn before.
void SetPen(cairo_t* cr, const TRGB& colour, double width, cairo_line_cap_t cap) {
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, cap);
}

// KFSide gives corner d and corner d+1, so this stroke runs exactly along one side of the KF.
void StrokeSegment(cairo_t* cr, const TSegment& side) {
  cairo_move_to(cr, side.A.X, side.A.Y);
  cairo_line_to(cr, side.B.X, side.B.Y);
  ShapeStroke(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  ShapeStroke(cr);
}

// Bit d of the mask flags side d; for example, with mask 0x24, side 2 gives (0x24 >> 2) & 1 = 9 &
// 1 = 1, and side 1 gives 18 & 1 = 0.
bool HasSide(unsigned bits, int d) { return (bits >> d) & 1u; }

// Up points through the middle of side d.
void BeginSideFrame(cairo_t* cr, const TDoublePoint& centre, int d) {
  // The saved state is left open on purpose; every caller must call cairo_restore once it has
  // drawn in this frame.
  cairo_save(cr);
  cairo_translate(cr, centre.X, centre.Y);
  // With up through the middle of side d, negative y points outward. That midpoint lies one
  // apothem from the centre, which is 0.866 KF radii.
  cairo_rotate(cr, DegToRad(30 + 60.0 * d));
}

// The origin at the middle of side d, the x axis across the side.
void BeginBridgeFrame(cairo_t* cr, const TDoublePoint& centre, int d, double a) {
  // The angles repeat every three entries, so opposite sides d and d+3 share a rotation. The
  // translation by +a or −a then picks which of the two sides, leaving the origin one apothem from
  // the centre, on the side's middle. The caller restores the state, as with BeginSideFrame.
  static constexpr double Degrees[6] = {-60, 0, 60, -60, 0, 60};
  cairo_save(cr);
  cairo_translate(cr, centre.X, centre.Y);
  cairo_rotate(cr, DegToRad(Degrees[d]));
  cairo_translate(cr, d <= 2 ? a : -a, 0);
}

}  // namespace

// The path starts at corner d−1 (written as d+5 mod 6) and runs through corners d, d+1 and d+2,
// covering sides d−1, d and d+1. For d = 0 that is corners 5, 0, 1 and 2, and filling the open
// path closes it across the KF, covering the half that lies toward side d.
void TGFRenderer::HalfHexagonPath(cairo_t* cr, int n, int d, double x, double y, double R) {
  const THexagon corners = KFHexagon(n, x, y, R);
  const TDoublePoint& first = corners[(d + 5) % 6];
  cairo_move_to(cr, first.X, first.Y);
  for (int i = 0; i < 3; ++i) cairo_line_to(cr, corners[(d + i) % 6].X, corners[(d + i) % 6].Y);
}

void TGFRenderer::DrawRiverFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourRiver), 0.3 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::River, true, [&](int n, int d) { StrokeSegment(cr, KFSide(n, d, x, y, R)); });
}

void TGFRenderer::DrawWadiFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourWadi), 0.3 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  cairo_save(cr);
  // Short dashes with round caps show as dots; they scale with R, not with the KF.
  const double dashes[2] = {R / 160, R / 20};
  cairo_set_dash(cr, dashes, 2, 0);
  ForEachSide(cr, gf, &TKf::Wadi, true, [&](int n, int d) { StrokeSegment(cr, KFSide(n, d, x, y, R)); });
  cairo_restore(cr);
}

void TGFRenderer::DrawWallFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourWall), 0.25 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Wall, false, [&](int n, int d) {
    const TSegment side = KFSide(n, d, x, y, R);
    const TDoublePoint offset = KFCentreOffset(n);
    const double cx = x + offset.X;
    const double cy = y + offset.Y;
    // Pulled towards the centre, so each KF of an edge shows its own wall.
    cairo_save(cr);
    // The scale is applied around the KF centre, so the side moves to 85% of its distance from the
    // centre. Cairo applies the line width in user space when it strokes, so the wall also thins
    // to about 0.21 apothems.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.85, 0.85);
    cairo_translate(cr, -cx, -cy);
    StrokeSegment(cr, side);
    cairo_restore(cr);
  });
}

void TGFRenderer::DrawPassFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  // At 0.7 apothems, passes are the widest side stroke here.
  SetPen(cr, Colour(GFColourPass), 0.7 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Pass, true, [&](int n, int d) { StrokeSegment(cr, KFSide(n, d, x, y, R)); });
}

// R is not used: the ticks are placed from the KF centre, in KF sizes, through BeginSideFrame
// rather than through KFSide.
void TGFRenderer::DrawSlopeFeature(cairo_t* cr, const TGF& gf, double x, double y, double) {
  const double a = KFApothem();
  const double k = KFRadius();
  SetPen(cr, Colour(GFColourSlope), 0.1 * a, CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Slope, true, [&](int n, int d) {
    const TDoublePoint offset = KFCentreOffset(n);
    BeginSideFrame(cr, {x + offset.X, y + offset.Y}, d);
    // Three ticks, one at the middle and one 0.3 apothems to either side, run from 0.6 to 1.2 KF
    // radii out. Since the side lies at 0.87 radii, each tick crosses it.
    for (const double tick : {0.0, -0.3 * a, 0.3 * a}) Line(cr, tick, -1.2 * k, tick, -0.6 * k);
    cairo_restore(cr);
  });
}

void TGFRenderer::DrawRoadFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourRoad), 0.2 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  const double k = KFRadius();
  // Roads walk the KFs themselves instead of using ForEachSide, because the mask also holds bits 6
  // to 11 besides the six side bits.
  for (int n = 1; n <= KFCount; ++n) {
    const unsigned road = gf.Kf(n).Road;
    if (road == 0) continue;
    // The guard covers both loops, so a KF that is not shown shows none of its roads.
    const THiddenKF hidden(cr, *this, n);
    for (int d = 0; d < 6; ++d)
      if (HasSide(road, d)) StrokeSegment(cr, KFSide(n, d, x, y, R));
    // Bits 6..11: corner-to-corner lines through the centre; opposite flags coincide.
    for (int bit = 6; bit < 12; ++bit) {
      if (!HasSide(road, bit)) continue;
      const TDoublePoint offset = KFCentreOffset(n);
      cairo_save(cr);
      cairo_translate(cr, x + offset.X, y + offset.Y);
      // (bit − 6) % 3 gives the same angle (0, 60 or 120 degrees) for bits 6 and 9, 7 and 10, and
      // 8 and 11. Each line runs from −k to k, which is corner to corner, since the corners lie
      // one KF radius from the centre.
      cairo_rotate(cr, DegToRad(60.0 * ((bit - 6) % 3)));
      Line(cr, 0, -k, 0, k);
      cairo_restore(cr);
    }
  }
}

void TGFRenderer::DrawGateFeature(cairo_t* cr, const TGF& gf, double x, double y, double) {
  const double k = KFRadius();
  SetPen(cr, Colour(GFColourGate), 0.2 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Gate, true, [&](int n, int d) {
    const TDoublePoint offset = KFCentreOffset(n);
    BeginSideFrame(cr, {x + offset.X, y + offset.Y}, d);
    // The single stroke runs from 0.4 to 1.3 KF radii, so it crosses the side at 0.87 radii.
    Line(cr, 0, -1.3 * k, 0, -0.4 * k);
    cairo_restore(cr);
  });
}

void TGFRenderer::DrawBridgeFeature(cairo_t* cr, const TGF& gf, double x, double y, double) {
  const double a = KFApothem();
  SetPen(cr, Colour(GFColourBridge), 0.15 * a, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  ForEachSide(cr, gf, &TKf::Bridge, true, [&](int n, int d) {
    const TDoublePoint offset = KFCentreOffset(n);
    BeginBridgeFrame(cr, {x + offset.X, y + offset.Y}, d, a);
    // The arch spans one apothem, from (−0.5a, 0.3a) up to (0, −0.2a) and back down to (0.5a,
    // 0.3a). Its first and last control points coincide with the end points, so the ends meet the
    // bridge frame's x axis at an angle.
    cairo_move_to(cr, -0.5 * a, 0.3 * a);
    cairo_curve_to(cr, -0.5 * a, 0.3 * a, -0.5 * a, -0.2 * a, 0, -0.2 * a);
    cairo_curve_to(cr, 0.5 * a, -0.2 * a, 0.5 * a, 0.3 * a, 0.5 * a, 0.3 * a);
    ShapeStroke(cr);
    cairo_restore(cr);
  });
}

void TGFRenderer::DrawLandingFeature(cairo_t* cr, const TGF& gf, double x, double y, double) {
  const double a = KFApothem();
  SetPen(cr, Colour(GFColourLanding), 0.1 * a, CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Landing, true, [&](int n, int d) {
    const TDoublePoint offset = KFCentreOffset(n);
    BeginBridgeFrame(cr, {x + offset.X, y + offset.Y}, d, a);
    // The two diagonals form an X that is 0.6 apothems across, centred on the middle of the side.
    Line(cr, -0.3 * a, 0.3 * a, 0.3 * a, -0.3 * a);
    Line(cr, 0.3 * a, 0.3 * a, -0.3 * a, -0.3 * a);
    cairo_restore(cr);
  });
}

void TGFRenderer::DrawCliffFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourCliff), 0.2 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Cliff, false, [&](int n, int d) {
    HalfHexagonPath(cr, n, d, x, y, R);
    // The colour comes from the KF renderer's water entry, not from the GF table, so a cliff's
    // half matches the water KFs.
    SetColour(cr, KFRenderer().Colour(KFColourWater));
    ShapeFill(cr);
  });
}

void TGFRenderer::DrawPassageFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourPassage), 0.2 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Passage, false, [&](int n, int d) {
    HalfHexagonPath(cr, n, d, x, y, R);
    // Passages use a fixed grey rather than a table colour.
    cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
    ShapeFill(cr);
  });
}

void TGFRenderer::DrawTrenchFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  SetPen(cr, Colour(GFColourTrench), 0.3 * KFApothem(), CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Trench, true, [&](int n, int d) { StrokeSegment(cr, KFSide(n, d, x, y, R)); });
}

void TGFRenderer::DrawChannelFeature(cairo_t* cr, const TGF& gf, double x, double y, double) {
  const double a = KFApothem();
  const double k = KFRadius();
  // sqrt(0.75)·k equals k·√3/2, which is the apothem, so each spoke ends exactly at the middle of
  // its side.
  const double spoke = std::sqrt(0.75 * k * k);
  for (int n = 1; n <= KFCount; ++n) {
    const unsigned channel = gf.Kf(n).Channel;
    // The pen below is set for every KF, hidden or not.
    const THiddenKF hidden(cr, *this, n, (channel & 0x3F) != 0);
    const TDoublePoint offset = KFCentreOffset(n);
    const double cx = x + offset.X;
    const double cy = y + offset.Y;
    // A zero-length stroke with round caps paints a disc whose diameter is the line width.
    const auto dot = [&] {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, 0, 0);
      ShapeStroke(cr);
      cairo_restore(cr);
    };
    const auto spokes = [&] {
      for (int d = 0; d < 6; ++d) {
        if (!HasSide(channel, d)) continue;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Adding 180 degrees to BeginSideFrame's 30 + 60d turns +y toward side d, which is why
        // each spoke is drawn along +y.
        cairo_rotate(cr, DegToRad(210 + 60.0 * d));
        Line(cr, 0, 0, 0, spoke);
        cairo_restore(cr);
      }
    };
    // A round junction in the middle, then a double-lined canal to each marked side.
    if ((channel & 0x3F) != 0) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // The 0.9-apothem outer band goes down before the 0.6-apothem inner band, which leaves a
      // 0.15-apothem rim on each side; that rim is what reads as a double line.
      SetColour(cr, Colour(GFColourChannelOuter));
      cairo_set_line_width(cr, 0.9 * a);
      dot();
      SetColour(cr, Colour(GFColourChannelInner));
      cairo_set_line_width(cr, 0.6 * a);
      dot();
    }
    // Butt caps are set for every KF, so they stay set even for a GF without channels.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetColour(cr, Colour(GFColourChannelOuter));
    cairo_set_line_width(cr, 0.9 * a);
    spokes();
    SetColour(cr, Colour(GFColourChannelInner));
    cairo_set_line_width(cr, 0.6 * a);
    spokes();
  }
}

void TGFRenderer::RapidsWaves(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  ForEachSide(cr, gf, &TKf::Rapids, true, [&](int n, int d) {
    const TSegment side = KFSide(n, d, x, y, R);
    const TDoublePoint& A = side.A;
    const TDoublePoint& B = side.B;
    // For the vertical sides, each wave is a cubic from A to B whose control points sit at the
    // middle height, shifted by −h and +h. Three copies are drawn, at shifts of 0, −h and +h.
    if (d == 1 || d == 4) {
      // Vertical sides.
      const double h = (B.Y - A.Y) / 2;
      const double m = A.Y + h;
      for (const double shift : {0.0, -h, h}) {
        const double px = A.X + shift;
        cairo_move_to(cr, px, A.Y);
        cairo_curve_to(cr, px - h, m, px + h, m, B.X + shift, B.Y);
      }
    } else {
      // Perpendicular to the side, half its length.
      const TDoublePoint N{(A.Y - B.Y) / 2, (B.X - A.X) / 2};
      for (const double sign : {0.0, 1.0, -1.0}) {
        const TDoublePoint P{A.X + sign * N.X, A.Y + sign * N.Y};
        const TDoublePoint Q{B.X + sign * N.X, B.Y + sign * N.Y};
        cairo_move_to(cr, P.X, P.Y);
        // Swapping coordinates in the control points, (Q.X, P.Y) and then (P.X, Q.Y), bends each
        // curve into an S between P and Q.
        cairo_curve_to(cr, Q.X, P.Y, P.X, Q.Y, Q.X, Q.Y);
      }
    }
    ShapeStroke(cr);
  });
}

void TGFRenderer::DrawRapidsFeature(cairo_t* cr, const TGF& gf, double x, double y, double R) {
  const double a = KFApothem();
  SetPen(cr, Colour(GFColourRapids), 0 * a, CAIRO_LINE_CAP_ROUND);
  ForEachSide(cr, gf, &TKf::Rapids, false, [&](int n, int d) {
    // The half hexagon is closed, stroked with its path kept, then filled with the rapids colour;
    // after that the waves are drawn in the river colour on top.
    HalfHexagonPath(cr, n, d, x, y, R);
    cairo_close_path(cr);
    ShapeStrokePreserve(cr);
    ShapeFill(cr);
  });
  SetPen(cr, Colour(GFColourRiver), 0.1 * a, CAIRO_LINE_CAP_ROUND);
  RapidsWaves(cr, gf, x, y, R);
}
