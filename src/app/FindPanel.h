// The find panel ("Suchen"): a non-modal window that searches both worlds by text in
// notes and owner names, trade center, building, special building and terrain, lists
// the hits, shows a hit on the map page and marks all hits.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/ControlStates.h"
#include "model/Find.h"

class TFindForm {
 public:
  static constexpr const char* Caption = "Suchen";
  // The first item of every combo: no condition.
  static constexpr const char* AnyItem = "beliebig";

  TFindForm();
  TFindForm(const TFindForm&) = delete;
  TFindForm& operator=(const TFindForm&) = delete;

  // The panel's window: shown while Visible.
  TLabelState Form{"FindForm", Caption};
  TLabelState TextLabel{"FindTextLabel", "Text in Notizen und Besitzern:"};
  TEditState TextEdit{"FindTextEdit"};
  TLabelState TradeCenterLabel{"FindTradeCenterLabel", "Handelszentrum:"};
  TComboState TradeCenterCombo{"FindTradeCenterCombo"};
  TLabelState BuildingLabel{"FindBuildingLabel", "Gebäude:"};
  TComboState BuildingCombo{"FindBuildingCombo"};
  TLabelState SpecialBuildingLabel{"FindSpecialBuildingLabel", "Spezialgebäude:"};
  TComboState SpecialBuildingCombo{"FindSpecialBuildingCombo"};
  TLabelState TerrainLabel{"FindTerrainLabel", "Gelände in einem KF:"};
  TComboState TerrainCombo{"FindTerrainCombo"};
  TButtonState FindButton{"FindButton", "Suchen"};
  // One row per hit: world, then coordinate and what matched.
  TListViewState HitsListView{"FindHitsListView"};
  TLabelState ResultLabel{"FindResultLabel"};
  TButtonState MarkAllButton{"FindMarkAllButton", "Alle markieren"};
  TButtonState CloseButton{"FindCloseButton", "Schließen"};

  // The worlds searched; not owned.
  const TGFMap* StygienMap = nullptr;
  const TGFMap* EldrienMap = nullptr;
  // Show a GF on the map page: its world tab, selected and centred.
  std::function<void(uint8_t plane, TIntegerPoint position)> OnShowGF;
  // Mark the hits: each world with hits gets them as its marks, a world without
  // keeps its own (positions of Stygien, then of Eldrien).
  std::function<void(const std::vector<TIntegerPoint>& stygien, const std::vector<TIntegerPoint>& eldrien)> OnMarkGFs;

  // Opens the panel (it keeps its last search) with the focus in the text field.
  void Show();
  // The query the controls describe.
  TFindQuery Query() const;
  void FindButtonClick(TControlState& sender);
  // Selecting a hit shows it.
  void HitsListViewSelectItem(TListViewState& sender, int index);
  // Enter or a click on a hit shows it again, also when it was selected already.
  void HitActivated(int index);
  void MarkAllButtonClick(TControlState& sender);
  void CloseButtonClick(TControlState& sender);

  const std::vector<TFindHit>& Hits() const { return FHits; }

 private:
  std::vector<TFindHit> FHits;
  std::vector<TFindChoice> TradeCenters, Buildings, SpecialBuildings, Terrains;
};
