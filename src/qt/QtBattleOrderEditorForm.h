// The Qt face of one battle order block.
#pragma once

#include <QWidget>

class TBattleOrderEditorForm;

class QtBattleOrderEditorForm : public QWidget {
  Q_OBJECT

 public:
  // The block must outlive the widget, or at least its states must tell it they died.
  explicit QtBattleOrderEditorForm(TBattleOrderEditorForm& form, QWidget* parent = nullptr);

  TBattleOrderEditorForm& Form() const { return Block; }

 private:
  TBattleOrderEditorForm& Block;
};
