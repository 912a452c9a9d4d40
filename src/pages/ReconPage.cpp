// The reconnaissance page: building its blocks once, the god/wizard switch and the
// player/game-master switch.
#include "pages/ReconPage.h"

#include <ctime>
#include <initializer_list>
#include <string>

// localtime_r fills a broken-down time that counts years from 1900 and months from 0, so tm_mon 0
// becomes month 1 here.
std::chrono::year_month_day LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

TReconForm::TReconForm() {
  for (TControlState* c : std::initializer_list<TControlState*>{&RoundLabel, &RoundEdit, &PlayerLabel, &PlayerEdit,
                                                                &GodWizardRadioGroup, &PlayerGMPanel})
    c->Parent = &HeaderPanel;
  for (TControlState* c : std::initializer_list<TControlState*>{&PlayerGMRadioGRoup, &DeadlineLabel,
                                                                &DeadlineDateTimePicker})
    c->Parent = &PlayerGMPanel;

  GodWizardRadioGroup.Items = {"Gott", "Magier"};
  GodWizardRadioGroup.Columns = 2;
  GodWizardRadioGroup.SetItemIndex(0);
  // Both handlers capture this and hold no state of their own: they read the selected item when
  // they run.
  GodWizardRadioGroup.OnSelectionChanged = [this](TControlState& s) { GodWizardRadioGroupSelectionChanged(s); };
  PlayerGMRadioGRoup.Items = {"Spieler", "Spielleiter"};
  PlayerGMRadioGRoup.Columns = 2;
  PlayerGMRadioGRoup.SetItemIndex(0);
  PlayerGMRadioGRoup.OnSelectionChanged = [this](TControlState& s) { PlayerGMRadioGRoupSelectionChanged(s); };

  // The deadline is the game master's to set.
  DeadlineDateTimePicker.SetDate(LocalToday());
  DeadlineDateTimePicker.SetEnabled(false);
  DeadlineDateTimePicker.SetColor(EControlColor::InactiveCaptionText);
  FormCreate();
}

TReconForm::~TReconForm() {
  // Nobody is to hear of blocks going with the page itself.
  OnBlocksChanged = nullptr;
  FormDestroy();
}

void TReconForm::FormCreate() {}

void TReconForm::FormShow() {
  // The first unit block stands for all six, so the blocks are built once, and BlocksChanged is
  // raised only on that first build.
  if (fReconEditor1) return;
  for (int n = 1; n <= 6; ++n) {
    // fReconEditors holds pointers to the six member unique_ptrs, so assigning through editor
    // fills fReconEditor1 .. fReconEditor6; n = 1 uses entry 0 and Recon1Panel.
    auto& editor = *fReconEditors[static_cast<size_t>(n - 1)];
    editor = std::make_unique<TReconEditorForm>(ReconPanels[static_cast<size_t>(n - 1)]);
    editor->ReconUnitNumber.SetCaption(std::to_string(n));
    editor->Show();
    // The page may have been switched before it was first shown.
    if (PlayerGMRadioGRoup.ItemIndex() == 1) editor->SetGameMasterMode(true);
  }
  // A god/wizard switch made before the first show has already built the Recon7Panel block, so it
  // is only created when neither exists.
  if (!fGodEditor && !fWizardEditor) {
    if (GodWizardRadioGroup.ItemIndex() == 1)
      CreateWizardEditor();
    else
      CreateGodEditor();
  }
  BlocksChanged();
}

void TReconForm::FormDestroy() {
  // This is checked before the resets, because afterwards every pointer is null and the event
  // would never be raised.
  const bool any = fReconEditor1 || fGodEditor || fWizardEditor;
  for (auto* editor : fReconEditors) editor->reset();
  fGodEditor.reset();
  fWizardEditor.reset();
  if (any) BlocksChanged();
}

// The old block is destroyed before the new one is created on the same Recon7Panel. An index other
// than 0 or 1 (for example -1) changes nothing and raises no event.
void TReconForm::GodWizardRadioGroupSelectionChanged(TControlState&) {
  switch (GodWizardRadioGroup.ItemIndex()) {
    case 0:
      fWizardEditor.reset();
      CreateGodEditor();
      break;
    case 1:
      fGodEditor.reset();
      CreateWizardEditor();
      break;
    default: return;
  }
  BlocksChanged();
}

void TReconForm::PlayerGMRadioGRoupSelectionChanged(TControlState&) {
  bool on = false;
  switch (PlayerGMRadioGRoup.ItemIndex()) {
    case 0: on = false; break;
    case 1: on = true; break;
    default: return;
  }
  // Unit blocks not yet built are skipped; they pick up game-master mode in FormShow from the
  // radio group.
  for (auto* editor : fReconEditors)
    if (*editor) (*editor)->SetGameMasterMode(on);
  DeadlineDateTimePicker.SetEnabled(on);
  DeadlineDateTimePicker.SetColor(on ? EControlColor::Default : EControlColor::InactiveCaptionText);
}

TReconEditorForm* TReconForm::ReconEditor(int n) const {
  // With n outside 1..6, such as 0 or 7, the result is null instead of an out-of-range index.
  if (n < 1 || n > 6) return nullptr;
  return fReconEditors[static_cast<size_t>(n - 1)]->get();
}

void TReconForm::CreateGodEditor() {
  fGodEditor = std::make_unique<TReconGodEditorForm>(&Recon7Panel);
  fGodEditor->Show();
}

void TReconForm::CreateWizardEditor() {
  fWizardEditor = std::make_unique<TReconWizardEditorForm>(&Recon7Panel);
  fWizardEditor->Show();
}

void TReconForm::BlocksChanged() {
  if (OnBlocksChanged) OnBlocksChanged(*this);
}
