// Creating the windows' logic and letting them find each other.
#include "app/Application.h"

#include <utility>

TApplication::TApplication(TDialogs& dialogs, std::string folder) {
  // Each window's creation handler runs as it is created: the main window loads
  // the maps while no other window exists yet.
  MainForm = std::make_unique<TMainForm>(dialogs, std::move(folder));
  MapPageForm = std::make_unique<TMapPageForm>(&dialogs);
  KFEditForm = std::make_unique<TKFEditForm>(&dialogs);
  ProtPageForm = std::make_unique<TProtPageForm>();
  BattleOrderForm = std::make_unique<TBattleOrderForm>();
  BattleOrderEditorForm = std::make_unique<TBattleOrderEditorForm>();
  ReconForm = std::make_unique<TReconForm>();
  ReconEditorForm = std::make_unique<TReconEditorForm>();
  ReconWizardEditorForm = std::make_unique<TReconWizardEditorForm>();
  ReconGodEditorForm = std::make_unique<TReconGodEditorForm>();

  MainForm->MapPageForm = MapPageForm.get();
  MainForm->KFEditForm = KFEditForm.get();
  MainForm->ProtPageForm = ProtPageForm.get();
  MainForm->BattleOrderForm = BattleOrderForm.get();
  MainForm->ReconForm = ReconForm.get();

  // The popup's "Im GF-Edior öffnen" and its edit items reach the other windows.
  MapPageForm->KFMapEditor = &KFEditForm->KFMapEditor;
  MapPageForm->CutAction = &MainForm->MapEditCutAction;
  MapPageForm->CopyAction = &MainForm->MapEditCopyAction;
  MapPageForm->PasteAction = &MainForm->MapEditPasteAction;
  MapPageForm->GoToItem = &MainForm->EditGoToMenuItem;
}

TApplication::~TApplication() = default;
