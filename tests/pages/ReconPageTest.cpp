// The reconnaissance page: its blocks are built once, the game-master switch opens
// and closes the same fields in all six unit blocks, the god/wizard switch replaces
// the last block, and the unit block draws its arrow and its trade-center rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/ReconPage.h"
#include "support/CairoStaticsAtExit.h"
#include "support/PixelProbe.h"
#include "views/KFMap.h"

namespace {

// The controls a player may not fill in, and whether each is painted grey when closed.
struct TGameMasterField {
  const char* Name;
  // Returns the control to check in a given block. The captureless lambdas in the table convert to
  // this function pointer.
  TControlState* (*Get)(TReconEditorForm&);
  // False only for the radio group, which stays uncoloured when it is locked.
  bool GreyWhenClosed;
};

const std::vector<TGameMasterField>& GameMasterFields() {
  // The table is built once on first use and then shared by both mode checks.
  static const std::vector<TGameMasterField> fields = {
      {"OwnerEdit", [](TReconEditorForm& f) -> TControlState* { return &f.OwnerEdit; }, true},
      {"TradeCenterCombo", [](TReconEditorForm& f) -> TControlState* { return &f.TradeCenterCombo; }, true},
      {"TradeCenterStateRadioGroup",
       [](TReconEditorForm& f) -> TControlState* { return &f.TradeCenterStateRadioGroup; }, false},
      {"TradeCenterKFEdit", [](TReconEditorForm& f) -> TControlState* { return &f.TradeCenterKFEdit; }, true},
      {"MiscMemo", [](TReconEditorForm& f) -> TControlState* { return &f.MiscMemo; }, true},
  };
  return fields;
}

// Every block in player mode: coordinates open, the rest closed and grey.
void ExpectPlayerMode(TReconEditorForm& block, const std::string& which) {
  SCOPED_TRACE(which);
  EXPECT_FALSE(block.GameMasterMode());
  // The coordinate edits are expected to be usable in both modes; only the table's fields change
  // with the mode.
  EXPECT_TRUE(block.CoordFromEdit.Usable());
  EXPECT_TRUE(block.CoordToEdit.Usable());
  for (const TGameMasterField& field : GameMasterFields()) {
    TControlState& c = *field.Get(block);
    EXPECT_FALSE(c.Enabled()) << field.Name;
    EXPECT_EQ(c.Color(), field.GreyWhenClosed ? EControlColor::InactiveCaptionText : EControlColor::Default)
        << field.Name;
  }
}

void ExpectGameMasterMode(TReconEditorForm& block, const std::string& which) {
  SCOPED_TRACE(which);
  EXPECT_TRUE(block.GameMasterMode());
  EXPECT_TRUE(block.CoordFromEdit.Usable());
  EXPECT_TRUE(block.CoordToEdit.Usable());
  for (const TGameMasterField& field : GameMasterFields()) {
    TControlState& c = *field.Get(block);
    EXPECT_TRUE(c.Usable()) << field.Name;
    EXPECT_EQ(c.Color(), EControlColor::Default) << field.Name;
  }
}

class ReconPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counts block rebuilds, so the tests can tell which actions create or free blocks and which
    // only change their state.
    Page.OnBlocksChanged = [this](TReconForm&) { ++BlockChanges; };
  }
  TReconForm Page;
  int BlockChanges = 0;
};

TEST_F(ReconPage, ShowingBuildsSixUnitBlocksAndTheGodBlockInPlayerMode) {
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Page.ReconEditor(n), nullptr);
  EXPECT_EQ(Page.GodEditor(), nullptr);

  Page.FormShow();

  // One notification is raised for building all seven blocks together.
  EXPECT_EQ(BlockChanges, 1);
  for (int n = 1; n <= 6; ++n) {
    TReconEditorForm* block = Page.ReconEditor(n);
    ASSERT_NE(block, nullptr) << n;
    EXPECT_TRUE(block->Visible());
    EXPECT_EQ(block->ReconUnitLabel.Caption(), "EE");
    EXPECT_EQ(block->ReconUnitNumber.Caption(), std::to_string(n));
    // Unit block n sits in ReconPanels[n - 1].
    EXPECT_EQ(block->CoordPanel.Parent, Page.ReconPanels[static_cast<size_t>(n - 1)]);
    ExpectPlayerMode(*block, "EE " + std::to_string(n));
    EXPECT_EQ(block->TradeCenterCombo.ItemIndex(), 0);
    EXPECT_EQ(block->TradeCenterStateRadioGroup.ItemIndex(), 0);
    // The KF map has no GF of its own: it shows an empty one.
    ASSERT_NE(block->KFMap(), nullptr);
    EXPECT_TRUE(block->KFMap()->GF().IsEmpty());
  }
  ASSERT_NE(Page.GodEditor(), nullptr);
  EXPECT_TRUE(Page.GodEditor()->Visible());
  EXPECT_EQ(Page.GodEditor()->GodPanel.Parent, &Page.Recon7Panel);
  EXPECT_EQ(Page.WizardEditor(), nullptr);
  EXPECT_EQ(Page.GodWizardRadioGroup.ItemIndex(), 0);
  EXPECT_EQ(Page.PlayerGMRadioGRoup.ItemIndex(), 0);
  // The deadline picker starts locked and grey because player mode is the default.
  EXPECT_FALSE(Page.DeadlineDateTimePicker.Enabled());
  EXPECT_EQ(Page.DeadlineDateTimePicker.Color(), EControlColor::InactiveCaptionText);
  EXPECT_TRUE(Page.DeadlineDateTimePicker.Date().ok());
}

TEST_F(ReconPage, GameMasterOpensTheFieldsOfAllBlocksAndTheDeadlinePlayerClosesThem) {
  Page.FormShow();

  Page.PlayerGMRadioGRoup.Select(1);
  for (int n = 1; n <= 6; ++n) ExpectGameMasterMode(*Page.ReconEditor(n), "EE " + std::to_string(n));
  EXPECT_TRUE(Page.DeadlineDateTimePicker.Usable());
  EXPECT_EQ(Page.DeadlineDateTimePicker.Color(), EControlColor::Default);

  Page.PlayerGMRadioGRoup.Select(0);
  for (int n = 1; n <= 6; ++n) ExpectPlayerMode(*Page.ReconEditor(n), "EE " + std::to_string(n));
  EXPECT_FALSE(Page.DeadlineDateTimePicker.Enabled());
  EXPECT_EQ(Page.DeadlineDateTimePicker.Color(), EControlColor::InactiveCaptionText);
  // The switch does not touch the blocks themselves.
  EXPECT_EQ(BlockChanges, 1);
}

TEST_F(ReconPage, WhatTheGameMasterTypedStaysWhenThePlayerModeCloses) {
  Page.FormShow();
  TReconEditorForm& block = *Page.ReconEditor(2);
  Page.PlayerGMRadioGRoup.Select(1);
  block.OwnerEdit.UserSetText("Haldor");
  block.TradeCenterCombo.Select(6);

  Page.PlayerGMRadioGRoup.Select(0);
  EXPECT_EQ(block.OwnerEdit.Text(), "Haldor");
  EXPECT_EQ(block.TradeCenterCombo.ItemIndex(), 6);
  // Closed fields take no typing.
  block.OwnerEdit.UserSetText("Ulf");
  // The user's text is ignored while the field is closed, so the game master's entry survives.
  EXPECT_EQ(block.OwnerEdit.Text(), "Haldor");
}

TEST_F(ReconPage, WizardThenGodGivesAFreshGodBlock) {
  Page.FormShow();
  const std::vector<TReconEditorForm*> units = {Page.ReconEditor(1), Page.ReconEditor(6)};
  TReconGodEditorForm* firstGod = Page.GodEditor();
  // The weak lifetime handle shows whether the block object itself was freed, not just hidden.
  const auto firstGodLife = firstGod->Lifetime();
  firstGod->Edit1.UserSetText("Odin");
  firstGod->GodLocationEstCheckBox.Click();

  Page.GodWizardRadioGroup.Select(1);
  EXPECT_TRUE(firstGodLife.expired());
  EXPECT_EQ(Page.GodEditor(), nullptr);
  TReconWizardEditorForm* wizard = Page.WizardEditor();
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(wizard->Visible());
  EXPECT_EQ(wizard->WizardPanel.Parent, &Page.Recon7Panel);
  const auto wizardLife = wizard->Lifetime();
  wizard->Edit1.UserSetText("Turm von Ask");

  Page.GodWizardRadioGroup.Select(0);
  EXPECT_TRUE(wizardLife.expired());
  EXPECT_EQ(Page.WizardEditor(), nullptr);
  TReconGodEditorForm* god = Page.GodEditor();
  ASSERT_NE(god, nullptr);
  EXPECT_TRUE(god->Visible());
  // A fresh god block shows each numbered edit's design text, which equals its name, and nothing
  // from the earlier "Odin" entry.
  for (TEditState* edit : god->NumberedEdits) EXPECT_EQ(edit->Text(), edit->Name());
  for (TCheckBoxState* box : god->GodLocationCheckBoxes) EXPECT_FALSE(box->Checked()) << box->Name();
  EXPECT_EQ(god->GodLocationEdit.Text(), "");

  // Three notifications: one from FormShow and one from each of the two god/wizard switches. The
  // unit blocks stay the same objects.
  EXPECT_EQ(BlockChanges, 3);
  EXPECT_EQ(Page.ReconEditor(1), units[0]);
  EXPECT_EQ(Page.ReconEditor(6), units[1]);
}

TEST_F(ReconPage, ShowingAgainKeepsTheBlocksAndWhatWasTyped) {
  Page.FormShow();
  std::vector<TReconEditorForm*> units;
  for (int n = 1; n <= 6; ++n) units.push_back(Page.ReconEditor(n));
  TReconGodEditorForm* god = Page.GodEditor();
  TKFMap* map = units[2]->KFMap();
  units[2]->CoordFromEdit.UserSetText("1A+3");
  god->Edit2.UserSetText("17");

  // A second FormShow must not rebuild anything: the same block pointers, the same KF map, the
  // same texts, and still only one notification.
  Page.FormShow();

  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Page.ReconEditor(n), units[static_cast<size_t>(n - 1)]);
  EXPECT_EQ(Page.GodEditor(), god);
  EXPECT_EQ(units[2]->KFMap(), map);
  EXPECT_EQ(units[2]->CoordFromEdit.Text(), "1A+3");
  EXPECT_EQ(god->Edit2.Text(), "17");
  EXPECT_EQ(BlockChanges, 1);
}

// The switches can be set before the page is first shown; the blocks then follow them.
TEST_F(ReconPage, BlocksBuiltAfterTheSwitchesFollowThem) {
  // The switches are set before the first show, and the blocks built by FormShow must take on the
  // wizard choice and game-master mode.
  Page.GodWizardRadioGroup.Select(1);
  Page.PlayerGMRadioGRoup.Select(1);
  Page.FormShow();

  EXPECT_EQ(Page.GodEditor(), nullptr);
  EXPECT_NE(Page.WizardEditor(), nullptr);
  for (int n = 1; n <= 6; ++n) ExpectGameMasterMode(*Page.ReconEditor(n), "EE " + std::to_string(n));
}

TEST_F(ReconPage, DestroyingThePageFreesEveryBlock) {
  Page.FormShow();
  Page.GodWizardRadioGroup.Select(1);
  std::vector<std::weak_ptr<const void>> lives;
  for (int n = 1; n <= 6; ++n) lives.push_back(Page.ReconEditor(n)->Lifetime());
  lives.push_back(Page.WizardEditor()->Lifetime());
  const int before = BlockChanges;

  // Every block is freed, including the wizard block, and exactly one more notification is raised.
  Page.FormDestroy();

  for (const auto& life : lives) EXPECT_TRUE(life.expired());
  EXPECT_EQ(Page.GodEditor(), nullptr);
  EXPECT_EQ(Page.WizardEditor(), nullptr);
  EXPECT_EQ(BlockChanges, before + 1);
}

// The instances of the block forms made at start stay hidden and build nothing.
TEST(ReconBlocks, StartUpInstancesStayHiddenInTheirDesignState) {
  TReconEditorForm unit;
  EXPECT_FALSE(unit.Visible());
  EXPECT_EQ(unit.KFMap(), nullptr);
  ExpectPlayerMode(unit, "unit block");
  TReconGodEditorForm god;
  EXPECT_FALSE(god.Visible());
  EXPECT_EQ(god.Edit9.Text(), "Edit9");
  TReconWizardEditorForm wizard;
  EXPECT_FALSE(wizard.Visible());
  for (TEditState* edit : wizard.NumberedEdits) EXPECT_EQ(edit->Text(), edit->Name());
}

TEST(ReconBlocks, ArrowRunsDownTheMiddleToAHeadAtTheBottom) {
  for (const int w : {40, 41}) {
    SCOPED_TRACE(w);
    const int h = 60;
    TReconEditorForm block;
    block.CoordArrowPanel.SetSize(w, h);
    TPixelProbe probe(w, h);
    block.CoordArrowPanelPaint(block.CoordArrowPanel, probe.Cr());
    // For w = 40 the centre is 20, and for w = 41 integer division also gives 20. Adding 0.5
    // samples the middle of pixel column 20 in both cases.
    const double mid = w / 2 + 0.5;  // the pixel column of x = w div 2
    // The shaft.
    EXPECT_TRUE(probe.Is(mid, 1.5, 0, 0, 0));
    EXPECT_TRUE(probe.Is(mid, h / 2.0, 0, 0, 0));
    // Three pixels to either side is transparent, so the shaft is a thin line.
    EXPECT_TRUE(probe.IsTransparent(mid - 3, h / 2.0));
    EXPECT_TRUE(probe.IsTransparent(mid + 3, h / 2.0));
    // The head: 12 pixels wide at h - 20, a point at the bottom.
    EXPECT_TRUE(probe.Is(mid - 5, h - 19.5, 0, 0, 0));
    EXPECT_TRUE(probe.Is(mid + 4, h - 19.5, 0, 0, 0));
    EXPECT_TRUE(probe.Is(mid, h - 3, 0, 0, 0));
    EXPECT_TRUE(probe.IsTransparent(mid - 8, h - 19.5));
    EXPECT_TRUE(probe.IsTransparent(mid + 8, h - 19.5));
    EXPECT_TRUE(probe.IsTransparent(mid - 5, h - 3));
    EXPECT_TRUE(probe.IsTransparent(mid - 5, h - 23));
  }
}

TEST(ReconBlocks, TradeCenterRowsShowTheirIconAndCaptionOnTheRightBackground) {
  using EBackground = TReconEditorForm::TTradeCenterRow::EBackground;
  struct TCase {
    bool Enabled;
    bool Selected;
    EBackground Background;
  };
  // A disabled combo draws the inactive background whether or not the row is selected, so
  // selection only matters while the combo is enabled.
  const std::vector<TCase> cases = {
      {true, false, EBackground::None},
      {true, true, EBackground::Highlight},
      {false, false, EBackground::InactiveCaptionText},
      {false, true, EBackground::InactiveCaptionText},
  };
  const std::vector<std::string> captions = {"kein HZ",           "Festung",    "Markt",      "Stadt",
                                             "Provinzhauptstadt", "Hauptstadt", "Ruinenstadt"};
  TReconEditorForm block;
  ASSERT_EQ(block.TradeCenterCombo.Items(), captions);
  for (const TCase& c : cases) {
    block.SetGameMasterMode(c.Enabled);
    for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
      SCOPED_TRACE(::testing::Message() << "enabled " << c.Enabled << ", selected " << c.Selected << ", row " << i);
      const auto row = block.TradeCenterComboDrawItem(i, c.Selected);
      EXPECT_EQ(row.Background, c.Background);
      // The icon index equals the row index, and the text always starts at x = 20.
      EXPECT_EQ(row.IconIndex, i);
      EXPECT_EQ(row.Caption, captions[static_cast<size_t>(i)]);
      EXPECT_EQ(row.TextX, 20);
    }
  }
}

}  // namespace
