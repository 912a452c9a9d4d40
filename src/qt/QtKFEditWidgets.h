// Widgets the GF editor page is built from: cairo pictures, the hexagon of an
// edge-feature group with its boxes around it, and the owner-drawn rows of its combos
// and of the trade-center entry list.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <cairo.h>
#include <functional>
#include <memory>
#include <vector>

#include "pages/KFEditPage.h"

class QAbstractButton;
class QStyleOptionComboBox;

// The page's four icon lists, one icon per combo item in item order.
struct TKFIconLists {
  std::vector<QIcon> Terrain;
  std::vector<QIcon> TradeCenter;
  std::vector<QIcon> Building;
  std::vector<QIcon> SpecialBuilding;

  // Drawn by the renderers; done once, when the page is built.
  static TKFIconLists Draw();
  const std::vector<QIcon>& List(EIconList list) const;
  // A null icon for an index outside the list.
  QIcon Icon(EIconList list, int index) const;
};

// A picture drawn with cairo at the widget's device pixel ratio; drawn again when its
// size, ratio or enabled state changes. The draw gets the size in logical pixels.
class QtCairoPicture : public QWidget {
 public:
  using TDraw = std::function<void(cairo_t* cr, double width, double height, bool enabled)>;
  QtCairoPicture(TDraw draw, QSize size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TDraw Draw;
  QImage Cache;
  bool CacheEnabled = true;
};

// A pointy-topped hexagon like a KF, inside a picture of the given size.
void DrawFeatureHexagon(cairo_t* cr, double width, double height, bool enabled);
// The GF outline: a flat-topped hexagon filling the picture.
void DrawGFOutline(cairo_t* cr, double width, double height, bool enabled);
// A small arrow pointing out of the GF outline through its edge in GF direction t.
QIcon GFDirectionIcon(int direction);

// The hexagon picture of an edge-feature group with its buttons: six at the sides
// (NE, E, SE, SW, W, NW) and, for the road, six at the corners (top, upper right,
// lower right, bottom, lower left, upper left).
class QtHexBoxPanel : public QWidget {
 public:
  QtHexBoxPanel(QtCairoPicture* picture, const std::array<QAbstractButton*, 6>& sides,
                const std::array<QAbstractButton*, 6>& corners, QWidget* parent = nullptr);
  QSize sizeHint() const override { return Extent; }
  QSize minimumSizeHint() const override { return Extent; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Puts every child at its place around the centre of the panel.
  void Place();

  QtCairoPicture* Picture;
  std::array<QAbstractButton*, 6> Sides;
  std::array<QAbstractButton*, 6> Corners;
  QSize Extent;
};

// A group box whose title is another widget, which it keeps in the title's place. The
// widget is no child of the box, so it stays usable while the box is disabled.
class QtWidgetTitledGroupBox : public QGroupBox {
 public:
  // `title` must be a child of the box's parent.
  QtWidgetTitledGroupBox(QWidget* title, QWidget* parent);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void PlaceTitle();
  QWidget* Title;
};

// A read-only combo that fits the caption it shows into its width: where the room
// ends, the caption ends in an ellipsis and its tooltip shows it whole.
class QtElidingComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // The caption as the box shows it now.
  QString ShownText() const;
  // As wide as the longest caption with its icon, of its own or of the boxes it
  // shares its width with.
  QSize sizeHint() const override;
  // Boxes side by side that ask for one width, so that equal columns hold them all.
  static void ShareWidth(const std::vector<QtElidingComboBox*>& boxes);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect TextRect(const QStyleOptionComboBox& option) const;
  int CaptionWidth() const;

  std::vector<QPointer<QtElidingComboBox>> SameWidth;
};

// Rows of an owner-drawn combo: fixed 16-pixel rows painted from the page's row
// drawing (background, icon at the left top corner, caption at x + 20).
class QtComboRowDelegate : public QStyledItemDelegate {
 public:
  using TRowOf = std::function<TComboRowDrawing(int index, bool selected)>;
  QtComboRowDelegate(TRowOf rowOf, std::shared_ptr<const TKFIconLists> icons, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TRowOf RowOf;
  std::shared_ptr<const TKFIconLists> Icons;
};

// A report list that wears a frame while it holds the keyboard focus, so that the
// player sees where the keys go.
class QtFocusFrameTreeWidget : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The trade-center entry list: every row drawn whole from the page's row drawing, in
// 16-pixel rows.
class QtTradeCenterListView : public QtFocusFrameTreeWidget {
 public:
  QtTradeCenterListView(const TKFEditForm& form, std::shared_ptr<const TKFIconLists> icons, QWidget* parent = nullptr);

 protected:
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const TKFEditForm& Page;
  std::shared_ptr<const TKFIconLists> Icons;
};

// The colour of a row background the page asks for.
QColor RowBackgroundColor(ERowBackground background, const TRgbColor& rgb, const QPalette& palette);
