// A battle order block in Qt widgets: the deployment area on the left; on the right
// the grid of pieces by column, lines between its parts, and the order text.
#include "qt/QtBattleOrderEditorForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "pages/BattleOrderEditor.h"
#include "qt/QtPageWidgets.h"

namespace {

QFrame* Line(QFrame::Shape shape, QWidget* parent) {
  // The frame is owned by parent, so Qt deletes it with the form.
  auto* line = new QFrame(parent);
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

QtBattleOrderEditorForm::QtBattleOrderEditorForm(TBattleOrderEditorForm& form, QWidget* parent)
    : QWidget(parent), Block(form) {
  setObjectName(QStringLiteral("BattleOrderEditorForm"));
  setWindowTitle(QString::fromUtf8(TBattleOrderEditorForm::FormCaption));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Deployment: a title bar over an empty area.
  QFrame* kfArea = MakePanel(form.KFAreaPanel, this);
  auto* kfColumn = new QVBoxLayout(kfArea);
  kfColumn->setContentsMargins(0, 0, 0, 0);
  kfColumn->setSpacing(0);
  QLabel* title = MakeLabel(form.KfMapLabelPanel, kfArea);
  title->setFrameShape(QFrame::StyledPanel);
  title->setAlignment(Qt::AlignCenter);
  title->setMinimumHeight(22);
  kfColumn->addWidget(title);
  QFrame* kfMap = MakePanel(form.KFMapPanel, kfArea);
  kfMap->setFrameShape(QFrame::NoFrame);
  kfColumn->addWidget(kfMap, 1);
  // The deployment area gets stretch 1 and takes all the width that the fixed-width orders area
  // leaves.
  row->addWidget(kfArea, 1);

  QFrame* orders = MakePanel(form.OrdersAreaPanel, this);
  orders->setFixedWidth(TBattleOrderEditorForm::OrdersAreaWidth);
  auto* ordersColumn = new QVBoxLayout(orders);
  ordersColumn->setContentsMargins(0, 0, 0, 0);
  ordersColumn->setSpacing(0);

  // The grid: grid columns 0 row labels, 1 a line, 2 own pieces, 3 a line, 4..6
  // foreign pieces; rows 0 heads, 1 GF, 2 a line, 3..6 pieces, 7 a line, 8 rulers.
  QFrame* setup = MakePanel(form.SetupAreaPanel, orders);
  setup->setFrameShape(QFrame::NoFrame);
  setup->setFixedHeight(TBattleOrderEditorForm::SetupAreaHeight);
  auto* grid = new QGridLayout(setup);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  // Maps piece column c to a grid column: own column 0 goes to grid column 2, and foreign columns
  // 1, 2 and 3 go to 4, 5 and 6, which keeps grid columns 1 and 3 free for the vertical lines.
  const auto column = [](size_t c) { return c == 0 ? 2 : 3 + int(c); };
  grid->addWidget(MakeLabel(form.ListingLabel, setup), 0, 0);
  grid->addWidget(MakeLabel(form.AttackLabel, setup), 1, 0);
  for (size_t c = 0; c < 4; ++c) {
    QLabel* head = MakeLabel(*form.ColumnHeads[c], setup);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, column(c));
    auto* gf = new QHBoxLayout;
    gf->setSpacing(2);
    gf->addWidget(MakeLabel(*form.GFLabels[c], setup));
    gf->addWidget(MakeEdit(*form.GFEdits[c], setup), 1);
    grid->addLayout(gf, 1, column(c));
    // The four piece edits of a column fill grid rows 3 to 6, below the GF row and the line in row
    // 2.
    for (size_t r = 0; r < 4; ++r) {
      QLineEdit* edit = MakeEdit(*form.PieceEdits[c][r], setup);
      edit->setFixedWidth(TBattleOrderEditorForm::PieceEditWidth);
      grid->addWidget(edit, 3 + int(r), column(c));
    }
  }
  for (size_t r = 0; r < 4; ++r) grid->addWidget(MakeLabel(*form.PieceRowLabels[r], setup), 3 + int(r), 0);
  grid->addWidget(MakeLabel(form.RulerLabel, setup), 8, 0);
  // Rulers exist only for the three foreign columns, so c + 1 places them in grid columns 4 to 6
  // of row 8; the own column has none.
  for (size_t c = 0; c < 3; ++c) {
    QLineEdit* edit = MakeEdit(*form.RulerEdits[c], setup);
    edit->setFixedWidth(TBattleOrderEditorForm::PieceEditWidth);
    grid->addWidget(edit, 8, column(c + 1));
  }
  // The horizontal lines span all seven grid columns (0..6), and the vertical lines span all nine
  // rows (0..8).
  grid->addWidget(Line(QFrame::HLine, setup), 2, 0, 1, 7);
  grid->addWidget(Line(QFrame::HLine, setup), 7, 0, 1, 7);
  grid->addWidget(Line(QFrame::VLine, setup), 0, 1, 9, 1);
  grid->addWidget(Line(QFrame::VLine, setup), 0, 3, 9, 1);
  ordersColumn->addWidget(setup);
  ordersColumn->addWidget(Line(QFrame::HLine, orders));

  // The order text.
  QFrame* order = MakePanel(form.OrderAreaPanel, orders);
  order->setFrameShape(QFrame::NoFrame);
  auto* orderColumn = new QVBoxLayout(order);
  orderColumn->setContentsMargins(4, 2, 4, 4);
  orderColumn->setSpacing(2);
  orderColumn->addWidget(MakeLabel(form.OrderLabel, order));
  auto* memo = new QPlainTextEdit(order);
  BindMemo(form.OrderMemo, memo);
  orderColumn->addWidget(memo, 1);
  // The setup grid has a fixed height, so the order area with stretch 1 takes the remaining
  // height, and the memo inside it stretches with it.
  ordersColumn->addWidget(order, 1);
  row->addWidget(orders);
}
