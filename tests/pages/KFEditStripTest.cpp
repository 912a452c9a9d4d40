// The GF editor page's top strip: statistics, trade-center entries with their list
// rows, owners and notes.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KFEditPageFixture.h"
#include "controls/Keys.h"
#include "support/GFFixtures.h"

namespace {

std::shared_ptr<TGFOwner> Owner(const std::string& name) {
  return std::make_shared<TGFOwner>(TGFOwner{name});
}

std::vector<std::string> Names(const TGFOwnerList& owners) {
  std::vector<std::string> names;
  for (const auto& owner : owners) names.push_back(owner->Name);
  return names;
}

std::vector<std::string> RowCaptions(const TListViewState& list) {
  std::vector<std::string> captions;
  for (const TListRow& row : list.Rows()) captions.push_back(row.Caption);
  return captions;
}

class KFEditStrip : public KFEditPageTest {
 protected:
  // Gf starts as a uniform plain GF. The loops below use KF numbers 1 to 48, and the percentages
  // assume 48 KF. Tests that need another terrain replace Gf before calling Open.
  KFEditStrip() : Gf(fixtures::UniformGF(TPlain::Code)) {}

  // The entry controls: combo item, edit text, tick; enabled states.
  std::string EntryShown() const {
    // All three entry controls are folded into one string, so a single EXPECT_EQ checks the combo
    // index, the quoted edit text and the tick together. For example, "6 '17' unticked" is combo
    // item 6, KF text 17 and no tick.
    return std::to_string(Form.GFTradeCenterCombo.ItemIndex()) + " '" + Form.GFTradeCenterKFEdit.Text() + "' " +
           (Form.GFTradeCenterPotentialCheckBox.Checked() ? "ticked" : "unticked");
  }
  // Each control is written as its word when enabled or "-" when disabled, always in the order
  // combo, edit, check. So "combo edit -" means only the check box is locked.
  std::string EntryEnabled() const {
    return std::string(Form.GFTradeCenterCombo.Enabled() ? "combo" : "-") + " " +
           (Form.GFTradeCenterKFEdit.Enabled() ? "edit" : "-") + " " +
           (Form.GFTradeCenterPotentialCheckBox.Enabled() ? "check" : "-");
  }

  // Both steps run, so the tests cover the KF edit's EditingDone handler as well as the text
  // change.
  void TypeKF(const std::string& text) {
    Form.GFTradeCenterKFEdit.UserSetText(text);
    Form.GFTradeCenterKFEdit.EditingDone();
  }

  // Through the pop-up menu, as the user reaches it.
  void RemoveSelectedEntry() {
    Form.GFTradeCenterListPopupMenu.Popup();
    Form.GFTradeCenterRemoveEntryMenuItem.Click();
  }

  // The menu pops up first, so Enabled() is read after Popup, as the user sees it. The Add item is
  // expected to be enabled in every case; only the Remove state varies, and it is returned.
  bool PopupAllowsRemove(TPopupMenuState& menu, TMenuItemState& add, TMenuItemState& remove) {
    menu.Popup();
    EXPECT_TRUE(add.Enabled());
    return remove.Enabled();
  }

  std::unique_ptr<TGF> Gf;
};

// ---- Statistics ---------------------------------------------------------------------

TEST_F(KFEditStrip, StatisticsShowCountsRatiosAndREHWithTheGivenSeparator) {
  // With 12 water and 6 void KF out of 48, 36 KF remain. Water is 12/48 = 25%, and land is 30/48 =
  // 62.5% (the void KF are not counted as land). The REH totals 48 and 120 equal 4 per water KF
  // and 4 per land KF.
  for (int n = 1; n <= 12; ++n) Gf->Kf(n).SetTerrain(TWater());
  for (int n = 43; n <= 48; ++n) Gf->Kf(n).SetTerrain(TVoid());
  Open(*Gf);
  EXPECT_EQ(Form.WaterKFOutputLabel.Caption(), "12 (25,00%)");
  EXPECT_EQ(Form.LandKFOutputLabel.Caption(), "30 (62,50%)");
  EXPECT_EQ(Form.REHWaterOutputLabel.Caption(), "48");
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), "120");
  EXPECT_EQ(Form.InhospitableOutputlabel.Caption(), "nein");

  // Only the separator changes here, and UpdateGFStatistics is called explicitly to redraw the
  // labels with it.
  Form.DecimalSeparator = ".";
  Form.UpdateGFStatistics();
  EXPECT_EQ(Form.WaterKFOutputLabel.Caption(), "12 (25.00%)");
  EXPECT_EQ(Form.LandKFOutputLabel.Caption(), "30 (62.50%)");

  // One KF: 2.0833...% rounds to two decimals.
  Form.DecimalSeparator = ",";
  // Only KF 1 stays water, so land becomes 48 - 1 - 6 = 41, which is 85.4166…% and rounds to
  // 85,42. The explicit UpdateGFStatistics call is not repeated; selecting a map cell is what must
  // refresh the labels.
  for (int n = 2; n <= 12; ++n) Gf->Kf(n).SetTerrain(TPlain());
  Form.KFMapEditor.SetSelectedCell(5);
  EXPECT_EQ(Form.WaterKFOutputLabel.Caption(), "1 (2,08%)");
  EXPECT_EQ(Form.LandKFOutputLabel.Caption(), "41 (85,42%)");
}

TEST_F(KFEditStrip, InhospitableFromHalfOfTheKF) {
  // The threshold is half of 48: 24 woods KF give "ja", 23 give "nein", and all 48 give "ja".
  for (const auto& [count, shown] : {std::pair{24, "ja"}, std::pair{23, "nein"}, std::pair{48, "ja"}}) {
    auto gf = fixtures::UniformGF(TPlain::Code);
    for (int n = 1; n <= count; ++n) gf->Kf(n).SetTerrain(TPlainWoods());
    Open(*gf);
    EXPECT_EQ(Form.InhospitableOutputlabel.Caption(), shown) << count;
    // The form goes back to the fixture's GF before the local gf is destroyed at the end of the
    // iteration.
    Open(*Gf);
  }
}

TEST_F(KFEditStrip, LandREHFollowsBuildingAndTradeCenterChoices) {
  Gf = fixtures::UniformGF(TRocky::Code);  // LandREH 3 each: 144
  Open(*Gf, 1);
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), "144");
  Form.BuildingCombo.Select(4);  // three-story donjon: 16
  // 157 = 144 - 3 + 16: the selected KF's terrain value of 3 is replaced by the building's 16.
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), "157");
  Form.BuildingCombo.Select(5);  // pyramid tower, no trade center: the terrain's 3
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), "144");
  Form.HZCombo.Select(2);  // and a market: 4
  // 145 = 144 - 3 + 4: the market's 4 replaces the terrain's 3 on the selected KF.
  EXPECT_EQ(Form.REHLandOutputLabel.Caption(), "145");
}

// ---- Loading --------------------------------------------------------------------------

TEST_F(KFEditStrip, LoadingAGFWithoutEntriesLocksTheEntryControls) {
  // A single entry makes entry 0 current after the first Open. Reaching -1 afterwards then shows
  // that loading the empty GF resets the index, not that it was never set.
  Gf->TradeCenters.push_back({TradeCenterCity, 5, false});
  Open(*Gf);
  ASSERT_EQ(Form.CurrentTradeCenterInfo, 0);

  auto empty = fixtures::UniformGF(TPlain::Code);
  Open(*empty);
  EXPECT_EQ(Form.GFTradeCenterListView.RowCount(), 0);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), -1);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, -1);
  EXPECT_EQ(EntryEnabled(), "- - -");
  EXPECT_EQ(EntryShown(), "0 '' unticked");
  EXPECT_EQ(Form.GFTradeCenterCombo.Color(), EControlColor::InactiveCaptionText);
  EXPECT_EQ(Form.GFTradeCenterKFEdit.Color(), EControlColor::InactiveCaptionText);
  EXPECT_EQ(Form.GFTradeCenterComboDrawItem(0, false).Background, ERowBackground::InactiveCaptionText);
  EXPECT_EQ(Form.GFTradeCenterComboDrawItem(0, true).Background, ERowBackground::Highlight);
}

TEST_F(KFEditStrip, LoadingAGFShowsNotesOwnersAndTheFirstEntry) {
  // Owners is the list of known owners. The GF's own list shares "Anna" with it and adds "Bert",
  // which is not known, so the combo items and the list rows come from different sources.
  Owners.assign({Owner("Zora"), Owner("Anna")});
  Gf->Notes = {"erste Zeile", "zweite Zeile"};
  Gf->Owners.assign({Owners[1], Owner("Bert")});
  Gf->TradeCenters = {{TradeCenterMarket, -1, true}, {TradeCenterCity, 17, false}};
  Open(*Gf);

  EXPECT_EQ(Form.GFNotesMemo.Lines(), Gf->Notes);
  EXPECT_EQ(Form.OwnerEdit.Items(), (std::vector<std::string>{"Zora", "Anna"}));
  EXPECT_TRUE(Form.OwnerEdit.Sorted);
  EXPECT_EQ(Form.OwnerEdit.Text(), "Anna");
  EXPECT_EQ(RowCaptions(Form.OwnerListView), (std::vector<std::string>{"Anna", "Bert"}));
  EXPECT_EQ(Form.OwnerListView.Selected(), 0);
  EXPECT_EQ(Form.CurrentOwner, 0);

  EXPECT_EQ(Form.GFTradeCenterListView.RowCount(), 2);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), 0);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 0);
  // The market entry shows as combo index 2. Its KF of -1 shows as an empty edit, and its
  // potential flag shows as the tick.
  EXPECT_EQ(EntryShown(), "2 '' ticked");
  EXPECT_EQ(EntryEnabled(), "combo edit check");
  EXPECT_EQ(Form.GFTradeCenterCombo.Color(), EControlColor::Default);

  // FormShow fills the owner combo alone.
  Owners.push_back(Owner("Carl"));
  Form.OwnerEdit.SetText("getippt");
  Form.FormShow();
  EXPECT_EQ(Form.OwnerEdit.Items(), (std::vector<std::string>{"Zora", "Anna", "Carl"}));
  EXPECT_EQ(Form.OwnerEdit.Text(), "Anna");
}

// ---- Trade-center entries -------------------------------------------------------------

TEST_F(KFEditStrip, SelectingAnEntryShowsItAndOpensMoeglichOnlyWithAKF) {
  Gf->TradeCenters = {{TradeCenterMarket, -1, true}, {TradeCenterRuinedCity, 17, false}};
  Open(*Gf);
  Form.GFTradeCenterListView.Select(1);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 1);
  EXPECT_EQ(EntryShown(), "6 '17' unticked");
  EXPECT_EQ(EntryEnabled(), "combo edit check");
  Form.GFTradeCenterListView.Select(0);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 0);
  EXPECT_EQ(EntryShown(), "2 '' ticked");
  EXPECT_EQ(EntryEnabled(), "combo edit -");

  const TTradeCenterRowDrawing ruined = Form.GFTradeCenterListViewDrawItem(1, false);
  // The icon index equals the entry type's combo index, and Crossed follows the potential flag.
  // The market row, drawn selected, gets a highlight background and a white pen.
  EXPECT_EQ(ruined.IconIndex, 6);
  EXPECT_EQ(ruined.KFText, "17");
  EXPECT_FALSE(ruined.Crossed);
  EXPECT_EQ(ruined.Background, ERowBackground::Normal);
  EXPECT_EQ(ruined.PenColor, (TRgbColor{0, 0, 0}));
  const TTradeCenterRowDrawing market = Form.GFTradeCenterListViewDrawItem(0, true);
  EXPECT_EQ(market.IconIndex, 2);
  EXPECT_EQ(market.KFText, "");
  EXPECT_TRUE(market.Crossed);
  EXPECT_EQ(market.Background, ERowBackground::Highlight);
  EXPECT_EQ(market.PenColor, (TRgbColor{255, 255, 255}));
  // The KF text starts at x = 32, and the drawn square spans 72..84 by 2..14, which is 12 by 12
  // pixels.
  EXPECT_EQ(market.KFTextX, 32);
  EXPECT_EQ(std::vector<int>({market.SquareLeft, market.SquareTop, market.SquareRight, market.SquareBottom}),
            (std::vector<int>{72, 2, 84, 14}));
}

TEST_F(KFEditStrip, KFNumberIsClampedAndAnEmptyFieldMeansNoKF) {
  Gf->TradeCenters = {{TradeCenterMarket, 3, false}};
  Open(*Gf);
  // Each case gives the typed text, the text shown after EditingDone, and the stored KF. Typed
  // numbers are clamped into 1..48, including the all-zero and overlong inputs, while an empty
  // field stores -1 and shows nothing.
  const struct {
    const char* Typed;
    const char* Shown;
    int32_t KF;
  } cases[] = {{"0", "1", 1}, {"99", "48", 48}, {"12", "12", 12}, {"48", "48", 48}, {"000", "1", 1},
               {"12345678901234", "48", 48}, {"", "", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    // The tick is cleared before each case, so a tick seen afterwards on an entry without a KF
    // must have been forced by the edit handler.
    Form.GFTradeCenterPotentialCheckBox.SetChecked(false);
    TypeKF(c.Typed);
    EXPECT_EQ(Form.GFTradeCenterKFEdit.Text(), c.Shown);
    EXPECT_EQ(Gf->TradeCenters[0].KF, c.KF);
    EXPECT_EQ(Form.GFTradeCenterPotentialCheckBox.Enabled(), c.KF >= 1);
    if (c.KF < 1) {
      EXPECT_TRUE(Form.GFTradeCenterPotentialCheckBox.Checked());
    }
  }
  // "Möglich" and the type go into the current entry.
  TypeKF("7");
  Form.GFTradeCenterPotentialCheckBox.SetChecked(false);
  Form.GFTradeCenterPotentialCheckBox.Click();
  EXPECT_TRUE(Gf->TradeCenters[0].PotentialTradeCenter);
  Form.GFTradeCenterPotentialCheckBox.Click();
  EXPECT_FALSE(Gf->TradeCenters[0].PotentialTradeCenter);
  // Choosing a combo item writes that type into the current entry, and the row's icon index
  // follows it.
  Form.GFTradeCenterCombo.Select(6);
  EXPECT_EQ(Gf->TradeCenters[0].TradeCenterType, TradeCenterRuinedCity);
  EXPECT_EQ(Form.GFTradeCenterListViewDrawItem(0, false).IconIndex, 6);
}

TEST_F(KFEditStrip, AddingTheFirstEntryMakesItCurrentAndLaterOnesWait) {
  Open(*Gf);
  EXPECT_FALSE(PopupAllowsRemove(Form.GFTradeCenterListPopupMenu, Form.GFTradeCenterAddEntryMenuItem,
                                 Form.GFTradeCenterRemoveEntryMenuItem));
  // With no entries, Add creates a fortress entry (combo index 1) with no KF that is only
  // potential. Because it is the first entry, it becomes current and its row is selected.
  Form.GFTradeCenterAddEntryMenuItem.Click();
  ASSERT_EQ(Gf->TradeCenters.size(), 1u);
  EXPECT_EQ(Gf->TradeCenters[0], (TGFTradeCenterInfo{TradeCenterFortress, -1, true}));
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 0);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), 0);
  EXPECT_EQ(EntryShown(), "1 '' ticked");
  EXPECT_EQ(EntryEnabled(), "combo edit -");
  EXPECT_EQ(Form.GFTradeCenterCombo.Color(), EControlColor::Default);
  const TTradeCenterRowDrawing row = Form.GFTradeCenterListViewDrawItem(0, false);
  EXPECT_EQ(row.IconIndex, 1);
  EXPECT_EQ(row.KFText, "");
  EXPECT_TRUE(row.Crossed);
  // The row caption stays the fixed text "dummy"; what the row shows comes from
  // GFTradeCenterListViewDrawItem.
  EXPECT_EQ(Form.GFTradeCenterListView.Rows()[0].Caption, "dummy");

  TypeKF("30");
  // A second Add appends a row, but the selection and the entry controls stay on entry 0, which
  // keeps the typed KF 30.
  Form.GFTradeCenterAddEntryMenuItem.Click();
  EXPECT_EQ(Gf->TradeCenters.size(), 2u);
  EXPECT_EQ(Form.GFTradeCenterListView.RowCount(), 2);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), 0);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 0);
  EXPECT_EQ(EntryShown(), "1 '30' ticked");
  EXPECT_TRUE(PopupAllowsRemove(Form.GFTradeCenterListPopupMenu, Form.GFTradeCenterAddEntryMenuItem,
                                Form.GFTradeCenterRemoveEntryMenuItem));
}

TEST_F(KFEditStrip, RemovingEntriesMovesTheSelectionUp) {
  const std::vector<TGFTradeCenterInfo> three = {
      {TradeCenterMarket, 1, false}, {TradeCenterCity, 2, false}, {TradeCenterCapital, 3, true}};

  // The first of three: no row is selected afterwards; the entry controls show no
  // entry and are locked, so no edit can go nowhere.
  Gf->TradeCenters = three;
  Open(*Gf);
  // The menu path is used, so the remove item is reached after Popup, as the user reaches it.
  RemoveSelectedEntry();
  EXPECT_EQ(Gf->TradeCenters, (std::vector<TGFTradeCenterInfo>{three[1], three[2]}));
  EXPECT_EQ(Form.GFTradeCenterListView.RowCount(), 2);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), -1);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, -1);
  EXPECT_EQ(EntryShown(), "0 '' unticked");
  EXPECT_EQ(EntryEnabled(), "- - -");
  EXPECT_EQ(Form.GFTradeCenterCombo.Color(), EControlColor::InactiveCaptionText);
  EXPECT_FALSE(PopupAllowsRemove(Form.GFTradeCenterListPopupMenu, Form.GFTradeCenterAddEntryMenuItem,
                                 Form.GFTradeCenterRemoveEntryMenuItem));
  // These edits happen while no entry is current. The entry list must stay exactly the two
  // remaining entries.
  Form.GFTradeCenterCombo.Select(4);
  TypeKF("9");
  EXPECT_EQ(Gf->TradeCenters, (std::vector<TGFTradeCenterInfo>{three[1], three[2]}));
  // Selecting a row opens them again, on that entry.
  Form.GFTradeCenterListView.Select(1);
  // Row 1 is now the former third entry: capital, combo index 5, KF 3, ticked.
  EXPECT_EQ(EntryShown(), "5 '3' ticked");
  EXPECT_EQ(EntryEnabled(), "combo edit check");
  EXPECT_EQ(Form.GFTradeCenterCombo.Color(), EControlColor::Default);
  Form.GFTradeCenterCombo.Select(2);
  // After reselecting, the combo writes into entry 1 again, as the current entry.
  EXPECT_EQ(Gf->TradeCenters[1].TradeCenterType, TradeCenterMarket);

  // The last of three: the new last row is selected and shown.
  Gf->TradeCenters = three;
  Open(*Gf);
  Form.GFTradeCenterListView.Select(2);
  RemoveSelectedEntry();
  EXPECT_EQ(Gf->TradeCenters, (std::vector<TGFTradeCenterInfo>{three[0], three[1]}));
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), 1);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 1);
  // The former middle entry is the city, combo index 3, with KF 2.
  EXPECT_EQ(EntryShown(), "3 '2' unticked");

  // The only one: the entry controls lock.
  Gf->TradeCenters = {three[0]};
  Open(*Gf);
  RemoveSelectedEntry();
  EXPECT_TRUE(Gf->TradeCenters.empty());
  EXPECT_EQ(Form.CurrentTradeCenterInfo, -1);
  EXPECT_EQ(EntryEnabled(), "- - -");
  EXPECT_EQ(Form.GFTradeCenterCombo.Color(), EControlColor::InactiveCaptionText);
}

// A row the user deselects (a click beside the rows) leaves no entry current: the
// entry controls clear and lock as after removing the selected entry.
TEST_F(KFEditStrip, WithNoRowSelectedTheEntryControlsAreClearedAndLocked) {
  Gf->TradeCenters = {{TradeCenterMarket, 4, false}, {TradeCenterCity, 7, true}};
  Open(*Gf);
  ASSERT_EQ(EntryEnabled(), "combo edit check");
  // Select(-1) stands for a click beside the rows.
  Form.GFTradeCenterListView.Select(-1);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, -1);
  EXPECT_EQ(EntryShown(), "0 '' unticked");
  EXPECT_EQ(EntryEnabled(), "- - -");

  // A new row waits unselected, and the controls stay locked.
  Form.GFTradeCenterAddEntryMenuItem.Click();
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), -1);
  EXPECT_EQ(EntryEnabled(), "- - -");
  Form.GFTradeCenterListView.Select(2);
  EXPECT_EQ(EntryShown(), "1 '' ticked");
  EXPECT_EQ(EntryEnabled(), "combo edit -");
}

TEST_F(KFEditStrip, ATradeCenterOnAKFUpdatesTheEntryList) {
  // A GF without entries: the new entry becomes current, as loading would show it.
  Open(*Gf, 5);
  // HZ combo index 3 on KF 5 adds a city entry with KF 5 that is not only potential, since a trade
  // center is now placed.
  Form.HZCombo.Select(3);
  ASSERT_EQ(Gf->TradeCenters, (std::vector<TGFTradeCenterInfo>{{TradeCenterCity, 5, false}}));
  EXPECT_EQ(Form.GFTradeCenterListView.RowCount(), 1);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), 0);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 0);
  EXPECT_EQ(EntryShown(), "3 '5' unticked");
  EXPECT_EQ(EntryEnabled(), "combo edit check");

  // With a current entry: the rows are rebuilt, the current one shown with its row selected.
  Form.KFMapEditor.SetSelectedCell(9);
  // The menu item is found by name and cast to its state type. The test adds a second entry from
  // KF 9 while entry 0 stays current.
  dynamic_cast<TMenuItemState&>(*Form.FindControl("HZMenuItem1")).Click();
  EXPECT_EQ(Gf->TradeCenters.size(), 2u);
  EXPECT_EQ(Form.GFTradeCenterListView.RowCount(), 2);
  EXPECT_EQ(Form.GFTradeCenterListView.Selected(), 0);
  EXPECT_EQ(Form.CurrentTradeCenterInfo, 0);
  EXPECT_EQ(EntryShown(), "3 '5' unticked");
  EXPECT_EQ(EntryEnabled(), "combo edit check");

  // Taking the trade center away marks its entry as only possible.
  Form.KFMapEditor.SetSelectedCell(5);
  // Index 0 removes the trade center from KF 5. Its entry is kept but flagged as potential, so the
  // tick appears and the row is drawn crossed.
  Form.HZCombo.Select(0);
  EXPECT_TRUE(Gf->TradeCenters[0].PotentialTradeCenter);
  EXPECT_EQ(EntryShown(), "3 '5' ticked");
  EXPECT_TRUE(Form.GFTradeCenterListViewDrawItem(0, false).Crossed);
}

// ---- Owners -----------------------------------------------------------------------------

TEST_F(KFEditStrip, RenamingTheSecondOwnerKeepsItSelectedAndAddsTheName) {
  Owners.assign({Owner("Anna"), Owner("Bert")});
  Gf->Owners.assign({Owners[0], Owners[1]});
  Open(*Gf);
  Form.OwnerListView.Select(1);
  EXPECT_EQ(Form.CurrentOwner, 1);
  EXPECT_EQ(Form.OwnerEdit.Text(), "Bert");

  // A new name creates a new known owner, which is appended as Owners[2]. The GF's second slot
  // then points to that object, and "Bert" stays known.
  Form.OwnerEdit.UserSetText("Dora");
  Form.OwnerEdit.EditingDone();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Anna", "Dora"}));
  EXPECT_EQ(Names(Owners), (std::vector<std::string>{"Anna", "Bert", "Dora"}));
  EXPECT_EQ(Form.OwnerEdit.Items(), (std::vector<std::string>{"Anna", "Bert", "Dora"}));
  EXPECT_EQ(Form.OwnerEdit.Text(), "Dora");
  EXPECT_EQ(Form.OwnerListView.Selected(), 1);
  EXPECT_EQ(RowCaptions(Form.OwnerListView), (std::vector<std::string>{"Anna", "Dora"}));
  EXPECT_EQ(std::any_cast<std::shared_ptr<TGFOwner>>(Form.OwnerListView.Rows()[1].Data), Owners[2]);

  // A known name is not added again; the row refers to the known owner.
  Form.OwnerEdit.UserSetText("Anna");
  Form.OwnerEdit.EditingDone();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Anna", "Anna"}));
  EXPECT_EQ(Owners.size(), 3u);
  EXPECT_EQ(std::any_cast<std::shared_ptr<TGFOwner>>(Form.OwnerListView.Rows()[1].Data), Owners[0]);
}

// An owner needs a name: an empty or blank field brings back the current owner's.
TEST_F(KFEditStrip, AnEmptyOrBlankOwnerNameIsRefused) {
  Owners.assign({Owner("Anna"), Owner("Bert")});
  Gf->Owners.assign({Owners[0], Owners[1]});
  Open(*Gf);
  Form.OwnerListView.Select(1);
  // The three inputs cover empty text, a single space and mixed blanks. Each one must bring back
  // "Bert" and leave both owner lists and the rows untouched.
  for (const char* typed : {"", " ", " \t "}) {
    Form.OwnerEdit.UserSetText(typed);
    Form.OwnerEdit.EditingDone();
    EXPECT_EQ(Form.OwnerEdit.Text(), "Bert") << '"' << typed << '"';
    EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Anna", "Bert"}));
    EXPECT_EQ(Names(Owners), (std::vector<std::string>{"Anna", "Bert"}));
    EXPECT_EQ(RowCaptions(Form.OwnerListView), (std::vector<std::string>{"Anna", "Bert"}));
  }
}

TEST_F(KFEditStrip, AddingAnOwnerAddsNiemandOnce) {
  Open(*Gf);
  // A uniform GF starts with one owner, "Niemand". Add does nothing here because that name is
  // already present.
  ASSERT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Niemand"}));
  EXPECT_FALSE(PopupAllowsRemove(Form.OwnerListPopupMenu, Form.OwnerAddMenuItem, Form.OwnerRemoveEntryMenuItem));
  Form.OwnerAddMenuItem.Click();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Niemand"}));
  EXPECT_EQ(Form.OwnerListView.RowCount(), 1);

  Gf->Owners.assign({Owner("Anna")});
  Open(*Gf);
  // Add appends "Niemand" to the GF and also to the known list. "Anna" was given straight to the
  // GF, so she is not among the known owners.
  Form.OwnerAddMenuItem.Click();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Anna", "Niemand"}));
  EXPECT_EQ(RowCaptions(Form.OwnerListView), (std::vector<std::string>{"Anna", "Niemand"}));
  EXPECT_EQ(Names(Owners), (std::vector<std::string>{"Niemand"}));
  EXPECT_TRUE(PopupAllowsRemove(Form.OwnerListPopupMenu, Form.OwnerAddMenuItem, Form.OwnerRemoveEntryMenuItem));
  // With no owner row selected, the Remove item is disabled even though two owners exist.
  Form.OwnerListView.SetSelected(-1);
  EXPECT_FALSE(PopupAllowsRemove(Form.OwnerListPopupMenu, Form.OwnerAddMenuItem, Form.OwnerRemoveEntryMenuItem));
}

TEST_F(KFEditStrip, RemovingAnOwnerSelectsTheFirstAndKeepsTheKnownNames) {
  Owners.assign({Owner("Anna"), Owner("Bert"), Owner("Carl")});
  Gf->Owners.assign({Owners[0], Owners[1], Owners[2]});
  Open(*Gf);
  Form.OwnerListView.Select(2);
  EXPECT_TRUE(PopupAllowsRemove(Form.OwnerListPopupMenu, Form.OwnerAddMenuItem, Form.OwnerRemoveEntryMenuItem));
  // The selected third owner is removed, and the selection moves to the first owner, not to the
  // neighbouring row. The known list keeps all three names.
  Form.OwnerRemoveEntryMenuItem.Click();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Anna", "Bert"}));
  EXPECT_EQ(RowCaptions(Form.OwnerListView), (std::vector<std::string>{"Anna", "Bert"}));
  EXPECT_EQ(Form.OwnerListView.Selected(), 0);
  EXPECT_EQ(Form.CurrentOwner, 0);
  EXPECT_EQ(Form.OwnerEdit.Text(), "Anna");
  EXPECT_EQ(Owners.size(), 3u);

  // Leaving the field now keeps owner 0's name.
  Form.OwnerEdit.EditingDone();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Anna", "Bert"}));

  // The last owner stays, even when asked directly.
  Form.OwnerRemoveEntryMenuItem.Click();
  Form.OwnerRemoveEntryMenuItemClick(Form.OwnerRemoveEntryMenuItem);
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Bert"}));
  EXPECT_FALSE(PopupAllowsRemove(Form.OwnerListPopupMenu, Form.OwnerAddMenuItem, Form.OwnerRemoveEntryMenuItem));
}

TEST_F(KFEditStrip, AGFWithoutOwnersGetsTheTypedOne) {
  Gf->Owners.clear();
  Open(*Gf);
  EXPECT_EQ(Form.OwnerEdit.Text(), "");
  EXPECT_EQ(Form.OwnerListView.RowCount(), 0);
  // With no owners and no current owner, a typed name is added as the GF's first owner.
  Form.OwnerEdit.UserSetText("Eva");
  Form.OwnerEdit.EditingDone();
  EXPECT_EQ(Names(Gf->Owners), (std::vector<std::string>{"Eva"}));
  EXPECT_EQ(RowCaptions(Form.OwnerListView), (std::vector<std::string>{"Eva"}));
}

// ---- Notes ----------------------------------------------------------------------------

TEST_F(KFEditStrip, EveryNotesChangeIsStoredAtOnce) {
  auto other = fixtures::UniformGF(TWater::Code);
  other->Notes = {"andere"};
  Open(*Gf);
  // Each UserSetLines stores into the GF without waiting for EditingDone, and a trailing empty
  // line is kept as well.
  Form.GFNotesMemo.UserSetLines({"K"});
  EXPECT_EQ(Gf->Notes, (std::vector<std::string>{"K"}));
  Form.GFNotesMemo.UserSetLines({"Kastell", ""});
  EXPECT_EQ(Gf->Notes, (std::vector<std::string>{"Kastell", ""}));
  Form.GFNotesMemo.UserSetLines({"Kastell", "Turm"});
  Form.GFNotesMemo.EditingDone();
  EXPECT_EQ(Gf->Notes, (std::vector<std::string>{"Kastell", "Turm"}));

  // Switching GFs shows each GF's own notes, and typing into one leaves the other GF's notes
  // unchanged.
  Open(*other);
  EXPECT_EQ(Form.GFNotesMemo.Lines(), (std::vector<std::string>{"andere"}));
  Open(*Gf);
  EXPECT_EQ(Form.GFNotesMemo.Lines(), (std::vector<std::string>{"Kastell", "Turm"}));
  EXPECT_EQ(other->Notes, (std::vector<std::string>{"andere"}));
}

TEST_F(KFEditStrip, DeletingTheGFEmptiesTheNotesFieldSoTypingCannotBringThemBack) {
  // Both deletion paths are run: the GF menu item, and Backspace on the map editor.
  const std::pair<const char*, std::function<void()>> deletions[] = {
      {"menu", [this] { Form.GFDeleteMenuItem.Click(); }},
      {"Backspace", [this] {
         int key = Key::Backspace;
         Form.KFMapEditor.KeyDown(key, 0);
       }},
  };
  for (const auto& [how, erase] : deletions) {
    SCOPED_TRACE(how);
    Gf->Notes = {"Kastell", "Turm"};
    Open(*Gf);
    ASSERT_EQ(Form.GFNotesMemo.Lines(), Gf->Notes);
    int memoEvents = 0;
    // This counter replaces the memo's handler while the GF is deleted. It shows that clearing the
    // field raises no change event.
    Form.GFNotesMemo.OnChange = [&](TControlState&) { ++memoEvents; };
    // The single true answer confirms the deletion question.
    Dialogs.YesNoAnswers = {true};
    erase();
    EXPECT_TRUE(Gf->Notes.empty());
    EXPECT_TRUE(Form.GFNotesMemo.Lines().empty());
    EXPECT_EQ(memoEvents, 0) << "the field is set from the GF, not edited";

    Form.GFNotesMemo.OnChange = [this](TControlState& sender) { Form.GFNotesMemoEditingDone(sender); };
    Form.GFNotesMemo.UserSetLines({"Ruine"});
    EXPECT_EQ(Gf->Notes, (std::vector<std::string>{"Ruine"}));
  }
}

}  // namespace
