// The progress box of a map export and the dialogs the view reports through while it
// runs: any message of the export closes the box first, so that the box never stands
// over the message.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controls/Dialogs.h"
#include "views/GFMap.h"

class TExportProgressBox final : public TDialogs {
 public:
  // Opens the box with `text`; `dialogs` shows it and everything else.
  TExportProgressBox(TDialogs& dialogs, const std::string& text, std::string writingText);

  // What the export reports to: the drawing as a bar, then the writing of the file as
  // a step of its own with `writingText`. False once the user cancelled.
  bool Report(EExportPhase phase, int64_t done, int64_t total);
  TExportProgress Callback() {
    return [this](EExportPhase phase, int64_t done, int64_t total) { return Report(phase, done, total); };
  }
  // Closes the box.
  void Close() { Box.reset(); }

  std::optional<std::string> SaveFileName(const TSaveDialogOptions& options) override;
  std::optional<std::string> OpenFileName(const TOpenDialogOptions& options) override;
  void ShowMessage(const std::string& text) override;
  bool WarningYesNo(const std::string& text) override;
  bool QuestionYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;

  // The view reports through the box for as long as this lives.
  class TUse {
   public:
    TUse(TExportProgressBox& box, TGFMapEditor& view) : View(view), Before(view.Dialogs) { view.Dialogs = &box; }
    ~TUse() { View.Dialogs = Before; }
    TUse(const TUse&) = delete;
    TUse& operator=(const TUse&) = delete;

   private:
    TGFMapEditor& View;
    TDialogs* Before;
  };

 private:
  TDialogs& Dialogs;
  std::unique_ptr<TProgress> Box;
  const std::string WritingText;
  bool Writing = false;
};
