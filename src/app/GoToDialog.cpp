// The "Gehe zu" dialog.
#include "app/GoToDialog.h"

#include <algorithm>
#include <exception>


namespace {

// Strips spaces, tabs, CR and LF from both ends, so " 1B'-7\r\n" becomes "1B'-7". For an empty or
// all-blank text, first reaches the end while last falls back to the beginning, so first < last
// fails and the result is empty.
std::string Trimmed(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

TGoToForm::TGoToForm() {
  Form.SetVisible(false);
  CoordCombo.Editable = true;
  // The drop-down has room for every history entry at once, so no scrolling is needed.
  CoordCombo.DropDownCount = static_cast<int>(HistoryLength);
  OkButton.OnClick = [this](TControlState& sender) { OkButtonClick(sender); };
  CancelButton.OnClick = [this](TControlState& sender) { CancelButtonClick(sender); };
}

void TGoToForm::Show() {
  // No item stays selected, and the field starts with the newest history entry, or with nothing
  // when the history is empty.
  CoordCombo.SetItemIndex(-1);
  CoordCombo.SetText(History().empty() ? std::string() : History().front());
  MessageLabel.SetCaption("");
  Form.SetVisible(true);
  CoordCombo.SetFocus();
}

void TGoToForm::OkButtonClick(TControlState&) {
  // Pasted from a turn report, the text may carry blanks around it.
  const std::string text = Trimmed(CoordCombo.Text());
  // Declared outside the try so that OnGoTo can still use the plane after parsing.
  TKUVCoord coord;
  TIntegerPoint position;
  try {
    coord = TKUVCoordinateParser().Parse(text);
    // The plane picks the world and its coordinate system.
    position = coord.Plane == 1 ? TStygienCoordinateSystem().CoordToIndex(coord)
                                : TEldrienPostCollapseCoordinateSystem().CoordToIndex(coord);
  } catch (const std::exception& e) {
    // The history and the field text stay as they are, so the entry can be corrected in place.
    MessageLabel.SetCaption(e.what());
    CoordCombo.SetFocus();
    return;
  }

  // The accepted text moves to the front and any earlier copy of it goes. History [a, b, c] with b
  // accepted gives [b, a, c]. An eleventh distinct entry drops the oldest.
  std::vector<std::string> history = History();
  std::erase(history, text);
  history.insert(history.begin(), text);
  if (history.size() > HistoryLength) history.resize(HistoryLength);
  CoordCombo.SetItems(std::move(history));
  CoordCombo.SetText(text);
  MessageLabel.SetCaption("");
  // The dialog is already hidden when OnGoTo runs.
  Form.SetVisible(false);
  if (OnGoTo) OnGoTo(coord.Plane, position);
}

// Only the message is cleared; the history and the typed text are kept for the next Show.
void TGoToForm::CancelButtonClick(TControlState&) {
  MessageLabel.SetCaption("");
  Form.SetVisible(false);
}
