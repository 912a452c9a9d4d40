// One reconnaissance unit block ("EE" n) of the reconnaissance page: the two
// coordinates with the arrow between them, a KF map, owner, trade center, its state
// and KF, and the remarks. The game master fills in more fields than a player.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "controls/ControlStates.h"
#include "pages/ShownForm.h"
#include "controls/PaintBox.h"

class TKFMap;

// The downward arrow of a panel of width w and height h, in black: a vertical line
// through the middle and a filled head at the bottom.
void PaintCoordArrow(cairo_t* cr, int w, int h);

class TReconEditorForm : public TShownForm {
 public:
  // parent: the panel of the page that holds the block, if any.
  explicit TReconEditorForm(TControlState* parent = nullptr);
  ~TReconEditorForm();

  static constexpr int DesignWidth = 705;
  static constexpr int DesignHeight = 200;
  static constexpr int CoordPanelWidth = 146;
  static constexpr int GeographyPanelWidth = 310;
  static constexpr int KfMapPanelSize = 144;

  // ---- Controls -------------------------------------------------------------------

  TLabelState CoordPanel{"CoordPanel"};
  TLabelState CoordLabel{"CoordLabel", "Koordinaten"};
  TLabelState ReconUnitLabel{"ReconUnitLabel", "EE"};
  TLabelState ReconUnitNumber{"ReconUnitNumber"};
  TLabelState CoordFromLabel{"CoordFromLabel", "von:"};
  TEditState CoordFromEdit{"CoordFromEdit"};
  TCairoPaintBox CoordArrowPanel;
  TLabelState CoordToLabel{"CoordToLabel", "nach:"};
  TEditState CoordToEdit{"CoordToEdit"};

  TLabelState GeographyPanel{"GeographyPanel"};
  TLabelState GeographyLabel{"GeographyLabel", "Geographie/Inhalt"};
  // The area that holds the KF map (KFMap()).
  TControlState KfMapPanel{"KfMapPanel"};
  TLabelState OwnerLabel{"OwnerLabel", "Besitzer: "};
  TEditState OwnerEdit{"OwnerEdit"};
  TLabelState TradeCenterLabel{"TradeCenterLabel", "HZ:"};
  // Read-only, drawn row by row (TradeCenterComboDrawItem) with the trade-center icons.
  TComboState TradeCenterCombo{"TradeCenterCombo"};
  TRadioGroupState TradeCenterStateRadioGroup{"TradeCenterStateRadioGroup", "Zustand"};
  TLabelState TradeCenterKFLabel{"TradeCenterKFLabel", "Auf Kf: "};
  TEditState TradeCenterKFEdit{"TradeCenterKFEdit"};

  TLabelState MiscPanel{"MiscPanel"};
  TLabelState MiscLabel{"MiscLabel", "Sonstiges"};
  TMemoState MiscMemo{"MiscMemo"};

  // ---- Handlers and operations ----------------------------------------------------

  void FormCreate();
  // Creates the KF map the first time; the block is in player mode afterwards.
  void FormShow();
  void FormDestroy();
  void CoordArrowPanelPaint(TCairoPaintBox& sender, cairo_t* cr);

  // How one row of TradeCenterCombo is drawn into its rectangle R.
  struct TTradeCenterRow {
    enum class EBackground { None, Highlight, InactiveCaptionText };
    // None: the list's own background.
    EBackground Background = EBackground::None;
    // The trade-center icon drawn at R's left top corner.
    int IconIndex = 0;
    // Written at (R.left + TextX, R.top).
    std::string Caption;
    int TextX = 20;
  };
  TTradeCenterRow TradeCenterComboDrawItem(int index, bool selected) const;

  // on: the game master also fills in owner, trade center, its state and KF, and
  // the remarks; off: only the coordinates can be filled in.
  void SetGameMasterMode(bool on);
  bool GameMasterMode() const { return fGameMasterMode; }

  // Shows the block (FormShow runs the first time); the page does this, the
  // start-up instance stays hidden.
  void Show();

  // The KF map in KfMapPanel; null until the block was first shown. It shows an
  // empty GF: none is ever assigned.
  TKFMap* KFMap() const { return fKFMap.get(); }

 private:
  void Repaint();

  std::unique_ptr<TKFMap> fKFMap;
  bool fGameMasterMode = false;
};
