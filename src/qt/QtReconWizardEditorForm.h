// The Qt face of the wizard block of the reconnaissance page.
#pragma once

#include <QWidget>

class TReconWizardEditorForm;

class QtReconWizardEditorForm : public QWidget {
  Q_OBJECT

 public:
  // The block must outlive the widget, or at least its states must tell it they died.
  explicit QtReconWizardEditorForm(TReconWizardEditorForm& form, QWidget* parent = nullptr);

  TReconWizardEditorForm& Form() const { return Block; }

 private:
  TReconWizardEditorForm& Block;
};
