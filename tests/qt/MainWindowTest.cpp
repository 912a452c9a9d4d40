// The real main window on the offscreen platform, in a temporary working folder:
// its tabs, menus and shortcuts, the map page and the GF editor, exports, saving and
// quitting, driven by mouse clicks and key sequences.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "ShownText.h"
#include "app/Application.h"
#include "qt/QtApplication.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtGuard.h"
#include "qt/QtMainForm.h"
#include "qt/QtMapPageForm.h"
#include "WindowFixture.h"
#include "support/CairoStaticsAtExit.h"
#include "support/MapFileWriter.h"
#include "support/StoredMap.h"
#include "support/TestDialogs.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture: the base setup runs first, then the application is created and
// its main window shown. Every test therefore starts on the GF editor page with the focus on its
// map editor, as the first test checks.
class MainWindowTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    CreateApp();
    // The window is shown before any test body runs, because the tests read
    // QApplication::focusWidget and click tab rectangles, and both need a visible window.
    ShowWindow();
  }

  // StygienView is the editor model behind the Stygien map. The tests compare its cells and
  // selection with clicks on StygienWidget, the Qt widget that paints it.
  TGFMapEditor& StygienView() const { return *App->MapPageForm->StygienMapEditor; }
  QtCairoPaintBox* KFMapEditorWidget() const { return Window->KFMapEditorWidget(); }
  QtCairoPaintBox* StygienWidget() const { return Window->MapPage()->StygienMapEditorWidget(); }

  // The user clicks a tab of a page control.
  static void ClickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    // Clicks the centre of the tab's rectangle in the bar, so the switch takes the same mouse path
    // as the user's instead of setCurrentIndex.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }
  void ShowKarte() { ClickTab(Window->PageControl(), TMainForm::MapPageIndex); }
  void ShowGFEditor() { ClickTab(Window->PageControl(), TMainForm::GFEditorPageIndex); }
  // The world tabs sit on the map page, so the tests call ShowStygien only after ShowKarte.
  void ShowStygien() { ClickTab(Window->MapPage()->PageControl(), TMapPageForm::StygienPageIndex); }

  QAction* Action(const char* name) const {
    // Searches every descendant of the window by object name. A missing name is reported as a
    // non-fatal failure naming it, and null goes back to the caller.
    auto* action = Window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // The captions of the menus in the bar, and of those among them the user sees.
  QStringList BarMenus(bool visibleOnly) const {
    // With visibleOnly false, hidden menus are listed too, which tells a hidden menu apart from a
    // removed one. On the GF editor page, for example, BarMenus(false) gives Datei and Darstellung
    // but BarMenus(true) gives only Datei.
    QStringList titles;
    for (QAction* action : Window->menuBar()->actions())
      if (!visibleOnly || action->isVisible()) titles << ShownText(action);
    return titles;
  }

};

TEST_F(MainWindowTest, AfterStartTwoTabsShowTheGFEditorIsActiveAndItsMapEditorHasTheFocus) {
  EXPECT_EQ(Window->windowTitle(), "KUV Manager");
  EXPECT_EQ(Window->minimumSize(), QSize(800, 730));
  EXPECT_FALSE(Window->windowIcon().isNull());

  QTabWidget* tabs = Window->PageControl();
  EXPECT_EQ(tabs->objectName(), "ModulesPageControl");
  // Seven tabs exist, but the loop keeps only those with isTabVisible, so only the two captions
  // the user sees are compared, in tab order.
  ASSERT_EQ(tabs->count(), 7);
  QStringList shown;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) shown << tabs->tabText(i);
  EXPECT_EQ(shown, (QStringList{"Karte", "GF Editor"}));
  EXPECT_EQ(tabs->currentIndex(), TMainForm::GFEditorPageIndex);

  // Every page sits in its tab, the hidden ones too.
  for (const auto& [sheet, page] :
       {std::pair<TLabelState*, const char*>{&Main().MapTabSheet, "MapPageForm"},
        {&Main().GFEditorTabSheet, "KFEditForm"},
        {&Main().ProtTabSheet, "ProtPageForm"},
        {&Main().BattleOrderTabSheet, "BattleOrderForm"},
        {&Main().ReconTabSheet, "ReconForm"}}) {
    // TabSheet maps each sheet of the application model to its Qt tab. The tab's object name must
    // equal the sheet's Name(), and the page form must be a direct child of the tab, not nested
    // deeper.
    QWidget* tab = Window->TabSheet(*sheet);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->objectName(), QString::fromStdString(sheet->Name()));
    EXPECT_NE(tab->findChild<QWidget*>(QString::fromLatin1(page), Qt::FindDirectChildrenOnly), nullptr) << page;
  }
  // The list sheet is the exception: its tab exists but holds no widgets at all.
  EXPECT_EQ(Window->TabSheet(Main().ListTabSheet)->findChildren<QWidget*>().size(), 0);

  ASSERT_NE(KFMapEditorWidget(), nullptr);
  // The Qt focus and the model's Focused flag must agree, and the editor must show the initial GF.
  EXPECT_EQ(QApplication::focusWidget(), KFMapEditorWidget());
  EXPECT_TRUE(App->KFEditForm->KFMapEditor.Focused());
  EXPECT_EQ(&App->KFEditForm->KFMapEditor.GF(), Main().InitialGF);
  EXPECT_EQ(BarMenus(true), (QStringList{"Datei"}));
  // The map export is off and the GF export is on while the GF editor is current; the menu-bar
  // test shows these two swap on Karte.
  EXPECT_FALSE(Action("ExportAsMenuItem")->isEnabled());
  EXPECT_TRUE(Action("ExportKfMenuItem")->isEnabled());
}

// The GF editor's map has the focus from the start, so a typed "2" goes straight to KF 1 of the
// initial GF. Integer division by 100 keeps the hundreds digit, which the message calls highland.
TEST_F(MainWindowTest, AKeyTypedRightAfterStartEditsTheFirstKFOfTheFirstGF) {
  const TKf& kf = Main().InitialGF->Kf(1);
  const uint16_t before = kf.Terrain().TerrainType();
  Type("2");
  EXPECT_NE(kf.Terrain().TerrainType(), before);
  EXPECT_EQ(kf.Terrain().TerrainType() / 100, 3) << "a highland terrain";
}

TEST_F(MainWindowTest, AClickOnTheMapSelectsTheGFUnderThePointerAndFocusesTheMap) {
  ShowKarte();
  ShowStygien();
  ASSERT_TRUE(StygienWidget()->isVisible());
  // The offset (140, 70) from the centre picks a cell. The assert makes sure that cell is not
  // already selected, so the test cannot pass without the click changing the selection.
  const QPoint point = StygienWidget()->rect().center() + QPoint(140, 70);
  const TIntegerPoint expected = StygienView().CellAt(point.x(), point.y());
  ASSERT_NE(expected, StygienView().SelectedCell());
  QTest::mouseClick(StygienWidget(), Qt::LeftButton, {}, point);
  EXPECT_EQ(StygienView().SelectedCell(), expected);
  EXPECT_EQ(QApplication::focusWidget(), StygienWidget());
}

TEST_F(MainWindowTest, CutAndPasteKeysActOnKarteOnlyUndoAndRedoOnBothPages) {
  ShowKarte();
  ShowStygien();
  // A different point, (-140, 70), is used here. The assert rules out cell (50, 26), which the
  // message calls the GF editor's GF, so the later check that undo loads the map's GF into the
  // editor means something.
  const QPoint point = StygienWidget()->rect().center() + QPoint(-140, 70);
  QTest::mouseClick(StygienWidget(), Qt::LeftButton, {}, point);
  const TIntegerPoint cell = StygienView().SelectedCell();
  ASSERT_NE(cell, (TIntegerPoint{50, 26})) << "not the GF editor's GF";
  TGFMap& map = *Main().StygienMap;
  // The notes are set on the model directly, outside the history, so the history starts empty and
  // the first cut is its first step.
  map.getElement(cell.X, cell.Y).Notes = {"Furt"};
  // After a cut the cell can be unset, so the lambda checks IsUnset before reading the element and
  // reports an unset cell as having no notes.
  const auto notes = [&] {
    return map.IsUnset(cell.X, cell.Y) ? std::vector<std::string>{} : map.getElement(cell.X, cell.Y).Notes;
  };
  // Counts steps in the shared history of the map and the editor. Cut gives 1, paste 2, and undo
  // goes back to 1.
  const auto history = [&] { return Main().EditGFActionsClipboard.UndoCount(); };

  Type("Ctrl+X");
  EXPECT_EQ(notes(), std::vector<std::string>{});
  EXPECT_EQ(history(), 1u);
  Type("Ctrl+V");
  EXPECT_EQ(notes(), (std::vector<std::string>{"Furt"}));
  EXPECT_EQ(history(), 2u);
  Type("Ctrl+Z");
  EXPECT_EQ(notes(), std::vector<std::string>{});
  EXPECT_EQ(history(), 1u);

  ShowGFEditor();
  // Clicking the editor's map gives it the focus, and the assert makes sure the following keys
  // reach it.
  QTest::mouseClick(KFMapEditorWidget(), Qt::LeftButton, {}, KFMapEditorWidget()->rect().center());
  ASSERT_EQ(QApplication::focusWidget(), KFMapEditorWidget());
  // Paste, then cut. If either one acted, the notes would change or the history would grow past 1.
  for (const char* sequence : {"Ctrl+V", "Ctrl+X"}) Type(sequence);
  EXPECT_EQ(notes(), std::vector<std::string>{}) << "nothing pasted";
  EXPECT_EQ(history(), 1u);
  // All four items are disabled here, undo included, yet Ctrl+Z below still undoes. The key is
  // therefore not routed through this disabled action, since a disabled QAction does not fire its
  // shortcut.
  for (const char* item : {"EditUndoMenuItem", "EditCutMenuItem", "EditCopyMenuItem", "EditPasteMenuItem"})
    EXPECT_FALSE(Action(item)->isEnabled()) << item;

  // Undo takes back the cut made on the map, and the editor shows that GF.
  Type("Ctrl+Z");
  EXPECT_EQ(notes(), (std::vector<std::string>{"Furt"}));
  // Undo loads the restored GF into the editor; comparing addresses checks that the editor shows
  // the map's current element.
  EXPECT_EQ(&App->KFEditForm->KFMapEditor.GF(), &map.getElement(cell.X, cell.Y));
  // Redo makes the cut and the paste again, with either key.
  Type("Ctrl+Y");
  EXPECT_EQ(notes(), std::vector<std::string>{});
  // Ctrl+Y has redone the cut and Ctrl+Shift+Z now redoes the paste, so the history is back at 2
  // steps.
  Type("Ctrl+Shift+Z");
  EXPECT_EQ(notes(), (std::vector<std::string>{"Furt"}));
  EXPECT_EQ(history(), 2u);

  // Back on the map the menu's keys work again.
  ShowKarte();
  // Clicking the same point focuses the Stygien map again with the same cell selected, so the
  // menu's keys act on it once more.
  QTest::mouseClick(StygienWidget(), Qt::LeftButton, {}, point);
  Type("Ctrl+Z");
  EXPECT_EQ(notes(), std::vector<std::string>{});
  EXPECT_EQ(history(), 1u);
  Type("Ctrl+Shift+Z");
  EXPECT_EQ(notes(), (std::vector<std::string>{"Furt"}));
}

// The GF editor through its widgets: a wheel turned over a combo that has no focus
// changes nothing; keys, combos and typing are steps that Ctrl+Z and Ctrl+Y take
// back and make again, and in the notes Ctrl+Z is the field's own.
TEST_F(MainWindowTest, TheGFEditorsEditsAreUndoneByKeysAndNoWheelEditsByAccident) {
  // Undo and redo put copies into the map: the GF is looked up each time.
  const auto gf = [this]() -> TGF& { return Main().StygienMap->getElement(50, 26); };
  const auto terrain = [&] { return gf().Kf(1).Terrain().TerrainType(); };
  const uint16_t start = terrain();
  auto* combo = Window->findChild<QComboBox*>(QStringLiteral("TerrainCombo"));
  auto* notes = Window->findChild<QPlainTextEdit*>(QStringLiteral("GFNotesMemo"));
  ASSERT_TRUE(combo && notes);
  // Sends one downward notch (an angle delta of -120, which is 15 degrees in Qt's eighths of a
  // degree) straight to the widget's centre without moving the focus.
  const auto wheel = [](QWidget* target) {
    const QPointF at = target->rect().center();
    QWheelEvent event(at, target->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  };

  // Precondition: the KF map holds the focus and the combo does not, so the wheel must leave both
  // the terrain and the history unchanged.
  ASSERT_EQ(QApplication::focusWidget(), KFMapEditorWidget());
  wheel(combo);
  EXPECT_EQ(terrain(), start) << "a wheel over a combo without the focus";
  EXPECT_FALSE(Main().EditGFActionsClipboard.CanUndo());

  // The "2" adds one history step, and the wheel over the focused combo adds a second. That is why
  // two Ctrl+Z return to start and one Ctrl+Y returns to highland.
  Type("2");
  const uint16_t highland = terrain();
  ASSERT_NE(highland, start);
  combo->setFocus();
  wheel(combo);
  const uint16_t wheeled = terrain();
  EXPECT_NE(wheeled, highland) << "the focused combo takes the wheel";

  // The focus goes back to the map so that Ctrl+Z reaches the history and not the combo.
  KFMapEditorWidget()->setFocus();
  Type("Ctrl+Z");
  EXPECT_EQ(terrain(), highland);
  Type("Ctrl+Z");
  EXPECT_EQ(terrain(), start);
  Type("Ctrl+Y");
  EXPECT_EQ(terrain(), highland);

  // Clicking the viewport focuses the notes field, and the typed text reaches the GF notes as it
  // is typed.
  QTest::mouseClick(notes->viewport(), Qt::LeftButton);
  QTest::keyClicks(notes, QStringLiteral("Furt"));
  EXPECT_EQ(gf().Notes, std::vector<std::string>{"Furt"});
  // Taken after typing: Ctrl+Z in the focused field empties the notes through the field's own
  // undo, and leaves the terrain and this count untouched.
  const size_t steps = Main().EditGFActionsClipboard.UndoCount();
  Type("Ctrl+Z");
  EXPECT_EQ(gf().Notes, std::vector<std::string>{}) << "the field's own undo";
  EXPECT_EQ(terrain(), highland) << "not a step of the history";
  EXPECT_EQ(Main().EditGFActionsClipboard.UndoCount(), steps);
}

TEST_F(MainWindowTest, BearbeitenIsInTheMenuBarExactlyWhileKarteIsActive) {
  // Before any switch the bar holds no Bearbeiten. On the GF editor page Darstellung stays in the
  // bar but hidden. The two rounds check repeated switching.
  EXPECT_EQ(BarMenus(false), (QStringList{"Datei", "Darstellung"}));
  for (int round = 0; round < 2; ++round) {
    ShowKarte();
    EXPECT_EQ(BarMenus(false), (QStringList{"Datei", "Bearbeiten", "Darstellung"}));
    EXPECT_EQ(BarMenus(true), (QStringList{"Datei", "Bearbeiten", "Darstellung"}));
    EXPECT_TRUE(Action("ExportAsMenuItem")->isEnabled());
    EXPECT_FALSE(Action("ExportKfMenuItem")->isEnabled());
    ShowGFEditor();
    EXPECT_EQ(BarMenus(false), (QStringList{"Datei", "Darstellung"}));
    EXPECT_EQ(BarMenus(true), (QStringList{"Datei"}));
  }
  // "Im GF-Edior öffnen" from the map's popup switches by code and takes the menu out too.
  ShowKarte();
  QWidget* eldrien = Window->MapPage()->EldrienMapEditorWidget();
  // A context-menu event at (20, 20), with its matching global position, opens the popup. qWaitFor
  // then polls the event loop until the popup shows.
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20), eldrien->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(eldrien, &rightClick);
  QMenu* popup = Window->MapPage()->PopupMenu();
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
  // The popup is closed before the action is triggered by code, so it does not stay open over the
  // window.
  popup->hide();
  // Triggering the action switches the page in code rather than through a tab click; the checks
  // below show that the menu update and the focus follow that path too.
  Action("LoadIntoGFEditorMenuItem")->trigger();
  EXPECT_EQ(Window->PageControl()->currentIndex(), TMainForm::GFEditorPageIndex);
  EXPECT_EQ(BarMenus(false), (QStringList{"Datei", "Darstellung"}));
  EXPECT_EQ(QApplication::focusWidget(), KFMapEditorWidget());
}

TEST_F(MainWindowTest, TheThreeDarstellungItemsShowOneCheckMarkAndSetTheStyle) {
  ShowKarte();
  struct TStep {
    const char* Item;
    ERenderStyle Style;
  };
  // The protocol item is triggered twice. In an exclusive group, triggering the checked item keeps
  // it checked rather than clearing every mark.
  const TStep steps[] = {{"RenderingSimplifiedMenuItem", RenderStyleSimplified},
                         {"RenderingProtMenuItem", RenderStyleProtocol},
                         {"RenderingProtMenuItem", RenderStyleProtocol},  // the checked one again
                         {"RenderingKFMenuItem", RenderStyleClassic}};
  for (const TStep& step : steps) {
    Action(step.Item)->trigger();
    QStringList checked;
    for (const char* item : {"RenderingKFMenuItem", "RenderingSimplifiedMenuItem", "RenderingProtMenuItem"})
      if (Action(item)->isChecked()) checked << item;
    EXPECT_EQ(checked, QStringList{step.Item}) << step.Item;
    // Radio marks: the three items are one exclusive group.
    QActionGroup* group = Action(step.Item)->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions().size(), 3);
    EXPECT_EQ(group->checkedAction(), Action(step.Item));
    // Karte opens on Eldrien, yet the style is read from the Stygien view, so the item sets the
    // style of a view that is not shown.
    EXPECT_EQ(RenderStyleOf(StygienView().GFRenderer()), step.Style) << step.Item;
  }
}

TEST_F(MainWindowTest, AnExportThroughTheMenuWritesTheChosenFile) {
  const std::string gfFile = Dir / "gf.png";
  // Dialogs answers the save question with the file name given here and records each request, so
  // the suggested name and the title can be checked.
  Dialogs.FileNames = {gfFile};
  Action("ExportKfPNGMenuItem")->trigger();
  ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
  // A GF export suggests the GF's coordinate file-name text plus ".png". A map export suggests the
  // world's name, Eldrien, because that world tab is current.
  EXPECT_EQ(Dialogs.SaveRequests[0].FileName, Main().InitialGF->Coord.FileNameText() + ".png");
  // std::filesystem::file_size throws if the file does not exist, so an export that wrote nothing
  // fails the test.
  EXPECT_GT(fs::file_size(gfFile), 0u);

  ShowKarte();
  const std::string mapFile = Dir / "karte.svg";
  Dialogs.FileNames = {mapFile};
  Action("ExportAsSVGMenuItem")->trigger();
  ASSERT_EQ(Dialogs.SaveRequests.size(), 2u);
  EXPECT_EQ(Dialogs.SaveRequests[1].FileName, "Eldrien.svg");
  EXPECT_EQ(Dialogs.SaveRequests[1].Title, "Karte als SVG exportieren");
  EXPECT_GT(fs::file_size(mapFile), 0u);
}

TEST_F(MainWindowTest, CtrlSSavesTheMapAndQuittingWritesTheMapAndTheSettings) {
  const std::string mapFile = Dir / "Quolmira.map";
  const std::string iniFile = Dir / "KuvManager.ini";
  Type("4");
  const uint16_t typed = Main().InitialGF->Kf(1).Terrain().TerrainType();
  // StoredTerrain reads the terrain back from the map file. The assert makes sure the file held
  // another value, so the save can be seen.
  ASSERT_NE(kuvtest::StoredTerrain(mapFile), typed);
  Type("Ctrl+S");
  EXPECT_EQ(kuvtest::StoredTerrain(mapFile), typed);
  // Ctrl+S writes only the map; the settings file appears only on quitting.
  EXPECT_FALSE(fs::exists(iniFile));
  EXPECT_TRUE(Window->isVisible());

  // The "3" is an unsaved change, and quitting must store it: the stored terrain is compared with
  // the model's current one.
  Type("3");
  Type("Ctrl+Q");
  EXPECT_FALSE(Window->isVisible());
  EXPECT_TRUE(Main().Ended());
  EXPECT_EQ(kuvtest::StoredTerrain(mapFile), Main().InitialGF->Kf(1).Terrain().TerrainType());
  EXPECT_TRUE(fs::exists(iniFile));
  EXPECT_NE(kuvtest::ReadText(iniFile).find("[StartRegion]"), std::string::npos);
}

TEST_F(MainWindowTest, TheMapPageHasItsWorldTabsPopupAndStatusLine) {
  ShowKarte();
  QTabWidget* worlds = Window->MapPage()->PageControl();
  EXPECT_EQ(worlds->objectName(), "GFMapPageControl");
  EXPECT_EQ(worlds->tabPosition(), QTabWidget::West);
  ASSERT_EQ(worlds->count(), 2);
  EXPECT_EQ(worlds->tabText(0), "Eldrien");
  EXPECT_EQ(worlds->tabText(1), "Stygien");
  EXPECT_EQ(worlds->currentIndex(), TMapPageForm::EldrienPageIndex);

  QStringList items;
  for (QAction* action : Window->MapPage()->PopupMenu()->actions())
    items << (action->isSeparator() ? QStringLiteral("-") : ShownText(action));
  EXPECT_EQ(items, (QStringList{"Im GF-Edior öffnen", "-", "Ausschneiden", "Kopieren", "Einfügen", "-", "Markieren",
                                "Alle Markierungen löschen", "-", "Gehe zu …", "Zentrieren", "Zoom",
                                "Exportbereich festlegen"}));
  // The export corners keep the room of a mark, but show no box that never ticks.
  for (const char* corner : {"SetExportRegionULMenuItem", "SetExportRegionLRMenuItem"}) {
    EXPECT_FALSE(Action(corner)->isCheckable()) << corner;
    EXPECT_FALSE(Action(corner)->icon().isNull()) << corner;
  }
  // The zoom submenu holds seven items.
  QMenu* zoom = Action("ZoomMenuItem")->menu();
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->actions().size(), 7);

  ShowStygien();
  Action("Zoom50MenuItem")->trigger();
  // Zoom 50 % sets the view's cell radius to 32, and the status line ends with that percentage.
  EXPECT_EQ(StygienView().CellRadius(), 32);
  QLabel* status = Window->MapPage()->StatusLabel();
  EXPECT_EQ(status->objectName(), "StatusBar");
  // Moving the pointer fills the status line: world name, three spaces, the coordinate, three
  // spaces, then "Zoom" and the percentage.
  QTest::mouseMove(StygienWidget(), StygienWidget()->rect().center());
  EXPECT_TRUE(status->text().startsWith("Stygien   1")) << status->text().toStdString();
  EXPECT_TRUE(status->text().endsWith("Zoom 50 %")) << status->text().toStdString();
}

// ---- Keyboard ---------------------------------------------------------------------

// Alt and a menu's letter open that menu, F10 the first one; in an open menu the
// item's letter chooses it. The captions show no mark.
TEST_F(MainWindowTest, AltAndTheLetterOrF10OpenTheMenusAndALetterChoosesAnItem) {
  ShowKarte();
  EXPECT_EQ(BarMenus(true), (QStringList{"Datei", "Bearbeiten", "Darstellung"}));
  QMenuBar* bar = Window->menuBar();
  const auto menuOf = [&](const char* name) { return Action(name)->menu(); };
  const auto texts = [&] {
    QStringList t;
    for (QAction* action : bar->actions()) t << action->text();
    return t;
  };
  // The captions keep the mark of their access key. Darstellung's mark is on its "a", so Alt+A
  // opens it while Alt+D opens Datei.
  EXPECT_EQ(texts(), (QStringList{"&Datei", "&Bearbeiten", "D&arstellung"}));

  const std::pair<const char*, Qt::Key> menus[] = {
      {"FileMenu", Qt::Key_D}, {"EditMenu", Qt::Key_B}, {"RenderingMenu", Qt::Key_A}};
  for (const auto& [name, key] : menus) {
    // Each Alt key goes to the current focus widget, as the user's would. Afterwards the menu is
    // hidden and the bar's active action cleared, so the next key starts from a closed bar.
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    QMenu* menu = menuOf(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << name;
    menu->hide();
    bar->setActiveAction(nullptr);
  }

  StygienWidget()->setFocus();
  // F10 opens the first menu, Datei, even from the Stygien map widget.
  QTest::keyClick(StygienWidget(), Qt::Key_F10);
  QMenu* file = menuOf("FileMenu");
  ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  // "Karte exportieren als" by its letter, then "SVG" by its own.
  QTest::keyClick(file, Qt::Key_K);
  QMenu* exportAs = menuOf("ExportAsMenuItem");
  ASSERT_TRUE(QTest::qWaitFor([&] { return exportAs->isVisible(); }));
  // "S" chooses SVG in the submenu. The export runs from the event loop, so the test waits for its
  // save request.
  QTest::keyClick(exportAs, Qt::Key_S);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialogs.SaveRequests.empty(); }));
  EXPECT_EQ(Dialogs.SaveRequests.back().Title, "Karte als SVG exportieren");
}

// Ctrl+Tab, Ctrl+PgDown and their way back switch the two pages from wherever the
// focus is; the world tabs keep their own arrow keys.
TEST_F(MainWindowTest, ThePageKeysSwitchBetweenKarteAndGFEditorFromAnywhere) {
  auto* notes = Window->findChild<QPlainTextEdit*>(QStringLiteral("GFNotesMemo"));
  auto* terrain = Window->findChild<QComboBox*>(QStringLiteral("TerrainCombo"));
  ASSERT_TRUE(notes && terrain);
  QTabWidget* pages = Window->PageControl();
  struct TStep {
    QWidget* From;  // null: where the last step left the focus
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Page;
  };
  // With two visible pages each key toggles between them. Ctrl+Tab goes forward from the notes
  // field, Ctrl+PgDown from the combo, and Ctrl+PgUp goes back. Qt reports Shift+Tab as Backtab,
  // so both forms of the back key are tried.
  const TStep steps[] = {
      {notes, Qt::Key_Tab, Qt::ControlModifier, TMainForm::MapPageIndex},
      {nullptr, Qt::Key_Tab, Qt::ControlModifier, TMainForm::GFEditorPageIndex},
      {terrain, Qt::Key_PageDown, Qt::ControlModifier, TMainForm::MapPageIndex},
      {nullptr, Qt::Key_PageUp, Qt::ControlModifier, TMainForm::GFEditorPageIndex},
      {nullptr, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, TMainForm::MapPageIndex},
      {nullptr, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, TMainForm::GFEditorPageIndex},
  };
  for (const TStep& step : steps) {
    if (step.From) step.From->setFocus();
    QTest::keyClick(QApplication::focusWidget(), step.Key, step.Modifiers);
    EXPECT_EQ(pages->currentIndex(), step.Page) << QKeySequence(step.Key | step.Modifiers).toString().toStdString();
    const bool onKarte = step.Page == TMainForm::MapPageIndex;
    // Bearbeiten is in the bar exactly when Karte is current.
    EXPECT_EQ(BarMenus(false).contains("Bearbeiten"), onKarte);
    // The keys go on to the map shown.
    EXPECT_EQ(QApplication::focusWidget(), onKarte ? static_cast<QWidget*>(Window->MapPage()->EldrienMapEditorWidget())
                                                   : KFMapEditorWidget());
  }

  ShowKarte();
  QTabWidget* worlds = Window->MapPage()->PageControl();
  worlds->tabBar()->setFocus();
  // With the world tabs focused, Right moves to Stygien while the main page stays on Karte, so the
  // page keys do not take plain arrows.
  QTest::keyClick(worlds->tabBar(), Qt::Key_Right);
  EXPECT_EQ(worlds->currentIndex(), TMapPageForm::StygienPageIndex);
  EXPECT_EQ(pages->currentIndex(), TMainForm::MapPageIndex);
}

// The map's popup shows the keys of "Bearbeiten"; undo and paste are off while there
// is nothing to take back or to paste, in the bar and in the popup alike.
TEST_F(MainWindowTest, TheEditItemsShowTheirKeysAndAreOffWithNothingToDo) {
  ShowKarte();
  for (const auto& [popupItem, barItem] : {std::pair{"CutMenuItem", "EditCutMenuItem"},
                                           std::pair{"CopyMenuItem", "EditCopyMenuItem"},
                                           std::pair{"PasteMenuItem", "EditPasteMenuItem"}}) {
    // Each popup item must carry a key, and the same one as its item under Bearbeiten.
    EXPECT_FALSE(Action(popupItem)->shortcut().isEmpty()) << popupItem;
    EXPECT_EQ(Action(popupItem)->shortcut(), Action(barItem)->shortcut()) << popupItem;
  }
  const auto enabled = [&](const char* name) { return Action(name)->isEnabled(); };
  EXPECT_FALSE(enabled("EditUndoMenuItem"));
  EXPECT_FALSE(enabled("EditRedoMenuItem"));
  EXPECT_FALSE(enabled("EditPasteMenuItem"));
  EXPECT_FALSE(enabled("PasteMenuItem"));
  EXPECT_TRUE(enabled("EditCutMenuItem"));
  EXPECT_TRUE(enabled("EditCopyMenuItem"));

  // The click focuses the Eldrien map so the keys act there. Copying enables paste but not undo,
  // since it adds no step; cutting adds one.
  QTest::mouseClick(Window->MapPage()->EldrienMapEditorWidget(), Qt::LeftButton);
  Type("Ctrl+C");
  EXPECT_TRUE(enabled("EditPasteMenuItem"));
  EXPECT_TRUE(enabled("PasteMenuItem"));
  EXPECT_FALSE(enabled("EditUndoMenuItem"));
  Type("Ctrl+X");
  EXPECT_TRUE(enabled("EditUndoMenuItem"));
  EXPECT_EQ(Main().EditGFActionsClipboard.UndoCount(), 1u) << "one cut for one key, the popup's key shows only";
  Type("Ctrl+Z");
  EXPECT_FALSE(enabled("EditUndoMenuItem"));
  EXPECT_TRUE(enabled("EditRedoMenuItem"));
}

// The control that takes the keys wears a frame in the highlight colour.
TEST_F(MainWindowTest, TheMapThatHasTheFocusShowsAFrame) {
  // The highlight is read from the active palette. edge samples the leftmost pixel at half the
  // height of the widget as rendered.
  const QColor highlight = KFMapEditorWidget()->palette().color(QPalette::Active, QPalette::Highlight);
  const auto edge = [&] {
    QtCairoPaintBox* box = KFMapEditorWidget();
    return box->grab().toImage().pixelColor(0, box->height() / 2);
  };
  ASSERT_EQ(QApplication::focusWidget(), KFMapEditorWidget());
  EXPECT_EQ(edge(), highlight);
  Window->findChild<QPlainTextEdit*>(QStringLiteral("GFNotesMemo"))->setFocus();
  EXPECT_NE(edge(), highlight);
}

// With the pointer standing still over the map, the status line shows the GF that a
// wheel, "Zentrieren" or a zoom brought under it.
TEST_F(MainWindowTest, TheStatusLineFollowsTheMapUnderAStillPointer) {
  ShowKarte();
  ShowStygien();
  QLabel* status = Window->MapPage()->StatusLabel();
  QtCairoPaintBox* box = StygienWidget();
  const QPoint at = box->rect().center() + QPoint(90, 60);
  // Recomputes the expected text from the view's present state on each call: the GF under the
  // fixed point, its coordinate's parser text and the zoom percent. After a wheel, centring or a
  // zoom the new text can then be compared without moving the pointer.
  const auto expected = [&] {
    const std::optional<TIntegerPoint> cell = TMapPageForm::GFUnder(StygienView(), at.x(), at.y());
    EXPECT_TRUE(cell);
    const std::string coord =
        cell ? Main().StygienMap->CoordFactory().CreateCoordFromIndex(cell->X, cell->Y).ParserText() : "";
    return QString::fromStdString("Stygien   " + coord + "   Zoom " +
                                  std::to_string(TMapPageForm::ZoomPercent(StygienView())) + " %");
  };
  QTest::mouseMove(box, at);
  const QString first = status->text();
  EXPECT_EQ(first, expected());

  // Two notches (-240) scroll the view while the pointer stands still; the status must change
  // without any mouse move.
  QWheelEvent wheel(at, box->mapToGlobal(at), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(box, &wheel);
  EXPECT_NE(status->text(), first);
  EXPECT_EQ(status->text(), expected());

  const QString scrolled = status->text();
  // Centring moves another GF under the pointer, so the text changes again.
  Action("CenterGFMenuItem")->trigger();
  EXPECT_NE(status->text(), scrolled);
  EXPECT_EQ(status->text(), expected());
  Action("Zoom50MenuItem")->trigger();
  EXPECT_EQ(status->text(), expected());
  EXPECT_TRUE(status->text().endsWith("Zoom 50 %"));
}

TEST(QtApplicationTest, TheIconHoldsTheFourSizesWithATransparentCorner) {
  // The icon must offer 16, 32, 48 and 256 pixel sizes. At 256 the top-left pixel is fully
  // transparent and the centre fully opaque.
  const QIcon icon = KuvManagerIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (const int size : {16, 32, 48, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  const QImage image = icon.pixmap(QSize(256, 256)).toImage();
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(128, 128)), 255);
}

}  // namespace
