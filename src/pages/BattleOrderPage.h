// The battle order page ("Kampfanweisung"): a header with turn and ruler and three
// battle order blocks one below the other. Its data stay in its controls.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "controls/ControlStates.h"
#include "pages/ShownForm.h"
#include "pages/BattleOrderEditor.h"

class TBattleOrderForm : public TShownForm {
 public:
  TBattleOrderForm();
  ~TBattleOrderForm();

  static constexpr const char* FormCaption = "BattleOrderForm";
  static constexpr int HeaderHeight = 50;
  static constexpr int OrderPanelHeight = 350;

  TLabelState HeaderPanel{"HeaderPanel"};
  TLabelState RoundLabel{"RoundLabel", "Kampfanweisung zu GR:"};
  TEditState RoundEdit{"RoundEdit"};
  TLabelState PlayerLabel{"PlayerLabel", "Herrscher:"};
  TEditState PlayerEdit{"PlayerEdit"};

  TLabelState Order1Panel{"Order1Panel"};
  TLabelState Order2Panel{"Order2Panel"};
  TLabelState Order3Panel{"Order3Panel"};
  std::array<TLabelState*, 3> OrderPanels{&Order1Panel, &Order2Panel, &Order3Panel};

  // Builds the three blocks the first time the page is shown; later shows keep them.
  void FormShow();
  void FormDestroy();

  // The main window shows the page (FormShow runs each time).
  void Show() {
    FVisible = true;
    FormShow();
  }

  // Block n (1..3); null before the page was first shown.
  TBattleOrderEditorForm* OrderEditor(int n) const;

  // Raised after the blocks were created or destroyed.
  std::function<void(TBattleOrderForm& sender)> OnBlocksChanged;

 private:
  std::unique_ptr<TBattleOrderEditorForm> fOrderEditor1, fOrderEditor2, fOrderEditor3;
  std::array<std::unique_ptr<TBattleOrderEditorForm>*, 3> fOrderEditors{&fOrderEditor1, &fOrderEditor2,
                                                                        &fOrderEditor3};
};
