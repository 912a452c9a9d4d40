// The Qt host of the toolkit-free paint box, and its scroll bars.
#include "qt/QtCairoPaintBox.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "controls/PaintBox.h"
#include "controls/ScrollBar.h"
#include "qt/QtGuard.h"

// Each host callback captures a QPointer rather than `this`, so a callback that fires after the
// widget is gone does nothing. HostDetach nulls PaintBox, and every handler below then falls back
// to plain QWidget behaviour. The focus policy is read from CanFocus once, here.
QtCairoPaintBox::QtCairoPaintBox(TCairoPaintBox& box, QWidget* parent) : QWidget(parent), PaintBox(&box) {
  // paintEvent always covers the whole rect, either with the image or with the window colour, so
  // Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, MouseMove would reach the box only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(box.CanFocus() ? Qt::StrongFocus : Qt::NoFocus);
  QPointer<QtCairoPaintBox> self(this);
  box.HostUpdate = [self] {
    if (self) self->update();
  };
  box.HostSetFocus = [self] {
    if (self && !self->hasFocus()) self->setFocus(Qt::OtherFocusReason);
  };
  // Tasks from any thread run on the event loop's thread; qApp outlives every view.
  box.HostPost = [](std::function<void()> task) {
    // The task is queued on qApp's thread and wrapped in Guarded, so an exception it throws shows
    // an error box instead of leaving the event loop.
    QMetaObject::invokeMethod(qApp, [task = std::move(task)] { Guarded(task); }, Qt::QueuedConnection);
  };
  box.HostDetach = [self] {
    if (self) self->PaintBox = nullptr;
  };
}

// The destructor acts only while the box still lives. It clears the callbacks that refer to this
// widget; HostPost is left because it refers only to qApp. It then tells the box it is neither
// visible nor focused.
QtCairoPaintBox::~QtCairoPaintBox() {
  if (!PaintBox) return;
  PaintBox->HostUpdate = nullptr;
  PaintBox->HostSetFocus = nullptr;
  PaintBox->HostDetach = nullptr;
  PaintBox->SetVisible(false);
  PaintBox->SetFocused(false);
}

int QtCairoPaintBox::KeyCode(int qtKey) {
  // Qt's digit and letter key codes are contiguous, so an offset maps them: Qt::Key_7 gives
  // Key::Digit(7), and Qt::Key_C gives Key::Letter('A' + 2), which is 'C'.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Key::Digit(qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return Key::Letter(static_cast<char>('A' + (qtKey - Qt::Key_A)));
  switch (qtKey) {
    case Qt::Key_Backspace: return Key::Backspace;
    case Qt::Key_Tab: return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Key::Return;
    case Qt::Key_Escape: return Key::Escape;
    case Qt::Key_Space: return Key::Space;
    case Qt::Key_Left: return Key::Left;
    case Qt::Key_Up: return Key::Up;
    case Qt::Key_Right: return Key::Right;
    case Qt::Key_Down: return Key::Down;
    case Qt::Key_Delete: return Key::Delete;
    case Qt::Key_Comma: return Key::Comma;
    case Qt::Key_Period: return Key::Period;
    default: return 0;
  }
}

// Extra mouse buttons, such as back or forward, have no flag and are dropped.
TShiftState QtCairoPaintBox::ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::MetaModifier) shift |= ssMeta;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// The setters run every time; the return value only reports whether anything differed. Example: a
// box at 200x100 and scale 1, in a 200x100 widget on a ratio-2 screen, gives true, and the caller
// redraws at the new scale.
bool QtCairoPaintBox::SyncGeometry() {
  if (!PaintBox) return false;
  const bool changed = PaintBox->Width() != width() || PaintBox->Height() != height() ||
                       PaintBox->DeviceScale() != devicePixelRatioF();
  PaintBox->SetDeviceScale(devicePixelRatioF());
  PaintBox->SetSize(width(), height());
  return changed;
}

void QtCairoPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!PaintBox) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  Guarded([&] {
    // The cairo context is created lazily, on the first paint if showEvent has not made it yet. A
    // redraw happens here only when the geometry actually changed.
    if (!PaintBox->HasContext()) PaintBox->Show();
    if (SyncGeometry()) PaintBox->Redraw();
  });
  cairo_surface_t* surface = PaintBox->Surface();
  if (!surface) {
    painter.fillRect(rect(), palette().window());
    return;
  }
  // The surface's own pixels, shown without a copy.
  const QImage image(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                     cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
                     QImage::Format_ARGB32_Premultiplied);
  QImage scaled = image;
  // The ratio makes drawImage place device pixels at logical size: a 400x200 surface at ratio 2
  // covers 200x100 logical pixels.
  scaled.setDevicePixelRatio(PaintBox->DeviceScale());
  painter.drawImage(QPointF(0, 0), scaled);
  // Where the keys go must show: the box that has the focus wears a frame.
  if (hasFocus()) PaintFocusFrame(painter, rect(), palette());
}

void QtCairoPaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!PaintBox) return;
  Guarded([&] {
    SyncGeometry();
    // Before the first show there is no context, and showEvent will draw anyway.
    if (PaintBox->HasContext() && isVisible()) PaintBox->Redraw();
  });
}

// The first show creates the context through Show; later shows only mark the box visible. Both
// paths end with a full redraw.
void QtCairoPaintBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!PaintBox) return;
  Guarded([&] {
    SyncGeometry();
    if (PaintBox->HasContext()) {
      PaintBox->SetVisible(true);
    } else {
      PaintBox->Show();
    }
    PaintBox->Redraw();
  });
}

void QtCairoPaintBox::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!PaintBox) return;
  PaintBox->SetVisible(false);
}

namespace {
// Any other button maps to Left, but the press and release handlers let only KnownButton buttons
// reach this mapping.
EMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return EMouseButton::Right;
    case Qt::MiddleButton: return EMouseButton::Middle;
    default: return EMouseButton::Left;
  }
}
bool KnownButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}
}  // namespace

void QtCairoPaintBox::mousePressEvent(QMouseEvent* event) {
  // A detached box or an unknown button gets the default QWidget handling.
  if (!PaintBox || !KnownButton(event->button())) return QWidget::mousePressEvent(event);
  const QPoint p = event->position().toPoint();
  Guarded([&] { PaintBox->MouseDown(ButtonOf(event->button()), ShiftState(event->modifiers()), p.x(), p.y()); });
  // A right click also opens the widget's context menu; the logic never sees it as a selection.
  QWidget::mousePressEvent(event);
  // QWidget's default handler marks the event ignored; accepting it again keeps the press from
  // propagating to the parent.
  event->accept();
}

void QtCairoPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (!PaintBox || !KnownButton(event->button())) return QWidget::mouseReleaseEvent(event);
  const QPoint p = event->position().toPoint();
  Guarded([&] { PaintBox->MouseUp(ButtonOf(event->button()), ShiftState(event->modifiers()), p.x(), p.y()); });
  event->accept();
}

void QtCairoPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (!PaintBox) return QWidget::mouseMoveEvent(event);
  const QPoint p = event->position().toPoint();
  // The held buttons are passed along, so a drag reports ssLeft and the like.
  Guarded([&] { PaintBox->MouseMove(ShiftState(event->modifiers(), event->buttons()), p.x(), p.y()); });
  event->accept();
}

void QtCairoPaintBox::enterEvent(QEnterEvent* event) {
  // Coming back from a menu over the box: where the pointer is counts as a move there.
  if (PaintBox) {
    const QPoint p = event->position().toPoint();
    // The held buttons come from the application's current state.
    Guarded([&] { PaintBox->MouseMove(ShiftState(event->modifiers(), QGuiApplication::mouseButtons()), p.x(), p.y()); });
  }
  QWidget::enterEvent(event);
}

void QtCairoPaintBox::leaveEvent(QEvent* event) {
  if (PaintBox) Guarded([&] { PaintBox->MouseLeave(); });
  QWidget::leaveEvent(event);
}

void QtCairoPaintBox::wheelEvent(QWheelEvent* event) {
  if (!PaintBox) return QWidget::wheelEvent(event);
  TWheelEvent wheel;
  wheel.Shift = ShiftState(event->modifiers(), event->buttons());
  const QPoint p = event->position().toPoint();
  wheel.X = p.x();
  wheel.Y = p.y();
  const QPoint pixels = event->pixelDelta();
  // A pixel delta, as from touchpads, is preferred. Otherwise the angle delta is in eighths of a
  // degree, with 120 per wheel notch: 240 gives 2 steps, and -60 gives -0.5.
  if (!pixels.isNull()) {
    wheel.PixelsX = pixels.x();
    wheel.PixelsY = pixels.y();
  } else {
    wheel.StepsX = event->angleDelta().x() / 120.0;
    wheel.StepsY = event->angleDelta().y() / 120.0;
  }
  bool used = false;
  Guarded([&] { used = PaintBox->MouseWheel(wheel); });
  // An unused wheel event is ignored, so it propagates to the parent, such as an enclosing scroll
  // area.
  if (used)
    event->accept();
  else
    event->ignore();
}

void QtCairoPaintBox::keyPressEvent(QKeyEvent* event) {
  if (!PaintBox) return QWidget::keyPressEvent(event);
  // Keypad digits count as digits.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  int key = KeyCode(event->key());
  const int pressed = key;
  Guarded([&] {
    if (key != 0) PaintBox->KeyDown(key, ShiftState(modifiers));
    const QString text = event->text();
    // Only printable characters become KeyPress. Control characters below 0x20 and DEL are
    // skipped, so Backspace, Tab, Return and Escape reach the box only as KeyDown.
    for (const char32_t c : text.toUcs4()) {
      if (c < 0x20 || c == 0x7F) continue;
      char32_t typed = c;
      PaintBox->KeyPress(typed);
    }
  });
  if (pressed != 0 && key == 0)
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

void QtCairoPaintBox::focusInEvent(QFocusEvent* event) {
  if (PaintBox) PaintBox->SetFocused(true);
  QWidget::focusInEvent(event);
  // The repaint adds or removes the focus frame.
  update();
}

void QtCairoPaintBox::focusOutEvent(QFocusEvent* event) {
  if (PaintBox) PaintBox->SetFocused(false);
  QWidget::focusOutEvent(event);
  update();
}

void PaintFocusFrame(QPainter& painter, const QRect& area, const QPalette& palette) {
  // A pen is centred on its path. Insetting by half the width keeps the 2-pixel stroke inside
  // `area`: a rect of (0,0,100,50) is stroked along (1,1)–(99,49). save and restore leave the
  // caller's painter state untouched.
  constexpr int width = 2;
  painter.save();
  QPen pen(palette.color(QPalette::Active, QPalette::Highlight), width);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(area).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
  painter.restore();
}

bool QtCairoPaintBox::event(QEvent* event) {
  // A window moved to a screen of another pixel ratio: draw again at the new one.
  if (event->type() == QEvent::ScreenChangeInternal) {
    Guarded([&] {
      // SyncGeometry returns false when the box is detached, so PaintBox is dereferenced only when
      // it exists.
      if (SyncGeometry() && PaintBox->HasContext()) PaintBox->Redraw();
    });
    update();
  }
  return QWidget::event(event);
}

// --- scroll bars ---

void BindScrollBar(TScrollBarState& state, QScrollBar* bar) {
  QPointer<QScrollBar> guard(bar);
  const auto mirror = [guard](const TScrollBarState& s) {
    if (!guard) return;
    // The blocker stops setValue from emitting valueChanged, so a programmatic move never echoes
    // back as UserScroll.
    const QSignalBlocker blocker(guard);
    guard->setRange(s.Min(), s.Max());
    guard->setSingleStep(s.SmallChange());
    guard->setPageStep(s.LargeChange());
    guard->setValue(s.Position());
  };
  state.OnStateChanged = mirror;
  // The callback is installed first, then applied once, to bring the bar in line with the state
  // now.
  mirror(state);
  // The bar is the context object, so the connection dies with the bar. The state is captured by
  // reference.
  QObject::connect(bar, &QScrollBar::valueChanged, bar, [&state](int value) { Guarded([&] { state.UserScroll(value); }); });
  // Once the bar is destroyed, the state stops calling into it.
  QObject::connect(bar, &QObject::destroyed, [&state] { state.OnStateChanged = nullptr; });
}

QtScrolledPaintBox::QtScrolledPaintBox(TCairoPaintBox& box, TScrollBarState& horizontal, TScrollBarState& vertical,
                                       QWidget* parent)
    : QWidget(parent),
      Box(new QtCairoPaintBox(box, this)),
      Horizontal(new QScrollBar(Qt::Horizontal, this)),
      Vertical(new QScrollBar(Qt::Vertical, this)) {
  // The box sits at (0,0), the vertical bar to its right and the horizontal bar below; the corner
  // cell stays empty. Zero margins and spacing make the bars touch the box.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(Box, 0, 0);
  grid->addWidget(Vertical, 0, 1);
  grid->addWidget(Horizontal, 1, 0);
  // The scroll bars keep the map's keys: focus stays with the map.
  Horizontal->setFocusPolicy(Qt::NoFocus);
  Vertical->setFocusPolicy(Qt::NoFocus);
  BindScrollBar(horizontal, Horizontal);
  BindScrollBar(vertical, Vertical);
  // Focusing the wrapper passes the focus to the box.
  setFocusProxy(Box);
}
