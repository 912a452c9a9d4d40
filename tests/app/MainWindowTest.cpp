// The main window: tab sheets and menus, the page-switch table and the "Bearbeiten"
// invariant, the rendering style, and every export item.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <random>

#include "AppFixture.h"
#include "support/CairoStaticsAtExit.h"
#include "support/ExportProbe.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using kuvtest::TBytes;

// A menu item or action cut down to name, caption and shortcut. The defaulted == compares member
// by member, so a whole menu can be checked against an expected list with one EXPECT_EQ.
struct TItem {
  std::string Name;
  std::string Caption;
  std::string ShortCut;
  bool operator==(const TItem&) const = default;
};

// GoogleTest finds this overload through argument-dependent lookup and uses it to print a
// mismatching TItem as name, quoted caption and shortcut.
void PrintTo(const TItem& item, std::ostream* os) {
  *os << item.Name << " \"" << item.Caption << "\" " << item.ShortCut;
}

// Takes only the direct children of the menu, in their order. Submenus are not entered, so each
// nested menu such as ExportAsMenuItem needs its own call.
std::vector<TItem> ItemsOf(const TMenuItemState& menu) {
  std::vector<TItem> items;
  for (const TMenuItemState* item : menu.Items) items.push_back({item->Name(), item->Caption(), item->ShortCut});
  return items;
}

// Create() only builds the form, so these are the states before any page change has run.
TEST_F(AppTest, TabSheetsInPageOrderWithFiveTabsHidden) {
  Create();
  struct TSheet {
    std::string Name;
    std::string Caption;
    bool Shown;
  };
  // The order here is the page index order the switch table relies on: 0 "Karte", 1 the GF editor,
  // and 2 to 6 the hidden pages, with 5 being "Kampfanweisung".
  const std::vector<TSheet> expected{{"MapTabSheet", "Karte", true},
                                     {"GFEditorTabSheet", "GF Editor", true},
                                     {"ProtTabSheet", "Protokoll", false},
                                     {"ListTabSheet", "Liste", false},
                                     {"ReconTabSheet", "Erkundung", false},
                                     {"BattleOrderTabSheet", "Kampfanweisung", false},
                                     {"OrdersTabSheet", "Handlungsanweisung", false}};
  // ASSERT rather than EXPECT, so the loop below never indexes past the end of Pages.
  ASSERT_EQ(Main().ModulesPageControl.Pages.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const TLabelState& sheet = *Main().ModulesPageControl.Pages[i];
    EXPECT_EQ(sheet.Name(), expected[i].Name);
    EXPECT_EQ(sheet.Caption(), expected[i].Caption);
    // A visibility mismatch prints only two bools, so the sheet name is streamed to say which tab
    // failed.
    EXPECT_EQ(sheet.Visible(), expected[i].Shown) << sheet.Name();
  }
  EXPECT_STREQ(TMainForm::Caption, "KUV Manager");
  EXPECT_STREQ(TApplication::Title, "KuvManager");
}

TEST_F(AppTest, MenuBarCaptionsShortcutsAndStartStates) {
  Create();
  const TMainForm& m = Main();
  // Compares pointers, so the bar must hold exactly these three menu objects in this order. Right
  // after creation "Bearbeiten" is in the bar even though it is hidden.
  EXPECT_EQ(m.MainMenu.Items,
            (std::vector<TMenuItemState*>{&Main().FileMenu, &Main().EditMenu, &Main().RenderingMenu}));
  EXPECT_EQ(m.FileMenu.Caption(), "Datei");
  EXPECT_EQ(ItemsOf(m.FileMenu), (std::vector<TItem>{{"ExportAsMenuItem", "Karte exportieren als", ""},
                                                     {"ExportKfMenuItem", "Kf exportieren als", ""},
                                                     {"ExportMarkedGFMenuItem", "Markierte GF exportieren als", ""},
                                                     {"TakeOverMapMenuItem", "Karte eines Mitspielers übernehmen …", ""},
                                                     {"SaveMenuItem", "Speichern", "Ctrl+S"},
                                                     {"N3", "-", ""},
                                                     {"QuitMenuItem", "Beenden", "Ctrl+Q"}}));
  // A caption of "-" alone proves nothing; IsSeparator checks that the item is really treated as a
  // separator.
  EXPECT_TRUE(m.N3.IsSeparator());
  EXPECT_EQ(ItemsOf(m.ExportAsMenuItem), (std::vector<TItem>{{"ExportAsPDFMenuItem", "PDF", ""},
                                                             {"ExportAsMultiPagePDFMenuItem", "Mehrseitiges PDF", ""},
                                                             {"ExportAsSVGMenuItem", "SVG", ""},
                                                             {"ExportAsPNGMenuItem", "PNG", ""}}));
  EXPECT_EQ(ItemsOf(m.ExportKfMenuItem),
            (std::vector<TItem>{{"ExportKfSVGMenuItem", "SVG", ""}, {"ExportKfPNGMenuItem", "PNG", ""}}));
  EXPECT_EQ(ItemsOf(m.ExportMarkedGFMenuItem),
            (std::vector<TItem>{{"ExportMarkedGFAsKVXMenuItem", "Austauschdatei", ""},
                                {"ExportMarkedGFAsPDFMenuItem", "PDF", ""},
                                {"ExportMarkedGFAsMultipagePDFMenuItem", "Mehrseitiges PDF", ""}}));
  EXPECT_EQ(m.EditMenu.Caption(), "Bearbeiten");
  EXPECT_EQ(ItemsOf(m.EditMenu), (std::vector<TItem>{{"EditUndoMenuItem", "Zurücknehmen", "Ctrl+Z"},
                                                     {"EditRedoMenuItem", "Wiederherstellen", "Ctrl+Y"},
                                                     {"EditCutMenuItem", "Ausschneiden", "Ctrl+X"},
                                                     {"EditCopyMenuItem", "Kopieren", "Ctrl+C"},
                                                     {"EditPasteMenuItem", "Einfügen", "Ctrl+V"},
                                                     {"N4", "-", ""},
                                                     {"EditGoToMenuItem", "Gehe zu …", "Ctrl+G"},
                                                     {"EditFindMenuItem", "Suchen …", "Ctrl+F"}}));
  EXPECT_EQ(m.RenderingMenu.Caption(), "Darstellung");
  EXPECT_EQ(ItemsOf(m.RenderingMenu), (std::vector<TItem>{{"RenderingKFMenuItem", "KF Karte", ""},
                                                          {"RenderingSimplifiedMenuItem", "Vereinfacht", ""},
                                                          {"RenderingProtMenuItem", "Protokoll", ""}}));

  // Before any page change, only Kf export is enabled, "Bearbeiten" and "Darstellung" are hidden,
  // and the classic KF style is the checked one.
  EXPECT_FALSE(m.ExportAsMenuItem.Enabled());
  EXPECT_TRUE(m.ExportKfMenuItem.Enabled());
  EXPECT_FALSE(m.ExportMarkedGFMenuItem.Enabled());
  EXPECT_FALSE(m.EditMenu.Visible());
  EXPECT_FALSE(m.RenderingMenu.Visible());
  EXPECT_TRUE(m.RenderingKFMenuItem.Checked());
  EXPECT_FALSE(m.RenderingSimplifiedMenuItem.Checked());
  EXPECT_FALSE(m.RenderingProtMenuItem.Checked());

  std::vector<TItem> actions;
  // The action list is ordered cut, copy, paste, undo, redo, unlike the Edit menu. The comparison
  // pins both the order and that each shortcut matches its menu item.
  for (const TActionState* a : m.MapEditActionList.Actions) actions.push_back({a->Name(), a->Caption(), a->ShortCut});
  EXPECT_EQ(actions, (std::vector<TItem>{{"MapEditCutAction", "Ausschneiden", "Ctrl+X"},
                                         {"MapEditCopyAction", "Kopieren", "Ctrl+C"},
                                         {"MapEditPasteAction", "Einfügen", "Ctrl+V"},
                                         {"MapEditUndoAction", "Zurücknehmen", "Ctrl+Z"},
                                         {"MapEditRedoAction", "Wiederherstellen", "Ctrl+Y"}}));
  // Redo answers to Ctrl+Y first and to Ctrl+Shift+Z as its only alternate.
  EXPECT_EQ(m.EditRedoMenuItem.AlternateShortCuts, std::vector<std::string>{"Ctrl+Shift+Z"});
}

// The letter an item's access key marks, lower case; empty without a key.
std::string AccessLetter(const TMenuItemState& item) {
  // A negative index (no key) or one past the caption yields the empty string, which
  // ExpectAccessKeys reports as a missing key. The index counts bytes, not characters.
  if (item.AccessKeyIndex < 0 || item.AccessKeyIndex >= static_cast<int>(item.Caption().size())) return {};
  const std::string& caption = item.Caption();
  // Example: in "Einfügen" with the key on "ü", at is 4; the loop takes the continuation byte at 5
  // and stops at 6, so letter is the two bytes of "ü".
  const auto at = static_cast<size_t>(item.AccessKeyIndex);
  // One UTF-8 character: its lead byte and the continuation bytes after it.
  size_t end = at + 1;
  while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80) ++end;
  std::string letter = caption.substr(at, end - at);
  // Only single-byte letters are lowered, so "D" and "d" compare equal. std::tolower needs a value
  // in unsigned char range, hence the cast.
  if (letter.size() == 1) letter[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(letter[0])));
  return letter;
}

// Every menu of the bar and every item in them has an access key, and no two items
// of one menu share a letter: Alt and the letter, or the letter in the open menu,
// choose exactly one item.
void ExpectAccessKeys(const TMenuItemState& menu) {
  // The letters already used in this menu; a menu holds few items, so a linear search is enough.
  std::vector<std::string> letters;
  for (const TMenuItemState* item : menu.Items) {
    // Separators carry no access key and take no letter.
    if (item->IsSeparator()) continue;
    const std::string letter = AccessLetter(*item);
    EXPECT_FALSE(letter.empty()) << item->Name() << " \"" << item->Caption() << "\" has no access key";
    // The count runs before push_back, so the first item keeps its letter and only later
    // duplicates are reported.
    EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0)
        << item->Name() << ": '" << letter << "' is taken in " << menu.Name();
    letters.push_back(letter);
    // Recursion gives each submenu its own set of letters. A leaf has no Items, so the recursion
    // ends there. Called on MainMenu, the bar menus are checked as the items of MainMenu.
    ExpectAccessKeys(*item);
  }
}

// Worked result: "Datei" takes d and "Bearbeiten" b. "Darstellung" cannot also take d, so its key
// lies on the a.
TEST_F(AppTest, EveryMenuOfTheBarAndItsItemsHaveAnAccessKeyOfTheirOwn) {
  Create();
  ExpectAccessKeys(Main().MainMenu);
  for (const auto& [item, letter] : {std::pair{&Main().FileMenu, "d"}, std::pair{&Main().EditMenu, "b"},
                                      std::pair{&Main().RenderingMenu, "a"}})
    EXPECT_EQ(AccessLetter(*item), letter) << item->Name();
  // The captions stay as they are.
  EXPECT_EQ(Main().RenderingMenu.Caption(), "Darstellung");
}

// Where a menu stands in the menu bar; -1 when it is out.
int IndexInBar(const TMainForm& m, const TMenuItemState& menu) {
  // Searches by address, so only this very menu object counts. With the bar {File, Edit,
  // Rendering}, EditMenu gives 1; once it is removed, -1.
  const auto& items = m.MainMenu.Items;
  const auto it = std::find(items.begin(), items.end(), &menu);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

// The change runs from where the bar stands: running it twice, or going from the GF
// editor to "Kampfanweisung" (both take "Bearbeiten" out), raises nothing and leaves
// the menu once in the bar or out of it.
TEST_F(AppTest, BearbeitenGoesInAndOutFromWhereTheBarStands) {
  // Start() leaves the GF editor page active, as the switch table's "as after start" assumes.
  Start();
  const std::vector<TMenuItemState*> with{&Main().FileMenu, &Main().EditMenu, &Main().RenderingMenu};
  const std::vector<TMenuItemState*> without{&Main().FileMenu, &Main().RenderingMenu};
  // The index is set directly and the change handler called by hand, so the handler also runs when
  // the page did not change, which is what the repeated runs need.
  const auto run = [this](int page) {
    Main().ModulesPageControl.SetActivePageIndex(page);
    EXPECT_NO_THROW(Main().ModulesPageControlChange(Main().ModulesPageControl)) << page;
  };
  // A second run on "Karte" must not insert "Bearbeiten" again.
  for (const int page : {TMainForm::MapPageIndex, TMainForm::MapPageIndex}) run(page);
  EXPECT_EQ(Main().MainMenu.Items, with);
  // Removing "Bearbeiten" when it is already out, twice on the GF editor and once more for
  // "Kampfanweisung", must not throw or take another menu with it.
  for (const int page : {TMainForm::GFEditorPageIndex, TMainForm::GFEditorPageIndex,
                         TMainForm::BattleOrderPageIndex})
    run(page);
  EXPECT_EQ(Main().MainMenu.Items, without);
  run(TMainForm::MapPageIndex);
  EXPECT_EQ(Main().MainMenu.Items, with);
}

// ---- The page-switch table ----

// The states the table sets, in its column order.
struct TMenuState {
  // The fields follow the table's columns, and MenuState fills them in the same order.
  bool RenderingShown;
  bool EditShown;
  int EditIndex;  // in the bar; -1 when out
  // True when the map edit actions are not suspended; MenuState negates Suspended() to get it.
  bool ActionsActive;
  bool KfExport;
  bool MapExport;
  bool MarkedExport;
  bool operator==(const TMenuState&) const = default;
};

// Prints a TMenuState with labelled fields, so a failing row shows which column differs.
void PrintTo(const TMenuState& s, std::ostream* os) {
  *os << "{Darstellung " << s.RenderingShown << ", Bearbeiten " << s.EditShown << " at " << s.EditIndex << ", actions "
      << s.ActionsActive << ", Kf " << s.KfExport << ", Karte " << s.MapExport << ", Markierte " << s.MarkedExport
      << "}";
}

// Reads the live form into the table's shape; EditIndex comes from IndexInBar, so a menu that is
// out of the bar reads -1.
TMenuState MenuState(const TMainForm& m) {
  return {m.RenderingMenu.Visible(),         m.EditMenu.Visible(),         IndexInBar(m, m.EditMenu),
          !m.MapEditActionList.Suspended(),  m.ExportKfMenuItem.Enabled(), m.ExportAsMenuItem.Enabled(),
          m.ExportMarkedGFMenuItem.Enabled()};
}

// On "Karte": both menus shown, "Bearbeiten" second in the bar, actions active, Kf export off, map
// export on. Marked export stays off without marks.
const TMenuState OnKarte{true, true, 1, true, false, true, false};
// Same as OnKarte except that marks enable the marked-GF export.
const TMenuState OnKarteWithMarks{true, true, 1, true, false, true, true};
// On the GF editor everything is reversed: both menus hidden and "Bearbeiten" out, actions
// suspended, only Kf export enabled.
const TMenuState OnGFEditor{false, false, -1, false, true, false, false};

// One row of the switch table: the start page, whether marks are set, the page switched to, and
// the expected state after the switch.
struct TSwitchRow {
  const char* Name;
  bool FromKarte;  // else from the GF editor, as after start
  bool Marks;
  int Page;
  TMenuState After;
};

// A parameterized fixture; each TSwitchRow runs as its own test under the row's Name.
class PageSwitchTest : public AppTest, public testing::WithParamInterface<TSwitchRow> {};

TEST_P(PageSwitchTest, RowOfTheTable) {
  const TSwitchRow& row = GetParam();
  Start();
  // Marks are set on the Eldrien view before any switch, so the start states below already reflect
  // them.
  if (row.Marks) EldrienView().Mark({1, 2});
  if (row.FromKarte) {
    // UserSelect runs the change as a click on the tab would. The ASSERT fixes the start state, so
    // After is measured from a known point.
    Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
    ASSERT_EQ(MenuState(Main()), row.Marks ? OnKarteWithMarks : OnKarte);
  } else {
    // Marks re-evaluate the marked-GF item wherever they change.
    TMenuState before = OnGFEditor;
    // Even off "Karte", the marked-GF item follows the marks; here it is the only column that
    // differs from OnGFEditor.
    before.MarkedExport = row.Marks;
    ASSERT_EQ(MenuState(Main()), before);
  }
  // The hidden tabs cannot be chosen by the user: the change is run as it would be.
  Main().ModulesPageControl.SetActivePageIndex(row.Page);
  // Called directly because SetActivePageIndex alone runs nothing here, and a click cannot reach a
  // hidden tab.
  Main().ModulesPageControlChange(Main().ModulesPageControl);
  EXPECT_EQ(MenuState(Main()), row.After);
}

// Worked row: "KampfanweisungFromKarte" hides both menus, takes "Bearbeiten" out and suspends the
// actions, while map and marked export stay on and Kf export stays off. The hidden pages 2, 3, 4
// and 6 leave every column as it was.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageSwitchTest,
    testing::Values(TSwitchRow{"KarteFromGFEditor", false, false, 0, OnKarte},
                    TSwitchRow{"KarteWithMarks", false, true, 0, OnKarteWithMarks},
                    TSwitchRow{"GFEditorFromKarte", true, true, 1, OnGFEditor},
                    TSwitchRow{"KampfanweisungFromKarte", true, true, 5, {false, false, -1, false, false, true, true}},
                    TSwitchRow{"KampfanweisungFromGFEditor", false, false, 5, OnGFEditor},
                    TSwitchRow{"ProtokollChangesNothing", true, true, 2, OnKarteWithMarks},
                    TSwitchRow{"ListeChangesNothing", true, false, 3, OnKarte},
                    TSwitchRow{"ErkundungChangesNothing", false, false, 4, OnGFEditor},
                    TSwitchRow{"HandlungsanweisungChangesNothing", false, false, 6, OnGFEditor}),
    [](const testing::TestParamInfo<TSwitchRow>& info) { return std::string(info.param.Name); });

// "Bearbeiten" is in the bar, shown and its actions active exactly on "Karte".
void ExpectInvariant(const TMainForm& m, const std::string& step) {
  // The step text passed in is attached to every check, so a failure names the sequence that led
  // to it.
  const bool onKarte = m.ModulesPageControl.ActivePageIndex() == TMainForm::MapPageIndex;
  // On "Karte", "Bearbeiten" sits between "Datei" and "Darstellung", at index 1; off it, it is out
  // of the bar.
  EXPECT_EQ(IndexInBar(m, m.EditMenu), onKarte ? 1 : -1) << step;
  EXPECT_EQ(m.EditMenu.Visible(), onKarte) << step;
  EXPECT_EQ(m.RenderingMenu.Visible(), onKarte) << step;
  EXPECT_EQ(m.MapEditActionList.Suspended(), !onKarte) << step;
  // Off "Karte" every item is disabled; on it, undo, redo and paste only when there is something to do.
  const std::pair<const TMenuItemState*, bool> items[] = {
      {&m.EditUndoMenuItem, m.EditGFActionsClipboard.CanUndo()},
      {&m.EditRedoMenuItem, m.EditGFActionsClipboard.CanRedo()},
      {&m.EditCutMenuItem, true},
      {&m.EditCopyMenuItem, true},
      {&m.EditPasteMenuItem, m.EditGFCopyBuffer != nullptr},
  };
  // Each Edit item must be enabled only when the page is "Karte" and its own condition holds. Cut
  // and copy are always available there; undo, redo and paste depend on the clipboard state.
  for (const auto& [item, available] : items)
    EXPECT_EQ(item->Enabled(), onKarte && available) << item->Name() << step;
  // Counting the bar entries also catches a "Bearbeiten" inserted twice, which the index check
  // alone would miss.
  EXPECT_EQ(m.MainMenu.Items.size(), onKarte ? 3u : 2u) << step;
}

// The first step puts "Bearbeiten" into the bar once; the step back to the GF editor takes it out
// again and leaves "Datei" and "Darstellung".
TEST_F(AppTest, GFEditorKarteGFEditorLeavesBearbeitenOnceOnKarteAndNotAfterwards) {
  Start();
  Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
  EXPECT_EQ(Main().MainMenu.Items,
            (std::vector<TMenuItemState*>{&Main().FileMenu, &Main().EditMenu, &Main().RenderingMenu}));
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  EXPECT_EQ(Main().MainMenu.Items, (std::vector<TMenuItemState*>{&Main().FileMenu, &Main().RenderingMenu}));
}

// A random walk over the user's possible steps, with the invariant checked after every one of
// them.
TEST_F(AppTest, TheInvariantHoldsOverEverySequenceOfSwitches) {
  Start();
  ExpectInvariant(Main(), "start");
  // A walk over what the user can do: choose either visible tab (again), try a
  // hidden one, open a GF from the map page's popup, switch the world tab.
  std::mt19937 random(11);
  std::string steps;
  // The fixed seed makes the walk repeat identically. The walk stops at the first failure, so the
  // last steps text shows the sequence that broke the invariant.
  for (int i = 0; i < 300 && !HasFailure(); ++i) {
    switch (random() % 5) {
      case 0:
        Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
        steps += " Karte";
        break;
      case 1:
        Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
        steps += " GFEditor";
        break;
      case 2:
        // 2 + random() % 5 gives a page from 2 to 6, so always one of the hidden pages.
        Main().ModulesPageControl.UserSelect(static_cast<int>(2 + random() % 5));
        steps += " hidden";
        break;
      case 3:
        // The popup item only exists on the map page. continue skips both the step record and the
        // invariant check, but the iteration still counts toward the 300.
        if (Main().ModulesPageControl.ActivePageIndex() != TMainForm::MapPageIndex) continue;
        MapPage().LoadIntoGFEditorMenuItem.Click();
        steps += " open";
        break;
      default:
        // Switches between world tab 0 and 1 of the map page.
        ShowWorld(static_cast<int>(random() % 2));
        steps += " world";
        break;
    }
    ExpectInvariant(Main(), steps);
  }
}

// Ctrl+Tab and its kin go to the pages whose tabs show, the menus follow as after a
// click on the tab, and the keys go on to the page's map.
TEST_F(AppTest, ThePageKeysStepBetweenKarteAndGFEditorAndFocusTheirMap) {
  Start();
  // Each page action has a primary shortcut and exactly one alternate.
  EXPECT_EQ(Main().NextPageAction.ShortCut, "Ctrl+Tab");
  EXPECT_EQ(Main().NextPageAction.AlternateShortCuts, std::vector<std::string>{"Ctrl+PgDown"});
  EXPECT_EQ(Main().PreviousPageAction.ShortCut, "Ctrl+Shift+Tab");
  EXPECT_EQ(Main().PreviousPageAction.AlternateShortCuts, std::vector<std::string>{"Ctrl+PgUp"});
  // With the Stygien tab shown, it is the Stygien view that should take focus on "Karte".
  ShowWorld(TMapPageForm::StygienPageIndex);
  struct TStep {
    TActionState* Action;
    int Page;
  };
  // Start leaves the GF editor active, so Next goes to "Karte" and then wraps back to the GF
  // editor. Previous does the same, and no hidden page is ever reached.
  const TStep steps[] = {{&Main().NextPageAction, TMainForm::MapPageIndex},
                         {&Main().NextPageAction, TMainForm::GFEditorPageIndex},
                         {&Main().PreviousPageAction, TMainForm::MapPageIndex},
                         {&Main().PreviousPageAction, TMainForm::GFEditorPageIndex}};
  for (const TStep& step : steps) {
    // Focus is cleared before each step, so a true Focused() afterwards can only come from the
    // action itself.
    StygienView().SetFocused(false);
    GFEditor().KFMapEditor.SetFocused(false);
    // Execute must report that the action was handled.
    EXPECT_TRUE(step.Action->Execute());
    EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), step.Page);
    EXPECT_EQ(StygienView().Focused(), step.Page == TMainForm::MapPageIndex);
    EXPECT_EQ(GFEditor().KFMapEditor.Focused(), step.Page == TMainForm::GFEditorPageIndex);
    ExpectInvariant(Main(), std::to_string(step.Page));
  }
}

// ---- Rendering style ----

TEST_F(AppTest, TheDarstellungItemsAreOneExclusiveGroupThatSetsBothViewsStyles) {
  // Starts on "Karte", where "Darstellung" is shown and its items can be clicked.
  StartOnMapPage();
  struct TCase {
    TMenuItemState* Item;
    ERenderStyle Style;
  };
  // Clicking the item that is already checked must keep it checked and keep the style. The radio
  // group never ends up with none checked.
  const TCase cases[] = {{&Main().RenderingSimplifiedMenuItem, RenderStyleSimplified},
                         {&Main().RenderingProtMenuItem, RenderStyleProtocol},
                         {&Main().RenderingProtMenuItem, RenderStyleProtocol},  // the checked one again
                         {&Main().RenderingKFMenuItem, RenderStyleClassic},
                         {&Main().RenderingKFMenuItem, RenderStyleClassic}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item->Caption());
    c.Item->Click();
    // Exactly the clicked item is checked; every other item of the group is not.
    for (TMenuItemState* item : Main().RenderingMenu.Items) EXPECT_EQ(item->Checked(), item == c.Item) << item->Name();
    EXPECT_EQ(RenderStyleOf(StygienView().GFRenderer()), c.Style);
    EXPECT_EQ(RenderStyleOf(EldrienView().GFRenderer()), c.Style);
    // The two views own separate renderers, so the style must be set on both of them, not just on
    // a shared one.
    EXPECT_NE(&StygienView().GFRenderer(), &EldrienView().GFRenderer());
    // A style change marks the view for a rebuild so that it redraws with the new style.
    EXPECT_TRUE(StygienView().NeedsRebuild());
    // The GF editor always draws classic.
    EXPECT_EQ(RenderStyleOf(GFEditor().KFMapEditor.GFRenderer()), RenderStyleClassic);
  }
}

// ---- Exports ----

using exportprobe::PdfPageSizes;
using exportprobe::SvgSize;

// Starts on "Karte" with changed GFs, and answers the fake save dialog with file names queued by
// Answer.
class ExportTest : public AppTest {
 protected:
  // Terrain is set in Stygien row 26 and Eldrien row 25, for x from 48 to 52, so the exports have
  // content to draw.
  void SetUp() override {
    StartOnMapPage();
    // A few GFs with content around the default regions, changed where they stand:
    // the GF editor shows one of them.
    for (int x = 48; x <= 52; ++x) {
      Main().StygienMap->getElement(x, 26).Kf(1).SetTerrain(TTerrain(200));
      Main().EldrienMap->getElement(x, 25).Kf(1).SetTerrain(TTerrain(201));
    }
  }
  // Queues one file name for the next save dialog and returns its full path. A click with no name
  // queued is treated as cancelled, as the first export click below shows.
  std::string Answer(const std::string& name) {
    const std::string file = Path(name);
    Dialogs.FileNames.push_back(file);
    return file;
  }
  // Uses back(), so it may only be called after a click has opened a dialog.
  TSaveDialogOptions LastRequest() const { return Dialogs.SaveRequests.back(); }
};

// Pairs of description and pattern, separated by "|", in the dialog filter format.
const std::string PdfFilter = "Portable Document Format (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*";

// Checks the four dialog fields that every export sets: title, default extension, filter and
// proposed file name.
void ExpectDialog(const TSaveDialogOptions& got, const std::string& title, const std::string& ext,
                  const std::string& filter, const std::string& fileName) {
  EXPECT_EQ(got.Title, title);
  EXPECT_EQ(got.DefaultExt, ext);
  EXPECT_EQ(got.Filter, filter);
  EXPECT_EQ(got.FileName, fileName);
}

// By default the PDF must have exactly one page. Every page must match the given size to within
// 0.01.
void ExpectPages(const std::string& file, double width, double height, size_t pages = 1) {
  const auto sizes = PdfPageSizes(file);
  ASSERT_EQ(sizes.size(), pages) << file;
  for (const auto& size : sizes) {
    EXPECT_NEAR(size.Width, width, 0.01);
    EXPECT_NEAR(size.Height, height, 0.01);
  }
}

constexpr double R = TGFMapEditor::ExportRadius;
// E is R·√3/2. For example, with R = 10 a 2R by 2E page is 20 by about 17.32.
const double E = R * std::sqrt(3.0) / 2;

TEST_F(ExportTest, RegionItemsProposeThePlaneNameAndWriteTheRegionOfTheViewShown) {
  // Eldrien is the world tab shown first.
  Main().ExportAsPDFMenuItem.Click();  // cancelled: nothing is written
  ExpectDialog(LastRequest(), "Karte als PDF exportieren", ".pdf", PdfFilter, "Eldrien.pdf");
  // The cancelled dialog wrote nothing: the directory still holds only the map and its lock.
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"Quolmira.map", "Quolmira.map.lock"}));

  const std::string pdf = Answer("region.pdf");
  Main().ExportAsPDFMenuItem.Click();
  // The default Eldrien region is expected to fit one page of 2R by 2E.
  ExpectPages(pdf, 2 * R, 2 * E);

  ShowWorld(TMapPageForm::StygienPageIndex);
  const std::string multi = Answer("multi.pdf");
  Main().ExportAsMultiPagePDFMenuItem.Click();
  ExpectDialog(LastRequest(), "Karte als PDF exportieren", ".pdf", PdfFilter, "Stygien.pdf");
  // The multi-page variant always uses A4 pages, whatever the region's size.
  ExpectPages(multi, TGFMapEditor::A4Width, TGFMapEditor::A4Height);

  const std::string svg = Answer("region.svg");
  Main().ExportAsSVGMenuItem.Click();
  ExpectDialog(LastRequest(), "Karte als SVG exportieren", ".svg",
               "Scalable Vector Graphics (*.svg)|*.svg|Alle Dateien (*.*)|*.*", "Stygien.svg");
  ASSERT_TRUE(SvgSize(svg));
  // Only the SVG width is pinned to 2R here.
  EXPECT_NEAR(SvgSize(svg)->Width, 2 * R, 0.01);

  const std::string png = Answer("region.png");
  Main().ExportAsPNGMenuItem.Click();
  ExpectDialog(LastRequest(), "Karte als PNG exportieren", ".png",
               "Portable Network Graphics (*.png)|*.png|Alle Dateien (*.*)|*.*", "Stygien.png");
  const auto image = exportprobe::LoadPng(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 354);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 307);
  // The Stygien GF at (50, 26) is drawn; the ground around it stays transparent.
  EXPECT_GT(exportprobe::PixelAt(image.get(), 177, 153).A, 0.5);
  // No error box was raised by any of the exports.
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(ExportTest, MarkedItemsWriteTheMarkedGFs) {
  ShowWorld(TMapPageForm::StygienPageIndex);
  StygienView().Mark({50, 26});
  StygienView().Mark({51, 26});

  const std::string kvx = Answer("marked.kvx");
  Main().ExportMarkedGFAsKVXMenuItem.Click();
  ExpectDialog(LastRequest(), "Markierte GF Exportieren", ".kvx",
               "KUVManager export file (*.kvx)|*.kvx|Alle Dateien (*.*)|*.*", "Stygien.kvx");
  const kuvtest::TBytes bytes = kuvtest::LoadBytes(kvx);
  // The ASSERT guarantees eight bytes before they are sliced, so begin() + 8 stays in range.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(kuvtest::TBytes(bytes.begin(), bytes.begin() + 8), (kuvtest::TBytes{6, 4, 'K', 'U', 'V', 'E', 2, 1}));

  // Around the marks (50, 26) and (51, 26): the box (49, 24) .. (52, 29).
  const TDoublePoint box = TGFMapEditor::RegionSize({49, 24}, {52, 29}, R);
  const std::string pdf = Answer("marked.pdf");
  Main().ExportMarkedGFAsPDFMenuItem.Click();
  ExpectDialog(LastRequest(), "Karte als PDF exportieren", ".pdf", PdfFilter, "Stygien.pdf");
  // The page size must equal the region size computed for that box with the same radius.
  ExpectPages(pdf, box.X, box.Y);

  // "Mehrseitiges PDF": the marked GFs laid out over A4 pages, not the region.
  const std::string multi = Answer("marked-multi.pdf");
  Main().ExportMarkedGFAsMultipagePDFMenuItem.Click();
  ExpectDialog(LastRequest(), "Karte als PDF exportieren", ".pdf", PdfFilter, "Stygien.pdf");
  ExpectPages(multi, TGFMapEditor::A4Width, TGFMapEditor::A4Height);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// The exchange file's writer speaks English; a German line names the file first.
TEST_F(ExportTest, AnExchangeFileThatCannotBeWrittenIsNamedInGerman) {
  EldrienView().Mark({50, 25});
  fs::create_directory(Path("belegt.kvx"));
  Answer("belegt.kvx");
  // The exception must leave Click; FAIL() runs only if Click returned normally.
  try {
    Main().ExportMarkedGFAsKVXMenuItem.Click();
    FAIL() << "the writer's error reaches the toolkit's error box";
  } catch (const std::exception& e) {
    const std::string text = e.what();
    // rfind with position 0 tests for a prefix. The German line ends in "\r", and the writer's own
    // text follows after it.
    const std::string first = "Die Austauschdatei " + Path("belegt.kvx") + " konnte nicht geschrieben werden:\r";
    EXPECT_EQ(text.rfind(first, 0), 0u) << text;
    EXPECT_GT(text.size(), first.size()) << "the writer's message follows";
  }
}

TEST_F(ExportTest, KfItemsProposeTheGFsFileNameAndWriteTheGFEditorsGF) {
  // Kf exports act on the GF shown in the GF editor, so that page is opened first.
  Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  const std::string svg = Answer("gf.svg");
  Main().ExportKfSVGMenuItem.Click();
  ExpectDialog(LastRequest(), "Kf als SVG exportieren", ".svg",
               "Scalable Vector Graphics (*.svg)|*.svg|Alle Dateien(*.*)|*.*", "1A0.svg");
  ASSERT_TRUE(SvgSize(svg));
  EXPECT_NEAR(SvgSize(svg)->Width, 77.39, 0.01);
  EXPECT_NEAR(SvgSize(svg)->Height, 67.0217, 0.01);

  // Another GF in the editor: a double-marked Stygien row.
  GFEditor().KFMapEditor.SetGF(Main().StygienMap->getElement(40, 60));
  const std::string png = Answer("gf.png");
  Main().ExportKfPNGMenuItem.Click();
  ExpectDialog(LastRequest(), "KF als PNG exportieren", ".png",
               "Portable Network Graphics (.png)|*.png|Alle Dateien (*.*)|*.*", "1I''10.png");
  const auto image = exportprobe::LoadPng(png);
  ASSERT_TRUE(image);
  EXPECT_EQ(cairo_image_surface_get_width(image.get()), 955);
  EXPECT_EQ(cairo_image_surface_get_height(image.get()), 860);
}

TEST_F(ExportTest, ThePDFItemsFollowTheProtocolStyleShown) {
  // Rasterising the PDF needs pdftoppm, so the test is skipped without it.
  if (!exportprobe::HasPdftoppm()) GTEST_SKIP() << "pdftoppm is not installed";
  // A wide region all water, so the header band lies over the map.
  for (int x = 40; x <= 60; ++x)
    for (int y = 15; y <= 35; ++y)
      for (int n = 1; n <= KFCount; ++n) Main().EldrienMap->getElement(x, y).Kf(n).SetTerrain(TWater());
  EldrienView().SetExportRegionUpperLeft({44, 20});
  EldrienView().SetExportRegionLowerRight({56, 30});
  // Whether the top band of page 1 is white (above the header's text) while the map
  // shows below it.
  const auto headerBand = [](const std::string& pdf) {
    const auto page = exportprobe::RasterisePdfPage(pdf, 1);
    EXPECT_TRUE(page);
    // If rasterising fails, the EXPECT above records the failure and false is returned without
    // touching pixels.
    if (!page) return false;
    int coloured = 0;
    for (int y = 2; y < 8; ++y)
      for (int x = 0; x < 590; ++x) coloured += !exportprobe::Near(exportprobe::PixelAt(page.get(), x, y), 1, 1, 1);
    int below = 0;
    for (int x = 0; x < 590; ++x) below += !exportprobe::Near(exportprobe::PixelAt(page.get(), x, 120), 1, 1, 1);
    EXPECT_GT(below, 300) << pdf;
    return coloured == 0;
  };
  struct TCase {
    TMenuItemState* Style;
    TMenuItemState* Export;
    bool Header;
  };
  const TCase cases[] = {{&Main().RenderingSimplifiedMenuItem, &Main().ExportAsPDFMenuItem, false},
                         {&Main().RenderingProtMenuItem, &Main().ExportAsPDFMenuItem, true},
                         {&Main().RenderingSimplifiedMenuItem, &Main().ExportAsMultiPagePDFMenuItem, false},
                         {&Main().RenderingProtMenuItem, &Main().ExportAsMultiPagePDFMenuItem, true}};
  // A new file per case, so each check reads the PDF of its own export.
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style->Caption() + " " + c.Export->Name());
    // The style is chosen first; the export that follows must draw in that style.
    c.Style->Click();
    const std::string pdf = Answer("style" + std::to_string(n++) + ".pdf");
    c.Export->Click();
    EXPECT_EQ(headerBand(pdf), c.Header);
  }
}

TEST_F(ExportTest, TheProgressShowsTheDrawingThenTheWritingAsAStepOfItsOwn) {
  const std::string pdf = Answer("progress.pdf");
  Main().ExportAsPDFMenuItem.Click();
  // Exactly one progress box per export.
  ASSERT_EQ(Dialogs.Progresses.size(), 1u);
  const apptest::TProgressDialogs::TRecord& box = Dialogs.Progresses[0];
  EXPECT_EQ(box.Text, "Die Karte wird nach " + pdf + " exportiert.");
  EXPECT_EQ(box.Texts, std::vector<std::string>{"Datei wird geschrieben …"});
  // The bar steps while drawing. After the text switches to the writing phase, it steps again, and
  // the box closes with "end".
  EXPECT_EQ(Dialogs.Log, (std::vector<std::string>{"begin " + box.Text, "step", "text Datei wird geschrieben …",
                                                   "step", "end"}));
  // The bar runs to its end while drawing; the writing has no known end.
  const auto writing = std::find_if(box.Steps.begin(), box.Steps.end(), [](const auto& s) { return s.second == 0; });
  // Ensures at least one drawing step exists, so std::prev below is valid.
  ASSERT_NE(writing, box.Steps.begin());
  // The last drawing step has its position equal to its end, so the bar was full before writing
  // began.
  EXPECT_EQ(std::prev(writing)->first, std::prev(writing)->second);
  EXPECT_GE(box.Steps.end() - writing, 2);
  // Once writing starts, every later step has an unknown end.
  EXPECT_TRUE(std::all_of(writing, box.Steps.end(), [](const auto& s) { return s.second == 0; }));
  EXPECT_TRUE(fs::exists(pdf));
}

// The seven map and marked exports: every export item except the two Kf items.
std::vector<TMenuItemState*> MapExportItems(TMainForm& main) {
  return {&main.ExportAsPDFMenuItem,         &main.ExportAsMultiPagePDFMenuItem,
          &main.ExportAsSVGMenuItem,         &main.ExportAsPNGMenuItem,
          &main.ExportMarkedGFAsPDFMenuItem, &main.ExportMarkedGFAsMultipagePDFMenuItem,
          &main.ExportMarkedGFAsKVXMenuItem};
}

TEST_F(ExportTest, CancellingInEveryPhaseKeepsTheOldFileAndLeavesNoOther) {
  EldrienView().Mark({50, 25});
  const TBytes old{'a', 'l', 't'};
  for (TMenuItemState* item : MapExportItems(Main())) {
    SCOPED_TRACE(item->Name());
    const std::string file = Path("cancelled-" + item->Name());
    // A run to the end counts the steps of the writing.
    Dialogs.CancelAtStep = Dialogs.CancelAtWritingStep = 0;
    Answer("cancelled-" + item->Name());
    item->Click();
    ASSERT_TRUE(fs::exists(file));
    const auto& steps = Dialogs.Progresses.back().Steps;
    const auto writingSteps =
        static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const auto& s) { return s.second == 0; }));
    // At least two writing steps make "as the writing begins" (step 1) and "as the file is
    // complete" (the last step) two different phases.
    ASSERT_GE(writingSteps, 2);

    // The file now holds known old content that no cancelled export may change.
    kuvtest::SaveBytes(file, old);
    // Snapshot of the directory; a cancelled run must leave no extra entry, such as a temporary
    // file.
    const std::vector<std::string> entries = Dir.Entries();
    struct TCancel {
      const char* Phase;
      int AtStep, AtWritingStep;
    };
    // Cancel at drawing step 2, at writing step 1, and at the last writing step.
    for (const TCancel& c : {TCancel{"while drawing", 2, 0}, TCancel{"as the writing begins", 0, 1},
                             TCancel{"as the file is complete", 0, writingSteps}}) {
      SCOPED_TRACE(c.Phase);
      Dialogs.CancelAtStep = c.AtStep;
      Dialogs.CancelAtWritingStep = c.AtWritingStep;
      Dialogs.Log.clear();
      Answer("cancelled-" + item->Name());
      item->Click();
      EXPECT_EQ(kuvtest::LoadBytes(file), old);
      EXPECT_EQ(Dir.Entries(), entries);
      // Whatever the phase, the progress box is closed.
      EXPECT_EQ(Dialogs.Log.back(), "end");
    }
  }
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(ExportTest, AFailingExportClosesItsProgressBoxBeforeItsMessage) {
  EldrienView().Mark({50, 25});
  const std::string pdfFailure = "Ups, irgendwas ist schiefgelaufen. Kann die PDF-Datei nicht erzeugen. Status: ";
  const std::string failure = "Ups, irgendwas ist schiefgelaufen. Status: ";
  const std::map<std::string, std::string> messages = {
      {"ExportAsPDFMenuItem", pdfFailure},         {"ExportAsMultiPagePDFMenuItem", failure},
      {"ExportAsSVGMenuItem", failure},            {"ExportAsPNGMenuItem", failure},
      {"ExportMarkedGFAsPDFMenuItem", pdfFailure}, {"ExportMarkedGFAsMultipagePDFMenuItem", failure}};
  // The disk is full when the file is synced.
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Sync, ENOSPC>);
  for (TMenuItemState* item : MapExportItems(Main())) {
    SCOPED_TRACE(item->Name());
    Dialogs.Log.clear();
    Answer("failing-" + item->Name());
    // The exchange file export is the only one whose writer error leaves Click as an exception
    // instead of becoming a message.
    if (item == &Main().ExportMarkedGFAsKVXMenuItem) {
      // Its writer's error leaves the handler, closing the box on its way.
      EXPECT_THROW(item->Click(), EKUVException);
      EXPECT_EQ(Dialogs.Log.back(), "end");
      continue;
    }
    item->Click();
    ASSERT_GE(Dialogs.Log.size(), 3u);
    // The box closes before the message: "end" comes second to last and the message last.
    EXPECT_EQ(Dialogs.Log[Dialogs.Log.size() - 2], "end");
    // Each message is the export's German prefix followed by a status number.
    EXPECT_EQ(Dialogs.Log.back(), "message " + messages.at(item->Name()) + "11");
    // The failed sync leaves no file under the chosen name.
    EXPECT_FALSE(fs::exists(Path("failing-" + item->Name())));
  }
  // Resets the fault so the region test below writes normally.
  SetAtomicFileFault(nullptr);

  // Refused before anything is drawn: a region far beyond the grid.
  EldrienView().ExportRegionLowerRight() = {50, 100000};
  Dialogs.Log.clear();
  Answer("far.pdf");
  Main().ExportAsPDFMenuItem.Click();
  // The log holds no "step" between begin and end: the export was refused before drawing, and a
  // different status number follows the PDF prefix.
  EXPECT_EQ(Dialogs.Log, (std::vector<std::string>{"begin Die Karte wird nach " + Path("far.pdf") + " exportiert.",
                                                   "end", "message " + pdfFailure + "32"}));
}

}  // namespace
