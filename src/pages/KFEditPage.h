// The GF editor page: one GF's KF contents, edge features, owners, trade-center
// entries, notes and statistics, as logic over control states.
#pragma once

#include "controls/ControlStates.h"
#include "controls/Dialogs.h"
#include "model/Map.h"
#include "views/GFMap.h"
#include "views/KFMap.h"

class TKFEditForm {
 public:
  explicit TKFEditForm(TDialogs* dialogs = nullptr);
  TKFEditForm(const TKFEditForm&) = delete;
  TKFEditForm& operator=(const TKFEditForm&) = delete;

  // Set by the main window before the page is first shown; not owned.
  TGFMap* StygienMap = nullptr;
  TGFMap* EldrienMap = nullptr;
  TGFMapEditor* StygienMapEditor = nullptr;
  TGFMapEditor* EldrienMapEditor = nullptr;
  TGFOwnerList* GFOwnerList = nullptr;
  // Message and question boxes; not owned.
  TDialogs* Dialogs = nullptr;

  // The editor of the GF's KF; its GF is the GF being edited.
  TKFMapEditor KFMapEditor;

  void FormCreate();
  void FormShow();
  void KfMapEditorSelectionChanged(TKFMapEditor& sender);
  void KFMapEditorGFChanged(TKFMapEditor& sender);
};
