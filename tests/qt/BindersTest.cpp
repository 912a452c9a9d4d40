// The Qt binding of control states and of the paint box: the user's actions reach the
// states and their handlers, and what the program sets shows without running a handler.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <string>
#include <vector>

#include "controls/ControlStates.h"
#include "controls/PaintBox.h"
#include "qt/QtBinders.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtDialogs.h"

TEST(QtBinders, CheckBoxClicksReachTheHandlerAndProgramTicksDoNot) {
  // A real click flips the box from unchecked to checked and runs OnClick once. SetChecked and
  // SetEnabled from the program then reach the widget but run no handler, so clicks ends as the
  // single entry {true}.
  TCheckBoxState state("WallECheckBox", "", 1);
  std::vector<bool> clicks;
  // The handler records the Checked value the state holds when it runs. The vector therefore shows
  // both how often the handler ran and what it saw.
  state.OnClick = [&](TControlState& s) { clicks.push_back(static_cast<TCheckBoxState&>(s).Checked()); };
  QCheckBox box;
  BindCheckBox(state, &box);
  box.show();
  // The binder gives the widget the state's name as its Qt object name. Tests elsewhere find
  // widgets by that name.
  EXPECT_EQ(box.objectName(), "WallECheckBox");

  QTest::mouseClick(&box, Qt::LeftButton);
  EXPECT_TRUE(state.Checked());
  // A program-side change: it must uncheck the widget without adding to clicks.
  state.SetChecked(false);
  EXPECT_FALSE(box.isChecked());
  state.SetEnabled(false);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_EQ(clicks, (std::vector<bool>{true}));
}

// The handler runs on mouse-down and is what checks the state. The second click on the already
// checked button still runs the handler, which is why downs holds the same name twice.
TEST(QtBinders, RadioButtonsActOnMouseDownAndStayAsTheStateSays) {
  TRadioButtonGroup group;
  TRadioButtonState ne("FlowDirectionNERadioButton"), e("FlowDirectionERadioButton");
  // The links are set in both directions by hand before any binding: each state points at the
  // group, and the group lists its buttons.
  for (TRadioButtonState* b : {&ne, &e}) {
    b->Group = &group;
    group.Buttons.push_back(b);
  }
  std::vector<std::string> downs;
  for (TRadioButtonState* b : {&ne, &e})
    b->OnMouseDown = [&](TControlState& s) {
      downs.push_back(s.Name());
      static_cast<TRadioButtonState&>(s).SetChecked(true);
    };
  ne.SetChecked(true);
  QWidget host;
  // Both radio buttons share one parent, so Qt's own auto-exclusive grouping of sibling radio
  // buttons applies as well.
  auto* qne = new QRadioButton(&host);
  auto* qe = new QRadioButton(&host);
  // The layout gives the two buttons separate places, so a click at a button's centre lands on
  // that button only.
  auto* layout = new QVBoxLayout(&host);
  layout->addWidget(qne);
  layout->addWidget(qe);
  BindRadioButton(ne, qne);
  BindRadioButton(e, qe);
  host.show();

  QTest::mouseClick(qe, Qt::LeftButton);
  EXPECT_TRUE(e.Checked());
  EXPECT_TRUE(qe->isChecked());
  EXPECT_FALSE(qne->isChecked());
  QTest::mouseClick(qe, Qt::LeftButton);  // a checked button stays checked
  EXPECT_TRUE(qe->isChecked());
  EXPECT_EQ(downs, (std::vector<std::string>{"FlowDirectionERadioButton", "FlowDirectionERadioButton"}));
}

TEST(QtBinders, CombosEditsAndListsForwardTheUsersChoice) {
  TComboState combo("HZCombo");
  combo.SetItems({"kein HZ", "Festung", "Markt"});
  // The combo starts at index 0, so one Down key moves it to index 1.
  combo.SetItemIndex(0);
  std::vector<int> chosen;
  // OnChange records the index the state holds once the user's change has reached it.
  combo.OnChange = [&](TControlState& s) { chosen.push_back(static_cast<TComboState&>(s).ItemIndex()); };
  QComboBox qcombo;
  BindCombo(combo, &qcombo);
  // Items set on the state before binding are copied into the widget: three items, count 3.
  EXPECT_EQ(qcombo.count(), 3);
  qcombo.show();
  qcombo.setFocus();
  // Down on a focused closed combo selects the next item. This is a user change, so the handler
  // runs once and records 1.
  QTest::keyClick(&qcombo, Qt::Key_Down);
  EXPECT_EQ(chosen, (std::vector<int>{1}));
  // Setting the index from the program moves the widget to 2 but leaves chosen at one entry.
  combo.SetItemIndex(2);
  EXPECT_EQ(qcombo.currentIndex(), 2);
  EXPECT_EQ(chosen.size(), 1u);

  TEditState edit("GFTradeCenterKFEdit");
  // With NumbersOnly the 'x' of "4x2" is refused, so only the two digits reach the text.
  edit.NumbersOnly = true;
  std::vector<std::string> texts;
  int done = 0;
  edit.OnChange = [&](TControlState& s) { texts.push_back(static_cast<TEditState&>(s).Text()); };
  edit.OnEditingDone = [&](TControlState&) { ++done; };
  QLineEdit qedit;
  BindEdit(edit, &qedit);
  qedit.show();
  QTest::keyClicks(&qedit, "4x2");
  // Return ends the edit and runs OnEditingDone once, as the count of 1 shows.
  QTest::keyClick(&qedit, Qt::Key_Return);
  EXPECT_EQ(edit.Text(), "42") << "only digits can be typed";
  EXPECT_EQ(texts.back(), "42");
  EXPECT_EQ(done, 1);
  // SetText from the program reaches the widget. The count of two recorded texts still matches the
  // two accepted digits, so SetText ran no OnChange.
  edit.SetText("7");
  EXPECT_EQ(qedit.text(), "7");
  EXPECT_EQ(texts.size(), 2u);

  TListViewState list("OwnerListView");
  // One column: its caption and its width of 156.
  list.Columns = {{"Besitzer", 156}};
  list.AddRow({"Niemand", {}, {}});
  list.AddRow({"Ulf", {}, {}});
  std::vector<int> selected;
  // The selection handler gets the row's index, not the row itself.
  list.OnSelectItem = [&](TListViewState&, int index) { selected.push_back(index); };
  QTreeWidget qlist;
  BindListView(list, &qlist);
  qlist.show();
  // Rows are drawn in the viewport, so the click goes there, at the centre of the second row's
  // rectangle. That row is index 1.
  QTest::mouseClick(qlist.viewport(), Qt::LeftButton, {}, qlist.visualItemRect(qlist.topLevelItem(1)).center());
  EXPECT_EQ(selected, (std::vector<int>{1}));
  // Selecting row 0 from the program moves Qt's current item but runs no handler, so selected
  // keeps its one entry.
  list.SetSelected(0);
  EXPECT_EQ(qlist.indexOfTopLevelItem(qlist.currentItem()), 0);
  EXPECT_EQ(selected.size(), 1u);
}

// Long lists cost one insertion however many rows they have, and a new selection or
// a letter typed walks none of them.
TEST(QtBinders, ListsAndCombosTakeManyRowsInOneInsertion) {
  constexpr int Count = 3000;
  TListViewState list("OwnerListView");
  list.Columns = {{"Besitzer", 156}};
  QTreeWidget qlist;
  BindListView(list, &qlist);
  int inserted = 0;
  int changed = 0;
  // rowsInserted fires once per insertion batch, however many rows the batch holds. dataChanged
  // counts edits to existing items.
  QObject::connect(qlist.model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
  QObject::connect(qlist.model(), &QAbstractItemModel::dataChanged, [&] { ++changed; });
  std::vector<TListRow> rows;
  for (int i = 0; i < Count; ++i) rows.push_back({"Name " + std::to_string(i), {}, {}});
  // All 3000 rows arrive through one insertion, so inserted ends at exactly 1.
  list.SetRows(rows);
  ASSERT_EQ(qlist.topLevelItemCount(), Count);
  EXPECT_EQ(qlist.topLevelItem(Count - 1)->text(0), QString::fromLatin1("Name 2999"));
  EXPECT_EQ(inserted, 1);
  // Changing the selection edits no item, so changed stays 0.
  list.SetSelected(5);
  EXPECT_EQ(qlist.indexOfTopLevelItem(qlist.currentItem()), 5);
  EXPECT_EQ(changed, 0);
  // Editing a row through Row() changes only the state. Repaint pushes it to the widget as one
  // dataChanged.
  list.Row(7).Caption = "Graf";
  list.Repaint();
  EXPECT_EQ(qlist.topLevelItem(7)->text(0), QString::fromLatin1("Graf"));
  EXPECT_EQ(changed, 1);
  // Deleting row 0 shifts every later row up by one, so the row captioned at index 7 now sits at
  // index 6.
  list.DeleteRow(0);
  ASSERT_EQ(qlist.topLevelItemCount(), Count - 1);
  EXPECT_EQ(qlist.topLevelItem(6)->text(0), QString::fromLatin1("Graf"));
  // SetRows with two rows replaces all 2999 rows, leaving "Name 0" and "Name 1".
  list.SetRows({rows.begin(), rows.begin() + 2});
  EXPECT_EQ(qlist.topLevelItemCount(), 2);
  EXPECT_EQ(qlist.topLevelItem(1)->text(0), QString::fromLatin1("Name 1"));

  TComboState combo("OwnerEdit");
  combo.Editable = true;
  combo.Sorted = true;
  QComboBox qcombo;
  BindCombo(combo, &qcombo);
  int comboInserted = 0;
  QObject::connect(qcombo.model(), &QAbstractItemModel::rowsInserted, [&] { ++comboInserted; });
  std::vector<std::string> names;
  // The names run downwards from "Name 3000" to "Name 1". The state's index of "Name 1" is
  // therefore Count - 1 = 2999.
  for (int i = Count; i > 0; --i) names.push_back("Name " + std::to_string(i));
  combo.SetItems(names);
  ASSERT_EQ(qcombo.count(), Count);
  EXPECT_EQ(comboInserted, 1);
  // The sorted widget orders by text, so "Name 1" comes before "Name 10" and "Name 100". Each
  // widget row's data keeps the state's own index.
  EXPECT_EQ(qcombo.itemText(0), QString::fromLatin1("Name 1"));
  EXPECT_EQ(qcombo.itemText(1), QString::fromLatin1("Name 10"));
  EXPECT_EQ(qcombo.itemData(0).toInt(), Count - 1);  // the state's index of "Name 1"
  combo.SetText("Na");
  // The state's index 2999 is found through the item data and lands on widget row 0, where "Name
  // 1" was sorted. This happens with the text "Na" already set.
  combo.SetItemIndex(Count - 1);
  EXPECT_EQ(qcombo.currentIndex(), 0);
  // Neither the text nor the index change inserted any rows.
  EXPECT_EQ(comboInserted, 1);
}

// The memo shows the state's shown lines; typing leaves the cursor where it is, and an
// empty memo holds no line at all.
TEST(QtBinders, MemoTypingKeepsTheCursorAndAnEmptyMemoHasNoLines) {
  TMemoState memo("GFNotesMemo");
  // The state's lines are set before binding, so the widget opens with both lines.
  memo.SetLines({"mit\u00A0festem Leerzeichen", "zwei"});
  QPlainTextEdit qmemo;
  BindMemo(memo, &qmemo);
  qmemo.show();
  QTextCursor cursor = qmemo.textCursor();
  // Position 3 lies right after "mit". The two typed letters go in there and move the cursor to 3
  // + 2 = 5, as checked next.
  cursor.setPosition(3);
  qmemo.setTextCursor(cursor);
  QTest::keyClicks(&qmemo, "XY");
  EXPECT_EQ(qmemo.textCursor().position(), 5);
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"mitXY festem Leerzeichen", "zwei"}));
  // Deleting everything leaves an empty document. Lines() then holds no entry at all, not one
  // empty line.
  qmemo.selectAll();
  QTest::keyClick(&qmemo, Qt::Key_Delete);
  EXPECT_TRUE(memo.Lines().empty());
}

TEST(QtBinders, MenuBarFollowsItsMenusAndSuspendedActionsDoNotFire) {
  // Each menu takes its caption as the second constructor argument. The bar itself has none.
  TMenuItemState bar("MainMenu"), file("FileMenu", "Datei"), edit("EditMenu", "Bearbeiten");
  TMenuItemState quit("QuitMenuItem", "Beenden"), undoItem("EditUndoMenuItem", "Zurücknehmen");
  quit.ShortCut = "Ctrl+Q";
  file.Add(quit);
  edit.Add(undoItem);
  // The bar holds the two menus, and each menu holds one item, added before the bar is bound.
  bar.Add(file);
  bar.Add(edit);
  QWidget window;
  auto* qbar = new QMenuBar(&window);
  // The bar is a child of window, so findChild on window can later reach the actions the binder
  // creates.
  BindMenuBar(bar, qbar);
  // The titles come from the bar's top-level actions, in the order the bar shows them.
  const auto titles = [&] {
    QStringList t;
    for (QAction* a : qbar->actions()) t << a->text();
    return t;
  };
  EXPECT_EQ(titles(), (QStringList{"Datei", "Bearbeiten"}));
  // Removing edit from the state removes its entry from the bar. Inserting it at index 1 puts it
  // back after "Datei".
  bar.Remove(edit);
  EXPECT_EQ(titles(), (QStringList{"Datei"}));
  bar.Insert(1, edit);
  EXPECT_EQ(titles(), (QStringList{"Datei", "Bearbeiten"}));
  // Actions carry their state's name as object name, which is how this lookup finds the item.
  auto* quitAction = window.findChild<QAction*>("QuitMenuItem");
  ASSERT_NE(quitAction, nullptr);
  EXPECT_EQ(quitAction->shortcut(), QKeySequence("Ctrl+Q"));

  TActionListState list("MapEditActionList");
  TActionState undo("MapEditUndoAction", "Zurücknehmen");
  undo.ShortCut = "Ctrl+Z";
  list.Add(undo);
  int runs = 0;
  undo.OnExecute = [&](TControlState&) { ++runs; };
  QAction qundo(&window);
  window.addAction(&qundo);
  BindAction(undo, &qundo);
  // The alternate shortcut is set after binding and reaches the action only through Refresh. The
  // primary shortcut comes first in the list.
  undo.AlternateShortCuts = {"Alt+Backspace"};
  undo.Refresh();
  EXPECT_EQ(qundo.shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
  // Suspending the list disables its action. The trigger that follows while suspended runs
  // nothing; the one after resuming runs OnExecute, so runs ends at 1.
  list.SetSuspended(true);
  EXPECT_FALSE(qundo.isEnabled());
  qundo.trigger();
  list.SetSuspended(false);
  qundo.trigger();
  EXPECT_EQ(runs, 1);
}

TEST(QtBinders, MenuSeparatorsAreBareLines) {
  // A caption of "-" makes the item a separator.
  TMenuItemState popup("KFMapPopupMenu"), fill("FillMenuItem", "GF füllen mit"), line("SeparatorMenuItem", "-");
  TMenuItemState erase("GFDeleteMenuItem", "GF löschen");
  // The items are added in this order, so the separator is action index 1 of the menu.
  for (TMenuItemState* item : {&fill, &line, &erase}) popup.Add(*item);
  QMenu menu;
  BindMenu(popup, &menu);
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_TRUE(actions[1]->text().isEmpty()) << "no caption beside the line";
  EXPECT_EQ(actions[2]->text(), "GF löschen");
  // Disabling the separator's state refreshes the action, and its text stays empty even then.
  line.SetEnabled(false);
  EXPECT_TRUE(actions[1]->text().isEmpty());
}

// Access keys mark their letter, a '&' of a caption stays a character; an exclusive
// group shows radio marks; room for a mark shows no box that never ticks.
TEST(QtBinders, MenusShowAccessKeysRadioMarksAndRoomWithoutABox) {
  TMenuItemState popup("Popup"), fill("FillMenuItem", "GF füllen mit"), both("BothMenuItem", "Schwert & Schild");
  TMenuItemState kf("RenderingKFMenuItem", "KF Karte"), simple("RenderingSimplifiedMenuItem", "Vereinfacht");
  TMenuItemState corner("SetExportRegionULMenuItem", "Linke Obere Ecke");
  for (TMenuItemState* item : {&fill, &both, &kf, &simple, &corner}) popup.Add(*item);
  // SetAccessKey takes Qt's '&' syntax: '&' marks the next letter, and "&&" stands for one literal
  // ampersand. Both captions are accepted here.
  ASSERT_TRUE(fill.SetAccessKey("GF &füllen mit"));
  ASSERT_TRUE(both.SetAccessKey("Schwert && &Schild"));
  // Both rendering items are radio items, so they share one exclusive action group. The corner
  // item is not in it.
  for (TMenuItemState* item : {&kf, &simple}) item->RadioItem = true;
  kf.SetChecked(true);
  corner.ShowCheckRoom = true;
  std::vector<std::string> clicked;
  // Every item records its name when clicked. Only the item chosen by the access key should
  // appear.
  for (TMenuItemState* item : {&fill, &both, &kf, &simple, &corner})
    item->OnClick = [&clicked](TControlState& s) { clicked.push_back(s.Name()); };

  QMenu menu;
  BindMenu(popup, &menu);
  // Actions carry their state's name as object name.
  const auto action = [&](const char* name) { return menu.findChild<QAction*>(QString::fromLatin1(name)); };
  // The action text keeps the '&' marks as written, so Qt underlines the access letter and shows
  // "&&" as one '&'.
  EXPECT_EQ(action("FillMenuItem")->text(), QString::fromUtf8("GF &füllen mit"));
  EXPECT_EQ(action("BothMenuItem")->text(), QString::fromUtf8("Schwert && &Schild"));

  QActionGroup* group = action("RenderingKFMenuItem")->actionGroup();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->isExclusive());
  EXPECT_EQ(action("RenderingSimplifiedMenuItem")->actionGroup(), group);
  EXPECT_TRUE(action("RenderingSimplifiedMenuItem")->isCheckable());
  EXPECT_EQ(group->checkedAction(), action("RenderingKFMenuItem"));
  // Checking the second radio item first and then unchecking the first moves the group's checked
  // action to the second.
  simple.SetChecked(true);
  kf.SetChecked(false);
  EXPECT_EQ(group->checkedAction(), action("RenderingSimplifiedMenuItem"));

  // ShowCheckRoom gives the action an icon, which holds the room a mark would take, but no check
  // box and no group.
  QAction* room = action("SetExportRegionULMenuItem");
  EXPECT_FALSE(room->isCheckable()) << "no empty check box";
  EXPECT_FALSE(room->icon().isNull()) << "an empty picture keeps the mark's room";
  EXPECT_EQ(room->actionGroup(), nullptr);

  // The letter chooses its item in the open menu.
  menu.popup(QPoint(10, 10));
  // The key press below only reaches a menu that is shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  // 'F' matches the marked letter of "GF &füllen mit", so only FillMenuItem is clicked. The 'S'
  // marked in the second caption is never pressed.
  QTest::keyClick(&menu, Qt::Key_F);
  EXPECT_EQ(clicked, std::vector<std::string>{"FillMenuItem"});
}

namespace {
// Records what the paint widget forwards: key codes, typed characters and wheel events.
class TRecordingBox : public TCairoPaintBox {
 public:
  std::vector<int> Keys;
  std::vector<char32_t> Typed;
  std::vector<TWheelEvent> Wheels;
  // Besides recording the code, the handler writes 0 back through the reference the caller passes.
  void KeyDown(int& key, TShiftState) override {
    Keys.push_back(key);
    key = 0;
  }
  void KeyPress(char32_t& key) override { Typed.push_back(key); }
  // The handler returns true for every wheel event it records.
  bool MouseWheel(const TWheelEvent& event) override {
    Wheels.push_back(event);
    return true;
  }
};
}  // namespace

TEST(QtCairoPaintBox, ForwardsKeysTypedCharactersAndTheWheelAndLetsGoOfADeadBox) {
  auto box = std::make_unique<TRecordingBox>();
  QtCairoPaintBox widget(*box);
  widget.resize(120, 80);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  // Once shown, the box reports the widget's width of 120 and has a drawing context.
  EXPECT_EQ(box->Width(), 120);
  EXPECT_TRUE(box->HasContext());

  QTest::keyClick(&widget, Qt::Key_2);
  QTest::keyClick(&widget, Qt::Key_Comma);
  QTest::keyClick(&widget, Qt::Key_NumberSign, Qt::NoModifier);
  // '2' and the comma arrive as key codes. The number sign reaches KeyDown not at all and arrives
  // only as a typed character.
  EXPECT_EQ(box->Keys, (std::vector<int>{'2', Key::Comma}));
  EXPECT_EQ(box->Typed.back(), U'#');

  // Qt counts 120 units of angle delta for one wheel notch, so -240 on the y axis is two notches
  // down. The test expects StepsY to be -2.0. The position (10, 20) gives Y 20, and Ctrl gives
  // ssCtrl.
  QWheelEvent wheel(QPointF(10, 20), widget.mapToGlobal(QPointF(10, 20)), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &wheel);
  ASSERT_EQ(box->Wheels.size(), 1u);
  EXPECT_EQ(box->Wheels[0].StepsY, -2.0);
  EXPECT_EQ(box->Wheels[0].Shift, ssCtrl);
  EXPECT_EQ(box->Wheels[0].Y, 20);

  // Destroying the box clears the widget's pointer to it, so Box() returns null afterwards.
  box.reset();
  EXPECT_EQ(widget.Box(), nullptr);
  widget.resize(60, 60);
  widget.repaint();  // paints an empty area instead of a freed box
}

TEST(QtDialogs, FiltersCarryTheirRealPatterns) {
  // Each case pairs a filter in "name|pattern|name|pattern" form with the Qt name filters expected
  // from it.
  const struct {
    const char* Filter;
    QStringList Expected;
  } cases[] = {
      {"Portable Document Format (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*",
       {"Portable Document Format (*.pdf)", "Alle Dateien (*.*)"}},
      // Written patterns that Qt would read wrongly are replaced by the real ones.
      {"Portable Network Graphics (.png)|*.png|Alle Dateien(*.*)|*.*",
       {"Portable Network Graphics (*.png)", "Alle Dateien (*.*)"}},
      {"Bilder|*.png;*.svg", {"Bilder (*.png *.svg)"}},
      {"", {}},
  };
  // A failure names the filter string that produced it.
  for (const auto& c : cases) EXPECT_EQ(QtDialogs::NameFilters(c.Filter), c.Expected) << c.Filter;
}
