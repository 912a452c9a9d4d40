// The reconnaissance page ("Erkundung"): a header with turn, ruler, the god/wizard
// and player/game-master switches and the deadline, six unit blocks and one god or
// wizard block. Its data stay in its controls.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>

#include "controls/ControlStates.h"
#include "pages/ShownForm.h"
#include "pages/ReconEditor.h"
#include "pages/ReconGodEditor.h"
#include "pages/ReconWizardEditor.h"

// A date field (date only).
class TDateTimePickerState : public TControlState {
 public:
  using TControlState::TControlState;

  std::chrono::year_month_day Date() const { return FDate; }
  // Invalid dates are ignored.
  void SetDate(std::chrono::year_month_day date) {
    if (date.ok()) Set(FDate, date);
  }
  // The user picked a date: OnChange runs.
  void UserSetDate(std::chrono::year_month_day date) {
    if (!Usable() || !date.ok()) return;
    SetDate(date);
    if (OnChange) OnChange(*this);
  }
  TNotifyHandler OnChange;

 private:
  std::chrono::year_month_day FDate{std::chrono::year{2018}, std::chrono::June, std::chrono::day{15}};
};

// Today in the local time zone.
std::chrono::year_month_day LocalToday();

class TReconForm : public TShownForm {
 public:
  TReconForm();
  ~TReconForm();

  static constexpr const char* FormCaption = "ReconForm";
  static constexpr int HeaderHeight = 50;
  static constexpr int ReconPanelHeight = 200;
  static constexpr int GodPanelHeight = 220;
  // The page scrolls vertically in steps of this many pixels.
  static constexpr int ScrollStep = 20;

  // ---- Controls -------------------------------------------------------------------

  TLabelState HeaderPanel{"HeaderPanel"};
  TLabelState RoundLabel{"RoundLabel", "Erkundung zu GR:"};
  TEditState RoundEdit{"RoundEdit"};
  TLabelState PlayerLabel{"PlayerLabel", "Herrscher:"};
  TEditState PlayerEdit{"PlayerEdit"};
  // Item 0 "Gott", item 1 "Magier": which block the seventh panel holds.
  TRadioGroupState GodWizardRadioGroup{"GodWizardRadioGroup", "Gott/Magier"};
  TLabelState PlayerGMPanel{"PlayerGMPanel"};
  // Item 0 "Spieler", item 1 "Spielleiter".
  TRadioGroupState PlayerGMRadioGRoup{"PlayerGMRadioGRoup", "Spieler/Spielleiter"};
  TLabelState DeadlineLabel{"DeadlineLabel", "Abgabetermin:"};
  TDateTimePickerState DeadlineDateTimePicker{"DeadlineDateTimePicker"};

  TLabelState Recon1Panel{"Recon1Panel"};
  TLabelState Recon2Panel{"Recon2Panel"};
  TLabelState Recon3Panel{"Recon3Panel"};
  TLabelState Recon4Panel{"Recon4Panel"};
  TLabelState Recon5Panel{"Recon5Panel"};
  TLabelState Recon6Panel{"Recon6Panel"};
  TLabelState Recon7Panel{"Recon7Panel"};
  // Recon1Panel .. Recon7Panel in order.
  std::array<TLabelState*, 7> ReconPanels{&Recon1Panel, &Recon2Panel, &Recon3Panel, &Recon4Panel,
                                          &Recon5Panel, &Recon6Panel, &Recon7Panel};

  // ---- Handlers -------------------------------------------------------------------

  void FormCreate();
  // Builds the blocks the first time the page is shown; later shows keep them.
  void FormShow();
  // Destroys every block.
  void FormDestroy();
  void GodWizardRadioGroupSelectionChanged(TControlState& sender);
  void PlayerGMRadioGRoupSelectionChanged(TControlState& sender);

  // The main window shows the page (FormShow runs each time).
  void Show() {
    FVisible = true;
    FormShow();
  }

  // ---- Blocks ---------------------------------------------------------------------

  // Unit block n (1..6); null before the page was first shown.
  TReconEditorForm* ReconEditor(int n) const;
  // The block of Recon7Panel: exactly one of them once the page was shown.
  TReconGodEditorForm* GodEditor() const { return fGodEditor.get(); }
  TReconWizardEditorForm* WizardEditor() const { return fWizardEditor.get(); }

  // Raised after blocks were created or destroyed, so a binding can rebuild the
  // widgets of the replaced ones.
  std::function<void(TReconForm& sender)> OnBlocksChanged;

 private:
  void CreateGodEditor();
  void CreateWizardEditor();
  void BlocksChanged();

  std::unique_ptr<TReconEditorForm> fReconEditor1, fReconEditor2, fReconEditor3, fReconEditor4, fReconEditor5,
      fReconEditor6;
  std::array<std::unique_ptr<TReconEditorForm>*, 6> fReconEditors{&fReconEditor1, &fReconEditor2, &fReconEditor3,
                                                                  &fReconEditor4, &fReconEditor5, &fReconEditor6};
  std::unique_ptr<TReconGodEditorForm> fGodEditor;
  std::unique_ptr<TReconWizardEditorForm> fWizardEditor;
};
