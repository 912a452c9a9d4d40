// The Qt face of one reconnaissance unit block: coordinates with the painted arrow,
// the KF map, owner, the trade-center combo with its icons, state, KF and remarks.
#pragma once

#include <QWidget>
#include <memory>

class TReconEditorForm;
class QtCairoPaintBox;
class QComboBox;

class QtReconEditorForm : public QWidget {
  Q_OBJECT

 public:
  // The block must outlive the widget, or at least its states must tell it they died.
  explicit QtReconEditorForm(TReconEditorForm& form, QWidget* parent = nullptr);

  TReconEditorForm& Form() const { return Block; }
  QtCairoPaintBox* ArrowPanel() const { return Arrow; }
  // Null when the block had no KF map yet when the widget was built.
  QtCairoPaintBox* KFMapView() const { return MapView; }
  QComboBox* TradeCenterCombo() const { return Combo; }

 private:
  TReconEditorForm& Block;
  QtCairoPaintBox* Arrow = nullptr;
  QtCairoPaintBox* MapView = nullptr;
  QComboBox* Combo = nullptr;
};
