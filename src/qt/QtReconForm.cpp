// The reconnaissance page in Qt widgets, with the date field's binding.
#include "qt/QtReconForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

#include "pages/ReconPage.h"
#include "qt/QtGuard.h"
#include "qt/QtPageWidgets.h"
#include "qt/QtReconEditorForm.h"
#include "qt/QtReconGodEditorForm.h"
#include "qt/QtReconWizardEditorForm.h"

namespace {

// Year, month and day are copied field by field; month and day pass through unsigned, because that
// is how std::chrono exposes them.
QDate ToQDate(std::chrono::year_month_day d) {
  return QDate(int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())));
}

// The inverse of ToQDate, again field by field, with no check that the QDate is valid.
std::chrono::year_month_day FromQDate(QDate d) {
  return std::chrono::year_month_day{std::chrono::year{d.year()}, std::chrono::month{unsigned(d.month())},
                                     std::chrono::day{unsigned(d.day())}};
}

// Date only, with leading zeros, and a calendar to drop down.
void BindDateTimePicker(TDateTimePickerState& state, QDateEdit* edit) {
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  BindControl(state, edit);
  // The state's handler can outlive the edit; the QPointer turns mirroring into a no-op once the
  // edit is deleted.
  QPointer<QDateEdit> guard(edit);
  const auto mirrorDate = [&state, guard] {
    if (!guard) return;
    // Blocking signals stops the programmatic setDate from firing dateChanged and going back to
    // the state as a user change.
    const QSignalBlocker blocker(guard.data());
    guard->setDate(ToQDate(state.Date()));
  };
  // The previous handler is kept and called first, so any other reaction to this state's changes
  // still runs.
  const TNotifyHandler base = state.OnStateChanged;
  state.OnStateChanged = [base, mirrorDate](TControlState& s) {
    if (base) base(s);
    mirrorDate();
  };
  // Shows the state's current date at once instead of waiting for the first change.
  mirrorDate();
  const auto life = state.Lifetime();
  // The state is captured by reference, so every use waits on its lifetime; it is checked again
  // after UserSetDate, because that call may end it. Mirroring afterwards makes the edit show the
  // date the state kept, even if the state changed or refused the value.
  QObject::connect(edit, &QDateEdit::dateChanged, edit, [life, &state, mirrorDate](QDate date) {
    if (!life.lock()) return;
    Guarded([&] { state.UserSetDate(FromQDate(date)); });
    if (life.lock()) mirrorDate();
  });
}

// A radio group that fits the header: little margin around its items.
QGroupBox* CompactRadioGroup(TRadioGroupState& state, QWidget* parent) {
  // Like the trade-center group in the unit block, but with no vertical margin, so that it fits
  // the fixed header height.
  auto* box = new QGroupBox(parent);
  BindRadioGroup(state, box);
  if (QLayout* inner = box->layout()) {
    inner->setContentsMargins(6, 0, 6, 0);
    inner->setSpacing(2);
  }
  return box;
}

}  // namespace

// PageLife lets the destructor, showEvent and SyncBlocks tell whether the page has already gone.
QtReconForm::QtReconForm(TReconForm& form, QWidget* parent)
    : QWidget(parent), Page(form), PageLife(form.Lifetime()) {
  setObjectName(QStringLiteral("ReconForm"));
  setWindowTitle(QString::fromUtf8(TReconForm::FormCaption));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Scroll = new QScrollArea(this);
  Scroll->setObjectName(QStringLiteral("ReconScrollArea"));
  Scroll->setWidgetResizable(true);
  Scroll->setFrameShape(QFrame::NoFrame);
  Scroll->verticalScrollBar()->setSingleStep(TReconForm::ScrollStep);
  outer->addWidget(Scroll);

  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("ReconContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Header: turn, ruler, god or wizard; player or game master and the deadline on the right.
  QFrame* header = MakePanel(form.HeaderPanel, content);
  header->setFixedHeight(TReconForm::HeaderHeight);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(6, 1, 6, 1);
  // Turn above ruler, so that the header fits the narrowest window.
  auto* names = new QGridLayout;
  names->setVerticalSpacing(1);
  names->addWidget(MakeLabel(form.RoundLabel, header), 0, 0);
  QLineEdit* round = MakeEdit(form.RoundEdit, header);
  round->setFixedWidth(80);
  names->addWidget(round, 0, 1, Qt::AlignLeft);
  names->addWidget(MakeLabel(form.PlayerLabel, header), 1, 0);
  QLineEdit* player = MakeEdit(form.PlayerEdit, header);
  player->setFixedWidth(164);
  names->addWidget(player, 1, 1, Qt::AlignLeft);
  // Both edits get a fixed height of 22 pixels, so the two grid rows fit the header's fixed
  // height.
  for (QLineEdit* edit : {round, player}) edit->setFixedHeight(22);
  headerRow->addLayout(names);
  headerRow->addSpacing(6);
  headerRow->addWidget(CompactRadioGroup(form.GodWizardRadioGroup, header));
  headerRow->addStretch(1);
  // Unframed, so only the bound state decides whether the player/GM choice and the deadline show.
  QFrame* gm = MakePanel(form.PlayerGMPanel, header);
  gm->setFrameShape(QFrame::NoFrame);
  auto* gmRow = new QHBoxLayout(gm);
  gmRow->setContentsMargins(0, 0, 0, 0);
  gmRow->addWidget(CompactRadioGroup(form.PlayerGMRadioGRoup, gm));
  auto* deadline = new QVBoxLayout;
  deadline->setSpacing(0);
  deadline->addWidget(MakeLabel(form.DeadlineLabel, gm));
  auto* date = new QDateEdit(gm);
  BindDateTimePicker(form.DeadlineDateTimePicker, date);
  deadline->addWidget(date);
  gmRow->addLayout(deadline);
  headerRow->addWidget(gm);
  column->addWidget(header);

  // Panels 0 to 5 take ReconPanelHeight for the unit blocks; panel 6 takes GodPanelHeight for the
  // god or wizard block. form.ReconPanels must hold at least seven entries.
  for (size_t i = 0; i < Panels.size(); ++i) {
    QFrame* panel =
        MakeBlockPanel(*form.ReconPanels[i], content, i < 6 ? TReconForm::ReconPanelHeight : TReconForm::GodPanelHeight);
    Panels[i] = panel;
    column->addWidget(panel);
  }
  column->addStretch(1);
  Scroll->setWidget(content);

  // The handler replaces any earlier one rather than chaining it; the QPointer makes it do nothing
  // once this widget is deleted.
  QPointer<QtReconForm> self(this);
  form.OnBlocksChanged = [self](TReconForm&) {
    if (self) self->SyncBlocks();
  };
  // Builds widgets for whatever blocks the page has now, which may be none before its first Show.
  SyncBlocks();
}

QtReconForm::~QtReconForm() {
  // The handler is cleared only while the page is still alive, because Page is a reference.
  if (PageLife.lock()) Page.OnBlocksChanged = nullptr;
}

void QtReconForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show may build the blocks, which calls OnBlocksChanged and so SyncBlocks within this call.
  if (PageLife.lock()) Guarded([&] { Page.Show(); });
}

QtReconEditorForm* QtReconForm::ReconEditorWidget(int n) const {
  // Unit block n lives in slot n-1; qobject_cast yields null while that slot has no widget.
  if (n < 1 || n > 6) return nullptr;
  return qobject_cast<QtReconEditorForm*>(Blocks[size_t(n - 1)].data());
}

QWidget* QtReconForm::Recon7Widget() const { return Blocks[6].data(); }

void QtReconForm::SyncBlocks() {
  if (!PageLife.lock()) return;
  // Which block each panel holds now, and a maker of its widget.
  for (size_t i = 0; i < Panels.size(); ++i) {
    // Both life and make stay empty when the page has nothing for this panel.
    std::weak_ptr<const void> life;
    std::function<QWidget*(QWidget*)> make;
    if (i < 6) {
      if (TReconEditorForm* block = Page.ReconEditor(int(i) + 1)) {
        life = block->Lifetime();
        make = [block](QWidget* parent) { return new QtReconEditorForm(*block, parent); };
      }
    } else if (TReconGodEditorForm* god = Page.GodEditor()) {
      life = god->Lifetime();
      make = [god](QWidget* parent) { return new QtReconGodEditorForm(*god, parent); };
    } else if (TReconWizardEditorForm* wizard = Page.WizardEditor()) {
      life = wizard->Lifetime();
      make = [wizard](QWidget* parent) { return new QtReconWizardEditorForm(*wizard, parent); };
    }
    // Neither owner_before holding means that both handles share one block. An expired handle
    // never counts as the same: empty Shown and empty life would otherwise match, and a dead block
    // would keep its widget.
    const bool same = !Shown[i].owner_before(life) && !life.owner_before(Shown[i]) && !life.expired();
    if (same && Blocks[i]) continue;
    // Deleting through data() is a no-op for null; Qt takes a deleted widget out of its layout.
    delete Blocks[i].data();
    Shown[i] = life;
    if (!make) continue;
    // The block panel already holds the horizontal layout from MakeBlockPanel, so the new widget
    // goes into it.
    Blocks[i] = make(Panels[i]);
    Panels[i]->layout()->addWidget(Blocks[i]);
    // Widgets added to a parent that is already visible stay hidden until shown.
    Blocks[i]->show();
  }
}
