// The Qt face of the protocol page: two world tabs; "Stygien" holds a drawing area
// with scroll bars, the list of counts by type and a side panel.
#pragma once

#include <QWidget>

class TProtPageForm;
class QTabWidget;

class QtProtPageForm : public QWidget {
  Q_OBJECT

 public:
  // The page must outlive the widget.
  explicit QtProtPageForm(TProtPageForm& form, QWidget* parent = nullptr);

  TProtPageForm& Form() const { return Page; }
  QTabWidget* PageControl() const { return Tabs; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TProtPageForm& Page;
  QTabWidget* Tabs = nullptr;
};
