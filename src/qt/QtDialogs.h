// The Qt dialogs behind TDialogs: save-file dialogs, message boxes and the progress
// of long exports.
#pragma once

#include <QPointer>
#include <QWidget>

#include "controls/Dialogs.h"

class QtDialogs final : public TDialogs {
 public:
  // Dialogs open over `parent` (the main window), or over the active window.
  explicit QtDialogs(QWidget* parent = nullptr) : Parent(parent) {}
  void SetParent(QWidget* parent) { Parent = parent; }

  std::optional<std::string> SaveFileName(const TSaveDialogOptions& options) override;
  std::optional<std::string> OpenFileName(const TOpenDialogOptions& options) override;
  void ShowMessage(const std::string& text) override;
  bool WarningYesNo(const std::string& text) override;
  bool QuestionYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  std::unique_ptr<TProgress> BeginProgress(const std::string& text) override;

  // "PDF-Dateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*" -> "PDF-Dateien (*.pdf);;Alle Dateien (*.*)"
  static QStringList NameFilters(const std::string& filter);

 private:
  QWidget* DialogParent() const;
  QPointer<QWidget> Parent;
};

// Texts from the logic: UTF-8, with a lone CR as a line break.
QString FromUtf8(const std::string& text);
std::string ToUtf8(const QString& text);
