// Small makers of bound widgets that the Qt forms of the pages share.
#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/ControlStates.h"
#include "controls/PaintBox.h"
#include "qt/QtBinders.h"

inline QLabel* MakeLabel(TLabelState& state, QWidget* parent) {
  auto* label = new QLabel(parent);
  BindLabel(state, label);
  return label;
}

// A label in a larger, bold font.
inline QLabel* MakeLargeLabel(TLabelState& state, QWidget* parent, double scale = 1.3) {
  QLabel* label = MakeLabel(state, parent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * scale);
  label->setFont(font);
  return label;
}

inline QLineEdit* MakeEdit(TEditState& state, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  BindEdit(state, edit);
  return edit;
}

// A framed panel; its caption, if any, is not shown.
inline QFrame* MakePanel(TControlState& state, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  BindControl(state, frame);
  return frame;
}

// An unframed panel of fixed height that a page's block widget is put into.
inline QFrame* MakeBlockPanel(TControlState& state, QWidget* parent, int height) {
  QFrame* panel = MakePanel(state, parent);
  panel->setFrameShape(QFrame::NoFrame);
  panel->setFixedHeight(height);
  auto* inner = new QHBoxLayout(panel);
  inner->setContentsMargins(0, 0, 0, 0);
  return panel;
}

// Clears a paint box to the widget's window colour, so that what it leaves
// unpainted looks like the panel around it.
inline void UsePanelBackground(TCairoPaintBox& box, const QWidget* widget) {
  const QColor c = widget->palette().color(QPalette::Window);
  box.SetBackground(c.redF(), c.greenF(), c.blueF(), 1);
}
