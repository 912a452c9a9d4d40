// "Gehe zu", the find panel and the report of a taken-over map as real windows on the
// offscreen platform, driven by keys and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/Application.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtGuard.h"
#include "qt/QtMainForm.h"
#include "qt/QtMapPageForm.h"
#include "qt/QtMapToolsForms.h"
#include "ShownText.h"
#include "WindowFixture.h"
#include "support/MapFileWriter.h"
#include "support/TestDialogs.h"
#include "support/TestFiles.h"

namespace {

// Fixture with a shown main window already switched to the map page; two cells carry notes with
// "Furt" in them, Stygien (10,30) and Eldrien (3,4), and later tests expect exactly these as find
// hits and the take-over target.
class MapToolsWindowTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    CreateApp();
    // The notes are set before ShowWindow, so the window opens on maps that already hold them.
    TGF& ford = App->MainForm->StygienMap->getElement(10, 30);
    ford.Notes = {"Furt über den Fluß"};
    TGF& raid = App->MainForm->EldrienMap->getElement(3, 4);
    raid.Notes = {"Überfall an der Furt"};
    ShowWindow();
    // The map page, where "Bearbeiten" is in the bar.
    QTabBar* bar = Window->PageControl()->tabBar();
    // Clicking the tab's centre switches pages through the tab bar, as a user would, rather than
    // setting the index directly.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TMainForm::MapPageIndex).center());
  }

  // The model form behind the map page, where the tests read selected and marked cells.
  TMapPageForm& MapPage() const { return *App->MapPageForm; }
  // Sends a sequence such as "Ctrl+G" to a chosen widget; the using declaration below keeps the
  // base class's Type overloads visible, which this declaration would otherwise hide, so
  // Type("Ctrl+G") with no target still compiles.
  void Type(QWidget* target, const char* sequence) {
    QTest::keySequence(target, QKeySequence(QString::fromUtf8(sequence)));
  }
  using TWindowTest::Type;
  // The window became the application's active one (it may follow its window's activation).
  static bool Activated(QWidget* window) {
    // qWaitFor processes events until the condition holds or its timeout passes, and then returns
    // false.
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
  }
  // Finds a child by object name; a missing one records a failure naming it, but the test goes on
  // with the null pointer.
  template <class W>
  W* Child(QWidget* parent, const char* name) const {
    auto* widget = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

};

TEST_F(MapToolsWindowTest, CtrlGOpensGoToEnterGoesAWrongEntryStaysAndEscapeCloses) {
  QtGoToDialog* dialog = Window->GoToDialog();
  Type("Ctrl+G");
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Gehe zu");
  EXPECT_TRUE(dialog->isModal());
  ASSERT_TRUE(Activated(dialog));
  QLineEdit* field = dialog->CoordCombo()->lineEdit();
  ASSERT_NE(field, nullptr);
  // The editable combo has the focus and hands the keys to its field.
  EXPECT_EQ(QApplication::focusWidget(), dialog->CoordCombo());

  // Eldrien has no J row, so Return leaves the dialog open and shows why.
  QTest::keyClicks(field, QString::fromUtf8("2J+0"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Child<QLabel>(dialog, "GoToMessageLabel")->text(), "Auf Eldrien gibt es keine J-Koordinatenreihe");

  // Selecting all first makes the next keys replace the rejected entry instead of adding to it.
  field->selectAll();
  QTest::keyClicks(field, QString::fromUtf8("2L'-11"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  // An accepted entry switches to the Eldrien tab, selects the cell (39,10), and gives the focus
  // back to that editor in the main window.
  EXPECT_EQ(Window->MapPage()->PageControl()->currentIndex(), TMapPageForm::EldrienPageIndex);
  EXPECT_EQ(MapPage().EldrienMapEditor->SelectedCell(), (TIntegerPoint{39, 10}));
  ASSERT_TRUE(Activated(Window.get()));
  EXPECT_EQ(QApplication::focusWidget(), Window->MapPage()->EldrienMapEditorWidget());

  // The drop-down keeps the entry; Escape closes and the next Ctrl+G opens again.
  Type("Ctrl+G");
  ASSERT_TRUE(dialog->isVisible());
  // Only the accepted entry was kept in the drop-down; the rejected "2J+0" was not added.
  EXPECT_EQ(dialog->CoordCombo()->count(), 1);
  EXPECT_EQ(dialog->CoordCombo()->currentText(), "2L'-11");
  QTest::keyClick(dialog->CoordCombo()->lineEdit(), Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // Both the Qt dialog and the model's form count as closed.
  EXPECT_FALSE(Main().GoToForm.Form.Visible());
  ASSERT_TRUE(Activated(Window.get()));
  Type("Ctrl+G");
  EXPECT_TRUE(dialog->isVisible());
  QTest::mouseClick(Child<QPushButton>(dialog, "GoToCancelButton"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
}

// The find panel is not modal, so the map stays usable while it is open and a hit can be shown
// without closing it.
TEST_F(MapToolsWindowTest, CtrlFSearchesOnEnterAClickShowsAHitAndAllAreMarked) {
  QtFindPanel* panel = Window->FindPanel();
  Type("Ctrl+F");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_FALSE(panel->isModal());
  ASSERT_TRUE(Activated(panel));
  EXPECT_EQ(QApplication::focusWidget(), panel->TextEdit());
  EXPECT_EQ(Child<QComboBox>(panel, "FindTerrainCombo")->currentText(), "beliebig");

  QTest::keyClicks(panel->TextEdit(), QString::fromUtf8("FURT"));
  QTest::keyClick(panel->TextEdit(), Qt::Key_Return);
  QTreeWidget* hits = panel->HitsList();
  // The search ignores case, since "FURT" finds both "Furt" notes; the Stygien hit comes first,
  // then the Eldrien one.
  ASSERT_EQ(hits->topLevelItemCount(), 2);
  EXPECT_EQ(hits->topLevelItem(1)->text(0), "Eldrien");
  EXPECT_EQ(hits->topLevelItem(1)->text(1), "2E'-47");
  EXPECT_EQ(hits->topLevelItem(1)->text(2), QString::fromUtf8("Notiz: Überfall an der Furt"));
  EXPECT_EQ(Child<QLabel>(panel, "FindResultLabel")->text(), "2 Treffer (Stygien 1, Eldrien 1)");

  // Clicking the centre of the row's rectangle in the viewport selects that row, as a mouse would.
  QTest::mouseClick(hits->viewport(), Qt::LeftButton, {}, hits->visualItemRect(hits->topLevelItem(1)).center());
  EXPECT_EQ(Window->MapPage()->PageControl()->currentIndex(), TMapPageForm::EldrienPageIndex);
  EXPECT_EQ(MapPage().EldrienMapEditor->SelectedCell(), (TIntegerPoint{3, 4}));
  EXPECT_TRUE(panel->isVisible()) << "the panel stays open";

  // Enter on the first hit.
  hits->setFocus();
  // Setting the current item and pressing Return checks the keyboard path to a hit, alongside the
  // mouse path above.
  hits->setCurrentItem(hits->topLevelItem(0));
  QTest::keyClick(hits, Qt::Key_Return);
  EXPECT_EQ(Window->MapPage()->PageControl()->currentIndex(), TMapPageForm::StygienPageIndex);
  EXPECT_EQ(MapPage().StygienMapEditor->SelectedCell(), (TIntegerPoint{10, 30}));
  EXPECT_TRUE(panel->isVisible());

  // Marking all puts each hit on its own map's editor and enables exporting the marked cells.
  QTest::mouseClick(Child<QPushButton>(panel, "FindMarkAllButton"), Qt::LeftButton);
  EXPECT_EQ(MapPage().StygienMapEditor->MarkedCells(), (std::vector<TIntegerPoint>{{10, 30}}));
  EXPECT_EQ(MapPage().EldrienMapEditor->MarkedCells(), (std::vector<TIntegerPoint>{{3, 4}}));
  QAction* exportMarked = Window->findChild<QAction*>(QStringLiteral("ExportMarkedGFMenuItem"));
  ASSERT_NE(exportMarked, nullptr);
  EXPECT_TRUE(exportMarked->isEnabled());

  QTest::keyClick(hits, Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(Main().FindForm.Form.Visible());
}

// The other player's file has two GFs: (10,30) with KF 1 terrain and an extra note, and a copy at
// (11,30), where the own map has water in KF 1 beforehand. So (10,30) is filled in, and (11,30) is
// the single conflict, reported as "KF 1".
TEST_F(MapToolsWindowTest, TakingOverShowsTheReportAndCtrlZTakesItBack) {
  kuvtest::TTestMapFile other;
  kuvtest::TTestGf gf;
  gf.X = 10;
  gf.Y = 30;
  gf.K(1).Terrain = 300;
  gf.Notes = {"Furt über den Fluß", "Zoll"};
  kuvtest::TTestGf conflict = gf;
  conflict.X = 11;
  other.Stygien = {gf, conflict};
  const std::string file = Dir / "other.map";
  kuvtest::SaveBytes(file, kuvtest::MapFileBytes(other));
  Main().StygienMap->getElement(11, 30).Kf(1).SetTerrain(TWater());

  // The queued file name answers the open-file dialog that the menu item raises.
  Dialogs.FileNames.push_back(file);
  QAction* takeOver = Window->findChild<QAction*>(QStringLiteral("TakeOverMapMenuItem"));
  ASSERT_NE(takeOver, nullptr);
  EXPECT_EQ(ShownText(takeOver), QString::fromUtf8("Karte eines Mitspielers übernehmen …"));
  takeOver->trigger();

  QtMergeReport* report = Window->MergeReport();
  ASSERT_TRUE(report->isVisible());
  EXPECT_EQ(report->windowTitle(), QString::fromUtf8("Karte eines Mitspielers übernehmen"));
  const QString summary = Child<QLabel>(report, "MergeSummaryLabel")->text();
  EXPECT_TRUE(summary.contains(QString::fromUtf8("KF ergänzt: 1 in 1 GF"))) << summary.toStdString();
  ASSERT_EQ(report->ConflictsList()->topLevelItemCount(), 1);
  EXPECT_EQ(report->ConflictsList()->topLevelItem(0)->text(2), "KF 1");
  EXPECT_EQ(Main().StygienMap->getElement(10, 30).Notes, (std::vector<std::string>{"Furt über den Fluß", "Zoll"}));

  QTest::mouseClick(Child<QPushButton>(report, "MergeReportCloseButton"), Qt::LeftButton);
  EXPECT_FALSE(report->isVisible());
  // Clicking the Stygien editor gives it the focus before Ctrl+Z; the test then expects one undo
  // to remove both the added note and the KF 1 terrain.
  QTest::mouseClick(Window->MapPage()->StygienMapEditorWidget(), Qt::LeftButton, {},
                    Window->MapPage()->StygienMapEditorWidget()->rect().center());
  Type("Ctrl+Z");
  EXPECT_EQ(Main().StygienMap->getElement(10, 30).Notes, (std::vector<std::string>{"Furt über den Fluß"}));
  EXPECT_EQ(Main().StygienMap->getElement(10, 30).Kf(1).Terrain().TerrainType(), TUnknown::Code);
}

}  // namespace
