// The Qt face of the god block of the reconnaissance page.
#pragma once

#include <QWidget>

class TReconGodEditorForm;
class QtCairoPaintBox;

class QtReconGodEditorForm : public QWidget {
  Q_OBJECT

 public:
  // The block must outlive the widget, or at least its states must tell it they died.
  explicit QtReconGodEditorForm(TReconGodEditorForm& form, QWidget* parent = nullptr);

  TReconGodEditorForm& Form() const { return Block; }
  QtCairoPaintBox* GodLocationHex() const { return Hex; }

 private:
  TReconGodEditorForm& Block;
  QtCairoPaintBox* Hex = nullptr;
};
