// The battle order page: three identical, empty blocks below the header, built once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages/BattleOrderPage.h"

namespace {

// Tests that the battle order page builds its three blocks once on show and frees them on destroy,
// and that a block built on its own starts hidden. AllEdits gathers a block's GF, piece and ruler
// edits in that order, so the 23 edits of each block can be checked in one loop for empty text,
// usability and unique names. The first FormShow fires OnBlocksChanged once, and a second FormShow
// keeps the same blocks with their typed memo text. FormDestroy expires every block's Lifetime
// weak pointer and fires the handler once, and a repeated FormDestroy fires nothing.
std::vector<TEditState*> AllEdits(TBattleOrderEditorForm& block) {
  std::vector<TEditState*> edits(block.GFEdits.begin(), block.GFEdits.end());
  for (const auto& column : block.PieceEdits) edits.insert(edits.end(), column.begin(), column.end());
  edits.insert(edits.end(), block.RulerEdits.begin(), block.RulerEdits.end());
  return edits;
}

TEST(BattleOrderPage, ShowingBuildsThreeEmptyBlocksOnceAndKeepsThem) {
  TBattleOrderForm page;
  int changes = 0;
  page.OnBlocksChanged = [&](TBattleOrderForm&) { ++changes; };
  // No block exists before the page is shown, so OrderEditor returns null.
  EXPECT_EQ(page.OrderEditor(1), nullptr);

  page.FormShow();
  ASSERT_EQ(changes, 1);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    TBattleOrderEditorForm* block = page.OrderEditor(n);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->Visible());
    // OrderEditor counts from 1 while OrderPanels counts from 0, so block n hangs on panel n-1.
    EXPECT_EQ(block->KFAreaPanel.Parent, page.OrderPanels[static_cast<size_t>(n - 1)]);
    const std::vector<TEditState*> edits = AllEdits(*block);
    std::set<std::string> names;
    for (TEditState* edit : edits) {
      EXPECT_EQ(edit->Text(), "") << edit->Name();
      EXPECT_TRUE(edit->Usable()) << edit->Name();
      names.insert(edit->Name());
    }
    // FromGFEdit, ToGFEdit1..3 and Edit3..Edit21, each once.
    EXPECT_EQ(names.size(), 23u);
    // Together with the 23 distinct names, this equal size shows that no edit is gathered twice.
    EXPECT_EQ(edits.size(), 23u);
    EXPECT_TRUE(block->OrderMemo.Lines().empty());
  }
  EXPECT_NE(page.OrderEditor(1), page.OrderEditor(2));

  TBattleOrderEditorForm* third = page.OrderEditor(3);
  // UserSetLines acts as typing, so the check after the second FormShow shows the block was
  // neither rebuilt nor cleared.
  third->OrderMemo.UserSetLines({"Angriff bei Morgengrauen"});
  page.FormShow();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(page.OrderEditor(3), third);
  EXPECT_EQ(third->OrderMemo.Lines(), std::vector<std::string>{"Angriff bei Morgengrauen"});
}

TEST(BattleOrderPage, DestroyingThePageFreesTheBlocks) {
  TBattleOrderForm page;
  page.FormShow();
  // Weak pointers watch the blocks without keeping them alive, so expired() proves each block was
  // freed.
  std::vector<std::weak_ptr<const void>> lives;
  for (int n = 1; n <= 3; ++n) lives.push_back(page.OrderEditor(n)->Lifetime());
  int changes = 0;
  // The handler is attached after FormShow, so the count covers only the destroy calls.
  page.OnBlocksChanged = [&](TBattleOrderForm&) { ++changes; };

  page.FormDestroy();
  for (const auto& life : lives) EXPECT_TRUE(life.expired());
  EXPECT_EQ(changes, 1);
  page.FormDestroy();
  EXPECT_EQ(changes, 1);
}

TEST(BattleOrderPage, StartUpInstanceOfTheBlockStaysHidden) {
  // Built directly rather than through a page, this block is not shown.
  TBattleOrderEditorForm block;
  EXPECT_FALSE(block.Visible());
  EXPECT_EQ(block.KfMapLabelPanel.Caption(), "KF-Aufstellung");
}

}  // namespace
