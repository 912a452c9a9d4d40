// The god block of the reconnaissance page: the god's name, number and OEH, the
// reconnaissance towards two directions, and where the god stands in its GF.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>

#include "controls/ControlStates.h"
#include "pages/ShownForm.h"
#include "controls/PaintBox.h"

// The outline of a flat-topped GF hexagon as large as fits into w by h, in black.
void PaintGFOutline(cairo_t* cr, int w, int h);

class TReconGodEditorForm : public TShownForm {
 public:
  // parent: the panel of the page that holds the block, if any.
  explicit TReconGodEditorForm(TControlState* parent = nullptr);

  static constexpr int DesignWidth = 496;
  static constexpr int DesignHeight = 220;
  static constexpr int GodLocationHexWidth = 113;
  static constexpr int GodLocationHexHeight = 97;

  TLabelState GodPanel{"GodPanel"};
  TLabelState GodLabel{"GodLabel", "Gott:"};
  TEditState Edit1{"Edit1"};
  TLabelState GodNumberLabel{"GodNumberLabel", "Gö-Nr.:"};
  TEditState Edit2{"Edit2"};
  TLabelState OEHLabel{"OEHLabel", "OEH Stand:"};
  TEditState Edit3{"Edit3"};

  TLabelState DirectionPanel{"DirectionPanel", "Erkundung in Richtung"};
  TGroupBoxState EEG1GroupBox{"EEG1GroupBox", "EEG1"};
  TLabelState EEG1GFLabel{"EEG1GFLabel", "GF-Nr.:"};
  TEditState Edit4{"Edit4"};
  TLabelState EEG1AuraLabel{"EEG1AuraLabel", "Aura:"};
  TEditState Edit5{"Edit5"};
  TLabelState EEG1GodLabel{"EEG1GodLabel", "Gott"};
  TEditState Edit6{"Edit6"};
  TGroupBoxState EEG2GroupBox{"EEG2GroupBox", "EEG2"};
  TLabelState EEG2GFLabel{"EEG2GFLabel", "GF-Nr.:"};
  TEditState Edit7{"Edit7"};
  TLabelState EEG2AuraLabel{"EEG2AuraLabel", "Aura:"};
  TEditState Edit8{"Edit8"};
  TLabelState EEG2GodLabel{"EEG2GodLabel", "Gott"};
  TEditState Edit9{"Edit9"};

  TLabelState GodLocationPanel{"GodLocationPanel"};
  // The GF outline picture; the boxes sit at its sides (tag = GF direction 0..5:
  // top, upper right, lower right, bottom, lower left, upper left).
  TCairoPaintBox GodLocationHex;
  TCheckBoxState GodLocationNorCheckBox{"GodLocationNorCheckBox", "", 0};
  TCheckBoxState GodLocationEstCheckBox{"GodLocationEstCheckBox", "", 1};
  TCheckBoxState GodLocationMirCheckBox{"GodLocationMirCheckBox", "", 2};
  TCheckBoxState GodLocationSuedCheckBox{"GodLocationSuedCheckBox", "", 3};
  TCheckBoxState GodLocationWesCheckBox{"GodLocationWesCheckBox", "", 4};
  TCheckBoxState GodLocationYddCheckBox{"GodLocationYddCheckBox", "", 5};
  std::array<TCheckBoxState*, 6> GodLocationCheckBoxes{&GodLocationNorCheckBox,  &GodLocationEstCheckBox,
                                                       &GodLocationMirCheckBox,  &GodLocationSuedCheckBox,
                                                       &GodLocationWesCheckBox,  &GodLocationYddCheckBox};
  TLabelState GodLocationLabel{"GodLocationLabel", "Standort Gott"};
  TEditState GodLocationEdit{"GodLocationEdit"};

  // The edits Edit1 .. Edit9 in number order.
  std::array<TEditState*, 9> NumberedEdits{&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9};

  void Show() { FVisible = true; }
};
