// One battle order block: the KF deployment area and the orders: own and foreign
// pieces by kind, the foreign rulers, and the order text.
#pragma once

#include <array>
#include <memory>

#include "controls/ControlStates.h"
#include "pages/ShownForm.h"

class TBattleOrderEditorForm : public TShownForm {
 public:
  // parent: the panel of the page that holds the block, if any.
  explicit TBattleOrderEditorForm(TControlState* parent = nullptr);

  static constexpr const char* FormCaption = "BattleOrderEditor";
  static constexpr int DesignWidth = 981;
  static constexpr int DesignHeight = 350;
  static constexpr int OrdersAreaWidth = 532;
  static constexpr int SetupAreaHeight = 191;
  static constexpr int PieceEditWidth = 100;

  TLabelState KFAreaPanel{"KFAreaPanel"};
  TLabelState KfMapLabelPanel{"KfMapLabelPanel", "KF-Aufstellung"};
  // Nothing is placed in it.
  TLabelState KFMapPanel{"KFMapPanel"};

  TLabelState OrdersAreaPanel{"OrdersAreaPanel"};
  TLabelState SetupAreaPanel{"SetupAreaPanel"};
  // Row labels.
  TLabelState ListingLabel{"ListingLabel", "Auflistung"};
  TLabelState AttackLabel{"AttackLabel", "Angriff"};
  TLabelState WarriorsLabel{"WarriorsLabel", "Krieger:"};
  TLabelState AnimalsLabel{"AnimalsLabel", "Tiere:"};
  TLabelState EquipmentLabel{"EquipmentLabel", "Gerät:"};
  TLabelState OtherLabel{"OtherLabel", "Sonstiges:"};
  // Column heads: own pieces, then the three foreign columns.
  TLabelState OwnPiecesLabel{"OwnPiecesLabel", "eigene Figuren"};
  TLabelState ForeignPiecesLabel1{"ForeignPiecesLabel1", "fremde Figuren"};
  TLabelState ForeignPiecesLabel2{"ForeignPiecesLabel2", "fremde Figuren"};
  TLabelState ForeignPiecesLabel3{"ForeignPiecesLabel3", "fremde Figuren"};
  TLabelState FromGFLabel{"FromGFLabel", "von GF"};
  TEditState FromGFEdit{"FromGFEdit"};
  TLabelState ToGFLabel1{"ToGFLabel1", "auf GF"};
  TEditState ToGFEdit1{"ToGFEdit1"};
  TLabelState ToGFLabel2{"ToGFLabel2", "auf GF"};
  TEditState ToGFEdit2{"ToGFEdit2"};
  TLabelState ToGFLabel3{"ToGFLabel3", "auf GF"};
  TEditState ToGFEdit3{"ToGFEdit3"};
  // Pieces by kind: own column, then the foreign columns.
  TEditState Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"};
  TEditState Edit7{"Edit7"}, Edit8{"Edit8"}, Edit9{"Edit9"}, Edit10{"Edit10"};
  TEditState Edit11{"Edit11"}, Edit12{"Edit12"}, Edit13{"Edit13"}, Edit14{"Edit14"};
  TEditState Edit21{"Edit21"}, Edit20{"Edit20"}, Edit19{"Edit19"}, Edit15{"Edit15"};
  // The rulers of the foreign pieces.
  TLabelState RulerLabel{"RulerLabel", "Herrscher:"};
  TEditState Edit16{"Edit16"}, Edit17{"Edit17"}, Edit18{"Edit18"};

  TLabelState OrderAreaPanel{"OrderAreaPanel"};
  TLabelState OrderLabel{"OrderLabel", "Kampfanweisung:"};
  TMemoState OrderMemo{"OrderMemo"};

  // The grid as the block shows it: column (own, foreign 1..3) by row (Krieger:,
  // Tiere:, Gerät:, Sonstiges:).
  std::array<TLabelState*, 4> ColumnHeads{&OwnPiecesLabel, &ForeignPiecesLabel1, &ForeignPiecesLabel2,
                                          &ForeignPiecesLabel3};
  std::array<TLabelState*, 4> GFLabels{&FromGFLabel, &ToGFLabel1, &ToGFLabel2, &ToGFLabel3};
  std::array<TEditState*, 4> GFEdits{&FromGFEdit, &ToGFEdit1, &ToGFEdit2, &ToGFEdit3};
  std::array<TLabelState*, 4> PieceRowLabels{&WarriorsLabel, &AnimalsLabel, &EquipmentLabel, &OtherLabel};
  std::array<std::array<TEditState*, 4>, 4> PieceEdits{{{&Edit3, &Edit4, &Edit5, &Edit6},
                                                        {&Edit7, &Edit8, &Edit9, &Edit10},
                                                        {&Edit11, &Edit12, &Edit13, &Edit14},
                                                        {&Edit21, &Edit20, &Edit19, &Edit15}}};
  // One per foreign column.
  std::array<TEditState*, 3> RulerEdits{&Edit16, &Edit17, &Edit18};

  void Show() { FVisible = true; }
};
