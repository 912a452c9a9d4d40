// A QWidget that shows a TCairoPaintBox: its cairo surface, at the screen's device
// pixel ratio, is painted as a QImage over the same pixels; mouse, wheel, keys, focus
// and size are forwarded to it.
#pragma once

#include <QWidget>

#include "controls/Keys.h"

class TCairoPaintBox;
class QPainter;
class QScrollBar;
class TScrollBarState;

class QtCairoPaintBox : public QWidget {
  Q_OBJECT

 public:
  explicit QtCairoPaintBox(TCairoPaintBox& box, QWidget* parent = nullptr);
  ~QtCairoPaintBox() override;

  // Null once the box was destroyed; the widget then shows an empty area.
  TCairoPaintBox* Box() const { return PaintBox; }

  // The toolkit-free key code of a Qt key, 0 for keys the logic does not know.
  static int KeyCode(int qtKey);
  static TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // Brings the box's size and scale in line with the widget's; true when they changed.
  bool SyncGeometry();

  TCairoPaintBox* PaintBox;
};

// The frame a control that holds the keyboard focus wears along the inside of `area`.
void PaintFocusFrame(QPainter& painter, const QRect& area, const QPalette& palette);

// Mirrors a scroll bar state into a QScrollBar and reports the user's scrolling.
void BindScrollBar(TScrollBarState& state, QScrollBar* bar);

// A paint box with real scroll bars along its bottom and right edges.
class QtScrolledPaintBox : public QWidget {
  Q_OBJECT

 public:
  QtScrolledPaintBox(TCairoPaintBox& box, TScrollBarState& horizontal, TScrollBarState& vertical,
                     QWidget* parent = nullptr);
  QtCairoPaintBox* PaintBox() const { return Box; }
  QScrollBar* HorizontalBar() const { return Horizontal; }
  QScrollBar* VerticalBar() const { return Vertical; }

 private:
  QtCairoPaintBox* Box;
  QScrollBar* Horizontal;
  QScrollBar* Vertical;
};
