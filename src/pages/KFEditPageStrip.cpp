// The GF editor page's top strip: statistics, trade-center entries, owners and notes
// of the whole GF.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/GFText.h"
#include "pages/KFEditPage.h"

namespace {

// An empty string passes the test; for example, "" gives true and "4a" gives false.
bool AllDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Pen colors for the trade-center rows: white on a selected row, black otherwise.
constexpr TRgbColor White{255, 255, 255};
constexpr TRgbColor Black{0, 0, 0};

}  // namespace

// ---- Statistics ---------------------------------------------------------------------

void TKFEditForm::UpdateGFStatistics() {
  // Water and land KF counts are shown with their ratios using the locale's decimal separator. The
  // inhospitable flag shows as "ja" or "nein".
  const TGF& gf = GF();
  WaterKFOutputLabel.SetCaption(KFCountText(gf.WaterKFCount(), gf.WaterKFRatio(), DecimalSeparator));
  LandKFOutputLabel.SetCaption(KFCountText(gf.LandKFCount(), gf.LandKFRatio(), DecimalSeparator));
  REHWaterOutputLabel.SetCaption(std::to_string(gf.WaterREHSum()));
  REHLandOutputLabel.SetCaption(std::to_string(gf.LandREHSum()));
  InhospitableOutputlabel.SetCaption(gf.IsInhospitable() ? "ja" : "nein");
}

// ---- Loading a GF -------------------------------------------------------------------

void TKFEditForm::LoadNotes() { GFNotesMemo.SetLines(GF().Notes); }

// The text is cleared first. The items come from the shared owner list, so with no list the combo
// gets no items.
void TKFEditForm::FillOwnerEditItems() {
  OwnerEdit.SetText("");
  std::vector<std::string> names;
  if (GFOwnerList) {
    names.reserve(GFOwnerList->size());
    for (const auto& owner : *GFOwnerList) names.push_back(owner->Name);
  }
  // The same names leave the combo as it is: a long list is not built anew each time.
  OwnerEdit.SetItems(std::move(names));
}

void TKFEditForm::FillOwnerEdit() {
  FillOwnerEditItems();
  // A GF without owners shows an empty field.
  OwnerEdit.SetText(GF().Owners.empty() ? std::string() : GF().Owners.front()->Name);
}

void TKFEditForm::LoadTradeCenterEntries() {
  // The rows are rebuilt first, so the list has one row per entry before a row is selected.
  RebuildTradeCenterRows();
  if (GF().TradeCenters.empty()) {
    // -1 marks that no entry is current; CurrentTradeCenterEntry then returns null, so edits to
    // the controls write nowhere.
    CurrentTradeCenterInfo = -1;
    ClearTradeCenterControls();
  } else {
    ShowFirstTradeCenterInfo(0);
  }
}

void TKFEditForm::LoadOwners() {
  // Each row keeps its owner object as data next to the name.
  std::vector<TListRow> rows;
  rows.reserve(GF().Owners.size());
  for (const auto& owner : GF().Owners) rows.push_back({owner->Name, {}, owner});
  OwnerListView.SetRows(std::move(rows));
  // Row 0 is selected and made current even when the GF has no owners; OwnerEditEditingDone then
  // adds the first owner rather than replacing one.
  OwnerListView.SetSelected(0);
  CurrentOwner = 0;
}

// ---- Trade-center entries -----------------------------------------------------------

void TKFEditForm::RebuildTradeCenterRows() {
  // The caption is never shown: the rows are drawn from the entries.
  GFTradeCenterListView.SetRows(std::vector<TListRow>(GF().TradeCenters.size(), TListRow{"dummy", {}, {}}));
}

// The inactive color is what GFTradeCenterComboDrawItem checks to draw unselected combo rows as
// inactive.
void TKFEditForm::DisableTradeCenterControls() {
  GFTradeCenterCombo.SetEnabled(false);
  GFTradeCenterCombo.SetColor(EControlColor::InactiveCaptionText);
  GFTradeCenterKFEdit.SetEnabled(false);
  GFTradeCenterKFEdit.SetColor(EControlColor::InactiveCaptionText);
  GFTradeCenterPotentialCheckBox.SetEnabled(false);
}

// Locks the controls and resets them to combo item 0, an empty KF field and an unticked potential
// box.
void TKFEditForm::ClearTradeCenterControls() {
  DisableTradeCenterControls();
  GFTradeCenterCombo.SetItemIndex(0);
  GFTradeCenterKFEdit.SetText("");
  GFTradeCenterPotentialCheckBox.SetChecked(false);
}

// The potential checkbox is left out; each caller decides on it.
void TKFEditForm::EnableTradeCenterControls() {
  GFTradeCenterCombo.SetEnabled(true);
  GFTradeCenterCombo.SetColor(EControlColor::Default);
  GFTradeCenterKFEdit.SetEnabled(true);
  GFTradeCenterKFEdit.SetColor(EControlColor::Default);
}

void TKFEditForm::ShowTradeCenterInfo(int index) {
  // at() throws on an index outside the entries.
  const TGFTradeCenterInfo& entry = GF().TradeCenters.at(static_cast<size_t>(index));
  // A type code with no combo item leaves the combo on its previous item.
  if (const int item = TradeCenterItemOfCode(entry.TradeCenterType); item >= 0) GFTradeCenterCombo.SetItemIndex(item);
  // KF numbers below 1 mean no KF and show as an empty field.
  GFTradeCenterKFEdit.SetText(entry.KF >= 1 ? std::to_string(entry.KF) : std::string());
  GFTradeCenterPotentialCheckBox.SetChecked(entry.PotentialTradeCenter);
}

// Unlike ShowSelectedTradeCenterInfo, this opens the potential box whether or not the entry has a
// KF.
void TKFEditForm::ShowFirstTradeCenterInfo(int index) {
  GFTradeCenterListView.SetSelected(index);
  CurrentTradeCenterInfo = index;
  EnableTradeCenterControls();
  GFTradeCenterPotentialCheckBox.SetEnabled(true);
  ShowTradeCenterInfo(index);
}

void TKFEditForm::ShowSelectedTradeCenterInfo(int index) {
  CurrentTradeCenterInfo = index;
  ShowTradeCenterInfo(index);
  // Locked while no row was selected; a selected row opens them again.
  EnableTradeCenterControls();
  // The potential box is open only while the entry names a KF.
  GFTradeCenterPotentialCheckBox.SetEnabled(GF().TradeCenters[static_cast<size_t>(index)].KF >= 1);
}

// Returns null when no entry is current or when the current index lies beyond a list that has
// shrunk.
TGFTradeCenterInfo* TKFEditForm::CurrentTradeCenterEntry() {
  if (CurrentTradeCenterInfo < 0 || CurrentTradeCenterInfo >= static_cast<int>(GF().TradeCenters.size()))
    return nullptr;
  return &GF().TradeCenters[static_cast<size_t>(CurrentTradeCenterInfo)];
}

void TKFEditForm::UpdateGFTradeCenterInfos() {
  RebuildTradeCenterRows();
  // With no rows the controls are left as they were.
  if (GFTradeCenterListView.RowCount() == 0) return;
  if (CurrentTradeCenterEntry()) {
    // The row of the entry shown stays selected: the controls never show an entry
    // whose row is not.
    GFTradeCenterListView.SetSelected(CurrentTradeCenterInfo);
    ShowTradeCenterInfo(CurrentTradeCenterInfo);
  } else {
    // The first entry of a GF that had none current is shown as loading a GF shows it.
    ShowFirstTradeCenterInfo(0);
  }
}

void TKFEditForm::GFTradeCenterListViewSelectItem(TListViewState&, int index) {
  // Indexes outside the entries are ignored.
  if (index < 0 || index >= static_cast<int>(GF().TradeCenters.size())) return;
  ShowSelectedTradeCenterInfo(index);
}

void TKFEditForm::GFTradeCenterListViewSelectionCleared(TListViewState&) {
  // Clearing the selection leaves no current entry and locks the controls.
  CurrentTradeCenterInfo = -1;
  ClearTradeCenterControls();
}

void TKFEditForm::GFTradeCenterComboChange(TControlState&) {
  // The type is written only when the combo item maps to a code. The list is repainted in either
  // case, so the row's icon follows.
  if (TGFTradeCenterInfo* entry = CurrentTradeCenterEntry())
    if (const std::optional<uint8_t> code = TradeCenterCodeOfItem(GFTradeCenterCombo.ItemIndex()))
      entry->TradeCenterType = static_cast<ETradeCenterType>(*code);
  GFTradeCenterListView.Repaint();
}

void TKFEditForm::GFTradeCenterKFEditEditingDone(TControlState&) {
  // Parses the KF field and writes it into the current entry.
  std::string text = GFTradeCenterKFEdit.Text();
  // Only digits can be typed; anything else counts as no number.
  if (!AllDigits(text)) text.clear();
  if (!text.empty()) {
    // Clamped into 1..48; more than two digits after the leading zeros is too big.
    const size_t first = text.find_first_not_of('0');
    // digits counts what follows the leading zeros; "000" gives 0.
    const size_t digits = first == std::string::npos ? 0 : text.size() - first;
    // More than two digits becomes 49, which keeps stoi off long strings and clamps down to 48.
    // For example, "0" becomes "1", "50" and "123" become "48", while "007" is in range and keeps
    // its text, giving KF 7.
    const int number = digits == 0 ? 0 : digits > 2 ? 49 : std::stoi(text.substr(first));
    if (number < 1 || number > 48) text = std::to_string(std::clamp(number, 1, 48));
  }
  GFTradeCenterKFEdit.SetText(text);
  if (TGFTradeCenterInfo* entry = CurrentTradeCenterEntry()) {
    if (!text.empty()) {
      entry->KF = std::stoi(text);
      GFTradeCenterPotentialCheckBox.SetEnabled(true);
    } else {
      // An empty field stores -1 as no KF, and the potential box is locked ticked, as a new entry
      // is.
      entry->KF = -1;
      GFTradeCenterPotentialCheckBox.SetEnabled(false);
      GFTradeCenterPotentialCheckBox.SetChecked(true);
    }
  }
  GFTradeCenterListView.Repaint();
}

void TKFEditForm::GFTradeCenterPotentialCheckBoxClick(TControlState&) {
  if (TGFTradeCenterInfo* entry = CurrentTradeCenterEntry())
    entry->PotentialTradeCenter = GFTradeCenterPotentialCheckBox.Checked();
  GFTradeCenterListView.Repaint();
}

void TKFEditForm::GFTradeCenterListPopupMenuPopup(TControlState&) {
  // Removing needs at least one entry and a selected row.
  GFTradeCenterRemoveEntryMenuItem.SetEnabled(!GF().TradeCenters.empty() && GFTradeCenterListView.Selected() >= 0);
  GFTradeCenterAddEntryMenuItem.SetEnabled(true);
}

void TKFEditForm::GFTradeCenterAddEntryMenuItemClick(TControlState&) {
  // Appends a default entry and its row.
  GF().TradeCenters.push_back(TGFTradeCenterInfo{});
  GFTradeCenterListView.AddRow({"dummy", {}, {}});
  // Only a first row becomes current here; with more rows the selection and the controls stay as
  // they were.
  if (GFTradeCenterListView.RowCount() != 1) return;
  // The only row becomes the current one, and is selected so the list says so.
  GFTradeCenterListView.SetSelected(0);
  CurrentTradeCenterInfo = 0;
  GFTradeCenterCombo.SetEnabled(true);
  GFTradeCenterCombo.SetColor(EControlColor::Default);
  GFTradeCenterKFEdit.SetEnabled(true);
  GFTradeCenterKFEdit.SetColor(EControlColor::Default);
  // The combo shows the type that a default-built entry carries.
  GFTradeCenterCombo.SetItemIndex(TradeCenterItemOfCode(GF().TradeCenters.front().TradeCenterType));
  GFTradeCenterKFEdit.SetText("");
  // A fresh entry has no KF, so the potential box is locked ticked, as an empty KF field leaves
  // it.
  GFTradeCenterPotentialCheckBox.SetEnabled(false);
  GFTradeCenterPotentialCheckBox.SetChecked(true);
}

void TKFEditForm::GFTradeCenterRemoveEntryMenuItemClick(TControlState&) {
  const int i = GFTradeCenterListView.Selected();
  // Nothing is removed without a selected row that maps to an entry.
  if (i < 0 || i >= static_cast<int>(GF().TradeCenters.size())) return;
  GFTradeCenterListView.DeleteRow(i);
  GF().TradeCenters.erase(GF().TradeCenters.begin() + i);
  // The row before the removed one is selected, and Selected() is read back for the current index.
  // For example, removing row 2 selects row 1.
  GFTradeCenterListView.SetSelected(i - 1);
  CurrentTradeCenterInfo = GFTradeCenterListView.Selected();
  // The entry controls follow the new selection, so they never show a removed entry
  // that the next edit would write into another one; with no row selected they lock.
  if (CurrentTradeCenterInfo >= 0)
    ShowSelectedTradeCenterInfo(CurrentTradeCenterInfo);
  else
    ClearTradeCenterControls();
}

TComboRowDrawing TKFEditForm::GFTradeCenterComboDrawItem(int index, bool selected) const {
  // Unselected rows of a locked combo take the inactive background.
  TComboRowDrawing row = ComboRow(GFTradeCenterCombo, EIconList::TradeCenter, index, selected);
  if (!selected && GFTradeCenterCombo.Color() == EControlColor::InactiveCaptionText)
    row.Background = ERowBackground::InactiveCaptionText;
  return row;
}

TTradeCenterRowDrawing TKFEditForm::GFTradeCenterListViewDrawItem(int row, bool selected) const {
  TTradeCenterRowDrawing drawing;
  drawing.Background = selected ? ERowBackground::Highlight : ERowBackground::Normal;
  drawing.PenColor = selected ? White : Black;
  // Rows outside the entries get only their colors.
  if (row < 0 || row >= static_cast<int>(GF().TradeCenters.size())) return drawing;
  const TGFTradeCenterInfo& entry = GF().TradeCenters[static_cast<size_t>(row)];
  drawing.IconIndex = TradeCenterItemOfCode(entry.TradeCenterType);
  if (entry.KF >= 1) drawing.KFText = std::to_string(entry.KF);
  // Entries marked as potential are drawn crossed.
  drawing.Crossed = entry.PotentialTradeCenter;
  return drawing;
}

// ---- Owners -------------------------------------------------------------------------

void TKFEditForm::OwnerListViewSelectItem(TListViewState& sender, int index) {
  // Out-of-range rows are ignored; otherwise the edit field shows the row's caption.
  if (index < 0 || index >= sender.RowCount()) return;
  CurrentOwner = index;
  OwnerEdit.SetText(sender.Row(index).Caption);
}

void TKFEditForm::OwnerEditEditingDone(TControlState&) {
  // A negative CurrentOwner means there is no owner to edit.
  if (CurrentOwner < 0) return;
  // No owner without a name: the field shows the current owner again.
  if (OwnerEdit.Text().find_first_not_of(" \t\r\n") == std::string::npos) {
    const TGFOwnerList& owners = GF().Owners;
    OwnerEdit.SetText(CurrentOwner < static_cast<int>(owners.size()) ? owners[static_cast<size_t>(CurrentOwner)]->Name
                                                                      : std::string());
    return;
  }
  // The name becomes a new owner object. The index returned by the shared list's AddUnique picks
  // the object that the row then keeps as data.
  auto owner = std::make_shared<TGFOwner>(TGFOwner{OwnerEdit.Text()});
  const int i = GFOwnerList ? GFOwnerList->AddUnique(owner) : -1;
  TGFOwnerList& owners = GF().Owners;
  if (CurrentOwner < static_cast<int>(owners.size())) {
    // An existing owner slot is replaced.
    owners.Replace(static_cast<size_t>(CurrentOwner), owner);
  } else {
    // A GF read without owners gets its first one here instead of writing past its list.
    owners.push_back(owner);
    CurrentOwner = static_cast<int>(owners.size()) - 1;
  }
  while (OwnerListView.RowCount() <= CurrentOwner) OwnerListView.AddRow({});
  TListRow& row = OwnerListView.Row(CurrentOwner);
  row.Caption = owner->Name;
  row.Data = i >= 0 ? (*GFOwnerList)[static_cast<size_t>(i)] : owner;
  OwnerListView.Repaint();
  // The combo items are refilled, since the shared list may have grown, and then the field shows
  // the stored name.
  FillOwnerEditItems();
  OwnerEdit.SetText(owners[static_cast<size_t>(CurrentOwner)]->Name);
}

void TKFEditForm::OwnerListPopupMenuPopup(TControlState&) {
  // Removing needs a selected row and more than one owner.
  OwnerRemoveEntryMenuItem.SetEnabled(OwnerListView.Selected() >= 0 && GF().Owners.size() > 1);
  OwnerAddMenuItem.SetEnabled(true);
}

void TKFEditForm::OwnerAddMenuItemClick(TControlState&) {
  // An unnamed owner is added to the GF and to the shared list.
  auto owner = std::make_shared<TGFOwner>();
  const int index = GF().Owners.AddUnique(owner);
  if (GFOwnerList) GFOwnerList->AddUnique(owner);
  // A row is added only when the GF's list now holds this very object at the returned index, that
  // is when it was appended rather than matched to an existing one.
  if (GF().Owners[static_cast<size_t>(index)] == owner) OwnerListView.AddRow({owner->Name, {}, owner});
}

void TKFEditForm::OwnerRemoveEntryMenuItemClick(TControlState&) {
  TGFOwnerList& owners = GF().Owners;
  // Every GF keeps at least one owner.
  if (CurrentOwner < 0 || CurrentOwner >= static_cast<int>(owners.size()) || owners.size() <= 1) return;
  // The row and the owner are removed at the same index, so the rows stay in step with the list.
  OwnerListView.DeleteRow(CurrentOwner);
  owners.erase(owners.begin() + CurrentOwner);
  OwnerListView.SetSelected(0);
  CurrentOwner = 0;
  // The field edits owner 0 now; left with the removed name it would rename owner 0.
  OwnerEdit.SetText(owners.front()->Name);
}

// ---- Notes --------------------------------------------------------------------------

void TKFEditForm::GFNotesMemoEditingDone(TControlState&) { GF().Notes = GFNotesMemo.Lines(); }
