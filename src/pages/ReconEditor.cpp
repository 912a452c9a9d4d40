// The reconnaissance unit block: design state, game-master mode, arrow and combo rows.
#include "pages/ReconEditor.h"

#include <array>

#include "views/KFMap.h"

void PaintCoordArrow(cairo_t* cr, int w, int h) {
  const int mid = w / 2;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // Half a pixel off, so that the one-pixel line covers whole pixels.
  cairo_move_to(cr, mid + 0.5, 0);
  cairo_line_to(cr, mid + 0.5, h);
  cairo_stroke(cr);
  cairo_move_to(cr, mid - 6, h - 20);
  cairo_line_to(cr, mid + 6, h - 20);
  cairo_line_to(cr, mid, h);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// Each list assigns parents level by level: the three panels go under the page's panel (or none
// when parent is null), and the controls go under the panel they sit in.
TReconEditorForm::TReconEditorForm(TControlState* parent) {
  for (TControlState* panel : std::array<TControlState*, 3>{&CoordPanel, &GeographyPanel, &MiscPanel})
    panel->Parent = parent;
  for (TControlState* c : std::array<TControlState*, 7>{&CoordLabel, &ReconUnitLabel, &ReconUnitNumber,
                                                        &CoordFromLabel, &CoordFromEdit, &CoordToLabel, &CoordToEdit})
    c->Parent = &CoordPanel;
  for (TControlState* c : std::array<TControlState*, 9>{&GeographyLabel, &KfMapPanel, &OwnerLabel, &OwnerEdit,
                                                        &TradeCenterLabel, &TradeCenterCombo,
                                                        &TradeCenterStateRadioGroup, &TradeCenterKFLabel,
                                                        &TradeCenterKFEdit})
    c->Parent = &GeographyPanel;
  MiscLabel.Parent = &MiscPanel;
  MiscMemo.Parent = &MiscPanel;

  // The item order is the trade-center icon order too, because TradeCenterComboDrawItem uses the
  // row index both as IconIndex and to look up the caption.
  TradeCenterCombo.SetItems(
      {"kein HZ", "Festung", "Markt", "Stadt", "Provinzhauptstadt", "Hauptstadt", "Ruinenstadt"});
  TradeCenterCombo.SetItemIndex(0);
  TradeCenterStateRadioGroup.Items = {"gebaut", "möglich"};
  TradeCenterStateRadioGroup.SetItemIndex(0);

  // Only the coordinates are open to a player.
  for (TControlState* c : std::array<TControlState*, 5>{&OwnerEdit, &TradeCenterCombo, &TradeCenterStateRadioGroup,
                                                        &TradeCenterKFEdit, &MiscMemo})
    c->SetEnabled(false);
  // These four take the inactive colour, the same four that SetGameMasterMode(false) greys, so a
  // new block looks like one switched back to player mode.
  for (TControlState* c : std::array<TControlState*, 4>{&OwnerEdit, &TradeCenterCombo, &TradeCenterKFEdit, &MiscMemo})
    c->SetColor(EControlColor::InactiveCaptionText);

  // The handler captures this; the form cannot be copied (TShownForm deletes copying), so the
  // pointer stays with the block that owns the paint box.
  CoordArrowPanel.OnDraw = [this](TCairoPaintBox& sender, cairo_t* cr) { CoordArrowPanelPaint(sender, cr); };
  FormCreate();
}

TReconEditorForm::~TReconEditorForm() { FormDestroy(); }

// FormCreate runs last in the constructor, so a new block always starts in player mode.
void TReconEditorForm::FormCreate() { fGameMasterMode = false; }

// The flag resets on every call, but the KF map is built only once and sized to the square
// KfMapPanelSize (144 by 144); later calls keep the existing map.
void TReconEditorForm::FormShow() {
  fGameMasterMode = false;
  if (fKFMap) return;
  fKFMap = std::make_unique<TKFMap>();
  fKFMap->SetSize(KfMapPanelSize, KfMapPanelSize);
}

void TReconEditorForm::FormDestroy() { fKFMap.reset(); }

// FVisible is never cleared here, so FormShow runs on the first Show only and repeated calls do
// nothing.
void TReconEditorForm::Show() {
  if (FVisible) return;
  FVisible = true;
  FormShow();
}

void TReconEditorForm::CoordArrowPanelPaint(TCairoPaintBox& sender, cairo_t* cr) {
  PaintCoordArrow(cr, sender.Width(), sender.Height());
}

// A disabled combo wins over selection: a selected row of a disabled combo still gets the inactive
// background. An index outside the items, such as -1 or 7 with the seven items, keeps an empty
// Caption but IconIndex is still set to that index.
TReconEditorForm::TTradeCenterRow TReconEditorForm::TradeCenterComboDrawItem(int index, bool selected) const {
  TTradeCenterRow row;
  if (!TradeCenterCombo.Enabled())
    row.Background = TTradeCenterRow::EBackground::InactiveCaptionText;
  else if (selected)
    row.Background = TTradeCenterRow::EBackground::Highlight;
  row.IconIndex = index;
  if (index >= 0 && index < static_cast<int>(TradeCenterCombo.Items().size()))
    row.Caption = TradeCenterCombo.Items()[static_cast<size_t>(index)];
  return row;
}

// Enables or disables five controls, but only four of them change colour; Repaint then redraws the
// combo rows, whose background depends on the enabled state.
void TReconEditorForm::SetGameMasterMode(bool on) {
  fGameMasterMode = on;
  for (TControlState* c : std::array<TControlState*, 5>{&OwnerEdit, &MiscMemo, &TradeCenterCombo,
                                                        &TradeCenterStateRadioGroup, &TradeCenterKFEdit})
    c->SetEnabled(on);
  const EControlColor color = on ? EControlColor::Default : EControlColor::InactiveCaptionText;
  for (TControlState* c : std::array<TControlState*, 4>{&OwnerEdit, &MiscMemo, &TradeCenterCombo, &TradeCenterKFEdit})
    c->SetColor(color);
  Repaint();
}

void TReconEditorForm::Repaint() {
  // The combo's rows change their background with its enabled state.
  TradeCenterCombo.Refresh();
  // The KF map may not exist yet, because it is created on the first show.
  CoordArrowPanel.Invalidate();
  if (fKFMap) fKFMap->Invalidate();
}
