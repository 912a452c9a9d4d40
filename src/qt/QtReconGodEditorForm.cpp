// The god block in Qt widgets: name, number and OEH; the two reconnaissance
// directions; the GF outline with a box at each side and the god's location inside.
#include "qt/QtReconGodEditorForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "pages/ReconGodEditor.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtPageWidgets.h"

namespace {

// Each label is paired with the edit at the same index; every edit is 70 pixels wide, and the
// empty row 3 keeps the rows at the top.
QGroupBox* DirectionGroup(TGroupBoxState& box, std::array<TLabelState*, 3> labels, std::array<TEditState*, 3> edits,
                          QWidget* parent) {
  auto* group = new QGroupBox(parent);
  BindGroupBox(box, group);
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setVerticalSpacing(3);
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(MakeLabel(*labels[size_t(i)], group), i, 0);
    QLineEdit* edit = MakeEdit(*edits[size_t(i)], group);
    edit->setFixedWidth(70);
    grid->addWidget(edit, i, 1);
  }
  grid->setRowStretch(3, 1);
  return group;
}

}  // namespace

// God data, directions and location sit left to right; the final stretch keeps them packed to the
// left.
QtReconGodEditorForm::QtReconGodEditorForm(TReconGodEditorForm& form, QWidget* parent)
    : QWidget(parent), Block(form) {
  setObjectName(QStringLiteral("ReconGodEditorForm"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // The god: name, number, OEH.
  QFrame* god = MakePanel(form.GodPanel, this);
  auto* godGrid = new QGridLayout(god);
  godGrid->setContentsMargins(6, 6, 6, 6);
  // The name and number labels are 1.6 times larger and bold; the OEH label keeps the normal font.
  const std::array<QLabel*, 3> godLabels{MakeLargeLabel(form.GodLabel, god, 1.6),
                                         MakeLargeLabel(form.GodNumberLabel, god, 1.6), MakeLabel(form.OEHLabel, god)};
  const std::array<TEditState*, 3> godEdits{&form.Edit1, &form.Edit2, &form.Edit3};
  for (int i = 0; i < 3; ++i) {
    godGrid->addWidget(godLabels[size_t(i)], i, 0);
    QLineEdit* edit = MakeEdit(*godEdits[size_t(i)], god);
    edit->setFixedWidth(120);
    godGrid->addWidget(edit, i, 1);
  }
  godGrid->setRowStretch(3, 1);
  row->addWidget(god);

  // Reconnaissance towards two directions.
  auto* directions = new QGroupBox(this);
  BindGroupBox(form.DirectionPanel, directions);
  auto* groups = new QHBoxLayout(directions);
  groups->setContentsMargins(6, 4, 6, 6);
  groups->addWidget(DirectionGroup(form.EEG1GroupBox, {&form.EEG1GFLabel, &form.EEG1AuraLabel, &form.EEG1GodLabel},
                                   {&form.Edit4, &form.Edit5, &form.Edit6}, directions));
  groups->addWidget(DirectionGroup(form.EEG2GroupBox, {&form.EEG2GFLabel, &form.EEG2AuraLabel, &form.EEG2GodLabel},
                                   {&form.Edit7, &form.Edit8, &form.Edit9}, directions));
  row->addWidget(directions);

  // The GF outline, a box at the middle of each side, the location inside.
  QFrame* location = MakePanel(form.GodLocationPanel, this);
  // The margin leaves room outside the outline for the check boxes.
  constexpr int Margin = 22;
  constexpr int HexWidth = TReconGodEditorForm::GodLocationHexWidth;
  constexpr int HexHeight = TReconGodEditorForm::GodLocationHexHeight;
  // If the outline were 100 by 87, the panel would be 144 by 131.
  location->setFixedSize(HexWidth + 2 * Margin, HexHeight + 2 * Margin);
  Hex = new QtCairoPaintBox(form.GodLocationHex, location);
  Hex->setObjectName(QStringLiteral("GodLocationHex"));
  Hex->setFocusPolicy(Qt::NoFocus);
  // Placed by absolute geometry, since the location panel has no layout.
  Hex->setGeometry(Margin, Margin, HexWidth, HexHeight);
  UsePanelBackground(form.GodLocationHex, location);
  // The centre and both half sizes are in the location panel's coordinates; the outline has a flat
  // top, with its corners at x = ±r on the middle line.
  const double cx = Margin + HexWidth / 2.0;
  const double cy = Margin + HexHeight / 2.0;
  const double r = HexWidth / 2.0;
  const double half = HexHeight / 2.0;
  // Middle of each side (direction 0 top, clockwise) and the way out of the GF.
  const std::array<std::array<double, 4>, 6> sides{{{0, -half, 0, -1},
                                                    {0.75 * r, -half / 2, 0.866, -0.5},
                                                    {0.75 * r, half / 2, 0.866, 0.5},
                                                    {0, half, 0, 1},
                                                    {-0.75 * r, half / 2, -0.866, 0.5},
                                                    {-0.75 * r, -half / 2, -0.866, -0.5}}};
  // Each state's Tag picks its side, so the Tag must lie from 0 to 5.
  for (TCheckBoxState* state : form.GodLocationCheckBoxes) {
    auto* box = new QCheckBox(location);
    BindCheckBox(*state, box);
    const QSize size = box->sizeHint();
    const auto& side = sides[size_t(state->Tag())];
    // The box centre lies 10 pixels outside the side's middle, along the outward direction; for
    // side 0, y = cy - half - 10, which is 12 pixels from the panel's top.
    const double x = cx + side[0] + side[2] * 10;
    const double y = cy + side[1] + side[3] * 10;
    // The box takes its size hint and, rounded to the nearest pixel, is centred on that point.
    box->setGeometry(int(std::lrint(x - size.width() / 2.0)), int(std::lrint(y - size.height() / 2.0)), size.width(),
                     size.height());
  }
  QLabel* label = MakeLabel(form.GodLocationLabel, location);
  label->setAlignment(Qt::AlignCenter);
  // A translucent background lets the outline drawn behind the label show through.
  label->setAttribute(Qt::WA_TranslucentBackground);
  QLineEdit* edit = MakeEdit(form.GodLocationEdit, location);
  const int labelHeight = label->sizeHint().height();
  const int editHeight = edit->sizeHint().height();
  // The 90-pixel label ends one pixel above the centre; the 64-pixel edit starts one pixel below
  // it, so both sit inside the outline.
  label->setGeometry(int(cx) - 45, int(cy) - labelHeight - 1, 90, labelHeight);
  edit->setGeometry(int(cx) - 32, int(cy) + 1, 64, editHeight);
  // AlignTop keeps the fixed-size panel at the top instead of centring it in a taller row.
  row->addWidget(location, 0, Qt::AlignTop);
  row->addStretch(1);
}
