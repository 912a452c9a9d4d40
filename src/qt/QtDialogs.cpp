// The Qt dialogs behind TDialogs.
#include "qt/QtDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>

#include "qt/QtGuard.h"

// CRLF is replaced before a lone CR; in the other order "\r\n" would become "\n\n". Example:
// "a\r\nb\rc" becomes "a\nb\nc".
QString FromUtf8(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

std::string ToUtf8(const QString& text) { return text.toStdString(); }

// Parts are taken in description|patterns pairs, and an unpaired last part is dropped. Example:
// "Bilder (*.png;*.jpg)|*.png;*.jpg" becomes "Bilder (*.png *.jpg)". An empty filter splits into
// one part, so the loop never runs and the list is empty; the callers then keep Qt's default
// filter.
QStringList QtDialogs::NameFilters(const std::string& filter) {
  QStringList result;
  const QStringList parts = QString::fromStdString(filter).split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Qt takes the patterns from the parentheses, so they must be the real ones
    // ("Portable Network Graphics (.png)" would match only a file named ".png").
    QString description = parts[i].trimmed();
    if (description.endsWith(')') && description.contains('('))
      description = description.left(description.lastIndexOf('(')).trimmed();
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    result << description + " (" + patterns + ")";
  }
  return result;
}

// Parent is a QPointer, so a deleted main window falls back to the active window, which may itself
// be null.
QWidget* QtDialogs::DialogParent() const { return Parent ? Parent.data() : QApplication::activeWindow(); }

std::optional<std::string> QtDialogs::SaveFileName(const TSaveDialogOptions& options) {
  QFileDialog dialog(DialogParent(), FromUtf8(options.Title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // With the option off, Qt asks before overwriting an existing file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  QString suffix = FromUtf8(options.DefaultExt);
  // Qt adds the dot itself, so ".pdf" is passed as "pdf".
  if (suffix.startsWith('.')) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  const QStringList filters = NameFilters(options.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!options.FileName.empty()) dialog.selectFile(FromUtf8(options.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ToUtf8(dialog.selectedFiles().first());
}

std::optional<std::string> QtDialogs::OpenFileName(const TOpenDialogOptions& options) {
  QFileDialog dialog(DialogParent(), FromUtf8(options.Title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Only an existing file can be accepted.
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(options.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!options.FileName.empty()) dialog.selectFile(FromUtf8(options.FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return ToUtf8(dialog.selectedFiles().first());
}

void QtDialogs::ShowMessage(const std::string& text) {
  QMessageBox::information(DialogParent(), QApplication::applicationDisplayName(), FromUtf8(text));
}

bool QtDialogs::WarningYesNo(const std::string& text) {
  return QMessageBox::warning(DialogParent(), QApplication::applicationDisplayName(), FromUtf8(text),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Unlike WarningYesNo, whose default is No, this box defaults to Yes, and Escape answers No.
bool QtDialogs::QuestionYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), FromUtf8(text),
                  QMessageBox::Yes | QMessageBox::No, DialogParent());
  box.setObjectName(QStringLiteral("QuestionYesNo"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowError(const std::string& text) {
  QMessageBox::critical(DialogParent(), QApplication::applicationDisplayName(), FromUtf8(text));
}

namespace {

// A progress dialog that shows itself only when the task lasts long enough.
class TQtProgress final : public TProgress {
 public:
  // The range is 0..Steps. The dialog appears only once the task has run past 500 ms. Auto close
  // and auto reset are off, so reaching the maximum neither hides nor resets it; it goes away with
  // this object.
  TQtProgress(QWidget* parent, const QString& text) : Dialog(text, QStringLiteral("Abbrechen"), 0, Steps, parent) {
    Dialog.setWindowModality(Qt::WindowModal);
    Dialog.setMinimumDuration(500);
    Dialog.setAutoClose(false);
    Dialog.setAutoReset(false);
    Dialog.setValue(0);
    Clock.start();
  }
  bool Step(int64_t done, int64_t total) override {
    if (total <= 0) {
      // Work goes on without a known end: the bar runs to and fro by itself.
      if (Dialog.maximum() != 0) {
        // A range of (0,0) switches the bar to Qt's busy indicator.
        Dialog.setRange(0, 0);
        Dialog.setValue(0);
      }
    } else {
      if (Dialog.maximum() == 0) Dialog.setRange(0, Steps);
      // 3 of 4 done gives 750. The clamp keeps an over-reported `done` at Steps.
      const int value = static_cast<int>(Steps * std::clamp<double>(double(done) / double(total), 0, 1));
      // Repainting costs time: only every few milliseconds.
      if (value != Dialog.value() && (Clock.elapsed() - LastUpdate >= 30 || value == Steps)) {
        Dialog.setValue(value);
        LastUpdate = Clock.elapsed();
      }
    }
    // Until the modal dialog shows, user input waits, so no handler runs inside the export.
    QApplication::processEvents(Dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Returns false once Cancel has been pressed, telling the task to stop.
    return !Dialog.wasCanceled();
  }
  void SetText(const std::string& text) override { Dialog.setLabelText(FromUtf8(text)); }

 private:
  static constexpr int Steps = 1000;
  QProgressDialog Dialog;
  QElapsedTimer Clock;
  qint64 LastUpdate = 0;
};

}  // namespace

// The caller owns the progress; the dialog lives exactly as long as the returned object.
std::unique_ptr<TProgress> QtDialogs::BeginProgress(const std::string& text) {
  return std::make_unique<TQtProgress>(DialogParent(), FromUtf8(text));
}

// --- the guard ---

namespace {
QtDialogs& DefaultGuardDialogs() {
  // The default is built on its first use.
  static QtDialogs dialogs;
  return dialogs;
}
TDialogs* CurrentGuardDialogs = nullptr;
}  // namespace

// Passing null to SetGuardDialogs restores the default.
TDialogs& GuardDialogs() { return CurrentGuardDialogs ? *CurrentGuardDialogs : DefaultGuardDialogs(); }
void SetGuardDialogs(TDialogs* dialogs) { CurrentGuardDialogs = dialogs; }

// The catch keeps a failure while reporting from escaping Guarded.
void ReportUnhandled(const std::string& message) {
  try {
    GuardDialogs().ShowError(message);
  } catch (...) {
    // Showing the error failed as well; there is nobody left to tell.
  }
}
