// The control states: user actions raise events, program changes never do, and
// containers decide whether a control can be used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ControlStates.h"
#include "controls/PaintBox.h"

// SetChecked and SetEnabled are program changes. They raise OnStateChanged only when a value
// changes, twice here for the check and the disabling, and they never raise OnClick.
TEST(ControlStates, ProgramChangesMirrorButRaiseNoUserEvent) {
  TCheckBoxState box("RiverNECheckBox", "", 0);
  int mirrored = 0;
  int clicks = 0;
  box.OnStateChanged = [&](TControlState&) { ++mirrored; };
  box.OnClick = [&](TControlState&) { ++clicks; };
  box.SetChecked(true);
  box.SetChecked(true);  // unchanged: nothing to mirror
  box.SetEnabled(false);
  EXPECT_EQ(mirrored, 2);
  EXPECT_EQ(clicks, 0);
}

// Click looks at the parent. While the group is disabled, the click neither toggles the box nor
// reaches the handler. Once the group is enabled, each click toggles first and the handler sees
// the new state: true, then false.
TEST(ControlStates, ADisabledContainerMakesItsControlsUnusable) {
  TGroupBoxState group("GateGroupBox", "Tor");
  TCheckBoxState box("GateNECheckBox", "", 0);
  box.Parent = &group;
  std::vector<bool> seen;
  box.OnClick = [&](TControlState& sender) { seen.push_back(static_cast<TCheckBoxState&>(sender).Checked()); };

  group.SetEnabled(false);
  box.Click();
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(box.Checked()) << "a click the user cannot make changes nothing";

  group.SetEnabled(true);
  box.Click();
  box.Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(ControlStates, RadioButtonsOfAGroupExcludeEachOtherAndKeepTheGreyedState) {
  TRadioButtonGroup group;
  TRadioButtonState ne("NE"), e("E"), se("SE");
  for (TRadioButtonState* b : {&ne, &e, &se}) {
    b->Group = &group;
    group.Buttons.push_back(b);
  }
  // Clicking "se" unchecks "e", its group partner, whereas SetChecked on "e" only set that button.
  e.SetChecked(true);
  se.Click();
  EXPECT_FALSE(e.Checked());
  EXPECT_TRUE(se.Checked());
  for (TRadioButtonState* b : {&ne, &e, &se}) b->SetState(ECheckState::Grayed);
  int downs = 0;
  ne.OnMouseDown = [&](TControlState&) { ++downs; };
  // MouseDown raises OnMouseDown but leaves the state alone, so the grayed state survives.
  ne.MouseDown();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ne.State(), ECheckState::Grayed) << "mouse-down leaves the checking to its handler";
}

// SetItemIndex keeps an index only within [0, item count) and stores -1 otherwise. With three
// items, 3 and -7 both become -1.
TEST(ControlStates, ComboIndexOutsideItsItemsMeansNone) {
  TComboState combo("HZCombo");
  combo.SetItems({"kein HZ", "Festung", "Markt"});
  const struct {
    int Given;
    int Kept;
  } cases[] = {{2, 2}, {3, -1}, {-7, -1}, {0, 0}};
  for (const auto& c : cases) {
    combo.SetItemIndex(c.Given);
    EXPECT_EQ(combo.ItemIndex(), c.Kept) << c.Given;
  }
  combo.SetItemIndex(2);
  // Two items leave index 2 out of range, so it becomes -1.
  combo.SetItems({"a", "b"});
  EXPECT_EQ(combo.ItemIndex(), -1) << "fewer items drop an index beyond them";
}

TEST(ControlStates, ListSelectionFollowsDeletedRowsAndOnlyNewSelectionsRaiseTheEvent) {
  TListViewState list("OwnerListView");
  for (const char* name : {"A", "B", "C"}) list.AddRow({name, {}, {}});
  std::vector<int> events;
  list.OnSelectItem = [&](TListViewState&, int index) { events.push_back(index); };
  // Repeating Select(2) raises nothing new. Deleting row 0 moves the selection from 2 to 1, and
  // deleting the selected row 1 leaves -1. Select(-1) then finds nothing selected and raises
  // nothing.
  list.Select(2);
  list.Select(2);
  list.DeleteRow(0);
  EXPECT_EQ(list.Selected(), 1);
  list.DeleteRow(1);
  EXPECT_EQ(list.Selected(), -1);
  list.Select(-1);
  EXPECT_EQ(events, (std::vector<int>{2}));

  // Leaving no row selected is its own event, raised only by the user's action.
  int cleared = 0;
  list.OnSelectionCleared = [&](TListViewState&) { ++cleared; };
  list.AddRow({"D", {}, {}});
  list.Select(0);
  // SetSelected is a program change and clears the selection silently, so the next Select(1)
  // counts as new. The first Select(-1) clears it and raises OnSelectionCleared; the second finds
  // nothing to clear.
  list.SetSelected(-1);
  list.Select(1);
  list.Select(-1);
  list.Select(-1);
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(events, (std::vector<int>{2, 0, 1}));
}

TEST(ControlStates, MenusTakeItemsInAndOutOnceAndAutoCheckFlipsBeforeTheHandler) {
  TMenuItemState bar("MainMenu"), file("FileMenu", "Datei"), edit("EditMenu", "Bearbeiten");
  bar.Add(file);
  // Insert refuses a menu that is already in the bar, and Remove refuses one that is absent; both
  // return false then.
  EXPECT_TRUE(bar.Insert(1, edit));
  EXPECT_FALSE(bar.Insert(1, edit)) << "a menu already in the bar is an error";
  EXPECT_TRUE(bar.Remove(edit));
  EXPECT_FALSE(bar.Remove(edit));
  EXPECT_EQ(bar.Items, (std::vector<TMenuItemState*>{&file}));

  TMenuItemState item("RenderingKFMenuItem", "KF Karte");
  // AutoCheck flips Checked before OnClick runs, so the handler sees true. The click on the
  // disabled item does nothing.
  item.AutoCheck = true;
  std::vector<bool> seen;
  item.OnClick = [&](TControlState& s) { seen.push_back(static_cast<TMenuItemState&>(s).Checked()); };
  item.Click();
  item.SetEnabled(false);
  item.Click();
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST(ControlStates, SuspendedActionListsRunNoActionAndPageControlsRefuseHiddenTabs) {
  TActionListState list("MapEditActionList");
  TActionState undo("MapEditUndoAction", "Zurücknehmen");
  list.Add(undo);
  int runs = 0;
  int refreshed = 0;
  undo.OnExecute = [&](TControlState&) { ++runs; };
  undo.OnStateChanged = [&](TControlState&) { ++refreshed; };
  // While the list is suspended, Execute returns false and skips OnExecute. Each SetSuspended call
  // raises OnStateChanged on the action.
  list.SetSuspended(true);
  EXPECT_FALSE(undo.Execute());
  list.SetSuspended(false);
  EXPECT_TRUE(undo.Execute());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(refreshed, 2) << "the binding hears of each suspension";

  TPageControlState pages("ModulesPageControl");
  TLabelState map("MapTabSheet", "Karte"), prot("ProtTabSheet", "Protokoll");
  pages.AddPage(map);
  pages.AddPage(prot);
  prot.SetVisible(false);
  int changes = 0;
  pages.OnChange = [&](TControlState&) { ++changes; };
  // UserSelect refuses the hidden page. Only UserSelect(0) raises OnChange.
  pages.UserSelect(1);
  pages.UserSelect(0);
  pages.SetActivePageIndex(1);  // by the program: hidden pages may still be made active
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
}

// Ctrl+Tab and its kin: the next or previous page whose tab shows, round the ends.
TEST(ControlStates, SteppingThroughPagesSkipsHiddenTabsAndWraps) {
  // Only pages 0 and 2 are shown. From 0, the steps go 0 to 2, wrap to 0, back to 2, and back to
  // 0.
  TPageControlState pages("ModulesPageControl");
  TLabelState sheets[5];
  for (TLabelState& sheet : sheets) pages.AddPage(sheet);
  for (const int hidden : {1, 3, 4}) sheets[hidden].SetVisible(false);
  std::vector<int> changes;
  pages.OnChange = [&](TControlState&) { changes.push_back(pages.ActivePageIndex()); };
  pages.SetActivePageIndex(0);
  pages.UserSelectNext(1);
  pages.UserSelectNext(1);
  pages.UserSelectNext(-1);
  pages.UserSelectNext(-1);
  EXPECT_EQ(changes, (std::vector<int>{2, 0, 2, 0}));

  // From a hidden page made active by the program; with one page shown there is nowhere to go.
  pages.SetActivePageIndex(3);
  pages.UserSelectNext(1);
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  // Now only page 0 is shown, so neither direction finds another page and no change is raised.
  sheets[2].SetVisible(false);
  changes.clear();
  pages.UserSelectNext(1);
  pages.UserSelectNext(-1);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(pages.ActivePageIndex(), 0);
}

TEST(ControlStates, AnAccessKeyIsTheMarkedLetterOfTheCaption) {
  struct TCase {
    const char* Caption;
    const char* Marked;
    int Index;  // -1: refused
  };
  // Index is the byte offset of the marked character in the caption. "&&" stands for a literal
  // '&', so in "A&&&B" the mark falls on B at byte 2. A refused mark gives -1, and the caption
  // never changes.
  const TCase cases[] = {
      {"Darstellung", "D&arstellung", 1},
      {"Einfügen", "Einf&ügen", 4},  // a byte offset: before the two bytes of "ü"
      {"Datei", "&Datei", 0},
      {"Datei", "&Akte", -1},       // not the caption
      {"Datei", "Datei", -1},       // no mark
      {"Datei", "Datei&", -1},      // a mark before nothing
      {"A&B", "A&&B", -1},          // "&&" is a '&' of the caption, no mark
      {"A&B", "A&&&B", 2},
      {"Datei", "&Da&tei", -1},     // two marks
      {"Gehe zu …", "&Gehe zu …", 0},
  };
  for (const TCase& c : cases) {
    TMenuItemState item("Item", c.Caption);
    item.SetAccessKey("&x");
    EXPECT_EQ(item.SetAccessKey(c.Marked), c.Index >= 0) << c.Marked;
    EXPECT_EQ(item.AccessKeyIndex, c.Index) << c.Marked;
    EXPECT_EQ(item.Caption(), c.Caption);
  }
}

TEST(ControlStates, LifetimeExpiresWithTheState) {
  std::weak_ptr<const void> life;
  {
    // Lifetime hands out a weak pointer that expires exactly when the state is destroyed.
    TEditState edit("CoordEdit");
    life = edit.Lifetime();
    EXPECT_FALSE(life.expired());
  }
  EXPECT_TRUE(life.expired());
}

TEST(CairoPaintBox, DeviceScaleGivesMorePixelsForTheSameLogicalSize) {
  TCairoPaintBox box;
  // The device scale multiplies the surface's pixels, while Width stays logical: 30×20 at scale 2
  // gives 60×40 pixels.
  box.SetSize(30, 20);
  box.SetDeviceScale(2);
  box.Show();
  EXPECT_EQ(cairo_image_surface_get_width(box.Surface()), 60);
  EXPECT_EQ(cairo_image_surface_get_height(box.Surface()), 40);
  double sx = 0, sy = 0;
  cairo_surface_get_device_scale(box.Surface(), &sx, &sy);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(box.Width(), 30);

  bool detached = false;
  {
    // Destroying a box calls HostDetach, even though this one was never shown.
    TCairoPaintBox other;
    other.HostDetach = [&] { detached = true; };
  }
  EXPECT_TRUE(detached);
}
