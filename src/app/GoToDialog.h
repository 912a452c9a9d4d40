// The "Gehe zu" dialog: a coordinate typed as the GF editor shows it (1B'-7, 2L'-11)
// leads to that GF of its world; the last entries stay in the drop-down.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/ControlStates.h"
#include "model/Coord.h"

class TGoToForm {
 public:
  static constexpr const char* Caption = "Gehe zu";
  // Entries the drop-down keeps, newest first.
  static constexpr size_t HistoryLength = 10;

  TGoToForm();
  TGoToForm(const TGoToForm&) = delete;
  TGoToForm& operator=(const TGoToForm&) = delete;

  // The dialog window: shown while Visible.
  TLabelState Form{"GoToForm", Caption};
  TLabelState CoordLabel{"GoToCoordLabel", "Koordinate (z. B. 1B'-7 oder 2L'-11):"};
  // Editable; its items are the last entries.
  TComboState CoordCombo{"GoToCoordCombo"};
  // The parser's message for a wrong entry; empty otherwise.
  TLabelState MessageLabel{"GoToMessageLabel"};
  TButtonState OkButton{"GoToOkButton", "OK"};
  TButtonState CancelButton{"GoToCancelButton", "Abbrechen"};

  // A coordinate was accepted: the world (1 Stygien, 2 Eldrien) and its grid position.
  std::function<void(uint8_t plane, TIntegerPoint position)> OnGoTo;

  // Opens the dialog with the newest entry, no message and the focus in the field.
  void Show();
  // Goes to the coordinate and closes; a wrong entry shows the parser's message and
  // keeps the dialog open.
  void OkButtonClick(TControlState& sender);
  void CancelButtonClick(TControlState& sender);

  const std::vector<std::string>& History() const { return CoordCombo.Items(); }
};
