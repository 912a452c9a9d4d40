// The god block: design texts and the GF outline picture.
#include "pages/ReconGodEditor.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// With the 113 by 97 picture, (113 - 1) / 2 = 56 and (97 - 1) / sqrt(3) ≈ 55.4, so r ≈ 55.4 and
// half ≈ 48. Subtracting the line width keeps the one-pixel stroke inside the box, and the clamp
// stops a box smaller than the line from giving a negative radius.
void PaintGFOutline(cairo_t* cr, int w, int h) {
  const double lineWidth = 1;
  // Corner radius: flat-topped, so the width is 2 r and the height sqrt(3) r.
  const double r = std::max(0.0, std::min((w - lineWidth) / 2, (h - lineWidth) / std::sqrt(3.0)));
  const double cx = w / 2.0;
  const double cy = h / 2.0;
  const double half = r * std::sqrt(3.0) / 2;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, lineWidth);
  // The path starts at the left end of the top edge and runs clockwise through the six corners,
  // with the flat sides at top and bottom.
  cairo_move_to(cr, cx - r / 2, cy - half);
  cairo_line_to(cr, cx + r / 2, cy - half);
  cairo_line_to(cr, cx + r, cy);
  cairo_line_to(cr, cx + r / 2, cy + half);
  cairo_line_to(cr, cx - r / 2, cy + half);
  cairo_line_to(cr, cx - r, cy);
  cairo_close_path(cr);
  cairo_stroke(cr);
}

TReconGodEditorForm::TReconGodEditorForm(TControlState* parent) {
  for (TControlState* panel : {&GodPanel, &DirectionPanel, &GodLocationPanel}) panel->Parent = parent;
  for (TControlState* c : std::initializer_list<TControlState*>{&GodLabel, &Edit1, &GodNumberLabel, &Edit2, &OEHLabel,
                                                                &Edit3})
    c->Parent = &GodPanel;
  EEG1GroupBox.Parent = &DirectionPanel;
  EEG2GroupBox.Parent = &DirectionPanel;
  for (TControlState* c : std::initializer_list<TControlState*>{&EEG1GFLabel, &Edit4, &EEG1AuraLabel, &Edit5,
                                                                &EEG1GodLabel, &Edit6})
    c->Parent = &EEG1GroupBox;
  for (TControlState* c : std::initializer_list<TControlState*>{&EEG2GFLabel, &Edit7, &EEG2AuraLabel, &Edit8,
                                                                &EEG2GodLabel, &Edit9})
    c->Parent = &EEG2GroupBox;
  for (TCheckBoxState* box : GodLocationCheckBoxes) box->Parent = &GodLocationPanel;
  GodLocationLabel.Parent = &GodLocationPanel;
  GodLocationEdit.Parent = &GodLocationPanel;

  // Each edit starts out showing its own name ("Edit1" .. "Edit9") until other text is set.
  for (TEditState* edit : NumberedEdits) edit->SetText(edit->Name());

  GodLocationHex.SetSize(GodLocationHexWidth, GodLocationHexHeight);
  // The lambda captures nothing and reads the size of the box at draw time, so the outline follows
  // any later SetSize.
  GodLocationHex.OnDraw = [](TCairoPaintBox& sender, cairo_t* cr) { PaintGFOutline(cr, sender.Width(), sender.Height()); };
}
