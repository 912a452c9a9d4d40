// The toolkit-free paint box.
#include "controls/PaintBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Negative sizes become 0, and an unchanged size returns without raising OnResize. Before Show
// only the numbers change; the surface is made there.
void TCairoPaintBox::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  if (Context) CreateSurface();
  Resized();
}

void TCairoPaintBox::SetDeviceScale(double scale) {
  // The negated test turns away NaN as well as zero and negative scales.
  if (!(scale > 0) || scale == FDeviceScale) return;
  FDeviceScale = scale;
  if (Context) CreateSurface();
  Resized();
}

void TCairoPaintBox::Post(std::function<void()> task) {
  if (HostPost)
    HostPost(std::move(task));
  else
    task();
}

void TCairoPaintBox::Show() {
  FVisible = true;
  // A second Show only marks the box visible. The surface and context are made once, here, and
  // SetSize and SetDeviceScale keep them in step afterwards.
  if (Context) return;
  CreateSurface();
  ContextCreated();
}

void TCairoPaintBox::SetFocus() {
  if (!CanFocus()) return;
  FFocused = true;
  if (HostSetFocus) HostSetFocus();
}

void TCairoPaintBox::SetBackground(double r, double g, double b, double a) {
  Background[0] = r;
  Background[1] = g;
  Background[2] = b;
  Background[3] = a;
}

void TCairoPaintBox::Invalidate() {
  // The redraw happens before the host is told, so the host's repaint finds the new picture on the
  // surface.
  if (FVisible) Redraw();
  if (HostUpdate) HostUpdate();
}

void TCairoPaintBox::Redraw() {
  if (!Context) return;
  cairo_t* cr = Context.get();
  cairo_save(cr);
  // SOURCE replaces the pixels with the background, alpha included, instead of blending it over
  // the last picture.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, Background[0], Background[1], Background[2], Background[3]);
  cairo_paint(cr);
  cairo_restore(cr);
  // Each draw starts from cairo's defaults, as on a fresh context.
  cairo_save(cr);
  DoDraw(cr);
  cairo_restore(cr);
  // Flushed so that the host, reading the surface's pixels, sees everything drawn.
  cairo_surface_flush(SurfaceHandle.get());
}

void TCairoPaintBox::DoDraw(cairo_t* cr) {
  if (OnDraw) OnDraw(*this, cr);
}

void TCairoPaintBox::ContextCreated() {
  if (OnContextCreated) OnContextCreated(*this);
}

void TCairoPaintBox::Resized() {
  if (OnResize) OnResize(*this);
}

void TCairoPaintBox::MouseDown(EMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TCairoPaintBox::MouseUp(EMouseButton, TShiftState, int, int) {}

void TCairoPaintBox::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void TCairoPaintBox::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(*this);
}

// Reports every wheel event as unused.
bool TCairoPaintBox::MouseWheel(const TWheelEvent&) { return false; }

void TCairoPaintBox::KeyDown(int& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(*this, key, shift);
}

void TCairoPaintBox::KeyPress(char32_t&) {}

void TCairoPaintBox::CreateSurface() {
  // A zero-sized control still gets a valid 1 x 1 surface to draw on.
  const int w = std::max(static_cast<int>(std::ceil(FWidth * FDeviceScale)), 1);
  const int h = std::max(static_cast<int>(std::ceil(FHeight * FDeviceScale)), 1);
  SurfaceHandle.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_surface_set_device_scale(SurfaceHandle.get(), FDeviceScale, FDeviceScale);
  Context.reset(cairo_create(SurfaceHandle.get()));
}
