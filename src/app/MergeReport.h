// The report after taking over a fellow player's map: what was taken, and the
// conflicts (KF known in both with other contents, where mine was kept) by coordinate.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/ControlStates.h"
#include "files/Merge.h"

class TMergeReportForm {
 public:
  static constexpr const char* Caption = "Karte eines Mitspielers übernehmen";
  static constexpr const char* ConflictsCaption = "Konflikte (die eigenen KF sind behalten):";

  TMergeReportForm();
  TMergeReportForm(const TMergeReportForm&) = delete;
  TMergeReportForm& operator=(const TMergeReportForm&) = delete;

  // The report's window: shown while Visible.
  TLabelState Form{"MergeReportForm", Caption};
  // The counts, one per line.
  TLabelState SummaryLabel{"MergeSummaryLabel"};
  TLabelState ConflictsLabel{"MergeConflictsLabel", ConflictsCaption};
  // One row per GF with conflicts: world, then coordinate and its KF.
  TListViewState ConflictsListView{"MergeConflictsListView"};
  TButtonState CloseButton{"MergeReportCloseButton", "Schließen"};

  // Show a GF on the map page.
  std::function<void(uint8_t plane, TIntegerPoint position)> OnShowGF;

  // Fills the report from a plan that was applied and opens the window.
  void ShowReport(const TMergePlan& plan);
  // Selecting a conflict shows its GF.
  void ConflictsListViewSelectItem(TListViewState& sender, int index);
  void ConflictActivated(int index);
  void CloseButtonClick(TControlState& sender);

  const std::vector<TMergeConflict>& Conflicts() const { return FConflicts; }

 private:
  std::vector<TMergeConflict> FConflicts;
};
