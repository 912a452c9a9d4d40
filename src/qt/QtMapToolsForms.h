// The Qt faces of the "Gehe zu" dialog, the find panel and the report of a taken-over
// map: top-level windows over the main window that only bind their logic's states.
#pragma once

#include <QDialog>

class TFindForm;
class TGoToForm;
class TMergeReportForm;
class QComboBox;
class QLineEdit;
class QTreeWidget;

// Modal while shown; OK is the default button, so Enter in the field goes there.
class QtGoToDialog : public QDialog {
  Q_OBJECT

 public:
  QtGoToDialog(TGoToForm& form, QWidget* parent);
  TGoToForm& Form() const { return Logic; }
  QComboBox* CoordCombo() const { return Combo; }
  void reject() override;

 private:
  TGoToForm& Logic;
  QComboBox* Combo = nullptr;
};

// Not modal: the map stays usable while the panel is open.
class QtFindPanel : public QDialog {
  Q_OBJECT

 public:
  QtFindPanel(TFindForm& form, QWidget* parent);
  TFindForm& Form() const { return Logic; }
  QLineEdit* TextEdit() const { return Text; }
  QTreeWidget* HitsList() const { return Hits; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Placed = false;
  TFindForm& Logic;
  QLineEdit* Text = nullptr;
  QTreeWidget* Hits = nullptr;
};

class QtMergeReport : public QDialog {
  Q_OBJECT

 public:
  QtMergeReport(TMergeReportForm& form, QWidget* parent);
  TMergeReportForm& Form() const { return Logic; }
  QTreeWidget* ConflictsList() const { return Conflicts; }
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Placed = false;
  TMergeReportForm& Logic;
  QTreeWidget* Conflicts = nullptr;
};
