// What views and pages ask of dialogs; the Qt binding shows real ones, tests and
// kuvtool answer with canned replies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct TSaveDialogOptions {
  std::string Title;
  std::string DefaultExt;  // ".pdf"
  std::string Filter;      // "Description (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*"
  std::string FileName;    // proposed name
};

// An open-file dialog takes the same: title, filter, a file name to start from.
using TOpenDialogOptions = TSaveDialogOptions;

// A long task shown to the user, who may cancel it; it ends when destroyed.
class TProgress {
 public:
  virtual ~TProgress() = default;
  // Reports the work done so far; a total of 0 shows only that work goes on. False
  // once the user cancelled.
  virtual bool Step(int64_t done, int64_t total) = 0;
  // What the task does now, in place of the text it began with.
  virtual void SetText(const std::string& text) = 0;
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // The chosen file name (the dialog asks before overwriting), or nothing when cancelled.
  virtual std::optional<std::string> SaveFileName(const TSaveDialogOptions& options) = 0;
  // The chosen existing file, or nothing when cancelled (or when nothing can be shown).
  virtual std::optional<std::string> OpenFileName(const TOpenDialogOptions& /*options*/) { return std::nullopt; }
  // An information box with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A warning box with Yes and No, No the default button; true for Yes.
  virtual bool WarningYesNo(const std::string& text) = 0;
  // A question box with "Ja" and "Nein", "Ja" the default button; true for Yes.
  virtual bool QuestionYesNo(const std::string& text) = 0;
  // An error box: what the program shows for an error that ended a user's action.
  virtual void ShowError(const std::string& text) { ShowMessage(text); }
  // Starts showing the progress of a task named by text; null when nothing is shown.
  virtual std::unique_ptr<TProgress> BeginProgress(const std::string& /*text*/) { return nullptr; }
};
