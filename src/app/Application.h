// The program's windows: their logic objects, created once at start in a fixed
// order and reachable from each other; a toolkit binding shows them.
#pragma once

#include <memory>
#include <string>

#include "app/KUVManagerMainWindow.h"
#include "app/MapPage.h"
#include "controls/Dialogs.h"
#include "pages/BattleOrderEditor.h"
#include "pages/BattleOrderPage.h"
#include "pages/KFEditPage.h"
#include "pages/ProtPage.h"
#include "pages/ReconEditor.h"
#include "pages/ReconGodEditor.h"
#include "pages/ReconPage.h"
#include "pages/ReconWizardEditor.h"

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
  std::unique_ptr<TProtPageForm> ProtPageForm;
  std::unique_ptr<TBattleOrderForm> BattleOrderForm;
  // The block forms' own start-up instances, which stay hidden: the pages build
  // their blocks themselves.
  std::unique_ptr<TBattleOrderEditorForm> BattleOrderEditorForm;
  std::unique_ptr<TReconForm> ReconForm;
  std::unique_ptr<TReconEditorForm> ReconEditorForm;
  std::unique_ptr<TReconWizardEditorForm> ReconWizardEditorForm;
  std::unique_ptr<TReconGodEditorForm> ReconGodEditorForm;
};
