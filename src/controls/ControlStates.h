// Toolkit-free states of the controls that pages and windows show. The logic reads
// and writes them; a toolkit binding mirrors every change into its widget
// (OnStateChanged) and turns a user's action into the matching call (Click, Select,
// UserSetText, ...), which updates the state and raises the control's event.
// Setting a state from the program never raises a user event.
#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/MemoLines.h"

// Colours a control may be painted in besides its own default.
enum class EControlColor { Default, InactiveCaptionText };

class TControlState {
 public:
  explicit TControlState(std::string name = {}, int tag = 0) : FName(std::move(name)), FTag(tag) {}
  virtual ~TControlState() = default;
  TControlState(const TControlState&) = delete;
  TControlState& operator=(const TControlState&) = delete;

  // The control's name ("RiverNECheckBox"); a binding gives its widget the same name.
  const std::string& Name() const { return FName; }
  // Tells controls that share one handler apart (a model code, a direction index).
  int Tag() const { return FTag; }
  void SetTag(int tag) { FTag = tag; }

  // The control that contains this one; a disabled container disables its children.
  TControlState* Parent = nullptr;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled) { Set(FEnabled, enabled); }
  // Enabled, and so is every container around it: only then can the user use it.
  bool Usable() const { return FEnabled && (!Parent || Parent->Usable()); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool visible) { Set(FVisible, visible); }

  EControlColor Color() const { return FColor; }
  void SetColor(EControlColor color) { Set(FColor, color); }

  const std::string& Hint() const { return FHint; }
  void SetHint(std::string hint) { Set(FHint, std::move(hint)); }

  // Asks the binding to mirror the state again, e.g. after a container's change
  // that alters Usable().
  void Refresh() { Changed(); }

  // The program moves the keyboard focus here; the binding focuses the widget.
  void SetFocus() {
    if (OnFocusRequest) OnFocusRequest(*this);
  }

  // For the binding: the state changed (mirror it), the program asked for the focus.
  std::function<void(TControlState& sender)> OnStateChanged;
  std::function<void(TControlState& sender)> OnFocusRequest;

  // Expires when the state is destroyed, so a widget that outlives it can tell.
  std::weak_ptr<const void> Lifetime() const { return FLifetime; }

 protected:
  void Changed() {
    if (OnStateChanged) OnStateChanged(*this);
  }
  // Assigns and reports a change only when the value differs.
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    Changed();
  }

 private:
  std::string FName;
  int FTag;
  bool FEnabled = true;
  bool FVisible = true;
  EControlColor FColor = EControlColor::Default;
  std::string FHint;
  std::shared_ptr<const int> FLifetime = std::make_shared<const int>(0);
};

using TNotifyHandler = std::function<void(TControlState& sender)>;

// A control with a caption only: a label, a group box, a panel.
class TLabelState : public TControlState {
 public:
  explicit TLabelState(std::string name = {}, std::string caption = {}, int tag = 0)
      : TControlState(std::move(name), tag), FCaption(std::move(caption)) {}
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string caption) { Set(FCaption, std::move(caption)); }

 private:
  std::string FCaption;
};
using TGroupBoxState = TLabelState;

// A push button or flat speed button.
class TButtonState : public TLabelState {
 public:
  using TLabelState::TLabelState;

  // The user clicked it: OnClick runs.
  void Click() {
    if (!Usable()) return;
    if (OnClick) OnClick(*this);
  }
  TNotifyHandler OnClick;
};

enum class ECheckState { Unchecked, Checked, Grayed };

class TCheckBoxState : public TLabelState {
 public:
  using TLabelState::TLabelState;

  bool Checked() const { return FState == ECheckState::Checked; }
  void SetChecked(bool checked) { SetState(checked ? ECheckState::Checked : ECheckState::Unchecked); }
  ECheckState State() const { return FState; }
  void SetState(ECheckState state) { Set(FState, state); }

  // The user clicked the box: the tick flips and OnClick runs. A box the user
  // cannot reach (Usable false) ignores the click.
  void Click() {
    if (!Usable()) return;
    SetChecked(!Checked());
    if (OnClick) OnClick(*this);
  }
  TNotifyHandler OnClick;

 private:
  ECheckState FState = ECheckState::Unchecked;
};

class TRadioButtonState;

// Radio buttons of which at most one is checked.
struct TRadioButtonGroup {
  std::vector<TRadioButtonState*> Buttons;
};

class TRadioButtonState : public TLabelState {
 public:
  using TLabelState::TLabelState;

  // Set by the page that groups its buttons; checking one unchecks the others.
  TRadioButtonGroup* Group = nullptr;

  bool Checked() const { return FState == ECheckState::Checked; }
  void SetChecked(bool checked);
  // Grayed shows neither checked nor unchecked.
  ECheckState State() const { return FState; }
  void SetState(ECheckState state) { Set(FState, state); }

  // The user pressed the mouse button on it: OnMouseDown runs before the click.
  void MouseDown() {
    if (!Usable()) return;
    if (OnMouseDown) OnMouseDown(*this);
  }
  // The user clicked it: it becomes checked and OnClick runs.
  void Click() {
    if (!Usable()) return;
    SetChecked(true);
    if (OnClick) OnClick(*this);
  }
  TNotifyHandler OnMouseDown;
  TNotifyHandler OnClick;

 private:
  ECheckState FState = ECheckState::Unchecked;
};

inline void TRadioButtonState::SetChecked(bool checked) {
  if (checked && Group)
    for (TRadioButtonState* other : Group->Buttons)
      if (other != this && other->FState != ECheckState::Unchecked) other->SetState(ECheckState::Unchecked);
  SetState(checked ? ECheckState::Checked : ECheckState::Unchecked);
}

// An edit, and the text part of an editable combo.
class TEditState : public TControlState {
 public:
  using TControlState::TControlState;

  const std::string& Text() const { return FText; }
  void SetText(std::string text) { Set(FText, std::move(text)); }

  // The user changed the text: OnChange runs.
  void UserSetText(std::string text) {
    if (!Usable()) return;
    SetText(std::move(text));
    if (OnChange) OnChange(*this);
  }
  // The user pressed Enter or left the field: OnEditingDone runs.
  void EditingDone() {
    if (OnEditingDone) OnEditingDone(*this);
  }
  TNotifyHandler OnChange;
  TNotifyHandler OnEditingDone;

  // Only the digits 0..9 can be typed.
  bool NumbersOnly = false;

 private:
  std::string FText;
};

// A multi-line text field. Lines are the lines it holds; the widget shows ShownLines,
// where a line longer than ShownLineLimit bytes is cut and ends in a mark that stands
// for its hidden rest (MemoLines.h). What the user types comes back as shown lines:
// the lines the user left alone keep their bytes, and a mark left whole its rest.
class TMemoState : public TControlState {
 public:
  using TControlState::TControlState;

  const std::vector<std::string>& Lines() const { return FLines; }
  void SetLines(std::vector<std::string> lines) {
    if (lines == FLines) return;
    FLines = std::move(lines);
    TShownLines shown = ShowLines(FLines);
    FShown = std::move(shown.Shown);
    FHidden = std::move(shown.Hidden);
    FBefore = FShown;
    Changed();
  }
  const std::vector<std::string>& ShownLines() const { return FShown; }

  // For the binding: the shown lines as the widget holds them once it took them (a
  // widget may change some characters). The user's next edit is compared with these.
  void WidgetShows(std::vector<std::string> lines) {
    if (lines.size() == FShown.size()) FBefore = std::move(lines);
  }

  // The user changed the text to these shown lines: OnChange runs.
  void UserSetLines(std::vector<std::string> shown) {
    if (!Usable()) return;
    if (shown != FBefore) {
      FLines = LinesAfterEdit(shown, FBefore, std::move(FLines), FHidden);
      FShown = std::move(shown);
      FBefore = FShown;
      Changed();
    }
    if (OnChange) OnChange(*this);
  }
  void EditingDone() {
    if (OnEditingDone) OnEditingDone(*this);
  }
  TNotifyHandler OnChange;
  TNotifyHandler OnEditingDone;

 private:
  std::vector<std::string> FLines;
  std::vector<std::string> FShown;
  std::vector<std::string> FHidden;
  // The widget's text before the user's next edit; line i stands for FLines[i].
  std::vector<std::string> FBefore;
};

// A combo box: read-only lists pick an item, editable ones also take typed text.
class TComboState : public TEditState {
 public:
  using TEditState::TEditState;

  const std::vector<std::string>& Items() const { return FItems; }
  void SetItems(std::vector<std::string> items);
  void ClearItems() { SetItems({}); }
  void AddItem(std::string item);

  // -1 when no item is chosen.
  int ItemIndex() const { return FItemIndex; }
  // An index outside the items gives -1.
  void SetItemIndex(int index);

  // The user picked an item from the list: OnChange runs.
  void Select(int index) {
    if (!Usable()) return;
    SetItemIndex(index);
    if (OnChange) OnChange(*this);
  }

  // Editable combos take typed text; read-only ones only pick items.
  bool Editable = false;
  // The list shows its items sorted (the binding sorts; Items keeps the given order).
  bool Sorted = false;
  // Rows the list shows when dropped down.
  int DropDownCount = 8;

  // Counts the changes of the items, so that a binding can tell them from a change of
  // the text or the item index alone.
  uint64_t ItemsVersion() const { return FItemsVersion; }

 private:
  std::vector<std::string> FItems;
  int FItemIndex = -1;
  uint64_t FItemsVersion = 0;
};

inline void TComboState::SetItems(std::vector<std::string> items) {
  if (items == FItems) return;
  FItems = std::move(items);
  if (FItemIndex >= static_cast<int>(FItems.size())) FItemIndex = -1;
  ++FItemsVersion;
  Changed();
}

inline void TComboState::AddItem(std::string item) {
  FItems.push_back(std::move(item));
  ++FItemsVersion;
  Changed();
}

inline void TComboState::SetItemIndex(int index) {
  if (index < 0 || index >= static_cast<int>(FItems.size())) index = -1;
  Set(FItemIndex, index);
}

// A report list: columns, rows of captions with data, one selected row or none.
struct TListColumn {
  std::string Caption;
  int Width = 0;
};
struct TListRow {
  std::string Caption;
  std::vector<std::string> SubItems;
  std::any Data;
};

class TListViewState : public TControlState {
 public:
  using TControlState::TControlState;

  std::vector<TListColumn> Columns;

  const std::vector<TListRow>& Rows() const { return FRows; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  TListRow& Row(int index) { return FRows.at(static_cast<size_t>(index)); }
  void AddRow(TListRow row) {
    FRows.push_back(std::move(row));
    RowsChanged();
  }
  // Every row at once, none selected: one change however many rows there are.
  void SetRows(std::vector<TListRow> rows) {
    FRows = std::move(rows);
    FSelected = -1;
    RowsChanged();
  }
  // Rows below the deleted one move up; a selection of it goes, one below follows it.
  void DeleteRow(int index);
  void Clear() {
    if (FRows.empty() && FSelected < 0) return;
    FRows.clear();
    FSelected = -1;
    RowsChanged();
  }

  // -1 when no row is selected.
  int Selected() const { return FSelected; }
  void SetSelected(int index) {
    if (index < 0 || index >= RowCount()) index = -1;
    Set(FSelected, index);
  }

  // The user selected a row: OnSelectItem runs for the row that became selected, and
  // OnSelectionCleared when the user left no row selected where one was.
  void Select(int index) {
    if (!Usable()) return;
    const int before = FSelected;
    SetSelected(index);
    if (FSelected >= 0 && FSelected != before && OnSelectItem) OnSelectItem(*this, FSelected);
    if (FSelected < 0 && before >= 0 && OnSelectionCleared) OnSelectionCleared(*this);
  }
  std::function<void(TListViewState& sender, int index)> OnSelectItem;
  std::function<void(TListViewState& sender)> OnSelectionCleared;

  // The rows are to be drawn again (their data changed, not their number).
  void Repaint() { RowsChanged(); }

  // Counts the changes of the rows, so that a binding can tell a change of the
  // selection alone and leave the rows as they are.
  uint64_t RowsVersion() const { return FRowsVersion; }

 private:
  void RowsChanged() {
    ++FRowsVersion;
    Changed();
  }

  std::vector<TListRow> FRows;
  int FSelected = -1;
  uint64_t FRowsVersion = 0;
};

inline void TListViewState::DeleteRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  FRows.erase(FRows.begin() + index);
  if (FSelected == index)
    FSelected = -1;
  else if (FSelected > index)
    --FSelected;
  RowsChanged();
}

// A menu item, a submenu or a whole menu; "-" as caption makes a separator line.
class TMenuItemState : public TLabelState {
 public:
  using TLabelState::TLabelState;

  // The items of a submenu, in order; not owned.
  std::vector<TMenuItemState*> Items;
  TMenuItemState& Add(TMenuItemState& item) {
    Items.push_back(&item);
    item.Parent = this;
    return item;
  }
  // Puts an item in at `index` or takes it out while the menu is shown; the binding
  // rebuilds the menu. Each returns false (and changes nothing) when the item is
  // already in, or not in, the menu.
  bool Insert(int index, TMenuItemState& item);
  bool Remove(TMenuItemState& item);
  bool Contains(const TMenuItemState& item) const;
  bool IsSeparator() const { return Caption() == "-"; }

  bool Checked() const { return FChecked; }
  void SetChecked(bool checked) { Set(FChecked, checked); }
  // A click flips the check mark before OnClick runs.
  bool AutoCheck = false;
  // Keeps room for a check mark even when none is shown; the item is no toggle.
  bool ShowCheckRoom = false;
  // One of the exclusive group of its menu: shows a radio mark, not a check box.
  bool RadioItem = false;

  // The access key: the byte offset of its letter in the caption, -1 for none. The
  // binding marks it, so that Alt and the letter (or the letter in the open menu)
  // choose the item; the caption itself stays as it is.
  int AccessKeyIndex = -1;
  // Takes the access key from the caption written with '&' before the key's letter
  // ("D&arstellung"; "&&" for a '&' of the caption). False, and no key, when the text
  // is not the caption so marked.
  bool SetAccessKey(std::string_view marked);

  // "Ctrl+Q"; empty for none.
  std::string ShortCut;
  // Further keys that choose the item ("Ctrl+Shift+Z" beside "Ctrl+Y").
  std::vector<std::string> AlternateShortCuts;
  // Index into the icon list that decorates the menu; -1 for none.
  int ImageIndex = -1;

  // The user chose the item: the check mark flips (AutoCheck) and OnClick runs.
  void Click() {
    if (!Usable() || !Visible()) return;
    if (AutoCheck) SetChecked(!Checked());
    if (OnClick) OnClick(*this);
  }
  // A pop-up menu is about to open: OnPopup runs, so it can set its items' states.
  void Popup() {
    if (OnPopup) OnPopup(*this);
  }
  TNotifyHandler OnClick;
  TNotifyHandler OnPopup;

 private:
  bool FChecked = false;
};
using TPopupMenuState = TMenuItemState;

inline bool TMenuItemState::SetAccessKey(std::string_view marked) {
  // "&&" stands for a '&' of the caption; one single '&' marks the key.
  std::string plain;
  int key = -1;
  bool valid = true;
  for (size_t i = 0; i < marked.size(); ++i) {
    if (marked[i] != '&') {
      plain += marked[i];
    } else if (i + 1 < marked.size() && marked[i + 1] == '&') {
      plain += '&';
      ++i;
    } else {
      valid = valid && key < 0 && i + 1 < marked.size();
      key = static_cast<int>(plain.size());
    }
  }
  valid = valid && key >= 0 && plain == Caption();
  AccessKeyIndex = valid ? key : -1;
  Changed();
  return valid;
}

inline bool TMenuItemState::Contains(const TMenuItemState& item) const {
  for (const TMenuItemState* i : Items)
    if (i == &item) return true;
  return false;
}

inline bool TMenuItemState::Insert(int index, TMenuItemState& item) {
  if (Contains(item)) return false;
  index = std::clamp(index, 0, static_cast<int>(Items.size()));
  Items.insert(Items.begin() + index, &item);
  item.Parent = this;
  Changed();
  return true;
}

inline bool TMenuItemState::Remove(TMenuItemState& item) {
  for (auto it = Items.begin(); it != Items.end(); ++it)
    if (*it == &item) {
      Items.erase(it);
      Changed();
      return true;
    }
  return false;
}

// A page control: tabs that can be hidden, one active page.
class TPageControlState : public TControlState {
 public:
  using TControlState::TControlState;

  // Adds a tab sheet; returns its page index.
  int AddPage(TLabelState& sheet) {
    Pages.push_back(&sheet);
    sheet.Parent = this;
    return static_cast<int>(Pages.size()) - 1;
  }
  // The tab sheets in page-index order; their Visible is whether the tab shows.
  std::vector<TLabelState*> Pages;

  int ActivePageIndex() const { return FActive; }
  // Set by the program: OnChange does not run.
  void SetActivePageIndex(int index) {
    if (index < -1 || index >= static_cast<int>(Pages.size())) return;
    Set(FActive, index);
  }
  // The user switched pages: OnChange runs when the page changed.
  void UserSelect(int index) {
    if (!Usable() || index == FActive) return;
    if (index < 0 || index >= static_cast<int>(Pages.size()) || !Pages[static_cast<size_t>(index)]->Visible()) return;
    SetActivePageIndex(index);
    if (OnChange) OnChange(*this);
  }
  // The user steps to the next (step 1) or previous (step -1) page whose tab shows,
  // round from the last to the first: OnChange runs as for UserSelect.
  void UserSelectNext(int step);
  TNotifyHandler OnChange;

 private:
  int FActive = -1;
};

inline void TPageControlState::UserSelectNext(int step) {
  const int count = static_cast<int>(Pages.size());
  if (count == 0 || step == 0) return;
  step = step > 0 ? 1 : -1;
  int index = FActive < 0 ? (step > 0 ? -1 : count) : FActive;
  for (int tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (index == FActive) return;
    if (Pages[static_cast<size_t>(index)]->Visible()) {
      UserSelect(index);
      return;
    }
  }
}

// A radio group: captioned items of which one is selected.
class TRadioGroupState : public TLabelState {
 public:
  using TLabelState::TLabelState;

  std::vector<std::string> Items;
  int Columns = 1;

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(Items.size())) index = -1;
    Set(FItemIndex, index);
  }
  // The user selected an item: OnSelectionChanged runs when it changed.
  void Select(int index) {
    if (!Usable() || index == FItemIndex) return;
    SetItemIndex(index);
    if (OnSelectionChanged) OnSelectionChanged(*this);
  }
  TNotifyHandler OnSelectionChanged;

 private:
  int FItemIndex = -1;
};

// An action of an action list: caption, shortcut, enabled, and what it does.
class TActionState : public TLabelState {
 public:
  using TLabelState::TLabelState;

  std::string ShortCut;
  // Further keys that run the action ("Ctrl+PgDown" beside "Ctrl+Tab").
  std::vector<std::string> AlternateShortCuts;
  // Runs OnExecute unless the action or its list is disabled or suspended.
  bool Execute() {
    if (!Usable()) return false;
    if (OnExecute) OnExecute(*this);
    return true;
  }
  TNotifyHandler OnExecute;
};

// An action list; while suspended its actions do not run.
class TActionListState : public TControlState {
 public:
  using TControlState::TControlState;

  std::vector<TActionState*> Actions;
  TActionState& Add(TActionState& action) {
    Actions.push_back(&action);
    action.Parent = this;
    return action;
  }
  bool Suspended() const { return !Enabled(); }
  void SetSuspended(bool suspended) {
    if (suspended == Suspended()) return;
    SetEnabled(!suspended);
    for (TActionState* action : Actions) action->Refresh();
  }
};
