// The Qt faces of the "Gehe zu" dialog, the find panel and the merge report.
#include "qt/QtMapToolsForms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/FindPanel.h"
#include "app/GoToDialog.h"
#include "app/MergeReport.h"
#include "qt/QtBinders.h"
#include "qt/QtGuard.h"
#include "qt/QtPageWidgets.h"

namespace {

QPushButton* MakeButton(TButtonState& state, QWidget* parent) {
  auto* button = new QPushButton(parent);
  // Without auto-default, a focused button does not take over Enter, which stays with the dialog's
  // explicit default button.
  button->setAutoDefault(false);
  BindButton(state, button);
  return button;
}

QComboBox* MakeCombo(TComboState& state, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  BindCombo(state, combo);
  return combo;
}

// A message in the colour of errors.
QLabel* MakeMessageLabel(TLabelState& state, QWidget* parent) {
  QLabel* label = MakeLabel(state, parent);
  label->setWordWrap(true);
  QPalette palette = label->palette();
  // A fixed dark red for the text colour of this label only, whatever the style's palette.
  palette.setColor(QPalette::WindowText, QColor(176, 0, 0));
  label->setPalette(palette);
  return label;
}

// A list whose Enter, double click or click on a row runs `activated` with its index.
QTreeWidget* MakeActivatedList(TListViewState& state, QWidget* parent, std::function<void(int)> activated) {
  auto* list = new QTreeWidget(parent);
  BindListView(state, list);
  // The weak lifetime handle stops the handler once the list's state is gone. A null item is
  // ignored as well.
  const auto life = state.Lifetime();
  const auto run = [life, list, activated](QTreeWidgetItem* item) {
    if (!life.lock() || !item) return;
    // indexOfTopLevelItem gives -1 for an item that is not top-level.
    const int index = list->indexOfTopLevelItem(item);
    Guarded([&] { activated(index); });
  };
  // Using the list as the context object ends both connections when the list is destroyed.
  QObject::connect(list, &QTreeWidget::itemActivated, list, run);
  QObject::connect(list, &QTreeWidget::itemClicked, list, run);
  return list;
}

// The first time it is shown, a panel goes to the right edge of the main window, so
// that the GF it centres on the map stays in sight.
void PlaceAtRight(QWidget* window, bool& placed) {
  // Runs only on the first call, and only for a window with a parent.
  if (placed || !window->parentWidget()) return;
  placed = true;
  const QRect area = window->parentWidget()->window()->geometry();
  // The right edge is kept 24 pixels in, but never further left than the window's left edge.
  // Example: right 1919 and width 420 give max(left, 1475). The top goes 64 pixels down, less if
  // the panel would pass the bottom. Example: top 0, bottom 1079 and height 520 give min(64, 559)
  // = 64. Height 1100 gives min(64, max(0, -21)) = 0.
  const int x = std::max(area.left(), area.right() - window->width() - 24);
  const int y = std::min(area.top() + 64, std::max(area.top(), area.bottom() - window->height()));
  window->move(x, y);
}

}  // namespace

// ---- Gehe zu ----

QtGoToDialog::QtGoToDialog(TGoToForm& form, QWidget* parent) : QDialog(parent), Logic(form) {
  // Application modality blocks input to every other window while "Gehe zu" is open.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeLabel(form.CoordLabel, this));
  Combo = MakeCombo(form.CoordCombo, this);
  Combo->setMinimumWidth(280);
  layout->addWidget(Combo);
  layout->addWidget(MakeMessageLabel(form.MessageLabel, this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* ok = MakeButton(form.OkButton, this);
  // As the only default button, OK takes Enter from anywhere in the dialog.
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(MakeButton(form.CancelButton, this));
  layout->addLayout(buttons);
  BindWindow(form.Form, this);
}

void QtGoToDialog::reject() {
  // Escape or the title-bar close first click the logic's Cancel button, then the dialog closes.
  Guarded([this] { Logic.CancelButton.Click(); });
  QDialog::reject();
}

// ---- Suchen ----

QtFindPanel::QtFindPanel(TFindForm& form, QWidget* parent) : QDialog(parent), Logic(form) {
  // Not modal, so the map stays usable while hits are shown.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* criteria = new QFormLayout;
  Text = MakeEdit(form.TextEdit, this);
  criteria->addRow(MakeLabel(form.TextLabel, this), Text);
  criteria->addRow(MakeLabel(form.TradeCenterLabel, this), MakeCombo(form.TradeCenterCombo, this));
  criteria->addRow(MakeLabel(form.BuildingLabel, this), MakeCombo(form.BuildingCombo, this));
  criteria->addRow(MakeLabel(form.SpecialBuildingLabel, this), MakeCombo(form.SpecialBuildingCombo, this));
  criteria->addRow(MakeLabel(form.TerrainLabel, this), MakeCombo(form.TerrainCombo, this));
  layout->addLayout(criteria);

  auto* findRow = new QHBoxLayout;
  findRow->addStretch(1);
  findRow->addWidget(MakeButton(form.FindButton, this));
  layout->addLayout(findRow);

  // The hit's row index goes to the form's HitActivated.
  Hits = MakeActivatedList(form.HitsListView, this, [&form](int index) { form.HitActivated(index); });
  layout->addWidget(Hits, 1);
  layout->addWidget(MakeLabel(form.ResultLabel, this));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(MakeButton(form.MarkAllButton, this));
  buttons->addStretch(1);
  buttons->addWidget(MakeButton(form.CloseButton, this));
  layout->addLayout(buttons);

  // Enter in the text field searches.
  const auto life = form.FindButton.Lifetime();
  connect(Text, &QLineEdit::returnPressed, this, [life, &form] {
    if (life.lock()) Guarded([&] { form.FindButton.Click(); });
  });
  resize(420, 520);
  BindWindow(form.Form, this);
}

void QtFindPanel::showEvent(QShowEvent* event) {
  // Placed before the base handler, on the first show only.
  PlaceAtRight(this, Placed);
  QDialog::showEvent(event);
}

void QtFindPanel::reject() {
  // Closing by Escape or the title bar goes through the logic's Close button.
  Guarded([this] { Logic.CloseButton.Click(); });
  QDialog::reject();
}

// ---- Bericht der Übernahme ----

QtMergeReport::QtMergeReport(TMergeReportForm& form, QWidget* parent) : QDialog(parent), Logic(form) {
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  QLabel* summary = MakeLabel(form.SummaryLabel, this);
  summary->setWordWrap(true);
  // Selectable with the mouse, so the summary can be copied.
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary);
  layout->addWidget(MakeLabel(form.ConflictsLabel, this));
  // The conflict's row index goes to the form's ConflictActivated.
  Conflicts = MakeActivatedList(form.ConflictsListView, this, [&form](int index) { form.ConflictActivated(index); });
  layout->addWidget(Conflicts, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(MakeButton(form.CloseButton, this));
  layout->addLayout(buttons);
  resize(440, 420);
  BindWindow(form.Form, this);
}

void QtMergeReport::showEvent(QShowEvent* event) {
  // Like the find panel, moved to the right edge only on the first show.
  PlaceAtRight(this, Placed);
  QDialog::showEvent(event);
}

void QtMergeReport::reject() {
  Guarded([this] { Logic.CloseButton.Click(); });
  QDialog::reject();
}
