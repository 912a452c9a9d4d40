// The reconnaissance, battle order and protocol pages in real widgets: the blocks'
// widgets follow the page's blocks, the switches reach every block, the pages
// scroll, and the protocol page's tabs switch.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <set>

#include "pages/BattleOrderPage.h"
#include "pages/ProtPage.h"
#include "pages/ReconPage.h"
#include "qt/QtBattleOrderEditorForm.h"
#include "qt/QtBattleOrderForm.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtIcons.h"
#include "qt/QtProtPageForm.h"
#include "qt/QtReconEditorForm.h"
#include "qt/QtReconForm.h"
#include "qt/QtReconGodEditorForm.h"
#include "qt/QtReconWizardEditorForm.h"
#include "support/CairoStaticsAtExit.h"
#include "views/KFMap.h"

namespace {

// Finds a named child of any QObject and records a failure naming it when it is missing.
template <class W>
W* Child(const QObject* parent, const char* name) {
  W* child = parent->findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Clicks item `index` of a radio group's box.
void ClickRadioItem(QGroupBox* box, int index) {
  // The index follows findChildren's order. The ASSERT only ends this helper, not the calling
  // test.
  const QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>();
  ASSERT_GT(buttons.size(), index);
  QTest::mouseClick(buttons[index], Qt::LeftButton);
}

// The fields only the game master fills in.
constexpr const char* GameMasterFields[] = {"OwnerEdit", "TradeCenterCombo", "TradeCenterStateRadioGroup",
                                            "TradeCenterKFEdit", "MiscMemo"};

// A closed field shows InactiveCaptionTextColor as its base colour; the tests compare against
// that, not against isEnabled alone.
bool Grey(const QWidget* widget) { return widget->palette().color(QPalette::Base) == InactiveCaptionTextColor(); }

// Page is declared before Widget, so it is built first; Widget's initializer needs it.
class ReconWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    Widget.resize(800, 730);
    Widget.show();
  }
  QGroupBox* Group(const char* name) { return Child<QGroupBox>(&Widget, name); }

  TReconForm Page;
  QtReconForm Widget{Page};
};

// For each of the six unit blocks: the widget wraps the page's editor n and sits in panel
// "Recon<n>Panel". Only the two coordinate fields are open. Its map view shares the editor's paint
// box. Each panel's top lies at or below the previous panel's bottom, so the blocks stack
// downwards, with the god block strictly below the sixth.
TEST_F(ReconWidgets, StartShowsSixUnitBlocksWithOnlyTheCoordinatesOpenAndTheGodBlockBelow) {
  int lastBottom = 0;
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    QtReconEditorForm* block = Widget.ReconEditorWidget(n);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(&block->Form(), Page.ReconEditor(n));
    EXPECT_EQ(block->parentWidget()->objectName(), QString("Recon%1Panel").arg(n));
    EXPECT_EQ(Child<QLabel>(block, "ReconUnitLabel")->text(), "EE");
    EXPECT_EQ(Child<QLabel>(block, "ReconUnitNumber")->text(), QString::number(n));
    EXPECT_TRUE(Child<QLineEdit>(block, "CoordFromEdit")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(block, "CoordToEdit")->isEnabled());
    for (const char* name : GameMasterFields) EXPECT_FALSE(Child<QWidget>(block, name)->isEnabled()) << name;
    EXPECT_TRUE(Grey(Child<QWidget>(block, "OwnerEdit")));
    ASSERT_NE(block->KFMapView(), nullptr);
    EXPECT_EQ(block->KFMapView()->Box(), static_cast<TCairoPaintBox*>(Page.ReconEditor(n)->KFMap()));
    const QRect place = block->parentWidget()->geometry();
    EXPECT_GE(place.top(), lastBottom);
    lastBottom = place.bottom();
  }
  auto* god = qobject_cast<QtReconGodEditorForm*>(Widget.Recon7Widget());
  ASSERT_NE(god, nullptr);
  EXPECT_EQ(&god->Form(), Page.GodEditor());
  EXPECT_EQ(god->parentWidget()->objectName(), "Recon7Panel");
  EXPECT_GT(god->parentWidget()->geometry().top(), lastBottom);
  auto* date = Child<QDateEdit>(&Widget, "DeadlineDateTimePicker");
  EXPECT_FALSE(date->isEnabled());
  EXPECT_TRUE(Grey(date));
  // The scroll area's single step is the page's own ScrollStep.
  EXPECT_EQ(Widget.ScrollArea()->verticalScrollBar()->singleStep(), TReconForm::ScrollStep);
}

TEST_F(ReconWidgets, SpielleiterOpensTheFieldsAndTheDeadlineSpielerClosesThem) {
  QGroupBox* mode = Group("PlayerGMRadioGRoup");
  auto* date = Child<QDateEdit>(&Widget, "DeadlineDateTimePicker");

  ClickRadioItem(mode, 1);
  // Item 1 of the radio group is the game master's mode; the click reaches the model's ItemIndex.
  EXPECT_EQ(Page.PlayerGMRadioGRoup.ItemIndex(), 1);
  for (int n = 1; n <= 6; ++n) {
    QtReconEditorForm* block = Widget.ReconEditorWidget(n);
    for (const char* name : GameMasterFields) EXPECT_TRUE(Child<QWidget>(block, name)->isEnabled()) << n << name;
    EXPECT_FALSE(Grey(Child<QWidget>(block, "MiscMemo"))) << n;
  }
  EXPECT_TRUE(date->isEnabled());
  EXPECT_FALSE(Grey(date));
  EXPECT_EQ(date->displayFormat(), "dd.MM.yyyy");
  date->setDate(QDate(2030, 1, 31));
  // A date set in the widget reaches the model as a std::chrono date, 2030-01-31.
  EXPECT_EQ(Page.DeadlineDateTimePicker.Date(),
            std::chrono::year_month_day(std::chrono::year{2030}, std::chrono::January, std::chrono::day{31}));

  // What the game master typed reaches the block.
  QTest::keyClicks(Child<QLineEdit>(Widget.ReconEditorWidget(4), "OwnerEdit"), "Haldor");
  // The editor's text starts empty here, so it equals exactly what was typed.
  EXPECT_EQ(Page.ReconEditor(4)->OwnerEdit.Text(), "Haldor");

  ClickRadioItem(mode, 0);
  for (int n = 1; n <= 6; ++n) {
    QtReconEditorForm* block = Widget.ReconEditorWidget(n);
    for (const char* name : GameMasterFields) EXPECT_FALSE(Child<QWidget>(block, name)->isEnabled()) << n << name;
    EXPECT_TRUE(Grey(Child<QWidget>(block, "MiscMemo"))) << n;
  }
  EXPECT_FALSE(date->isEnabled());
  EXPECT_TRUE(Grey(date));
  // A closed date field keeps its date.
  date->setDate(QDate(2031, 5, 1));
  // The model's 2030-01-31 stays, although setDate asked for 2031-05-01 while the field was
  // closed.
  EXPECT_EQ(date->date(), QDate(2030, 1, 31));
}

// The god editor's Edit1 starts with the text "Edit1", so typing appends and gives "Edit1Odin".
TEST_F(ReconWidgets, MagierThenGottGivesAFreshGodBlockAndItsWidgets) {
  QtReconEditorForm* firstUnit = Widget.ReconEditorWidget(1);
  QPointer<QWidget> oldGod = Widget.Recon7Widget();
  QTest::keyClicks(Child<QLineEdit>(oldGod, "Edit1"), "Odin");
  EXPECT_EQ(Page.GodEditor()->Edit1.Text(), "Edit1Odin");
  QGroupBox* kind = Group("GodWizardRadioGroup");

  ClickRadioItem(kind, 1);
  // Switching to item 1 deletes the god block's widget, which the QPointer sees as null, and puts
  // a wizard widget in its place.
  EXPECT_TRUE(oldGod.isNull());
  auto* wizard = qobject_cast<QtReconWizardEditorForm*>(Widget.Recon7Widget());
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(&wizard->Form(), Page.WizardEditor());
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(Child<QLineEdit>(wizard, "Edit1")->text(), "Edit1");
  QTest::keyClicks(Child<QLineEdit>(wizard, "Edit2"), "7");
  EXPECT_EQ(Page.WizardEditor()->Edit2.Text(), "Edit27");

  QPointer<QWidget> oldWizard = wizard;
  ClickRadioItem(kind, 0);
  EXPECT_TRUE(oldWizard.isNull());
  auto* god = qobject_cast<QtReconGodEditorForm*>(Widget.Recon7Widget());
  ASSERT_NE(god, nullptr);
  EXPECT_EQ(&god->Form(), Page.GodEditor());
  EXPECT_EQ(Child<QLineEdit>(god, "Edit1")->text(), "Edit1");
  // Going back builds a fresh god block: Edit1 holds "Edit1" again and the typed "Odin" is gone.
  // Exactly one god widget and no wizard widget remain, and the unit blocks keep their widgets.
  EXPECT_EQ(Page.GodEditor()->Edit1.Text(), "Edit1");
  EXPECT_EQ(Widget.findChildren<QtReconGodEditorForm*>().size(), 1);
  EXPECT_EQ(Widget.findChildren<QtReconWizardEditorForm*>().size(), 0);
  EXPECT_EQ(Widget.ReconEditorWidget(1), firstUnit);
  // The new block's widgets work: a tick reaches its state.
  QTest::mouseClick(Child<QCheckBox>(god, "GodLocationSuedCheckBox"), Qt::LeftButton);
  // The checkbox is ticked by a real click on the new widget, and the tick shows up in the new
  // block's state.
  EXPECT_TRUE(Page.GodEditor()->GodLocationSuedCheckBox.Checked());
}

// Hiding and showing the page must reuse its widgets, keeping the same pointers and the typed text
// in both widget and model.
TEST_F(ReconWidgets, ShowingThePageAgainKeepsItsBlocksAndTheirContents) {
  QtReconEditorForm* third = Widget.ReconEditorWidget(3);
  QWidget* god = Widget.Recon7Widget();
  QTest::keyClicks(Child<QLineEdit>(third, "CoordFromEdit"), "1A+3");

  Widget.hide();
  Widget.show();

  EXPECT_EQ(Widget.ReconEditorWidget(3), third);
  EXPECT_EQ(Widget.Recon7Widget(), god);
  EXPECT_EQ(Child<QLineEdit>(third, "CoordFromEdit")->text(), "1A+3");
  EXPECT_EQ(Page.ReconEditor(3)->CoordFromEdit.Text(), "1A+3");
}

TEST_F(ReconWidgets, ThePageScrollsDownToTheGodBlock) {
  QScrollArea* scroll = Widget.ScrollArea();
  QWidget* god = Widget.Recon7Widget();
  // Margins of 0 ask for the god block's whole rectangle; the block is taller than no margin, so
  // scrolling is needed and the value rises above 0.
  scroll->ensureWidgetVisible(god, 0, 0);
  const QPoint top = god->mapTo(scroll->viewport(), QPoint(0, 0));
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  EXPECT_GE(top.y(), 0);
  EXPECT_LE(top.y() + god->height(), scroll->viewport()->height());
}

TEST_F(ReconWidgets, TheArrowIsPaintedDownTheMiddleOfItsPanel) {
  QtCairoPaintBox* arrow = Widget.ReconEditorWidget(2)->ArrowPanel();
  ASSERT_GT(arrow->height(), 24);
  const QImage image = arrow->grab().toImage();
  // grab() yields device pixels; logical coordinates are scaled by the ratio so the probes hit the
  // same spots on a high-DPI screen.
  const double ratio = image.devicePixelRatio();
  const auto at = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
  const int mid = arrow->width() / 2;
  // Black at the middle a quarter of the way down and 3 px left of the middle near the bottom; not
  // black 8 px left of the middle or in the bottom-left corner.
  EXPECT_EQ(at(mid, arrow->height() / 4), QColor(Qt::black));
  EXPECT_EQ(at(mid - 3, arrow->height() - 19), QColor(Qt::black));
  EXPECT_NE(at(mid - 8, arrow->height() / 4), QColor(Qt::black));
  EXPECT_NE(at(1, arrow->height() - 3), QColor(Qt::black));
}

TEST_F(ReconWidgets, TradeCenterComboShowsItsIconsAndDrawsItsRowsAsTheBlockSays) {
  QtReconEditorForm* block = Widget.ReconEditorWidget(1);
  QComboBox* combo = block->TradeCenterCombo();
  // Seven items, each with a non-null icon; the last is "Ruinenstadt".
  ASSERT_EQ(combo->count(), 7);
  EXPECT_EQ(combo->itemText(6), "Ruinenstadt");
  for (int i = 0; i < combo->count(); ++i) EXPECT_FALSE(combo->itemIcon(i).isNull()) << i;

  // One row drawn by the combo's own delegate.
  const auto drawRow = [&](int row, bool selected) {
    // A magenta fill makes any pixel the delegate leaves unpainted differ from every palette
    // colour checked below; (190,10) lies in the empty right part of the row, past icon and
    // caption.
    QImage image(200, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    option.palette = combo->palette();
    option.font = combo->font();
    option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
    combo->itemDelegate()->paint(&painter, option, combo->model()->index(row, 0));
    painter.end();
    return image;
  };
  // Closed to a player: grey rows.
  EXPECT_EQ(drawRow(0, false).pixelColor(190, 10), InactiveCaptionTextColor());
  // Until then the page is in the player's mode, so rows draw grey; after switching, a plain row
  // uses the Base colour and a selected one the Highlight colour.
  ClickRadioItem(Group("PlayerGMRadioGRoup"), 1);
  const QImage plain = drawRow(1, false);
  EXPECT_EQ(plain.pixelColor(190, 10), combo->palette().color(QPalette::Base));
  EXPECT_EQ(drawRow(1, true).pixelColor(190, 10), combo->palette().color(QPalette::Highlight));
  // The fortress cross at the left top corner, the caption from x = 20 on.
  EXPECT_LT(plain.pixelColor(8, 8).lightness(), 60);
  // Counts pixels between x 20 and 119 that differ from the background, to see that a caption was
  // drawn; column 18 must be all background, so icon and caption do not touch.
  int inked = 0;
  for (int x = 20; x < 120; ++x)
    for (int y = 0; y < 20; ++y) inked += plain.pixelColor(x, y) != plain.pixelColor(190, 10);
  EXPECT_GT(inked, 20);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(plain.pixelColor(18, y), plain.pixelColor(190, 10)) << y;

  // Picking from the list reaches the block.
  combo->activated(combo->findText("Markt"));
  EXPECT_EQ(Page.ReconEditor(1)->TradeCenterCombo.ItemIndex(), 2);
}

TEST_F(ReconWidgets, DestroyingThePageLetsGoOfTheBlockWidgets) {
  QPointer<QWidget> first = Widget.ReconEditorWidget(1);
  // FormDestroy deletes the block widgets, which the QPointer sees as null, and leaves no seventh
  // widget. A later switch to item 1 still builds a wizard editor and its widget.
  Page.FormDestroy();
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(Widget.Recon7Widget(), nullptr);
  QTest::mouseClick(Child<QGroupBox>(&Widget, "GodWizardRadioGroup")->findChildren<QRadioButton*>()[1],
                    Qt::LeftButton);
  ASSERT_NE(Page.WizardEditor(), nullptr);
  EXPECT_NE(qobject_cast<QtReconWizardEditorForm*>(Widget.Recon7Widget()), nullptr);
}

TEST(QtIcons, TradeCenterIconsAreSixteenPixelSymbolsInItemOrder) {
  const std::vector<QImage>& images = TradeCenterImages();
  // Seven images in the combo's item order, each 16 by 16.
  ASSERT_EQ(images.size(), 7u);
  std::set<QByteArray> pictures;
  for (size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(i);
    const QImage& image = images[i];
    EXPECT_EQ(image.size(), QSize(16, 16));
    int inked = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) inked += image.pixelColor(x, y).alpha() > 128;
    // "kein HZ" has no symbol; every other one some ink, none of it in the corners.
    if (i == 0)
      EXPECT_EQ(inked, 0);
    else
      EXPECT_GT(inked, 10);
    // Every corner stays fully transparent.
    for (const QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
      EXPECT_EQ(image.pixelColor(corner).alpha(), 0);
    // The raw bytes of each image go into a set, so seven entries at the end mean no two symbols
    // are identical.
    pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
  }
  EXPECT_EQ(pictures.size(), 7u);
  EXPECT_EQ(TradeCenterIcons().size(), 7u);
}

// Three battle-order blocks, each with 23 empty line edits, the "KF-Aufstellung" label and an
// empty memo.
TEST(BattleOrderWidgets, ThreeEmptyBlocksInAPageThatScrollsToTheThird) {
  TBattleOrderForm page;
  QtBattleOrderForm widget(page);
  widget.resize(800, 730);
  widget.show();

  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    QtBattleOrderEditorForm* block = widget.OrderEditorWidget(n);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(&block->Form(), page.OrderEditor(n));
    EXPECT_EQ(block->parentWidget()->objectName(), QString("Order%1Panel").arg(n));
    const QList<QLineEdit*> edits = block->findChildren<QLineEdit*>();
    EXPECT_EQ(edits.size(), 23);
    for (QLineEdit* edit : edits) EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_EQ(Child<QLabel>(block, "KfMapLabelPanel")->text(), "KF-Aufstellung");
    EXPECT_TRUE(Child<QPlainTextEdit>(block, "OrderMemo")->toPlainText().isEmpty());
  }

  QScrollArea* scroll = widget.ScrollArea();
  QWidget* third = widget.OrderEditorWidget(3);
  // At first the third block's top is at or below the viewport's bottom edge, so it is not in
  // sight until ensureWidgetVisible scrolls it in fully.
  EXPECT_GE(third->mapTo(scroll->viewport(), QPoint(0, 0)).y(), scroll->viewport()->height());
  scroll->ensureWidgetVisible(third, 0, 0);
  const QPoint top = third->mapTo(scroll->viewport(), QPoint(0, 0));
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  EXPECT_GE(top.y(), 0);
  EXPECT_LE(top.y() + third->height(), scroll->viewport()->height());

  // Typing into the third block reaches it; showing the page again keeps it.
  QTest::keyClicks(Child<QLineEdit>(third, "Edit21"), "12");
  // After hiding and showing, the third block is the same widget, and the "12" typed into Edit21
  // has reached the model.
  widget.hide();
  widget.show();
  EXPECT_EQ(widget.OrderEditorWidget(3), third);
  EXPECT_EQ(page.OrderEditor(3)->Edit21.Text(), "12");
}

TEST(ProtPageWidgets, SwitchingTheTabsWorksAndChangesNothingElse) {
  TProtPageForm page;
  QtProtPageForm widget(page);
  widget.resize(800, 730);
  widget.show();
  QTabWidget* tabs = widget.PageControl();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Stygien");
  EXPECT_EQ(tabs->tabText(1), "Eldrien");
  EXPECT_EQ(tabs->widget(0)->objectName(), "ProtStygienTabSheet");
  EXPECT_EQ(tabs->currentIndex(), 0);
  auto* list = Child<QTreeWidget>(&widget, "ListView1");
  EXPECT_EQ(list->headerItem()->text(0), "Typ");
  EXPECT_EQ(list->headerItem()->text(1), "Anzahl");
  // The second column of "ListView1" is 321 wide.
  EXPECT_EQ(list->columnWidth(1), 321);
  auto* horizontal = Child<QScrollBar>(&widget, "ScrollBar1");
  auto* vertical = Child<QScrollBar>(&widget, "ScrollBar2");

  // Clicks tab 1 and then tab 0. Each click must move the model's active page along, while both
  // scroll bars and their model positions stay at 50 and Panel2's caption stays unchanged.
  for (const int index : {1, 0}) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    EXPECT_EQ(tabs->currentIndex(), index);
    EXPECT_EQ(page.ProtPageControl.ActivePageIndex(), index);
    EXPECT_EQ(horizontal->value(), 50);
    EXPECT_EQ(vertical->value(), 50);
    EXPECT_EQ(page.ScrollBar1.Position(), 50);
    EXPECT_EQ(page.ScrollBar2.Position(), 50);
    EXPECT_EQ(Child<QLabel>(&widget, "Panel2")->text(), "Panel2");
  }
}

}  // namespace
