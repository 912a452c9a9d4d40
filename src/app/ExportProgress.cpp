// The progress box of a map export.
#include "app/ExportProgress.h"

#include <utility>

TExportProgressBox::TExportProgressBox(TDialogs& dialogs, const std::string& text, std::string writingText)
    : Dialogs(dialogs), Box(dialogs.BeginProgress(text)), WritingText(std::move(writingText)) {}

bool TExportProgressBox::Report(EExportPhase phase, int64_t done, int64_t total) {
  if (!Box) return true;
  if (phase == EExportPhase::Drawing) return Box->Step(done, total);
  if (!Writing) {
    Writing = true;
    Box->SetText(WritingText);
  }
  // How long cairo takes to finish the file is not known: the bar only shows that it works.
  return Box->Step(done, 0);
}

std::optional<std::string> TExportProgressBox::SaveFileName(const TSaveDialogOptions& options) {
  Close();
  return Dialogs.SaveFileName(options);
}

std::optional<std::string> TExportProgressBox::OpenFileName(const TOpenDialogOptions& options) {
  Close();
  return Dialogs.OpenFileName(options);
}

void TExportProgressBox::ShowMessage(const std::string& text) {
  Close();
  Dialogs.ShowMessage(text);
}

bool TExportProgressBox::WarningYesNo(const std::string& text) {
  Close();
  return Dialogs.WarningYesNo(text);
}

bool TExportProgressBox::QuestionYesNo(const std::string& text) {
  Close();
  return Dialogs.QuestionYesNo(text);
}

void TExportProgressBox::ShowError(const std::string& text) {
  Close();
  Dialogs.ShowError(text);
}
