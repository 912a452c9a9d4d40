// The Qt face of the map page: one scrolled map view per world on vertical tabs,
// the popup menu of the maps and the status line below them.
#pragma once

#include <QWidget>

class TMapPageForm;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QtCairoPaintBox;
class QtScrolledPaintBox;

class QtMapPageForm : public QWidget {
  Q_OBJECT

 public:
  // The page must outlive the widget.
  explicit QtMapPageForm(TMapPageForm& form, QWidget* parent = nullptr);

  TMapPageForm& Form() const { return Page; }
  QTabWidget* PageControl() const { return Tabs; }
  QtCairoPaintBox* StygienMapEditorWidget() const;
  QtCairoPaintBox* EldrienMapEditorWidget() const;
  QMenu* PopupMenu() const { return Popup; }
  QLabel* StatusLabel() const { return Status; }

 protected:
  // Every input of the program reaches the drawing ahead of the overview pictures.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtScrolledPaintBox* AddMapView(QtScrolledPaintBox* view);

  TMapPageForm& Page;
  QTabWidget* Tabs = nullptr;
  QtScrolledPaintBox* Eldrien = nullptr;
  QtScrolledPaintBox* Stygien = nullptr;
  QMenu* Popup = nullptr;
  QLabel* Status = nullptr;
  // Ticks the drawing ahead, which waits for the program to be idle.
  QTimer* AheadTimer = nullptr;
};
