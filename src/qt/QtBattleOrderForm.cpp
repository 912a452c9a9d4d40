// The battle order page in Qt widgets.
#include "qt/QtBattleOrderForm.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "pages/BattleOrderPage.h"
#include "qt/QtBattleOrderEditorForm.h"
#include "qt/QtGuard.h"
#include "qt/QtPageWidgets.h"

// Builds a fixed header row and one panel per slot of Panels inside a scroll area, then subscribes
// to the page's block changes so each panel gets a widget for the page's current block.
QtBattleOrderForm::QtBattleOrderForm(TBattleOrderForm& form, QWidget* parent)
    : QWidget(parent), Page(form), PageLife(form.Lifetime()) {
  setObjectName(QStringLiteral("BattleOrderForm"));
  setWindowTitle(QString::fromUtf8(TBattleOrderForm::FormCaption));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Scroll = new QScrollArea(this);
  Scroll->setObjectName(QStringLiteral("BattleOrderScrollArea"));
  Scroll->setWidgetResizable(true);
  Scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(Scroll);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("BattleOrderContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  QFrame* header = MakePanel(form.HeaderPanel, content);
  header->setFixedHeight(TBattleOrderForm::HeaderHeight);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(6, 2, 6, 2);
  headerRow->addWidget(MakeLabel(form.RoundLabel, header));
  QLineEdit* round = MakeEdit(form.RoundEdit, header);
  round->setFixedWidth(80);
  headerRow->addWidget(round);
  headerRow->addSpacing(12);
  headerRow->addWidget(MakeLabel(form.PlayerLabel, header));
  QLineEdit* player = MakeEdit(form.PlayerEdit, header);
  player->setFixedWidth(164);
  headerRow->addWidget(player);
  headerRow->addStretch(1);
  column->addWidget(header);

  for (size_t i = 0; i < Panels.size(); ++i) {
    QFrame* panel = MakeBlockPanel(*form.OrderPanels[i], content, TBattleOrderForm::OrderPanelHeight);
    Panels[i] = panel;
    column->addWidget(panel);
  }
  column->addStretch(1);
  Scroll->setWidget(content);

  // The page keeps this callback, so it checks through a QPointer and does nothing once this
  // widget is gone.
  QPointer<QtBattleOrderForm> self(this);
  form.OnBlocksChanged = [self](TBattleOrderForm&) {
    if (self) self->SyncBlocks();
  };
  // The page may have no blocks before its first Show, so these slots can stay empty until
  // OnBlocksChanged fires.
  SyncBlocks();
}

QtBattleOrderForm::~QtBattleOrderForm() {
  // The page is touched only while its lifetime token is alive, so a page that died first is left
  // alone.
  if (PageLife.lock()) Page.OnBlocksChanged = nullptr;
}

void QtBattleOrderForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (PageLife.lock()) Guarded([&] { Page.Show(); });
}

QtBattleOrderEditorForm* QtBattleOrderForm::OrderEditorWidget(int n) const {
  // Blocks are numbered from 1: n = 2 gives Blocks[1]; the QPointer yields null once that widget
  // was deleted.
  if (n < 1 || n > 3) return nullptr;
  return Blocks[size_t(n - 1)].data();
}

void QtBattleOrderForm::SyncBlocks() {
  if (!PageLife.lock()) return;
  for (size_t i = 0; i < Panels.size(); ++i) {
    TBattleOrderEditorForm* block = Page.OrderEditor(int(i) + 1);
    std::weak_ptr<const void> life = block ? block->Lifetime() : std::weak_ptr<const void>{};
    // Owner-equivalence of the weak pointers decides identity: a new block at the same slot, or an
    // expired one, counts as different and gets a fresh widget.
    const bool same = !Shown[i].owner_before(life) && !life.owner_before(Shown[i]) && !life.expired();
    if (same && Blocks[i]) continue;
    // Deleting a null QPointer's data does nothing, so an empty slot passes here unharmed.
    delete Blocks[i].data();
    Shown[i] = life;
    if (!block) continue;
    Blocks[i] = new QtBattleOrderEditorForm(*block, Panels[i]);
    Panels[i]->layout()->addWidget(Blocks[i]);
    Blocks[i]->show();
  }
}
