// The program's windows: their logic objects, created once at start in a fixed
// order and reachable from each other; a toolkit binding shows them.
#pragma once

#include <memory>
#include <string>

#include "app/KUVManagerMainWindow.h"
#include "app/MapPage.h"
#include "app/SecondaryPages.h"
#include "controls/Dialogs.h"
#include "pages/KFEditPage.h"

class TApplication {
 public:
  static constexpr const char* Title = "KuvManager";

  // Creates the ten windows in order; the main window loads the map data file of
  // `folder` (the working directory unless a test gives another).
  explicit TApplication(TDialogs& dialogs, std::string folder = ".");
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // In creation order; destroyed in reverse, so the main window, which owns the
  // maps, goes last.
  std::unique_ptr<TMainForm> MainForm;
  std::unique_ptr<TMapPageForm> MapPageForm;
  std::unique_ptr<TKFEditForm> KFEditForm;
  // The secondary pages and their block forms; stand-ins until their logic comes.
  std::unique_ptr<TSecondaryPageForm> ProtPageForm;
  std::unique_ptr<TSecondaryPageForm> BattleOrderForm;
  std::unique_ptr<TSecondaryPageForm> BattleOrderEditorForm;
  std::unique_ptr<TSecondaryPageForm> ReconForm;
  std::unique_ptr<TSecondaryPageForm> ReconEditorForm;
  std::unique_ptr<TSecondaryPageForm> ReconWizardEditorForm;
  std::unique_ptr<TSecondaryPageForm> ReconGodEditorForm;
};
