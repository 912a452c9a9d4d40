// The GF editor page in Qt widgets: every control bound to its state on the page.
#include "qt/QtKFEditForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTextOption>
#include <QWheelEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "pages/KFEditPage.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtDialogs.h"
#include "qt/QtGuard.h"
#include "qt/QtIcons.h"
#include "qt/QtKFEditWidgets.h"
#include "qt/QtPageWidgets.h"

namespace {

constexpr QSize GFHexImageSize(112, 97);
constexpr QSize GFDirectionButtonSize(23, 22);
constexpr QSize FeatureHexImageSize(43, 50);
constexpr int CoordEditWidth = 55;
constexpr int TerrainComboWidth = 217;
// Below the width of its longest caption a combo elides its caption.
constexpr int ContentComboMinWidth = 100;
// The top strip takes this share of the page's height, at least the GF picture's
// height and at most this many times it.
constexpr double TopStripShare = 0.2;
constexpr double TopStripGrowth = 2.5;
// The least height of the strip's lists and notes.
constexpr int ShortListHeight = 40;

// A panel without a frame of its own.
QFrame* Panel(TControlState& state, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::NoFrame);
  BindControl(state, frame);
  return frame;
}

template <class TLayout>
TLayout* Tight(TLayout* layout, int spacing = 4) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

// Captions right-aligned in a width that holds `widest` without moving the grid.
QLabel* NumberLabel(TLabelState& state, QWidget* parent, const QString& widest) {
  QLabel* label = MakeLabel(state, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest));
  return label;
}

// Combos and spin fields take the wheel only when they hold the focus: a wheel
// turned while reading the page changes nothing.
class TWheelWithFocusOnly final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget && !widget->hasFocus();
  }
};

}  // namespace

QtKFEditForm::QtKFEditForm(TKFEditForm& form, QWidget* parent)
    : QWidget(parent), Page(form), Icons(std::make_shared<const TKFIconLists>(TKFIconLists::Draw())) {
  setObjectName(QStringLiteral("KFEditForm"));
  setWindowTitle(QString::fromUtf8(TKFEditForm::FormCaption));
  Page.DecimalSeparator = ToUtf8(QLocale().decimalPoint());
  Guarded([&] { Page.UpdateGFStatistics(); });

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);
  // A tall window gives the strip room for more rows of its lists and for the notes
  // (see resizeEvent); a wide one gives the KF settings room for whole captions, the
  // rest to the map.
  TopStrip = BuildTopStrip();
  outer->addWidget(TopStrip);
  auto* lower = Tight(new QHBoxLayout);
  lower->addWidget(BuildKFMapPanel(), 3);
  lower->addWidget(BuildSettingsPanel(), 2);
  outer->addLayout(lower, 1);

  for (size_t i = 1; i < Chain.size(); ++i) setTabOrder(Chain[i - 1], Chain[i]);

  auto* wheelFilter = new TWheelWithFocusOnly(this);
  const auto wheelOnlyWithFocus = [wheelFilter](QWidget* widget) {
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(wheelFilter);
  };
  for (QComboBox* combo : findChildren<QComboBox*>()) wheelOnlyWithFocus(combo);
  for (QAbstractSpinBox* spin : findChildren<QAbstractSpinBox*>()) wheelOnlyWithFocus(spin);

  // Undo and redo of the page; a text field with the focus takes these keys for
  // its own undo first.
  const auto shortcut = [this](const QKeySequence& keys, void (TKFEditForm::*handler)(TControlState&)) {
    auto* key = new QShortcut(keys, this);
    key->setContext(Qt::WidgetWithChildrenShortcut);
    TKFEditForm* page = &Page;
    connect(key, &QShortcut::activated, this,
            [page, handler] { Guarded([page, handler] { (page->*handler)(page->GFPanel); }); });
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &TKFEditForm::EditUndoExecute);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &TKFEditForm::EditRedoExecute);
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TKFEditForm::EditRedoExecute);
}

QtKFEditForm::~QtKFEditForm() = default;

void QtKFEditForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int least = TopStripLeastHeight;
  TopStrip->setFixedHeight(
      std::clamp(static_cast<int>(height() * TopStripShare), least, static_cast<int>(least * TopStripGrowth)));
}

QMenu* QtKFEditForm::PopupMenu(const QString& controlName) const {
  if (controlName == QLatin1String("KFMapEditor")) return KFMapMenu;
  if (controlName == QLatin1String("GFTradeCenterListView")) return TradeCenterMenu;
  if (controlName == QLatin1String("OwnerListView")) return OwnerMenu;
  return nullptr;
}

void QtKFEditForm::ConnectPopup(QWidget* widget, QWidget* origin, QMenu* menu) {
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(widget, &QWidget::customContextMenuRequested, menu,
          [origin, menu](const QPoint& pos) { menu->popup(origin->mapToGlobal(pos)); });
}

// ---- Top strip ----------------------------------------------------------------------

QWidget* QtKFEditForm::BuildTopStrip() {
  QFrame* panel = Panel(Page.GFPanel, this);
  auto* row = Tight(new QHBoxLayout(panel), 6);
  QWidget* hexArea = BuildHexArea();
  // At least as high as the GF picture with its buttons; the lists and the notes scroll.
  TopStripLeastHeight = hexArea->height();
  panel->setFixedHeight(TopStripLeastHeight);
  row->addWidget(hexArea, 0, Qt::AlignTop);
  row->addWidget(BuildStatistics(), 0, Qt::AlignTop);
  row->addWidget(BuildTradeCenterPanel(), 0);
  row->addWidget(BuildOwnerPanel(), 0);
  row->addWidget(BuildNotes(), 1);
  return panel;
}

QWidget* QtKFEditForm::BuildHexArea() {
  // The buttons sit on the picture's edges and reach half their height beyond it.
  const int overhang = GFDirectionButtonSize.height() / 2;
  auto* area = new QWidget;
  area->setFixedSize(GFHexImageSize.width(), GFHexImageSize.height() + 2 * overhang);
  auto* picture = new QtCairoPicture(DrawGFOutline, GFHexImageSize, area);
  picture->move(0, overhang);
  BindControl(Page.GFHexImage, picture);

  QLabel* label = MakeLabel(Page.CoordLabel, area);
  QLineEdit* edit = MakeEdit(Page.CoordEdit, area);
  const QSize labelSize = label->sizeHint();
  const int editHeight = edit->sizeHint().height();
  const int top = overhang + (GFHexImageSize.height() - labelSize.height() - editHeight) / 2;
  label->setGeometry((GFHexImageSize.width() - labelSize.width()) / 2, top, labelSize.width(), labelSize.height());
  edit->setGeometry((GFHexImageSize.width() - CoordEditWidth) / 2, top + labelSize.height(), CoordEditWidth,
                    editHeight);
  Chained(edit);

  // Each button on the middle of the outline's edge towards its GF direction.
  const double apothem = GFHexImageSize.width() / 2.0 * std::sqrt(3.0) / 2.0;
  for (TButtonState* state : Page.GFDirectionButtons) {
    auto* button = new QToolButton(area);
    // Framed, so the six steps show without the pointer over them.
    button->setAutoRaise(false);
    button->setIcon(GFDirectionIcon(state->Tag()));
    button->setIconSize(QSize(MiniIconSize, MiniIconSize));
    BindControl(*state, button);
    const double angle = (-90 + 60 * state->Tag()) * std::numbers::pi / 180;
    const double x = GFHexImageSize.width() / 2.0 + apothem * std::cos(angle);
    const double y = overhang + GFHexImageSize.height() / 2.0 + apothem * std::sin(angle);
    button->setGeometry(static_cast<int>(std::lrint(x - GFDirectionButtonSize.width() / 2.0)),
                        static_cast<int>(std::lrint(y - GFDirectionButtonSize.height() / 2.0)),
                        GFDirectionButtonSize.width(), GFDirectionButtonSize.height());
    const auto life = state->Lifetime();
    connect(button, &QToolButton::clicked, button, [life, state] {
      if (life.lock()) Guarded([&] { state->Click(); });
    });
    Chained(button);
  }
  return area;
}

QWidget* QtKFEditForm::BuildStatistics() {
  auto* box = new QGroupBox;
  BindGroupBox(Page.GFStatsGroupBox, box);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 2, 6, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  grid->addWidget(NumberLabel(Page.REHLabel, box, QStringLiteral("REH")), 0, 2);
  const QString widestCount = QStringLiteral("48 (100") + QLocale().decimalPoint() + QStringLiteral("00%)");
  grid->addWidget(MakeLabel(Page.WaterKFLabel, box), 1, 0);
  grid->addWidget(NumberLabel(Page.WaterKFOutputLabel, box, widestCount), 1, 1);
  grid->addWidget(NumberLabel(Page.REHWaterOutputLabel, box, QStringLiteral("999")), 1, 2);
  grid->addWidget(MakeLabel(Page.LandKFLabel, box), 2, 0);
  grid->addWidget(NumberLabel(Page.LandKFOutputLabel, box, widestCount), 2, 1);
  grid->addWidget(NumberLabel(Page.REHLandOutputLabel, box, QStringLiteral("999")), 2, 2);
  grid->addWidget(MakeLabel(Page.InhospitableLabel, box), 3, 0);
  grid->addWidget(MakeLabel(Page.InhospitableOutputlabel, box), 3, 1);
  grid->setRowStretch(4, 1);
  box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return box;
}

QWidget* QtKFEditForm::BuildTradeCenterPanel() {
  QFrame* panel = Panel(Page.HZPanel, nullptr);
  auto* grid = Tight(new QGridLayout(panel), 2);
  grid->setHorizontalSpacing(4);
  grid->addWidget(MakeLabel(Page.GFTradeCenterLabel, panel), 0, 0);
  grid->addWidget(MakeLabel(Page.GFTradeCenterKFLabel, panel), 0, 1);

  auto* combo = new QtElidingComboBox(panel);
  const auto icons = Icons;
  BindCombo(Page.GFTradeCenterCombo, combo,
            [icons](int index) { return TComboItemLook{icons->Icon(EIconList::TradeCenter, index), {}}; });
  combo->setItemDelegate(new QtComboRowDelegate(
      [this](int index, bool selected) { return Page.GFTradeCenterComboDrawItem(index, selected); }, Icons, combo));
  // As wide as its longest caption where there is room; narrower, the caption elides.
  combo->setMinimumWidth(ContentComboMinWidth);
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
  grid->addWidget(combo, 1, 0);
  Chained(combo);

  QLineEdit* edit = MakeEdit(Page.GFTradeCenterKFEdit, panel);
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("488")) + 12);
  grid->addWidget(edit, 1, 1);
  Chained(edit);

  auto* potential = new QCheckBox(panel);
  BindCheckBox(Page.GFTradeCenterPotentialCheckBox, potential);
  grid->addWidget(potential, 1, 2);
  Chained(potential);

  auto* list = new QtTradeCenterListView(Page, Icons, panel);
  BindListView(Page.GFTradeCenterListView, list);
  // Icon, KF and square lie in the first 84 pixels; the rest of "Möglich" may go
  // unseen rather than cost the short list a row for a scroll bar.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(QHeaderView::Fixed);
  list->setMinimumWidth(160);
  // Short: the strip's least height is the GF picture's; the list scrolls.
  list->setMinimumHeight(ShortListHeight);
  grid->addWidget(list, 2, 0, 1, 3);
  grid->setRowStretch(2, 1);
  Chained(list);

  TradeCenterMenu = new QMenu(this);
  BindMenu(*Page.PopupMenuOf("GFTradeCenterListView"), TradeCenterMenu);
  ConnectPopup(list, list->viewport(), TradeCenterMenu);
  return panel;
}

QWidget* QtKFEditForm::BuildOwnerPanel() {
  QFrame* panel = Panel(Page.OwnerPanel, nullptr);
  auto* column = Tight(new QVBoxLayout(panel), 2);
  column->addWidget(MakeLabel(Page.OwnerLabel, panel));
  auto* combo = new QComboBox(panel);
  BindCombo(Page.OwnerEdit, combo);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(8);
  column->addWidget(combo);
  Chained(combo);

  auto* list = new QtFocusFrameTreeWidget(panel);
  BindListView(Page.OwnerListView, list);
  // Names too long for the column end in an ellipsis instead of a scroll bar.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list->setMinimumWidth(100);
  list->setMaximumWidth(list->columnWidth(0) + 24);
  list->setMinimumHeight(ShortListHeight);
  column->addWidget(list, 1);
  Chained(list);

  OwnerMenu = new QMenu(this);
  BindMenu(*Page.PopupMenuOf("OwnerListView"), OwnerMenu);
  ConnectPopup(list, list->viewport(), OwnerMenu);
  return panel;
}

QWidget* QtKFEditForm::BuildNotes() {
  auto* notes = new QWidget;
  auto* column = Tight(new QVBoxLayout(notes), 2);
  column->addWidget(MakeLabel(Page.NotesLabel, notes));
  auto* memo = new QPlainTextEdit(notes);
  BindMemo(Page.GFNotesMemo, memo);
  memo->setTabChangesFocus(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lines wrap between words; a word wider than the field is not cut in two.
  memo->setWordWrapMode(QTextOption::WordWrap);
  memo->setMinimumWidth(120);
  memo->setMinimumHeight(ShortListHeight);
  column->addWidget(memo, 1);
  Chained(memo);
  return notes;
}

// ---- KF map editor ------------------------------------------------------------------

QWidget* QtKFEditForm::BuildKFMapPanel() {
  QFrame* panel = Panel(Page.KfMapPanel, this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = Tight(new QVBoxLayout(panel), 0);
  layout->setContentsMargins(1, 1, 1, 1);
  KFMapEditorBox = new QtCairoPaintBox(Page.KFMapEditor, panel);
  KFMapEditorBox->setObjectName(QStringLiteral("KFMapEditor"));
  KFMapEditorBox->setMinimumSize(240, 240);
  UsePanelBackground(Page.KFMapEditor, KFMapEditorBox);
  layout->addWidget(KFMapEditorBox);
  Chained(KFMapEditorBox);

  KFMapMenu = new QMenu(this);
  const auto icons = Icons;
  TKFEditForm* page = &Page;
  BindMenu(*Page.PopupMenuOf("KFMapEditor"), KFMapMenu, [icons, page](const TMenuItemState& item) {
    const std::optional<EIconList> list = page->MenuItemIconList(item);
    return list ? icons->Icon(*list, item.ImageIndex) : QIcon();
  });
  // A right click opens the menu on the KF selected before; only the left button selects.
  ConnectPopup(KFMapEditorBox, KFMapEditorBox, KFMapMenu);
  return panel;
}

// ---- KF settings --------------------------------------------------------------------

namespace {

// An owner-drawn, read-only combo of KF contents with its icons.
QtElidingComboBox* ContentCombo(TComboState& state, QWidget* parent, std::shared_ptr<const TKFIconLists> icons,
                                EIconList list, QtComboRowDelegate::TRowOf rowOf) {
  auto* combo = new QtElidingComboBox(parent);
  BindCombo(state, combo, [icons, list](int index) { return TComboItemLook{icons->Icon(list, index), {}}; });
  combo->setItemDelegate(new QtComboRowDelegate(std::move(rowOf), std::move(icons), combo));
  // A list of the given number of rows, also in styles that would show every item;
  // a longer one scrolls with a bar.
  combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) +
                                 combo->view()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
  // As wide as the longest caption where there is room; narrower, the caption elides.
  combo->setMinimumWidth(ContentComboMinWidth);
  return combo;
}

}  // namespace

QWidget* QtKFEditForm::BuildSettingsPanel() {
  QFrame* panel = Panel(Page.KFSettingsPanel, this);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(2, 0, 2, 0);
  column->setSpacing(4);

  // One line for the terrain and the KF number leaves the height to the groups.
  auto* header = Tight(new QHBoxLayout, 6);
  header->addWidget(MakeLabel(Page.TerrainLabel, panel));
  QComboBox* terrain = ContentCombo(Page.TerrainCombo, panel, Icons, EIconList::Terrain,
                                    [this](int i, bool s) { return Page.TerrainComboDrawItem(i, s); });
  terrain->setFixedWidth(TerrainComboWidth);
  header->addWidget(terrain);
  Chained(terrain);
  header->addSpacing(6);
  header->addWidget(MakeLabel(Page.KFLabel, panel));
  QLabel* number = MakeLabel(Page.KFNumberOutputLabel, panel);
  number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("48")));
  header->addWidget(number);
  header->addStretch(1);
  column->addLayout(header);

  // The grid of edge-feature groups, row by row, with the contents combos between
  // its second and third rows.
  const auto groupRow = [&](std::array<QWidget*, 4> groups) {
    auto* row = Tight(new QHBoxLayout, 3);
    for (QWidget* group : groups) row->addWidget(group, 1);
    column->addLayout(row);
  };
  groupRow({BuildEdgeGroup(EdgeRiver), BuildEdgeGroup(EdgeWadi), BuildFlowDirectionGroup(),
            BuildEdgeGroup(EdgeRapids)});
  groupRow({BuildEdgeGroup(EdgeSlope), BuildEdgeGroup(EdgePassage), BuildEdgeGroup(EdgeCliff),
            BuildEdgeGroup(EdgeLanding)});

  auto* line = new QFrame(panel);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  BindControl(Page.Bevel1, line);
  column->addWidget(line);

  auto* contents = Tight(new QGridLayout, 2);
  contents->setHorizontalSpacing(4);
  const struct {
    TLabelState& Label;
    TComboState& Combo;
    EIconList Icons;
    TComboRowDrawing (TKFEditForm::*Row)(int, bool) const;
  } combos[] = {
      {Page.TradeCenterLabel, Page.HZCombo, EIconList::TradeCenter, &TKFEditForm::HZComboDrawItem},
      {Page.BuildingLabel, Page.BuildingCombo, EIconList::Building, &TKFEditForm::BuildingComboDrawItem},
      {Page.SpecialBuildingLabel, Page.SpecialBuildingCombo, EIconList::SpecialBuilding,
       &TKFEditForm::SpecialBuildingComboDrawItem},
  };
  std::vector<QtElidingComboBox*> contentCombos;
  for (int c = 0; c < 3; ++c) {
    const auto& entry = combos[c];
    contents->addWidget(MakeLabel(entry.Label, panel), 0, c);
    const auto row = entry.Row;
    QtElidingComboBox* combo = ContentCombo(entry.Combo, panel, Icons, entry.Icons,
                                            [this, row](int i, bool s) { return (Page.*row)(i, s); });
    contents->addWidget(combo, 1, c);
    contents->setColumnStretch(c, 1);
    contentCombos.push_back(combo);
    Chained(combo);
  }
  // Three equal columns, wide enough for the longest caption of the three where there
  // is room.
  QtElidingComboBox::ShareWidth(contentCombos);
  column->addLayout(contents);

  groupRow({BuildEdgeGroup(EdgeWall), BuildEdgeGroup(EdgeGate), BuildEdgeGroup(EdgeTrench),
            BuildEdgeGroup(EdgeBridge)});
  groupRow({BuildStreamBridgeGroup(), BuildEdgeGroup(EdgeRoad), BuildEdgeGroup(EdgePass),
            BuildEdgeGroup(EdgeChannel)});
  column->addStretch(1);
  // Never wider than it takes to show every caption whole (its size hint, which
  // follows fonts and style).
  panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  return panel;
}

namespace {

// The hexagon picture of a group, bound to its state.
QtCairoPicture* HexImage(TControlState& state) {
  auto* picture = new QtCairoPicture(DrawFeatureHexagon, FeatureHexImageSize);
  BindControl(state, picture);
  return picture;
}

// A group box holding `content` centred.
void Fill(QGroupBox* box, QWidget* content) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, std::min(layout->contentsMargins().top(), 4), 2, 2);
  layout->addWidget(content, 0, Qt::AlignCenter);
}

}  // namespace

QWidget* QtKFEditForm::BuildEdgeGroup(int value) {
  const auto feature = static_cast<EEdgeFeature>(value);
  const std::string prefix = TKFEditForm::ControlPrefix(feature);
  auto* box = new QGroupBox;
  BindGroupBox(Page.GroupBox(feature), box);
  std::array<QAbstractButton*, 6> sides{};
  std::array<QAbstractButton*, 6> corners{};
  const std::vector<TCheckBoxState*>& states = Page.CheckBoxes(feature);
  for (size_t i = 0; i < states.size(); ++i) {
    auto* check = new QCheckBox;
    BindCheckBox(*states[i], check);
    (i < 6 ? sides[i] : corners[i - 6]) = check;
  }
  Fill(box, new QtHexBoxPanel(HexImage(*Page.FindControl(prefix + "HexImage")), sides, corners));
  // Clockwise round the hexagon; the road's corners between its sides, from the top.
  for (size_t d = 0; d < 6; ++d) {
    if (corners[d]) Chained(corners[d]);
    Chained(sides[d]);
  }
  return box;
}

QWidget* QtKFEditForm::BuildFlowDirectionGroup() {
  // The check box stands in for the title of a captionless group box; it is no child
  // of the box, so disabling the box leaves it usable.
  auto* holder = new QWidget;
  auto* title = new QCheckBox(holder);
  BindCheckBox(Page.FlowDirectionCheckBox, title);
  // Where the frame runs through the title, the title hides it.
  title->setAutoFillBackground(true);
  auto* box = new QtWidgetTitledGroupBox(title, holder);
  BindControl(Page.FlowdirectionGroupBox, box);
  Tight(new QVBoxLayout(holder), 0)->addWidget(box);
  std::array<QAbstractButton*, 6> sides{};
  for (size_t d = 0; d < 6; ++d) {
    auto* radio = new QRadioButton;
    BindRadioButton(*Page.FlowDirectionRadioButtons[d], radio);
    sides[d] = radio;
  }
  Fill(box, new QtHexBoxPanel(HexImage(Page.FlowDirectionHexImage), sides, {}));
  holder->setMinimumWidth(title->sizeHint().width() + 12);
  Chained(title);
  for (QAbstractButton* radio : sides) Chained(radio);
  return holder;
}

QWidget* QtKFEditForm::BuildStreamBridgeGroup() {
  auto* box = new QGroupBox;
  BindGroupBox(Page.StreamBridgeGroupBox, box);
  std::array<QAbstractButton*, 6> sides{};
  for (size_t d = 0; d < 6; ++d) {
    auto* radio = new QRadioButton;
    BindRadioButton(*Page.StreamBridgeRadioButtons[d], radio);
    sides[d] = radio;
  }
  Fill(box, new QtHexBoxPanel(HexImage(Page.StreamBridgeHexImage), sides, {}));
  for (QAbstractButton* radio : sides) Chained(radio);
  return box;
}
