// The wizard block of the reconnaissance page: where the wizard stands, its ZEH,
// and its OEH and rank before and after the turn.
#pragma once

#include <array>
#include <memory>

#include "controls/ControlStates.h"
#include "pages/ShownForm.h"

class TReconWizardEditorForm : public TShownForm {
 public:
  // parent: the panel of the page that holds the block, if any.
  explicit TReconWizardEditorForm(TControlState* parent = nullptr);

  static constexpr int DesignWidth = 484;
  static constexpr int DesignHeight = 220;

  TLabelState WizardPanel{"WizardPanel"};
  TLabelState WizardLabel{"WizardLabel", "Magier"};
  TLabelState LocationLabel{"LocationLabel", "Standort:"};
  TEditState Edit1{"Edit1"};
  TLabelState ZEHLabel{"ZEHLabel", "ZEH:"};
  TEditState Edit2{"Edit2"};
  TLabelState OEHLabel{"OEHLabel", "OEH Stand"};
  TLabelState RankLabel{"RankLabel", "Magierrang / Götterstufe"};
  TLabelState OldLabel{"OldLabel", "Alt:"};
  TEditState Edit3{"Edit3"};
  TEditState Edit4{"Edit4"};
  TLabelState NewLabel{"NewLabel", "Neu:"};
  TEditState Edit5{"Edit5"};
  TEditState Edit6{"Edit6"};

  // The edits Edit1 .. Edit6 in number order.
  std::array<TEditState*, 6> NumberedEdits{&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};

  void Show() { FVisible = true; }
};
