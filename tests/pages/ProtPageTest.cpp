// The protocol page: its two tabs switch and nothing else changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/ProtPage.h"

namespace {

// What the page shows besides the active tab.
struct TSnapshot {
  // The captions of the four panels checked in Take, in that order.
  std::vector<std::string> Captions;
  std::vector<int> Positions;
  std::vector<std::string> Columns;
  int Rows = 0;
  bool operator==(const TSnapshot&) const = default;
};

// Collects everything the tab switch must leave alone into one comparable value: panel captions,
// both scroll-bar positions, list column captions and the row count.
TSnapshot Take(const TProtPageForm& page) {
  TSnapshot s;
  for (const TLabelState* panel : {&page.Panel1, &page.Panel2, &page.Panel3, &page.Panel5})
    s.Captions.push_back(panel->Caption());
  s.Positions = {page.ScrollBar1.Position(), page.ScrollBar2.Position()};
  for (const TListColumn& column : page.ListView1.Columns) s.Columns.push_back(column.Caption);
  s.Rows = page.ListView1.RowCount();
  return s;
}

TEST(ProtPage, SwitchingBetweenStygienAndEldrienChangesNothingElse) {
  TProtPageForm page;
  ASSERT_EQ(page.ProtPageControl.Pages.size(), 2u);
  EXPECT_EQ(page.ProtPageControl.Pages[0]->Caption(), "Stygien");
  EXPECT_EQ(page.ProtPageControl.Pages[1]->Caption(), "Eldrien");
  EXPECT_EQ(page.ProtPageControl.ActivePageIndex(), 0);
  const TSnapshot before = Take(page);
  EXPECT_EQ(before.Positions, (std::vector<int>{50, 50}));
  EXPECT_EQ(before.Columns, (std::vector<std::string>{"Typ", "Anzahl"}));

  // Switching away, back, and away again checks that neither direction of the switch changes the
  // snapshot.
  for (const int index : {1, 0, 1}) {
    page.ProtPageControl.UserSelect(index);
    EXPECT_EQ(page.ProtPageControl.ActivePageIndex(), index);
    EXPECT_EQ(Take(page), before);
  }
}

}  // namespace
