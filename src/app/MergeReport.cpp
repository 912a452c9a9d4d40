// The report after taking over a fellow player's map.
#include "app/MergeReport.h"

#include <string>

#include "model/Find.h"

TMergeReportForm::TMergeReportForm() {
  Form.SetVisible(false);
  ConflictsListView.Columns = {{"Welt", 64}, {"Koordinate", 76}, {"KF", 260}};
  ConflictsListView.OnSelectItem = [this](TListViewState& sender, int index) {
    ConflictsListViewSelectItem(sender, index);
  };
  CloseButton.OnClick = [this](TControlState& sender) { CloseButtonClick(sender); };
}

void TMergeReportForm::ShowReport(const TMergePlan& plan) {
  std::string summary;
  // Joins the lines with a newline only between them, so lines "a" and "b" give "a\nb" with no
  // leading break.
  for (const std::string& line : MergeReportLines(plan)) summary += (summary.empty() ? "" : "\n") + line;
  if (!plan.Changes.empty())
    summary += "\n\nDie geänderten GF sind auf der Karte markiert.\n"
               "\"Zurücknehmen\" (Strg+Z) nimmt die ganze Übernahme zurück.";
  SummaryLabel.SetCaption(summary);

  // Kept as a copy so that a row index still finds its conflict after the plan is gone; row i
  // shows FConflicts[i].
  FConflicts = plan.Conflicts;
  std::vector<TListRow> rows;
  rows.reserve(FConflicts.size());
  for (const TMergeConflict& conflict : FConflicts)
    rows.push_back({WorldName(conflict.Plane), {conflict.Coord.ParserText(), ConflictKFText(conflict)}, {}});
  ConflictsListView.SetRows(std::move(rows));
  ConflictsLabel.SetCaption(FConflicts.empty() ? "Keine Konflikte." : ConflictsCaption);
  Form.SetVisible(true);
  CloseButton.SetFocus();
}

void TMergeReportForm::ConflictsListViewSelectItem(TListViewState&, int index) { ConflictActivated(index); }

void TMergeReportForm::ConflictActivated(int index) {
  // An index of -1 (nothing selected) or one past the rows does nothing.
  if (index < 0 || index >= static_cast<int>(FConflicts.size())) return;
  // Set only when it differs, so a call from outside the list also moves the selection to the
  // shown conflict.
  if (ConflictsListView.Selected() != index) ConflictsListView.SetSelected(index);
  const TMergeConflict& conflict = FConflicts[static_cast<size_t>(index)];
  // Without OnShowGF, only the selection changes.
  if (OnShowGF) OnShowGF(conflict.Plane, conflict.Position);
}

void TMergeReportForm::CloseButtonClick(TControlState&) { Form.SetVisible(false); }
