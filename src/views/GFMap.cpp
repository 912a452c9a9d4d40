// The world map view: geometry, scrolling, back buffer, overlays, mouse and keys.
#include "views/GFMap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/Exception.h"
#include "views/GFMapTiles.h"

namespace {

// Inside or on the border of a convex hexagon.
bool HexagonContains(const THexagon& corners, double px, double py) {
  // Each edge's cross product tells on which side of it the point lies. Outside a convex shape the
  // point is on both sides of some edges. A zero (the point on an edge's line) sets neither flag,
  // so the border counts as inside, and either winding order of the corners works.
  bool left = false;
  bool right = false;
  for (size_t i = 0; i < corners.size(); ++i) {
    const TDoublePoint& a = corners[i];
    const TDoublePoint& b = corners[(i + 1) % corners.size()];
    const double cross = (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
    if (cross > 0) left = true;
    if (cross < 0) right = true;
  }
  return !(left && right);
}

void SelectLabelFont(cairo_t* cr, double R) {
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // The font scales with the zoom: 24 at the default radius 64, 12 at 32.
  cairo_set_font_size(cr, 24 * R / 64);
}

}  // namespace

TGFMapEditor::TGFMapEditor()
    : FGFRenderer(std::make_unique<TClassicGFRenderer>()), FCellHalfHeight(HalfHeight(FCellRadius)) {
  const double R = FCellRadius;
  const double e = FCellHalfHeight;
  // The ranges grow with R. At R = 64 the horizontal range is 0..9600 and starts at 4864; e ≈
  // 55.43 gives a vertical range of about 0..14189, starting near 5764.
  HorzScrollBar.SetRange(0, Rnd(150 * R));
  HorzScrollBar.SetPosition(Rnd(HorzScrollBar.Max() / 2.0 + R));
  HorzScrollBar.SetLargeChange(Rnd(15 * R));
  HorzScrollBar.SetSmallChange(Rnd(1.5 * R));
  VertScrollBar.SetRange(0, Rnd(128 * e * 2));
  VertScrollBar.SetPosition(Rnd(VertScrollBar.Max() / 2.0 - 24 * e));
  // A fixed page until Resized, once ContextCreated allows it, sets the page to the view's height.
  VertScrollBar.SetLargeChange(660);
  VertScrollBar.SetSmallChange(Rnd(2 * e));
  RecreateBackBuffer();
}

int TGFMapEditor::Rnd(double v) { return static_cast<int>(std::lrint(v)); }

// At R = 64, e ≈ 55.43.
double TGFMapEditor::HalfHeight(double R) { return R * std::sqrt(3.0) / 2; }

TDoublePoint TGFMapEditor::GridOffset(int32_t dx, int32_t dy, double R) {
  // Each column is 1.5R right of the last and e higher; each row is 2e lower. At R = 64, (1, 0)
  // gives about (96, -55.43).
  return {1.5 * R * dx, HalfHeight(R) * (2 * dy - dx)};
}

TDoublePoint TGFMapEditor::RegionSize(TIntegerPoint upperLeft, TIntegerPoint lowerRight, double R) {
  const double e = HalfHeight(R);
  const int32_t columns = lowerRight.X - upperLeft.X;
  // Width is 1.5R per column step plus the 2R of one hexagon. Height is the rows plus one times
  // 2e, less e for each column, since the right column sits that much higher. Example: (50, 26) to
  // (52, 28) at R = 64 is 5R = 320 wide and 4e ≈ 221.7 high.
  return {columns * 1.5 * R + 2 * R, (lowerRight.Y - upperLeft.Y + 1) * 2 * e - columns * e};
}

TGFMapEditor::TWindow TGFMapEditor::Window() const {
  const double h = HorzScrollBar.Position();
  const double v = VertScrollBar.Position();
  // The scroll positions are the view centre. Width 800 and position 4864 give Left 4464 and Right
  // 5264.
  return {h - Width() / 2.0, v - Height() / 2.0, h + Width() / 2.0, v + Height() / 2.0};
}

bool TGFMapEditor::VisibleAt(const TWindow& window, TDoublePoint origin, double R) {
  const double e = HalfHeight(R);
  // The origin is the bounding box's top-left corner. Widening by the box's size (2R, 2e) keeps
  // GFs whose box only partly reaches into the window.
  return window.Left - 2 * R < origin.X && origin.X < window.Right + 2 * R && window.Top - 2 * e < origin.Y &&
         origin.Y < window.Bottom + 2 * e;
}

void TGFMapEditor::SetGFRenderer(std::unique_ptr<TGFRenderer> renderer) {
  if (!renderer) return;
  FGFRenderer = std::move(renderer);
  // Drawing ahead starts over in the new style once the program is idle again.
  NoteInput();
  AheadStale();
  // A new picture of the same map.
  FNeedsRebuild = true;
  Invalidate();
}

void TGFMapEditor::ApplyRadius(double radius) {
  FCellRadius = radius;
  FCellHalfHeight = HalfHeight(radius);
  const double R = FCellRadius;
  const double e = FCellHalfHeight;
  HorzScrollBar.SetMax(Rnd(150 * R));
  VertScrollBar.SetMax(Rnd(128 * e * 2));
  HorzScrollBar.SetLargeChange(Width());
  HorzScrollBar.SetSmallChange(Rnd(1.5 * R));
  VertScrollBar.SetLargeChange(Height());
  VertScrollBar.SetSmallChange(Rnd(2 * e));
}

void TGFMapEditor::SetCellRadius(double radius) {
  // Holding repaints makes the scroll changes below, including CenterOn's, only note that they
  // happened. CenterOn sees the hold and leaves repainting and reporting to this method.
  HoldRepaint = true;
  ApplyRadius(radius);
  CenterOn(FSelectedCell.X, FSelectedCell.Y);
  HoldRepaint = false;
  // The picture changed with R even where both positions stayed.
  FNeedsRebuild = true;
  Invalidate();
  ReportViewMoved();
}

void TGFMapEditor::ZoomAround(double radius, double px, double py) {
  // The window is taken before the radius changes, since it must describe the old view.
  const TWindow window = Window();
  // World coordinates grow in proportion to R.
  const double f = radius / FCellRadius;
  // This is the world point under (px, py), scaled to the new radius. The new position puts it
  // back under the pointer: new Left = wx - px. Example: R 64 → 128, Left 4464, px 100, width 800
  // gives wx = 9128 and position 9428.
  const double wx = (window.Left + px) * f;
  const double wy = (window.Top + py) * f;
  HoldRepaint = true;
  ApplyRadius(radius);
  HorzScrollBar.SetPosition(Rnd(wx - px + Width() / 2.0));
  VertScrollBar.SetPosition(Rnd(wy - py + Height() / 2.0));
  HoldRepaint = false;
  FNeedsRebuild = true;
  Invalidate();
  ReportViewMoved();
}

void TGFMapEditor::SelectCell(int32_t x, int32_t y) {
  // Out-of-grid input is pulled to the nearest edge, so an arrow key at the border leaves the
  // selection where it is.
  FSelectedCell = {std::clamp(x, 0, TGFMap::Columns - 1), std::clamp(y, 0, TGFMap::Rows - 1)};
}

TGF& TGFMapEditor::SelectedGF() {
  // Without a map there is no cell to return.
  if (!GFMap) throw EKUVException("TGFMapEditor.SelectedGF: no map");
  return GFMap->getElement(FSelectedCell.X, FSelectedCell.Y);
}

void TGFMapEditor::SetSelectedGF(std::unique_ptr<TGF> gf) {
  if (!GFMap) throw EKUVException("TGFMapEditor.SelectedGF: no map");
  GFMap->setElement(FSelectedCell.X, FSelectedCell.Y, std::move(gf));
  // The GF is stored first, so GFChanged sees the new content.
  GFChanged(FSelectedCell.X, FSelectedCell.Y);
}

void TGFMapEditor::CenterOn(int32_t x, int32_t y) {
  // Only the outermost of nested hold/release pairs repaints and reports. A call from
  // SetCellRadius, which already holds, just moves the bars.
  const bool outermost = !HoldRepaint;
  if (outermost) {
    HoldRepaint = true;
    MovedWhileHeld = false;
  }
  const TDoublePoint origin = WorldOrigin(x, y, FCellRadius);
  // The position is the bounding box's centre (origin plus R, plus e). The scroll bars may stop
  // short of it at the range ends.
  HorzScrollBar.SetPosition(Rnd(origin.X + FCellRadius));
  VertScrollBar.SetPosition(Rnd(origin.Y + FCellHalfHeight));
  if (outermost) {
    HoldRepaint = false;
    // MovedWhileHeld is set by ScrollBarChange, so nothing is repainted when neither position
    // changed. ReportViewMoved filters unchanged views itself.
    if (MovedWhileHeld) Invalidate();
    ReportViewMoved();
  }
}

void TGFMapEditor::SetExportRegionUpperLeft(TIntegerPoint p) {
  FExportRegionUpperLeft = p;
  // When either coordinate would break the order, the whole other corner collapses onto p.
  // Example: lower-right (52, 28) with a new upper-left (53, 20) becomes (53, 20).
  if (FExportRegionLowerRight.X < p.X || FExportRegionLowerRight.Y < p.Y) FExportRegionLowerRight = p;
  Invalidate();
}

void TGFMapEditor::SetExportRegionLowerRight(TIntegerPoint p) {
  FExportRegionLowerRight = p;
  // Same rule from the other side: the upper-left corner collapses onto p when it lies right of or
  // below it.
  if (FExportRegionUpperLeft.X > p.X || FExportRegionUpperLeft.Y > p.Y) FExportRegionUpperLeft = p;
  Invalidate();
}

bool TGFMapEditor::IsMarked(int32_t x, int32_t y) const {
  // A linear scan over the marks, which are a plain list in marking order.
  return std::any_of(FMarkedCells.begin(), FMarkedCells.end(),
                     [&](const TIntegerPoint& p) { return p.X == x && p.Y == y; });
}

void TGFMapEditor::Mark(TIntegerPoint p) {
  // A duplicate position is appended as well; no check is made.
  FMarkedCells.push_back(p);
  MarksChanged();
}

void TGFMapEditor::Unmark(TIntegerPoint p) {
  // Only the first occurrence goes. A position marked twice stays marked after one Unmark or
  // ToggleMark.
  const auto it = std::find(FMarkedCells.begin(), FMarkedCells.end(), p);
  if (it != FMarkedCells.end()) FMarkedCells.erase(it);
  // Listeners are notified and the view repaints even when p was not marked.
  MarksChanged();
}

void TGFMapEditor::ToggleMark(TIntegerPoint p) {
  if (IsMarked(p.X, p.Y))
    Unmark(p);
  else
    Mark(p);
}

void TGFMapEditor::ClearMarks() {
  FMarkedCells.clear();
  MarksChanged();
}

void TGFMapEditor::SetMarks(std::vector<TIntegerPoint> marks) {
  FMarkedCells = std::move(marks);
  MarksChanged();
}

void TGFMapEditor::MarksChanged() {
  // The listener runs before the repaint is requested.
  if (OnMarkedCellsChanged) OnMarkedCellsChanged(*this);
  Invalidate();
}

std::optional<TIntegerPoint> TGFMapEditor::HitCell(double px, double py) {
  const TWindow window = Window();
  // The search covers the whole grid, column by column. Invisible cells are skipped by the cheap
  // box test before the renderer's hexagon is computed in view coordinates. When a point lies on a
  // shared border, the first cell in this order wins.
  for (int32_t x = 0; x < TGFMap::Columns; ++x)
    for (int32_t y = 0; y < TGFMap::Rows; ++y) {
      const TDoublePoint origin = WorldOrigin(x, y, FCellRadius);
      if (!IsVisible(window, origin)) continue;
      const THexagon corners = FGFRenderer->GFHexagon(origin.X - window.Left, origin.Y - window.Top, FCellRadius);
      if (HexagonContains(corners, px, py)) return TIntegerPoint{x, y};
    }
  return std::nullopt;
}

TIntegerPoint TGFMapEditor::CellAt(double px, double py) { return HitCell(px, py).value_or(TIntegerPoint{0, 0}); }

void TGFMapEditor::MouseDown(EMouseButton button, TShiftState shift, int x, int y) {
  NoteInput();
  SetFocus();
  if (button == EMouseButton::Left) {
    // A click beside the grid keeps selection and marks.
    if (const std::optional<TIntegerPoint> hit = HitCell(x, y)) {
      FSelectedCell = *hit;
      // Shift toggles the mark of the clicked cell, which is also selected.
      if (shift & ssShift) ToggleMark(*hit);
    }
    // The view repaints even when the click hit no cell.
    Invalidate();
  } else if (button == EMouseButton::Middle) {
    // The anchor is the pointer and both scroll positions at the press. Moves are measured from
    // it, so rounding never accumulates.
    Dragging = true;
    DragX = x;
    DragY = y;
    DragHorz = HorzScrollBar.Position();
    DragVert = VertScrollBar.Position();
  }
  TCairoPaintBox::MouseDown(button, shift, x, y);
}

void TGFMapEditor::MouseUp(EMouseButton button, TShiftState shift, int x, int y) {
  NoteInput();
  if (button == EMouseButton::Middle) Dragging = false;
  TCairoPaintBox::MouseUp(button, shift, x, y);
}

void TGFMapEditor::MouseMove(TShiftState shift, int x, int y) {
  NoteInput();
  // A release the host did not report ends the drag as well.
  if (Dragging && !(shift & ssMiddle)) Dragging = false;
  if (Dragging) {
    // The map follows the pointer. A drag started at x = 100 with position 5000 and now at x = 130
    // wants 4970, so ScrollBy gets the difference from the current position, here -30.
    const int horz = DragHorz - (x - DragX);
    const int vert = DragVert - (y - DragY);
    ScrollBy(horz - HorzScrollBar.Position(), vert - VertScrollBar.Position());
  }
  TCairoPaintBox::MouseMove(shift, x, y);
}

bool TGFMapEditor::MouseWheel(const TWheelEvent& event) {
  NoteInput();
  if (event.Shift & ssCtrl) {
    // Notches or, from a touchpad without them, a notch per 120 pixels.
    WheelZoomRest += event.StepsY != 0 || event.StepsX != 0 ? event.StepsY + event.StepsX
                                                             : (event.PixelsY + event.PixelsX) / 120.0;
    // Truncation keeps fractions of either sign for later turns. Two touchpad moves of 60 pixels
    // give 0.5 and then one step.
    const int steps = static_cast<int>(WheelZoomRest);  // towards zero
    if (steps == 0) return true;
    WheelZoomRest -= steps;
    // The tag nearest to the radius, then steps further; positive turns zoom in.
    int index = 0;
    // The current radius is first snapped to the nearest tag (tag × 0.64 = radius); on a tie the
    // smaller tag wins. At R = 64 this is tag 100 (index 3), and one step in gives tag 125, R =
    // 80.
    for (int i = 0; i < static_cast<int>(ZoomTags.size()); ++i)
      if (std::abs(ZoomTags[i] * 0.64 - FCellRadius) < std::abs(ZoomTags[index] * 0.64 - FCellRadius)) index = i;
    index = std::clamp(index + steps, 0, static_cast<int>(ZoomTags.size()) - 1);
    const double radius = ZoomTags[index] / 100.0 * 64;
    // At either end of the tags the clamp gives the same radius, so nothing changes, though the
    // event still counts as handled.
    if (radius != FCellRadius) {
      ZoomAround(radius, event.X, event.Y);
      if (OnZoomChanged) OnZoomChanged(*this);
    }
    return true;
  }
  double stepsX = event.StepsX;
  double stepsY = event.StepsY;
  double pixelsX = event.PixelsX;
  double pixelsY = event.PixelsY;
  if (event.Shift & ssShift) {
    // Shift turns the wheel sideways.
    stepsX += stepsY;
    stepsY = 0;
    pixelsX += pixelsY;
    pixelsY = 0;
  }
  double dx = pixelsX;
  double dy = pixelsY;
  if (!event.HasPixels()) {
    // A notch moves three small steps, as a scroll bar does, at most a page.
    dx = stepsX * std::min(3.0 * HorzScrollBar.SmallChange(), static_cast<double>(HorzScrollBar.LargeChange()));
    // At R = 64 a vertical small step is 111, so a notch moves 333 unless the page (the view
    // height) is smaller.
    dy = stepsY * std::min(3.0 * VertScrollBar.SmallChange(), static_cast<double>(VertScrollBar.LargeChange()));
  }
  // Positive values move the view towards the top or the left.
  WheelRestX -= dx;
  WheelRestY -= dy;
  // Only whole pixels are scrolled; the remainder stays in WheelRest for the next event.
  const int moveX = static_cast<int>(WheelRestX);
  const int moveY = static_cast<int>(WheelRestY);
  WheelRestX -= moveX;
  WheelRestY -= moveY;
  ScrollBy(moveX, moveY);
  // The event counts as handled whenever a movement was asked for, even if it is still below a
  // pixel.
  return dx != 0 || dy != 0;
}

void TGFMapEditor::ScrollBy(double dx, double dy) {
  // Without a move there is no repaint and no report.
  if (dx == 0 && dy == 0) return;
  const bool outermost = !HoldRepaint;
  if (outermost) {
    HoldRepaint = true;
    MovedWhileHeld = false;
  }
  // The fractional part of each delta is dropped here.
  HorzScrollBar.UserScroll(HorzScrollBar.Position() + static_cast<int>(dx));
  VertScrollBar.UserScroll(VertScrollBar.Position() + static_cast<int>(dy));
  if (outermost) {
    HoldRepaint = false;
    if (MovedWhileHeld) Invalidate();
    ReportViewMoved();
  }
}

void TGFMapEditor::KeyDown(int& key, TShiftState shift) {
  NoteInput();
  // The base handler runs first; only unmodified keys are handled here.
  TCairoPaintBox::KeyDown(key, shift);
  if (shift == 0) {
    const TIntegerPoint p = FSelectedCell;
    switch (key) {
      // Arrow keys only move the selection; the view does not scroll to follow it.
      case Key::Left: SelectCell(p.X - 1, p.Y); break;
      case Key::Up: SelectCell(p.X, p.Y - 1); break;
      case Key::Right: SelectCell(p.X + 1, p.Y); break;
      case Key::Down: SelectCell(p.X, p.Y + 1); break;
      case Key::Letter('C'): ClearMarks(); break;
      case Key::Letter('M'):
        ToggleMark(p);
        // Only M consumes the key; C and the arrows leave it for others.
        key = 0;
        break;
      default: break;
    }
  }
  // The view repaints after every key, handled or not.
  Invalidate();
}

void TGFMapEditor::ContextCreated() {
  HorzScrollBar.OnChange = [this](TScrollBarState& sender, bool) { ScrollBarChange(sender); };
  VertScrollBar.OnChange = [this](TScrollBarState& sender, bool) { ScrollBarChange(sender); };
  if (CanFocus()) SetFocus();
  RecreateBackBuffer();
  FNeedsRebuild = true;
  // Until this point Resized only marks the pictures drawn ahead as stale. The scroll pages and
  // back buffer are set up only once a context exists.
  HandlesResize = true;
  TCairoPaintBox::ContextCreated();
}

void TGFMapEditor::Resized() {
  TCairoPaintBox::Resized();
  // The overviews are laid out for the size of the view.
  AheadStale();
  if (!HandlesResize) return;
  // A page scroll moves by exactly one view.
  HorzScrollBar.SetLargeChange(Width());
  VertScrollBar.SetLargeChange(Height());
  RecreateBackBuffer();
  FNeedsRebuild = true;
}

void TGFMapEditor::ScrollBarChange(TScrollBarState&) {
  NoteInput();
  // Any scroll change means the back buffer no longer matches the window.
  FNeedsRebuild = true;
  if (HoldRepaint) {
    // Held changes are only noted; the holder repaints and reports once when it releases.
    MovedWhileHeld = true;
  } else {
    Invalidate();
    ReportViewMoved();
  }
}

void TGFMapEditor::ReportViewMoved() {
  const TShownPart part{HorzScrollBar.Position(), VertScrollBar.Position(), FCellRadius};
  // Views whose two positions and radius are unchanged are not reported.
  if (part == FReportedPart) return;
  FReportedPart = part;
  if (OnViewMoved) OnViewMoved(*this);
}

void TGFMapEditor::RecreateBackBuffer() {
  // The map is opaque: a surface without alpha blits as a copy. It has as many pixels
  // as the paint box's surface, so the map stays sharp on a HiDPI screen.
  const double scale = DeviceScale();
  // A view of zero size still gets a 1×1 surface. Width 801 at scale 1.5 gives 1202 device pixels.
  const int w = std::max(static_cast<int>(std::ceil(Width() * scale)), 1);
  const int h = std::max(static_cast<int>(std::ceil(Height() * scale)), 1);
  BackBufferSurface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  cairo_surface_set_device_scale(BackBufferSurface.get(), scale, scale);
}

void TGFMapEditor::HexagonPath(cairo_t* cr, TDoublePoint origin) {
  // The origin is in view coordinates.
  const THexagon corners = FGFRenderer->GFHexagon(origin.X, origin.Y, FCellRadius);
  cairo_move_to(cr, corners[0].X, corners[0].Y);
  for (size_t i = 1; i < corners.size(); ++i) cairo_line_to(cr, corners[i].X, corners[i].Y);
  cairo_close_path(cr);
}

void TGFMapEditor::DrawColumnLabel(cairo_t* cr, int32_t x, const TWindow& window) {
  // Column 50 is numbered 0. Column 52 reads 2 on plane 2 and -2 on the other planes.
  const std::string text = std::to_string(GFMap->plane() == 2 ? x - 50 : 50 - x);
  SelectLabelFont(cr, FCellRadius);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // The label is centred over the column's box (origin plus R), on a fixed baseline 20 pixels from
  // the top.
  cairo_move_to(cr, WorldOrigin(x, 0, FCellRadius).X - window.Left + FCellRadius - extents.width / 2, 20);
  cairo_show_text(cr, text.c_str());
}

void TGFMapEditor::DrawRowLabels(cairo_t* cr, const TWindow& window) {
  const double R = FCellRadius;
  const double e = FCellHalfHeight;
  SelectLabelFont(cr, R);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // This is the column nearest the window's left edge. The row range inverts WorldOrigin's y =
  // 2e·j + 100e - c·e for that column.
  const int32_t c = Rnd(window.Left / (1.5 * R));
  const int32_t first = Rnd((window.Top - 100 * e + c * e) / (2 * e));
  const int32_t last = Rnd((window.Bottom - 100 * e + c * e) / (2 * e));
  for (int32_t j = first; j <= last; ++j) {
    const std::string text = GFMap->RowLabel(j);
    if (text.empty()) continue;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Each label sits at the vertical centre of its row's cell in column c, 20 pixels from the
    // left.
    cairo_move_to(cr, 20, WorldOrigin(c, j, R).Y - window.Top + e + extents.height / 2);
    cairo_show_text(cr, text.c_str());
  }
}

void TGFMapEditor::RebuildBackBuffer(const TWindow& window) {
  const double scale = DeviceScale();
  const int w = cairo_image_surface_get_width(BackBufferSurface.get());
  const int h = cairo_image_surface_get_height(BackBufferSurface.get());
  // Drawn with a margin all round and cut out afterwards: cairo smooths a shape that
  // the edge of its surface cuts differently, and pieces of the picture drawn
  // elsewhere must give the same pixels.
  const int64_t margin = GFMap ? GFDeviceMargin(FCellRadius, scale) : 0;
  const TCairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w + 2 * margin),
                                                            static_cast<int>(h + 2 * margin)));
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  // The window's corner stays the origin of the drawing.
  cairo_surface_set_device_offset(surface.get(), static_cast<double>(margin), static_cast<double>(margin));
  {
    const TCairoContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    // Everything not covered by a GF stays white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (GFMap) {
      const double R = FCellRadius;
      const TDeviceRect shown{0, 0, w, h};
      TGFRenderer& renderer = *FGFRenderer;
      const ERenderStyle style = RenderStyleOf(renderer);
      const TGFPens pens = MapPassPens(style, R);
      // Each pass covers all cells before the next begins, so labels lie over every content and
      // outlines over every label. The column numbers are drawn in the last pass, after their
      // column.
      for (const EMapPass pass : {MapPassContents, MapPassLabels, MapPassOutlines})
        for (int32_t x = 0; x < TGFMap::Columns; ++x) {
          for (int32_t y = 0; y < TGFMap::Rows; ++y) {
            const TDoublePoint world = WorldOrigin(x, y, R);
            if (!IsVisible(window, world)) continue;
            const double sx = world.X - window.Left;
            const double sy = world.Y - window.Top;
            const TGF& gf = GFMap->getElement(x, y);
            // The extent and the shown rectangle are in device pixels of the window, without the
            // margin.
            if (GFDeviceExtent(sx * scale, sy * scale, R, scale, style).Intersects(shown)) {
              DrawMapPass(cr, renderer, pens[pass], pass, gf, sx, sy, R);
            } else {
              // It cannot reach the window: drawn into nothing, in its turn.
              cairo_save(cr);
              cairo_rectangle(cr, 0, 0, 0, 0);
              cairo_clip(cr);
              DrawMapPass(cr, renderer, pens[pass], pass, gf, sx, sy, R);
              cairo_restore(cr);
            }
          }
          if (pass == MapPassOutlines) DrawColumnLabel(cr, x, window);
        }
    }
  }
  // The pixels are flushed before they are read directly.
  cairo_surface_flush(surface.get());
  // Only the window part is copied, from the margin offset, so whatever was drawn into the margin
  // is dropped.
  CopyPixels(BackBufferSurface.get(), 0, 0, surface.get(), margin, margin, w, h);
  if (GFMap) {
    const TCairoContextPtr context(cairo_create(BackBufferSurface.get()));
    // Row labels go straight into the back buffer after the copy, so the margin and passes do not
    // touch them.
    DrawRowLabels(context.get(), window);
  }
  cairo_surface_flush(BackBufferSurface.get());
}

void TGFMapEditor::DrawMap(cairo_t* cr) {
  const TWindow window = Window();
  if (UsesTiles()) {
    // The tiled path runs on every draw, since pieces may still be arriving; the plain rebuild
    // runs only when flagged.
    ComposeTiled(window);
  } else if (FNeedsRebuild) {
    RebuildBackBuffer(window);
  }
  if (FNeedsRebuild) {
    FNeedsRebuild = false;
    // Counted whenever a flagged rebuild is taken, by either path.
    ++FRebuildCount;
  }

  // Overlays are drawn over the back buffer on every paint, so selection, marks and the export
  // frame change without a rebuild.
  cairo_set_source_surface(cr, BackBufferSurface.get(), 0, 0);
  cairo_paint(cr);

  const double R = FCellRadius;
  const auto screen = [&](TDoublePoint world) { return TDoublePoint{world.X - window.Left, world.Y - window.Top}; };

  const TDoublePoint selected = WorldOrigin(FSelectedCell.X, FSelectedCell.Y, R);
  if (IsVisible(window, selected)) {
    HexagonPath(cr, screen(selected));
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
  }

  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // Each entry is filled separately, so a position marked twice is darker.
  for (const TIntegerPoint& p : FMarkedCells) {
    const TDoublePoint origin = WorldOrigin(p.X, p.Y, R);
    if (!IsVisible(window, origin)) continue;
    HexagonPath(cr, screen(origin));
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
  }

  const TDoublePoint frame = screen(WorldOrigin(FExportRegionUpperLeft.X, FExportRegionUpperLeft.Y, R));
  const TDoublePoint size = RegionSize(FExportRegionUpperLeft, FExportRegionLowerRight, R);
  // The frame spans the region from the upper-left GF's box, whether or not that corner is
  // visible.
  cairo_rectangle(cr, frame.X, frame.Y, size.X, size.Y);
  cairo_set_source_rgb(cr, 0, 0, 0.5);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
}
