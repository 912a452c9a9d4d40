// The menu bar of a window: its top-level menus in order, some of which are put in
// and taken out while the program runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/ControlStates.h"

class TMenuBarState : public TControlState {
 public:
  using TControlState::TControlState;

  // The menus in the bar, left to right; not owned.
  const std::vector<TMenuItemState*>& Menus() const { return FMenus; }
  bool Contains(const TMenuItemState& menu) const {
    return std::find(FMenus.begin(), FMenus.end(), &menu) != FMenus.end();
  }
  int IndexOf(const TMenuItemState& menu) const {
    const auto it = std::find(FMenus.begin(), FMenus.end(), &menu);
    return it == FMenus.end() ? -1 : static_cast<int>(it - FMenus.begin());
  }

  // Puts the menu at index (clamped to the end). A menu that is in the bar already
  // cannot go in twice: that is a fault of the caller.
  void Insert(size_t index, TMenuItemState& menu) {
    if (Contains(menu)) throw std::logic_error("The menu " + menu.Name() + " is already in the menu bar");
    FMenus.insert(FMenus.begin() + static_cast<std::ptrdiff_t>(std::min(index, FMenus.size())), &menu);
    menu.Parent = this;
    Changed();
  }
  void Add(TMenuItemState& menu) { Insert(FMenus.size(), menu); }
  // Takes the menu out; one that is not in the bar is a fault of the caller.
  void Remove(TMenuItemState& menu) {
    const auto it = std::find(FMenus.begin(), FMenus.end(), &menu);
    if (it == FMenus.end()) throw std::logic_error("The menu " + menu.Name() + " is not in the menu bar");
    FMenus.erase(it);
    Changed();
  }

 private:
  std::vector<TMenuItemState*> FMenus;
};
