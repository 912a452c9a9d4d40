// The GF editor page's own widgets: cairo pictures, edge-feature hexagons with their
// boxes, and owner-drawn rows.
#include "qt/QtKFEditWidgets.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QHelpEvent>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/CairoPtr.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtDialogs.h"
#include "qt/QtIcons.h"

namespace {

// Only the angle helpers and the pictures below use it; Radians turns degrees into the radians
// that std::cos, std::sin and cairo expect.
constexpr double Pi = std::numbers::pi;

double Radians(double degrees) { return degrees * Pi / 180; }

// The hexagon picture of an edge-feature group: 43 by 50 pixels, circumradius 25.
constexpr double FeatureHexRadius = 25;
// The same size the form gives the pictures of its feature groups; Place starts the panel's extent
// from it, so the panel is never smaller than its picture.
constexpr QSize FeatureHexSize(43, 50);

// The first cairo_line_to on the fresh path only sets the start point. With y growing downwards,
// each further corner lies 60 degrees clockwise. A start of -90 gives a hexagon with a corner on
// top at (cx, cy - r); a start of 0 gives one with flat top and bottom and a corner at the right.
void HexagonPath(cairo_t* cr, double cx, double cy, double r, double firstCornerDegrees) {
  cairo_new_path(cr);
  for (int i = 0; i < 6; ++i) {
    const double a = Radians(firstCornerDegrees + 60 * i);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// cairo_fill_preserve keeps the path, so the stroke outlines the same hexagon and lies over the
// fill. A disabled picture gets a grey fill and a light outline (0.62) instead of a near-black one
// (0.15).
void FillAndOutline(cairo_t* cr, bool enabled, double lineWidth) {
  if (enabled)
    cairo_set_source_rgb(cr, 0.95, 0.93, 0.85);
  else
    cairo_set_source_rgb(cr, 0.90, 0.90, 0.90);
  cairo_fill_preserve(cr);
  const double outline = enabled ? 0.15 : 0.62;
  cairo_set_source_rgb(cr, outline, outline, outline);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Rows of the trade-center entry list are 16 pixels high.
class QtFixedRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), TKFEditForm::ComboRowHeight};
  }
};

}  // namespace

// ---- Icons --------------------------------------------------------------------------

TKFIconLists TKFIconLists::Draw() {
  return {TerrainIcons(), TradeCenterIcons(), BuildingIcons(), SpecialBuildingIcons()};
}

// The switch names every enumerator; the return after it is reached only for a value outside the
// enum, which then gets the terrain icons.
const std::vector<QIcon>& TKFIconLists::List(EIconList list) const {
  switch (list) {
    case EIconList::Terrain: return Terrain;
    case EIconList::TradeCenter: return TradeCenter;
    case EIconList::Building: return Building;
    case EIconList::SpecialBuilding: return SpecialBuilding;
  }
  return Terrain;
}

QIcon TKFIconLists::Icon(EIconList list, int index) const {
  const std::vector<QIcon>& icons = List(list);
  // Any index outside the list, negative ones included, yields a null icon, and painting a null
  // icon draws nothing.
  if (index < 0 || index >= static_cast<int>(icons.size())) return {};
  return icons[static_cast<size_t>(index)];
}

// ---- Pictures -----------------------------------------------------------------------

QtCairoPicture::QtCairoPicture(TDraw draw, QSize size, QWidget* parent) : QWidget(parent), Draw(std::move(draw)) {
  // A fixed size keeps layouts from stretching the picture, and NoFocus keeps Tab from stopping on
  // it.
  setFixedSize(size);
  setFocusPolicy(Qt::NoFocus);
}

void QtCairoPicture::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
  if (Cache.size() != pixels || Cache.devicePixelRatio() != ratio || CacheEnabled != isEnabled()) {
    Cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    Cache.fill(Qt::transparent);
    {
      // Cairo's ARGB32 has the same premultiplied layout as Qt's Format_ARGB32_Premultiplied, and
      // the stride comes from the image, so cairo writes straight into its bits. The device scale
      // lets Draw work in widget units.
      TCairoSurfacePtr surface(cairo_image_surface_create_for_data(Cache.bits(), CAIRO_FORMAT_ARGB32, pixels.width(),
                                                                   pixels.height(), int(Cache.bytesPerLine())));
      cairo_surface_set_device_scale(surface.get(), ratio, ratio);
      TCairoContextPtr cr(cairo_create(surface.get()));
      Draw(cr.get(), width(), height(), isEnabled());
      // The inner block frees the context and the surface before the image is used again, and the
      // flush comes first so every pixel is written.
      cairo_surface_flush(surface.get());
    }
    // Setting the ratio makes drawImage paint the cache at the widget's logical size, not at its
    // pixel size.
    Cache.setDevicePixelRatio(ratio);
    CacheEnabled = isEnabled();
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), Cache);
}

void QtCairoPicture::changeEvent(QEvent* event) {
  // A new enabled state only needs a repaint; paintEvent then sees that CacheEnabled differs and
  // draws the cache again.
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

// The hexagon has a corner on top, so it is r times Sqrt3 wide and 2r high. The radius fits both
// sides with one pixel spare: at 43 by 50 this is min(25, 24.83) - 1 = 23.83.
void DrawFeatureHexagon(cairo_t* cr, double width, double height, bool enabled) {
  const double r = std::min(height / 2, width / Sqrt3) - 1;
  HexagonPath(cr, width / 2, height / 2, r, -90);
  FillAndOutline(cr, enabled, 1.5);
}

// The hexagon has flat top and bottom, so it is 2r wide and r times Sqrt3 high. At 112 by 97 this
// is min(56, 56.0) - 1.5 = 54.5, which keeps the 2-pixel stroke inside the picture.
void DrawGFOutline(cairo_t* cr, double width, double height, bool enabled) {
  const double r = std::min(width / 2, height / Sqrt3) - 1.5;
  HexagonPath(cr, width / 2, height / 2, r, 0);
  FillAndOutline(cr, enabled, 2);
}

// A filled triangle pointing in the direction: 0 points up and each step turns 60 degrees
// clockwise. This matches the angle the form uses to place the direction buttons. The tip is 6
// pixels from the point MiniIcons passes, and the two back corners are 5.5 pixels away at 140
// degrees to either side.
QIcon GFDirectionIcon(int direction) {
  return MiniIcons({[direction](cairo_t* cr, double x, double y) {
    const double a = Radians(-90 + 60 * direction);
    const auto at = [&](double angle, double distance) {
      cairo_line_to(cr, x + distance * std::cos(angle), y + distance * std::sin(angle));
    };
    cairo_new_path(cr);
    at(a, 6);
    at(a + Radians(140), 5.5);
    at(a - Radians(140), 5.5);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_fill(cr);
  }}).front();
}

// ---- Hexagon with its boxes ---------------------------------------------------------

namespace {

// Centres of the twelve places around a hexagon of circumradius r, relative to its
// centre: sides NE..NW at distance `side`, corners top..upper left at `corner`.
struct TBoxPlaces {
  std::array<QPointF, 6> Sides;
  std::array<QPointF, 6> Corners;
};

// Side d points to -60 + 60d degrees and corner d to -90 + 60d degrees. Side d therefore lies
// between corners d and d + 1, the pairs that Place tests.
TBoxPlaces BoxPlaces(double side, double corner) {
  TBoxPlaces places;
  for (int d = 0; d < 6; ++d) {
    const double s = Radians(-60 + 60 * d);
    places.Sides[size_t(d)] = {side * std::cos(s), side * std::sin(s)};
    const double c = Radians(-90 + 60 * d);
    places.Corners[size_t(d)] = {corner * std::cos(c), corner * std::sin(c)};
  }
  return places;
}

// Two boxes of the same size overlap when their centres are closer than a whole width across and a
// whole height down.
bool Overlap(QPointF a, QPointF b, QSizeF box) {
  return std::abs(a.x() - b.x()) < box.width() && std::abs(a.y() - b.y()) < box.height();
}

}  // namespace

// Entries left null, such as the missing corners of the radio-button groups, are skipped here and
// in Place. Calling Place at once gives the panel its positions and its extent before the first
// resize.
QtHexBoxPanel::QtHexBoxPanel(QtCairoPicture* picture, const std::array<QAbstractButton*, 6>& sides,
                             const std::array<QAbstractButton*, 6>& corners, QWidget* parent)
    : QWidget(parent), Picture(picture), Sides(sides), Corners(corners) {
  Picture->setParent(this);
  for (QAbstractButton* button : Sides)
    if (button) button->setParent(this);
  for (QAbstractButton* button : Corners)
    if (button) button->setParent(this);
  Place();
}

void QtHexBoxPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Place();
}

// Every box gets the size of the largest button hint, so the rings stay regular even when captions
// differ.
void QtHexBoxPanel::Place() {
  QSize box(0, 0);
  for (const auto* list : {&Sides, &Corners})
    for (QAbstractButton* button : *list)
      if (button) box = box.expandedTo(button->sizeHint());
  const bool withCorners = std::any_of(Corners.begin(), Corners.end(), [](QAbstractButton* b) { return b; });
  const double apothem = FeatureHexRadius * Sqrt3 / 2;
  const double gap = 1;
  // The boxes keep clear of the hexagon and, on the road's, of each other.
  double side = apothem + gap + box.width() / 2.0;
  double corner = FeatureHexRadius + gap + box.height() / 2.0;
  // Only groups with corner boxes grow both distances, half a pixel per step and at most 40 steps
  // (20 pixels).
  for (int step = 0; withCorners && step < 40; ++step) {
    const TBoxPlaces p = BoxPlaces(side, corner);
    bool clear = true;
    for (int d = 0; d < 6 && clear; ++d)
      clear = !Overlap(p.Sides[size_t(d)], p.Corners[size_t(d)], box) &&
              !Overlap(p.Sides[size_t(d)], p.Corners[size_t((d + 1) % 6)], box);
    if (clear) break;
    side += 0.5;
    corner += 0.5;
  }
  const TBoxPlaces places = BoxPlaces(side, corner);
  // The extent covers the picture and the outer edge of every box that is placed. For the side at
  // 0 degrees above, 29.15 + 6.5 = 35.65 gives a width of ceil(71.3) = 72.
  double halfWidth = FeatureHexSize.width() / 2.0;
  double halfHeight = FeatureHexSize.height() / 2.0;
  for (const QPointF& p : places.Sides) {
    halfWidth = std::max(halfWidth, std::abs(p.x()) + box.width() / 2.0);
    halfHeight = std::max(halfHeight, std::abs(p.y()) + box.height() / 2.0);
  }
  if (withCorners)
    for (const QPointF& p : places.Corners) {
      halfWidth = std::max(halfWidth, std::abs(p.x()) + box.width() / 2.0);
      halfHeight = std::max(halfHeight, std::abs(p.y()) + box.height() / 2.0);
    }
  const QSize extent(static_cast<int>(std::ceil(2 * halfWidth)), static_cast<int>(std::ceil(2 * halfHeight)));
  // The layout is asked again only when the extent changes. This call runs on every resize, so
  // asking each time would restart the layout with no end.
  if (extent != Extent) {
    Extent = extent;
    updateGeometry();
  }

  // Placement starts from the widget's centre, not from its extent, so any extra room from the
  // layout is split evenly around the hexagon.
  const QPointF centre(width() / 2.0, height() / 2.0);
  Picture->move((centre - QPointF(Picture->width() / 2.0, Picture->height() / 2.0)).toPoint());
  const auto put = [&](QAbstractButton* button, QPointF at) {
    if (!button) return;
    const QSize size = button->sizeHint();
    button->setGeometry(QRect((centre + at - QPointF(size.width() / 2.0, size.height() / 2.0)).toPoint(), size));
  };
  for (size_t d = 0; d < 6; ++d) {
    put(Sides[d], places.Sides[d]);
    put(Corners[d], places.Corners[d]);
  }
}

// ---- Group box titled by a widget ---------------------------------------------------

QtWidgetTitledGroupBox::QtWidgetTitledGroupBox(QWidget* title, QWidget* parent) : QGroupBox(parent), Title(title) {
  // Blanks as wide as the widget: the style leaves room for a title of that width.
  const int blank = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char(' ')));
  // The title holds as many blanks as are needed to cover the widget: a widget 90 pixels wide with
  // 4-pixel blanks gets (90 + 3) / 4 = 23 blanks, 92 pixels. The max(1) above keeps the division
  // off zero.
  setTitle(QString((Title->sizeHint().width() + blank - 1) / blank, QLatin1Char(' ')));
  PlaceTitle();
}

void QtWidgetTitledGroupBox::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceTitle();
}

void QtWidgetTitledGroupBox::moveEvent(QMoveEvent* event) {
  QGroupBox::moveEvent(event);
  PlaceTitle();
}

// The title widget is not a child of the box, so the style's label rectangle is mapped into the
// title's parent. This is also why moving the box, not only resizing it, calls this again.
void QtWidgetTitledGroupBox::PlaceTitle() {
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  const QSize size = Title->sizeHint();
  const QPoint at = mapTo(Title->parentWidget(), QPoint(label.left(), label.center().y() - size.height() / 2 + 1));
  // The title is centred on the label's line, one pixel lower, but never above its parent's top.
  // Raising it puts it over the box's frame.
  Title->setGeometry(QRect(QPoint(at.x(), std::max(0, at.y())), size));
  Title->raise();
}

// ---- Combos that elide ---------------------------------------------------------------

QRect QtElidingComboBox::TextRect(const QStyleOptionComboBox& option) const {
  // The caption's room is the edit field minus the icon and its gap, inset by one pixel on each
  // side; painting and the tooltip test both elide to this width.
  QRect r = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The style puts the icon at the field's left, then a gap of four pixels.
  if (!option.currentIcon.isNull()) r.setLeft(r.left() + option.iconSize.width() + 4);
  return r.adjusted(1, 0, -1, 0);
}

// The hint follows the widest item rather than the current one, so choosing an item never changes
// the layout. The style's sizeFromContents adds the frame and the arrow to the widest text, the
// icon and its gap.
int QtElidingComboBox::CaptionWidth() const {
  int text = 0;
  bool icons = false;
  for (int i = 0; i < count(); ++i) {
    text = std::max(text, fontMetrics().horizontalAdvance(itemText(i)));
    icons = icons || !itemIcon(i).isNull();
  }
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QSize content(text + (icons ? iconSize().width() + 4 : 0) + 2, fontMetrics().height());
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this).width();
}

QSize QtElidingComboBox::sizeHint() const {
  int width = CaptionWidth();
  // QPointer skips partners already deleted. Every combo in a group reports the largest caption
  // width of the group.
  for (const QPointer<QtElidingComboBox>& other : SameWidth)
    if (other) width = std::max(width, other->CaptionWidth());
  return {width, QComboBox::sizeHint().height()};
}

// Each call replaces a box's earlier partners. updateGeometry makes the layouts ask the new,
// shared hints.
void QtElidingComboBox::ShareWidth(const std::vector<QtElidingComboBox*>& boxes) {
  for (QtElidingComboBox* box : boxes) {
    box->SameWidth.clear();
    for (QtElidingComboBox* other : boxes)
      if (other != box) box->SameWidth.emplace_back(other);
    box->updateGeometry();
  }
}

QString QtElidingComboBox::ShownText() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // This is the same elision as in paintEvent, so the tooltip test matches what is on screen.
  return fontMetrics().elidedText(option.currentText, Qt::ElideRight, TextRect(option).width());
}

// The style draws the frame and the arrow first; the label is drawn after it with the caption cut
// to fit, which keeps the icon as it is.
void QtElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, TextRect(option).width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool QtElidingComboBox::event(QEvent* event) {
  // Only when no tooltip is set on the widget. Returning true in both branches keeps the base
  // class from showing a tooltip of its own.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    // The whole caption, when the box shows it cut.
    const auto* help = static_cast<QHelpEvent*>(event);
    if (ShownText() != currentText())
      QToolTip::showText(help->globalPos(), currentText(), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QComboBox::event(event);
}

// ---- Owner-drawn rows ---------------------------------------------------------------

QColor RowBackgroundColor(ERowBackground background, const TRgbColor& rgb, const QPalette& palette) {
  // Normal, and any value outside the enum, uses the palette's base colour.
  switch (background) {
    case ERowBackground::Highlight: return palette.color(QPalette::Active, QPalette::Highlight);
    case ERowBackground::Rgb: return QColor(rgb.R, rgb.G, rgb.B);
    case ERowBackground::InactiveCaptionText: return InactiveCaptionTextColor();
    case ERowBackground::Normal: break;
  }
  return palette.color(QPalette::Base);
}

QtComboRowDelegate::QtComboRowDelegate(TRowOf rowOf, std::shared_ptr<const TKFIconLists> icons, QObject* parent)
    : QStyledItemDelegate(parent), RowOf(std::move(rowOf)), Icons(std::move(icons)) {}

void QtComboRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The combo keeps each row's item index as its data.
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  // Selection only tells RowOf how the row is shown. The highlighted text pen below follows the
  // background RowOf picks, not the selection.
  const TComboRowDrawing row = RowOf(index.data(Qt::UserRole).toInt(), selected);
  const QRect r = option.rect;
  // save and restore keep this row's pen and font from reaching the next row.
  painter->save();
  painter->fillRect(r, RowBackgroundColor(row.Background, row.Color, option.palette));
  Icons->Icon(row.IconList, row.IconIndex)
      .paint(painter, QRect(r.left(), r.top(), MiniIconSize, MiniIconSize), Qt::AlignLeft | Qt::AlignTop);
  painter->setFont(option.font);
  painter->setPen(option.palette.color(QPalette::Active, row.Background == ERowBackground::Highlight
                                                             ? QPalette::HighlightedText
                                                             : QPalette::Text));
  painter->drawText(QRect(r.left() + row.TextX, r.top(), r.width() - row.TextX, r.height()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromUtf8(row.Caption));
  painter->restore();
}

QSize QtComboRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The width is text start + caption width + 8 pixels of padding, at the fixed row height. The
  // form sizes the combo's pop-up from this hint through sizeHintForColumn.
  const TComboRowDrawing row = RowOf(index.data(Qt::UserRole).toInt(), false);
  const int text = option.fontMetrics.horizontalAdvance(FromUtf8(row.Caption));
  return {row.TextX + text + 8, TKFEditForm::ComboRowHeight};
}

// The focus frame is drawn on the viewport after the rows, so no row covers it.
void QtFocusFrameTreeWidget::paintEvent(QPaintEvent* event) {
  QTreeWidget::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  PaintFocusFrame(painter, viewport()->rect(), palette());
}

void QtFocusFrameTreeWidget::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  // Moving the focus alone does not repaint the viewport, so this call makes the frame show up or
  // go away.
  viewport()->update();
}

void QtFocusFrameTreeWidget::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  viewport()->update();
}

QtTradeCenterListView::QtTradeCenterListView(const TKFEditForm& form, std::shared_ptr<const TKFIconLists> icons,
                                             QWidget* parent)
    : QtFocusFrameTreeWidget(parent), Page(form), Icons(std::move(icons)) {
  // The delegate fixes each row at ComboRowHeight, whatever its contents.
  setItemDelegate(new QtFixedRowDelegate(this));
}

// The whole row is drawn here from the page's drawing data instead of by the delegate. All x
// offsets in that data count from the left edge of column 0.
void QtTradeCenterListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const bool selected = selectionModel() && selectionModel()->isSelected(index);
  const TTradeCenterRowDrawing row = Page.GFTradeCenterListViewDrawItem(index.row(), selected);
  const QRect r = option.rect;
  // The row's own left edge: where its first column starts, scrolled or not.
  const int left = header()->sectionViewportPosition(0);
  painter->save();
  painter->fillRect(r, RowBackgroundColor(row.Background, {}, palette()));
  Icons->Icon(EIconList::TradeCenter, row.IconIndex)
      .paint(painter, QRect(left, r.top(), MiniIconSize, MiniIconSize), Qt::AlignLeft | Qt::AlignTop);
  const QColor pen(row.PenColor.R, row.PenColor.G, row.PenColor.B);
  painter->setPen(pen);
  painter->setFont(option.font);
  // The KF text is clipped to the room between its start and the square.
  if (!row.KFText.empty())
    painter->drawText(QRect(left + row.KFTextX, r.top(), row.SquareLeft - row.KFTextX, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromUtf8(row.KFText));
  // SquareRight and SquareBottom lie just past the square; with the one-pixel pen, drawRect covers
  // x0 to x1 inclusive. SquareLeft 60 and SquareRight 70, for example, give an outline over pixels
  // 60 to 69.
  const int x0 = left + row.SquareLeft;
  const int y0 = r.top() + row.SquareTop;
  const int x1 = left + row.SquareRight - 1;
  const int y1 = r.top() + row.SquareBottom - 1;
  painter->drawRect(x0, y0, x1 - x0, y1 - y0);
  // A crossed square gets both diagonals, each from corner to corner.
  if (row.Crossed) {
    painter->drawLine(x0, y0, x1, y1);
    painter->drawLine(x1, y0, x0, y1);
  }
  painter->restore();
}
