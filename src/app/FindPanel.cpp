// The find panel.
#include "app/FindPanel.h"

#include <string>

namespace {

// Builds a combo's items with the any-item at index 0 and each choice's caption after it, so item
// k + 1 stands for choices[k].
std::vector<std::string> Items(const std::vector<TFindChoice>& choices) {
  std::vector<std::string> items{TFindForm::AnyItem};
  for (const TFindChoice& choice : choices) items.push_back(choice.Caption);
  return items;
}

// The code chosen in a combo; none for "beliebig".
std::optional<int> Chosen(const TComboState& combo, const std::vector<TFindChoice>& choices) {
  // Item 0 is the any-item, so one is subtracted: item 3 gives choices[2], while item 0 or no
  // selection (-1) gives a negative index and no code.
  const int index = combo.ItemIndex() - 1;
  if (index < 0 || index >= static_cast<int>(choices.size())) return std::nullopt;
  return choices[static_cast<size_t>(index)].Code;
}

}  // namespace

TFindForm::TFindForm()
    : TradeCenters(TradeCenterChoices()),
      Buildings(BuildingChoices()),
      SpecialBuildings(SpecialBuildingChoices()),
      Terrains(TerrainChoices()) {
  Form.SetVisible(false);
  // All four combos get the same setup: their own choice list, the any-item selected and 16 rows
  // when dropped down.
  const std::pair<TComboState*, const std::vector<TFindChoice>*> combos[] = {
      {&TradeCenterCombo, &TradeCenters},
      {&BuildingCombo, &Buildings},
      {&SpecialBuildingCombo, &SpecialBuildings},
      {&TerrainCombo, &Terrains},
  };
  for (const auto& [combo, choices] : combos) {
    combo->SetItems(Items(*choices));
    combo->SetItemIndex(0);
    combo->DropDownCount = 16;
  }
  HitsListView.Columns = {{"Welt", 60}, {"Koordinate", 72}, {"Fundstelle", 240}};
  // Marking stays off until a search has found hits.
  MarkAllButton.SetEnabled(false);

  FindButton.OnClick = [this](TControlState& sender) { FindButtonClick(sender); };
  HitsListView.OnSelectItem = [this](TListViewState& sender, int index) { HitsListViewSelectItem(sender, index); };
  MarkAllButton.OnClick = [this](TControlState& sender) { MarkAllButtonClick(sender); };
  CloseButton.OnClick = [this](TControlState& sender) { CloseButtonClick(sender); };
}

void TFindForm::Show() {
  Form.SetVisible(true);
  TextEdit.SetFocus();
}

// A criterion is set only when its combo shows a real choice, so the any-item leaves that
// criterion out of the query.
TFindQuery TFindForm::Query() const {
  TFindQuery query;
  query.Text = TextEdit.Text();
  if (const auto code = Chosen(TradeCenterCombo, TradeCenters)) query.TradeCenter = static_cast<ETradeCenterType>(*code);
  if (const auto code = Chosen(BuildingCombo, Buildings)) query.Building = static_cast<EBuildingType>(*code);
  if (const auto code = Chosen(SpecialBuildingCombo, SpecialBuildings))
    query.SpecialBuilding = static_cast<EBuildingType>(*code);
  if (const auto code = Chosen(TerrainCombo, Terrains)) query.Terrain = static_cast<uint16_t>(*code);
  return query;
}

void TFindForm::FindButtonClick(TControlState&) {
  const TFindQuery query = Query();
  // The old hits are cleared first, so an empty query or a missing map leaves an empty list rather
  // than the previous search's hits.
  FHits.clear();
  if (!query.IsEmpty() && StygienMap && EldrienMap) FHits = FindGFs(*StygienMap, *EldrienMap, query);

  std::vector<TListRow> rows;
  rows.reserve(FHits.size());
  // Only plane 1 is counted; every other hit counts as Eldrien in the caption, e.g. 5 hits with 2
  // on plane 1 read "5 Treffer (Stygien 2, Eldrien 3)".
  int stygien = 0;
  for (const TFindHit& hit : FHits) {
    rows.push_back({WorldName(hit.Plane), {hit.Coord.ParserText(), hit.What}, {}});
    if (hit.Plane == 1) ++stygien;
  }
  HitsListView.SetRows(std::move(rows));
  MarkAllButton.SetEnabled(!FHits.empty());

  if (query.IsEmpty())
    ResultLabel.SetCaption("Bitte einen Text eingeben oder etwas anderes als \"beliebig\" wählen.");
  else if (FHits.empty())
    ResultLabel.SetCaption("Keine Treffer");
  else
    ResultLabel.SetCaption(std::to_string(FHits.size()) + " Treffer (Stygien " + std::to_string(stygien) +
                           ", Eldrien " + std::to_string(FHits.size() - static_cast<size_t>(stygien)) + ")");
}

void TFindForm::HitsListViewSelectItem(TListViewState&, int index) { HitActivated(index); }

// An index outside the hits is ignored; the list selection is set only when it differs, and the GF
// is shown only if a handler is set.
void TFindForm::HitActivated(int index) {
  if (index < 0 || index >= static_cast<int>(FHits.size())) return;
  if (HitsListView.Selected() != index) HitsListView.SetSelected(index);
  const TFindHit& hit = FHits[static_cast<size_t>(index)];
  if (OnShowGF) OnShowGF(hit.Plane, hit.Position);
}

void TFindForm::MarkAllButtonClick(TControlState&) {
  if (FHits.empty()) return;
  std::vector<TIntegerPoint> stygien, eldrien;
  // As in the count, any plane other than 1 goes to the Eldrien list.
  for (const TFindHit& hit : FHits) (hit.Plane == 1 ? stygien : eldrien).push_back(hit.Position);
  if (OnMarkGFs) OnMarkGFs(stygien, eldrien);
  ResultLabel.SetCaption("Markiert: " + std::to_string(stygien.size()) + " GF in Stygien, " +
                         std::to_string(eldrien.size()) + " GF in Eldrien");
}

// Closing only hides the form; the hits and the combo choices stay for the next Show.
void TFindForm::CloseButtonClick(TControlState&) { Form.SetVisible(false); }
