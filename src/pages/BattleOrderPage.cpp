// The battle order page: its three blocks, created once.
#include "pages/BattleOrderPage.h"

#include <initializer_list>

// Puts the round and ruler labels and edits on the header panel; the three order panels get no
// parent here.
TBattleOrderForm::TBattleOrderForm() {
  for (TControlState* c : std::initializer_list<TControlState*>{&RoundLabel, &RoundEdit, &PlayerLabel, &PlayerEdit})
    c->Parent = &HeaderPanel;
}

TBattleOrderForm::~TBattleOrderForm() {
  // Cleared first so that destroying the blocks below raises no event.
  OnBlocksChanged = nullptr;
  FormDestroy();
}

void TBattleOrderForm::FormShow() {
  // The first block is used as the marker for all three, because FormShow creates them together.
  if (fOrderEditor1) return;
  for (size_t i = 0; i < fOrderEditors.size(); ++i) {
    auto& editor = *fOrderEditors[i];
    // editor is the unique_ptr that the table points at. Block i goes into OrderPanels[i].
    editor = std::make_unique<TBattleOrderEditorForm>(OrderPanels[i]);
    editor->Show();
  }
  if (OnBlocksChanged) OnBlocksChanged(*this);
}

void TBattleOrderForm::FormDestroy() {
  bool any = false;
  for (auto* editor : fOrderEditors)
    if (*editor) {
      editor->reset();
      any = true;
    }
  // The event is raised only if a block was really destroyed, so a second call does nothing.
  if (any && OnBlocksChanged) OnBlocksChanged(*this);
}

TBattleOrderEditorForm* TBattleOrderForm::OrderEditor(int n) const {
  // Blocks are numbered from 1, so n = 1 reads fOrderEditor1 and 0 or 4 gives null.
  if (n < 1 || n > 3) return nullptr;
  return fOrderEditors[static_cast<size_t>(n - 1)]->get();
}
