// The wizard block: its controls with their design texts.
#include "pages/ReconWizardEditor.h"

#include <initializer_list>

TReconWizardEditorForm::TReconWizardEditorForm(TControlState* parent) {
  WizardPanel.Parent = parent;
  for (TControlState* c : std::initializer_list<TControlState*>{&WizardLabel, &LocationLabel, &ZEHLabel, &OEHLabel,
                                                                &RankLabel, &OldLabel, &NewLabel})
    c->Parent = &WizardPanel;
  // Each of the six edits goes on WizardPanel and starts out showing its own name ("Edit1" ..
  // "Edit6") as its text.
  for (TEditState* edit : NumberedEdits) {
    edit->Parent = &WizardPanel;
    edit->SetText(edit->Name());
  }
}
