// The wizard block in Qt widgets: location and ZEH in one row, then OEH and rank,
// old and new.
#include "qt/QtReconWizardEditorForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "pages/ReconWizardEditor.h"
#include "qt/QtPageWidgets.h"

// The block owns the panel, label and edit members, and MakePanel, MakeLabel and MakeEdit turn
// each one into a widget, so this constructor only decides where each control goes.
QtReconWizardEditorForm::QtReconWizardEditorForm(TReconWizardEditorForm& form, QWidget* parent)
    : QWidget(parent), Block(form) {
  setObjectName(QStringLiteral("ReconWizardEditorForm"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* panel = MakePanel(form.WizardPanel, this);
  // The panel never gets narrower than the block's design width, and the stretch added after it in
  // the outer row takes any extra width, so the panel stays at the left edge.
  panel->setMinimumWidth(TReconWizardEditorForm::DesignWidth);
  outer->addWidget(panel);
  outer->addStretch(1);

  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(8, 6, 8, 8);
  column->addWidget(MakeLargeLabel(form.WizardLabel, panel, 1.6));

  auto* place = new QHBoxLayout;
  place->addWidget(MakeLabel(form.LocationLabel, panel));
  place->addWidget(MakeEdit(form.Edit1, panel), 1);
  place->addSpacing(12);
  place->addWidget(MakeLabel(form.ZEHLabel, panel));
  place->addWidget(MakeEdit(form.Edit2, panel), 1);
  column->addLayout(place);

  // Column 0 holds the Old and New row names, and columns 1 and 2 hold the OEH and rank edits
  // under their headers in row 0, so cell (0, 0) stays empty.
  auto* grid = new QGridLayout;
  grid->addWidget(MakeLabel(form.OEHLabel, panel), 0, 1);
  grid->addWidget(MakeLabel(form.RankLabel, panel), 0, 2);
  grid->addWidget(MakeLabel(form.OldLabel, panel), 1, 0);
  grid->addWidget(MakeEdit(form.Edit3, panel), 1, 1);
  grid->addWidget(MakeEdit(form.Edit4, panel), 1, 2);
  grid->addWidget(MakeLabel(form.NewLabel, panel), 2, 0);
  grid->addWidget(MakeEdit(form.Edit5, panel), 2, 1);
  grid->addWidget(MakeEdit(form.Edit6, panel), 2, 2);
  // Both edit columns get the same stretch, so they share any extra width evenly while the name
  // column keeps the width of its labels.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  column->addLayout(grid);
  column->addStretch(1);
}
