// The reconnaissance unit block in Qt widgets; its rows of the trade-center list are
// drawn as the block's logic says.
#include "qt/QtReconEditorForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "pages/ReconEditor.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtDialogs.h"
#include "qt/QtIcons.h"
#include "qt/QtPageWidgets.h"
#include "views/KFMap.h"

namespace {

// Paints the rows of the trade-center list: background, icon at the left top corner,
// caption further right.
class TTradeCenterRowDelegate : public QStyledItemDelegate {
 public:
  // The lifetime handle is taken here so that paint can tell whether the form still exists before
  // it touches the Form reference; the icons are fetched once, not per row.
  TTradeCenterRowDelegate(TReconEditorForm& form, QObject* parent)
      : QStyledItemDelegate(parent), Form(form), Life(form.Lifetime()), Icons(TradeCenterIcons()) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Once the form's lifetime has ended, the Form reference must not be used, so the row falls
    // back to the style's default painting.
    if (!Life.lock()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    // The logic is asked by the number stored under Qt::UserRole on the item, not by the view row.
    const auto row = Form.TradeCenterComboDrawItem(index.data(Qt::UserRole).toInt(), selected);
    using EBackground = TReconEditorForm::TTradeCenterRow::EBackground;
    QColor background = option.palette.color(QPalette::Base);
    QColor text = option.palette.color(QPalette::Text);
    // Highlight takes both selection colours from the palette; InactiveCaptionText changes only
    // the background and keeps the normal text colour; any other value keeps Base and Text.
    if (row.Background == EBackground::Highlight) {
      background = option.palette.color(QPalette::Highlight);
      text = option.palette.color(QPalette::HighlightedText);
    } else if (row.Background == EBackground::InactiveCaptionText) {
      background = InactiveCaptionTextColor();
    }
    // save and restore keep the pen and font set here from carrying over to the next item painted
    // with the same painter.
    painter->save();
    painter->fillRect(option.rect, background);
    // An icon index outside the list, such as -1, draws no icon, but the caption is still placed
    // at TextX.
    if (row.IconIndex >= 0 && row.IconIndex < static_cast<int>(Icons.size()))
      Icons[size_t(row.IconIndex)].paint(painter, QRect(option.rect.topLeft(), QSize(MiniIconSize, MiniIconSize)));
    painter->setPen(text);
    painter->setFont(option.font);
    // TextX moves only the left edge: with TextX 20 in a row 200 pixels wide, the caption gets the
    // right 180 pixels, vertically centred.
    const QRect textRect = option.rect.adjusted(row.TextX, 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, FromUtf8(row.Caption));
    painter->restore();
  }

  // Rows are at least two pixels taller than a mini icon, so the icon drawn at the top-left corner
  // fits inside its row; a taller hint from the style is kept.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), MiniIconSize + 2));
    return size;
  }

 private:
  TReconEditorForm& Form;
  std::weak_ptr<const void> Life;
  std::vector<QIcon> Icons;
};

}  // namespace

// Three panels sit side by side: coordinates and geography at fixed widths, remarks after them.
QtReconEditorForm::QtReconEditorForm(TReconEditorForm& form, QWidget* parent) : QWidget(parent), Block(form) {
  setObjectName(QStringLiteral("ReconEditorForm"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Coordinates: "von:" above, "nach:" below, the arrow between them.
  QFrame* coord = MakePanel(form.CoordPanel, this);
  coord->setFixedWidth(TReconEditorForm::CoordPanelWidth);
  auto* coordGrid = new QGridLayout(coord);
  coordGrid->setContentsMargins(6, 4, 6, 6);
  coordGrid->setVerticalSpacing(2);
  // The caption spans both columns, as does the unit line below it.
  coordGrid->addWidget(MakeLabel(form.CoordLabel, coord), 0, 0, 1, 2);
  auto* unit = new QHBoxLayout;
  unit->setSpacing(6);
  unit->addWidget(MakeLargeLabel(form.ReconUnitLabel, coord));
  unit->addWidget(MakeLargeLabel(form.ReconUnitNumber, coord));
  unit->addStretch(1);
  coordGrid->addLayout(unit, 1, 0, 1, 2);
  coordGrid->addWidget(MakeLabel(form.CoordFromLabel, coord), 2, 0);
  coordGrid->addWidget(MakeEdit(form.CoordFromEdit, coord), 2, 1);
  // The arrow box is drawn by the block's CoordArrowPanel; it takes no focus, so Tab moves
  // straight from one edit to the other.
  Arrow = new QtCairoPaintBox(form.CoordArrowPanel, coord);
  Arrow->setObjectName(QStringLiteral("CoordArrowPanel"));
  Arrow->setFocusPolicy(Qt::NoFocus);
  Arrow->setMinimumHeight(24);
  UsePanelBackground(form.CoordArrowPanel, coord);
  coordGrid->addWidget(Arrow, 3, 1);
  // Only row 3 stretches, so any extra height goes to the arrow between the two edits.
  coordGrid->setRowStretch(3, 1);
  coordGrid->addWidget(MakeLabel(form.CoordToLabel, coord), 4, 0);
  coordGrid->addWidget(MakeEdit(form.CoordToEdit, coord), 4, 1);
  row->addWidget(coord);

  // Geography: the KF map on the left, owner and trade center on the right.
  QFrame* geography = MakePanel(form.GeographyPanel, this);
  // Wider than designed, so that the trade-center captions fit.
  geography->setFixedWidth(TReconEditorForm::GeographyPanelWidth + 60);
  auto* geoColumn = new QVBoxLayout(geography);
  geoColumn->setContentsMargins(6, 4, 6, 6);
  geoColumn->setSpacing(2);
  geoColumn->addWidget(MakeLabel(form.GeographyLabel, geography));
  auto* geoRow = new QHBoxLayout;
  geoRow->setSpacing(6);
  auto* mapPanel = new QWidget(geography);
  // A plain widget rather than a frame, bound so the KfMapPanel state still governs it; its size
  // is fixed to the square map size.
  BindControl(form.KfMapPanel, mapPanel);
  mapPanel->setFixedSize(TReconEditorForm::KfMapPanelSize, TReconEditorForm::KfMapPanelSize);
  auto* mapLayout = new QVBoxLayout(mapPanel);
  mapLayout->setContentsMargins(0, 0, 0, 0);
  // When the block has no map yet, the panel stays empty; this constructor adds no view later.
  if (TKFMap* map = form.KFMap()) {
    MapView = new QtCairoPaintBox(*map, mapPanel);
    MapView->setObjectName(QStringLiteral("KFMap"));
    MapView->setFocusPolicy(Qt::NoFocus);
    // The map's background is taken from the geography panel, the widget it visually sits on.
    UsePanelBackground(*map, geography);
    mapLayout->addWidget(MapView);
  }
  geoRow->addWidget(mapPanel, 0, Qt::AlignTop);

  auto* fields = new QGridLayout;
  fields->setContentsMargins(0, 0, 0, 0);
  fields->setVerticalSpacing(3);
  fields->addWidget(MakeLabel(form.OwnerLabel, geography), 0, 0);
  fields->addWidget(MakeEdit(form.OwnerEdit, geography), 0, 1);
  fields->addWidget(MakeLabel(form.TradeCenterLabel, geography), 1, 0);
  Combo = new QComboBox(geography);
  // The icons are captured by value, so the look function stays valid after this constructor
  // returns.
  const std::vector<QIcon> icons = TradeCenterIcons();
  BindCombo(form.TradeCenterCombo, Combo, [icons](int index) {
    TComboItemLook look;
    // An item index beyond the icon list gets a look with no icon.
    if (index >= 0 && index < static_cast<int>(icons.size())) look.Icon = icons[size_t(index)];
    return look;
  });
  // Parented to the combo, the delegate is deleted with it; it paints the rows of the open list.
  Combo->setItemDelegate(new TTradeCenterRowDelegate(form, Combo));
  // The list shows whole captions even where the closed combo cannot.
  Combo->view()->setMinimumWidth(Combo->view()->sizeHintForColumn(0) + 8);
  // However long the captions, the closed combo is sized for 6 characters plus the icon.
  Combo->setMinimumContentsLength(6);
  Combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fields->addWidget(Combo, 1, 1);
  auto* state = new QGroupBox(geography);
  BindRadioGroup(form.TradeCenterStateRadioGroup, state);
  // Margins are only tightened when the binding gave the group box a layout.
  if (QLayout* inner = state->layout()) {
    inner->setContentsMargins(6, 2, 6, 2);
    inner->setSpacing(0);
  }
  fields->addWidget(state, 2, 0, 1, 2);
  fields->addWidget(MakeLabel(form.TradeCenterKFLabel, geography), 3, 0);
  fields->addWidget(MakeEdit(form.TradeCenterKFEdit, geography), 3, 1);
  // The empty row 4 takes the spare height, so the fields stay packed at the top.
  fields->setRowStretch(4, 1);
  geoRow->addLayout(fields, 1);
  geoColumn->addLayout(geoRow, 1);
  row->addWidget(geography);

  // Remarks take the rest.
  QFrame* misc = MakePanel(form.MiscPanel, this);
  auto* miscColumn = new QVBoxLayout(misc);
  miscColumn->setContentsMargins(6, 4, 6, 6);
  miscColumn->setSpacing(2);
  miscColumn->addWidget(MakeLabel(form.MiscLabel, misc));
  auto* memo = new QPlainTextEdit(misc);
  BindMemo(form.MiscMemo, memo);
  miscColumn->addWidget(memo, 1);
  row->addWidget(misc, 1);
}
