// The battle order block: which control lies in which panel.
#include "pages/BattleOrderEditor.h"

#include <initializer_list>

// Only Parent links are set here. With a null parent, the two area panels are left without one.
TBattleOrderEditorForm::TBattleOrderEditorForm(TControlState* parent) {
  KFAreaPanel.Parent = parent;
  OrdersAreaPanel.Parent = parent;
  KfMapLabelPanel.Parent = &KFAreaPanel;
  KFMapPanel.Parent = &KFAreaPanel;
  SetupAreaPanel.Parent = &OrdersAreaPanel;
  OrderAreaPanel.Parent = &OrdersAreaPanel;
  for (TControlState* c : std::initializer_list<TControlState*>{&ListingLabel, &AttackLabel, &RulerLabel})
    c->Parent = &SetupAreaPanel;
  // Column heads and row labels are both four, so one index walks the GF labels, the GF edits, the
  // column heads and the four row labels together.
  for (size_t column = 0; column < 4; ++column) {
    ColumnHeads[column]->Parent = &SetupAreaPanel;
    GFLabels[column]->Parent = &SetupAreaPanel;
    GFEdits[column]->Parent = &SetupAreaPanel;
    PieceRowLabels[column]->Parent = &SetupAreaPanel;
    for (TEditState* edit : PieceEdits[column]) edit->Parent = &SetupAreaPanel;
  }
  // The ruler edits sit in the setup area with the piece edits.
  for (TEditState* edit : RulerEdits) edit->Parent = &SetupAreaPanel;
  OrderLabel.Parent = &OrderAreaPanel;
  OrderMemo.Parent = &OrderAreaPanel;
}
