// The GF editor page's logic.
#include "pages/KFEditPage.h"

TKFEditForm::TKFEditForm(TDialogs* dialogs) : Dialogs(dialogs) { FormCreate(); }

void TKFEditForm::FormCreate() {
  KFMapEditor.Dialogs = Dialogs;
  KFMapEditor.OnSelectionChanged = [this](TKFMapEditor& sender) { KfMapEditorSelectionChanged(sender); };
  KFMapEditor.OnGFChanged = [this](TKFMapEditor& sender) { KFMapEditorGFChanged(sender); };
}

void TKFEditForm::FormShow() {}

void TKFEditForm::KfMapEditorSelectionChanged(TKFMapEditor&) {}

void TKFEditForm::KFMapEditorGFChanged(TKFMapEditor&) {}
