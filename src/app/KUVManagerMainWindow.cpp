// The main window: controls, start-up, page wiring, page switching, rendering
// style and exports. Saving and every end of the run are in MainWindowSaving.cpp,
// the GF clipboard, undo and redo in EditGFOperation.cpp.
#include "app/KUVManagerMainWindow.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/ExportProgress.h"
#include "files/AtomicFile.h"
#include "files/KUVFile.h"
#include "files/RegularFile.h"

// FMapDataFilePath is built from the member Folder, so Folder must be declared before it. The
// controls must exist before FormCreate, because FormCreate hides sheets and updates the edit
// items.
TMainForm::TMainForm(TDialogs& dialogs, std::string folder)
    : Dialogs(dialogs), Folder(std::move(folder)), FMapDataFilePath(Folder + "/" + MapDataFileName) {
  BuildControls();
  FormCreate();
  BuildMapTools();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildControls() {
  // The order here fixes each page's position in ModulesPageControl. MapPageIndex and the other
  // page indices used below refer to these positions.
  for (TLabelState* sheet : {&MapTabSheet, &GFEditorTabSheet, &ProtTabSheet, &ListTabSheet, &ReconTabSheet,
                             &BattleOrderTabSheet, &OrdersTabSheet})
    ModulesPageControl.AddPage(*sheet);
  ModulesPageControl.SetActivePageIndex(MapPageIndex);
  // On a change to the map page, its views are invalidated first; then the shared handler sets the
  // menus for the new page.
  ModulesPageControl.OnChange = [this](TControlState& sender) {
    if (ModulesPageControl.ActivePageIndex() == MapPageIndex) MapTabSheetShow(MapTabSheet);
    ModulesPageControlChange(sender);
  };

  // Turns a member handler into the item's OnClick, calling it on this form with the sender passed
  // through.
  const auto onClick = [this](TMenuItemState& item, void (TMainForm::*handler)(TControlState&)) {
    item.OnClick = [this, handler](TControlState& sender) { (this->*handler)(sender); };
  };

  MainMenu.Add(FileMenu);
  MainMenu.Add(EditMenu);
  MainMenu.Add(RenderingMenu);

  for (TMenuItemState* item :
       {&ExportAsMenuItem, &ExportKfMenuItem, &ExportMarkedGFMenuItem, &SaveMenuItem, &N3, &QuitMenuItem})
    FileMenu.Add(*item);
  for (TMenuItemState* item :
       {&ExportAsPDFMenuItem, &ExportAsMultiPagePDFMenuItem, &ExportAsSVGMenuItem, &ExportAsPNGMenuItem})
    ExportAsMenuItem.Add(*item);
  ExportKfMenuItem.Add(ExportKfSVGMenuItem);
  ExportKfMenuItem.Add(ExportKfPNGMenuItem);
  for (TMenuItemState* item :
       {&ExportMarkedGFAsKVXMenuItem, &ExportMarkedGFAsPDFMenuItem, &ExportMarkedGFAsMultipagePDFMenuItem})
    ExportMarkedGFMenuItem.Add(*item);
  // These stay disabled until ModulesPageControlChange enables them for the page shown.
  ExportAsMenuItem.SetEnabled(false);
  ExportMarkedGFMenuItem.SetEnabled(false);
  SaveMenuItem.ShortCut = "Ctrl+S";
  QuitMenuItem.ShortCut = "Ctrl+Q";

  onClick(ExportAsPDFMenuItem, &TMainForm::ExportAsPDFMenuItemClick);
  onClick(ExportAsMultiPagePDFMenuItem, &TMainForm::ExportAsMultiPagePDFMenuItemClick);
  onClick(ExportAsSVGMenuItem, &TMainForm::ExportAsSVGMenuItemClick);
  onClick(ExportAsPNGMenuItem, &TMainForm::ExportAsPNGMenuItemClick);
  onClick(ExportKfSVGMenuItem, &TMainForm::ExportKfSVGMenuItemClick);
  onClick(ExportKfPNGMenuItem, &TMainForm::ExportKfPNGMenuItemClick);
  onClick(ExportMarkedGFAsKVXMenuItem, &TMainForm::ExportMarkedGFAsKVXMenuItemClick);
  onClick(ExportMarkedGFAsPDFMenuItem, &TMainForm::ExportMarkedGFAsPDFMenuItemClick);
  onClick(ExportMarkedGFAsMultipagePDFMenuItem, &TMainForm::ExportMarkedGFAsMultipagePDFMenuItemClick);
  onClick(SaveMenuItem, &TMainForm::SaveMenuItemClick);
  onClick(QuitMenuItem, &TMainForm::QuitMenuItemClick);

  // The edit menu's items show the actions, with the shortcuts on the items.
  MapEditActionList.Add(MapEditCutAction);
  MapEditActionList.Add(MapEditCopyAction);
  MapEditActionList.Add(MapEditPasteAction);
  MapEditActionList.Add(MapEditUndoAction);
  MapEditActionList.Add(MapEditRedoAction);
  // Items go into the edit menu in call order: undo, redo, cut, copy, paste. The shortcut is set
  // on both item and action. A click on the item only calls action.Execute, so a click and a
  // shortcut both reach the handler through the action. The action is captured by reference, which
  // holds because every action is a member of this form.
  const auto bind = [this](TMenuItemState& item, TActionState& action, const char* shortCut,
                           void (TMainForm::*handler)(TControlState&)) {
    EditMenu.Add(item);
    item.ShortCut = shortCut;
    action.ShortCut = shortCut;
    action.OnExecute = [this, handler](TControlState& sender) { (this->*handler)(sender); };
    item.OnClick = [&action](TControlState&) { action.Execute(); };
  };
  bind(EditUndoMenuItem, MapEditUndoAction, "Ctrl+Z", &TMainForm::MapEditUndoActionExecute);
  bind(EditRedoMenuItem, MapEditRedoAction, "Ctrl+Y", &TMainForm::MapEditRedoActionExecute);
  // Only the redo item gets the second shortcut; the action keeps just Ctrl+Y.
  EditRedoMenuItem.AlternateShortCuts = {"Ctrl+Shift+Z"};
  bind(EditCutMenuItem, MapEditCutAction, "Ctrl+X", &TMainForm::MapEditCutActionExecute);
  bind(EditCopyMenuItem, MapEditCopyAction, "Ctrl+C", &TMainForm::MapEditCopyActionExecute);
  bind(EditPasteMenuItem, MapEditPasteAction, "Ctrl+V", &TMainForm::MapEditPasteActionExecute);
  // Hidden at start; only the map page shows it.
  EditMenu.SetVisible(false);

  // The three style items act as one radio group. SetRenderingStyle keeps exactly one of them
  // checked, and KF starts checked.
  for (TMenuItemState* item : {&RenderingKFMenuItem, &RenderingSimplifiedMenuItem, &RenderingProtMenuItem}) {
    RenderingMenu.Add(*item);
    item->ShowCheckRoom = true;
    item->RadioItem = true;
  }
  RenderingKFMenuItem.SetChecked(true);
  RenderingMenu.SetVisible(false);
  onClick(RenderingKFMenuItem, &TMainForm::RenderingKFMenuItemClick);
  onClick(RenderingSimplifiedMenuItem, &TMainForm::RenderingSimplifiedMenuItemClick);
  onClick(RenderingProtMenuItem, &TMainForm::RenderingProtMenuItemClick);

  // Access keys: each caption as written with '&' before its key's letter. A new item
  // gets its line here; the letters differ within each menu.
  const std::pair<TMenuItemState*, const char*> accessKeys[] = {
      {&FileMenu, "&Datei"},
      {&ExportAsMenuItem, "&Karte exportieren als"},
      {&ExportAsPDFMenuItem, "&PDF"},
      {&ExportAsMultiPagePDFMenuItem, "&Mehrseitiges PDF"},
      {&ExportAsSVGMenuItem, "&SVG"},
      {&ExportAsPNGMenuItem, "P&NG"},
      {&ExportKfMenuItem, "K&f exportieren als"},
      {&ExportKfSVGMenuItem, "&SVG"},
      {&ExportKfPNGMenuItem, "&PNG"},
      {&ExportMarkedGFMenuItem, "&Markierte GF exportieren als"},
      {&ExportMarkedGFAsKVXMenuItem, "&Austauschdatei"},
      {&ExportMarkedGFAsPDFMenuItem, "&PDF"},
      {&ExportMarkedGFAsMultipagePDFMenuItem, "&Mehrseitiges PDF"},
      {&TakeOverMapMenuItem, "Karte eines Mitspielers &übernehmen …"},
      {&SaveMenuItem, "&Speichern"},
      {&QuitMenuItem, "&Beenden"},
      {&EditMenu, "&Bearbeiten"},
      {&EditUndoMenuItem, "&Zurücknehmen"},
      {&EditRedoMenuItem, "&Wiederherstellen"},
      {&EditCutMenuItem, "&Ausschneiden"},
      {&EditCopyMenuItem, "&Kopieren"},
      {&EditPasteMenuItem, "&Einfügen"},
      {&EditGoToMenuItem, "&Gehe zu …"},
      {&EditFindMenuItem, "&Suchen …"},
      {&RenderingMenu, "D&arstellung"},
      {&RenderingKFMenuItem, "&KF Karte"},
      {&RenderingSimplifiedMenuItem, "&Vereinfacht"},
      {&RenderingProtMenuItem, "&Protokoll"},
  };
  // Any caption that SetAccessKey rejects throws here, so the form cannot be built with it. The
  // message names the caption.
  for (const auto& [item, marked] : accessKeys)
    if (!item->SetAccessKey(marked)) throw std::logic_error(std::string("No access key in ") + marked);

  // Ctrl+Tab and Ctrl+PgDown step to the next page shown, Ctrl+Shift+Tab and Ctrl+PgUp
  // to the previous one, wherever the focus is.
  NextPageAction.ShortCut = "Ctrl+Tab";
  NextPageAction.AlternateShortCuts = {"Ctrl+PgDown"};
  NextPageAction.OnExecute = [this](TControlState& sender) { NextPageActionExecute(sender); };
  PreviousPageAction.ShortCut = "Ctrl+Shift+Tab";
  PreviousPageAction.AlternateShortCuts = {"Ctrl+PgUp"};
  PreviousPageAction.OnExecute = [this](TControlState& sender) { PreviousPageActionExecute(sender); };

  // Each dialog holds a title, a default extension, a filter of description|pattern pairs and an
  // empty file name. AskFileName fills in the name for each export.
  ExportKfSVGDialog = {"Kf als SVG exportieren", ".svg", "Scalable Vector Graphics (*.svg)|*.svg|Alle Dateien(*.*)|*.*",
                       ""};
  ExportKfPNGDialog = {"KF als PNG exportieren", ".png",
                       "Portable Network Graphics (.png)|*.png|Alle Dateien (*.*)|*.*", ""};
  ExportMapRegionPDFDialog = {"Karte als PDF exportieren", ".pdf",
                              "Portable Document Format (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*", ""};
  // The multi-page PDF export asks with the same title and filter as the single-page one.
  ExportMapRegionMultiPagePDFDialog = ExportMapRegionPDFDialog;
  ExportMapRegionSVGDialog = {"Karte als SVG exportieren", ".svg",
                              "Scalable Vector Graphics (*.svg)|*.svg|Alle Dateien (*.*)|*.*", ""};
  ExportMapRegionPNGDialog = {"Karte als PNG exportieren", ".png",
                              "Portable Network Graphics (*.png)|*.png|Alle Dateien (*.*)|*.*", ""};
  ExportMarkedGFDialog = {"Markierte GF Exportieren", ".kvx",
                          "KUVManager export file (*.kvx)|*.kvx|Alle Dateien (*.*)|*.*", ""};
}

// ---- Start-up ----

void TMainForm::FormCreate() {
  // Plane 1 is Stygien and plane 2 is Eldrien, the numbers the Go-to dialog passes on.
  GFOwnerList = std::make_unique<TGFOwnerList>();
  StygienMap = std::make_unique<TGFMap>(1);
  EldrienMap = std::make_unique<TGFMap>(2);
  Settings = std::make_unique<TKuvManagerSetting>(Folder + "/" + SettingsFileName);

  // Nothing is touched while another program has this map open. A failed load
  // still lets the remaining steps run; the message comes last.
  std::string message;
  try {
    // An empty lock means another program holds the map. If TryLock throws, FLockedOut keeps its
    // value.
    Lock = TMapFileLock::TryLock(FMapDataFilePath);
    FLockedOut = !Lock;
  } catch (const EKUVException&) {
    // No lock file can be made (a folder we may not write): nothing can be lost by a
    // second program either.
  }
  // When locked out, StartFiles never runs, so no map file is read or written in this run.
  if (FLockedOut) {
    FEnded = true;
    message = LockedOutMessage;
  } else {
    message = StartFiles();
  }

  // Only the map and GF editor sheets stay visible.
  for (TLabelState* sheet : {&ProtTabSheet, &ListTabSheet, &ReconTabSheet, &BattleOrderTabSheet, &OrdersTabSheet})
    sheet->SetVisible(false);

  // Every change to the edit history refreshes the edit items and, when recovery exists, reports
  // the change to it.
  EditGFActionsClipboard.Clear();
  EditGFActionsClipboard.OnChange = [this] {
    UpdateEditItems();
    if (FRecovery) FRecovery->HistoryChanged();
  };
  EditGFCopyBuffer.reset();
  UpdateEditItems();
  // Recovery starts watching only after the history has been cleared.
  if (FRecovery) FRecovery->Watch(EditGFActionsClipboard, *StygienMap, *EldrienMap, FRestored);

  // A lockout shows as a plain message, any other text as an error, and an empty text shows
  // nothing.
  if (FLockedOut)
    Dialogs.ShowMessage(message);
  else if (!message.empty())
    Dialogs.ShowError(message);
}

// Returns an empty text on success, or the text to show. A path that is not a regular file leaves
// the maps empty. A file that exists but cannot be opened is handled as unreadable. A missing file
// is written fresh from the empty maps. A read failure keeps whatever was read.
std::string TMainForm::LoadMapDataFile() {
  TKUVMapDataFile file;
  file.StygienMap = StygienMap.get();
  file.EldrienMap = EldrienMap.get();
  file.GFOwnerList = GFOwnerList.get();

  std::unique_ptr<TRegularFile> source;
  try {
    source = std::make_unique<TRegularFile>(FMapDataFilePath);
  } catch (const ENotRegularFileError& e) {
    // Nothing to read and nothing to copy; the writer will not replace it either.
    return std::string(e.what()) + "\r" +
           "Das Programm beginnt mit leeren Karten und speichert sie nicht an diese Stelle, solange dort keine "
           "gewöhnliche Datei liegt.";
  } catch (const EFileOpenError& e) {
    // A file that is there but cannot be opened is kept like an unreadable one.
    std::error_code ec;
    // This overload of exists reports errors through ec instead of throwing. When exists fails,
    // the path counts as missing and a new file is attempted.
    if (std::filesystem::exists(FMapDataFilePath, ec)) return KeepUnreadableFile(e.what(), nullptr);
    // Typically the first start: a fresh file from the empty maps.
    try {
      WriteMapDataFile();
    } catch (const std::exception& error) {
      return "Die Karte " + FMapDataFilePath + " konnte nicht angelegt werden:\r" + error.what();
    }
    return {};
  }

  try {
    // The source stays open so KeepUnreadableFile can copy it without opening it again.
    file.Read(*source);
  } catch (const std::exception& e) {
    // The maps keep what was read before the failing value.
    return KeepUnreadableFile(e.what(), source.get());
  }
  return {};
}

// With a null source, it opens the file itself, and opened owns that file until return. Any
// failure, including one in opening, sets FAskBeforeReplacing and still returns a message. A
// missing copy never stops the start.
std::string TMainForm::KeepUnreadableFile(const std::string& readerMessage, const TRegularFile* source) {
  // Which file, in German; the reader's own words follow as they are.
  const std::string told = "Die Karte " + FMapDataFilePath + " konnte nicht gelesen werden:\r" + readerMessage;
  try {
    std::unique_ptr<TRegularFile> opened;
    if (!source) source = (opened = std::make_unique<TRegularFile>(FMapDataFilePath)).get();
    // A copy of a file too large to read could fill the disk.
    if (source->Size() > TKUVMapDataFile::SizeLimit) {
      FAskBeforeReplacing = true;
      return told + "\r" + "Von der Datei wird keine Kopie angelegt, denn sie ist größer als " +
             SizeText(TKUVMapDataFile::SizeLimit) + ".\r" + "Bevor sie überschrieben wird, fragt das Programm nach.";
    }
    // The copy goes to a name based on the map path plus ".unreadable" that no existing file uses.
    // Its path is kept for the message.
    FUnreadableCopyPath = source->CopyToFreeName(FMapDataFilePath + ".unreadable");
  } catch (const std::exception& e) {
    FAskBeforeReplacing = true;
    return told + "\r" + "Von der Datei konnte keine Kopie angelegt werden: " + e.what() + "\r" +
           "Bevor sie überschrieben wird, fragt das Programm nach.";
  }
  return told + "\r" + "Eine Kopie der Datei liegt unter " + FUnreadableCopyPath + ".";
}

// Runs its work only once, however often the window is shown.
void TMainForm::FormShow() {
  if (FShown) return;
  FShown = true;
  // Each step runs even when one before it failed; their errors are shown in one box
  // at the end, when the window is whole.
  std::vector<std::string> errors;
  // Collects the text of each std::exception. Anything else thrown becomes "Unbekannter Fehler",
  // so no failure stops the steps after it.
  const auto step = [&errors](const std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception& e) {
      errors.emplace_back(e.what());
    } catch (...) {
      errors.emplace_back("Unbekannter Fehler");
    }
  };
  // Without an OnEmbedPage handler, the sheets are not embedded, but the pages are still shown.
  const auto embed = [this](TLabelState& sheet) {
    if (OnEmbedPage) OnEmbedPage(sheet);
  };

  step([&] { embed(ProtTabSheet); });
  step([&] {
    if (ProtPageForm) ProtPageForm->Show();
  });

  step([&] { embed(MapTabSheet); });
  step([&] {
    if (!MapPageForm) return;
    MapPageForm->SetStygienMap(StygienMap.get());
    MapPageForm->SetEldrienMap(EldrienMap.get());
    MapPageForm->OnLoadIntoGFEditor = [this](TMapPageForm& sender) { LoadGFIntoEditor(sender); };
    MapPageForm->FormShow();
  });

  step([&] { embed(BattleOrderTabSheet); });
  step([&] {
    if (BattleOrderForm) BattleOrderForm->Show();
  });

  step([&] { embed(ReconTabSheet); });
  step([&] {
    if (ReconForm) ReconForm->Show();
  });

  // Taken outside any step. The GF editor below starts on this GF of Stygien.
  InitialGF = &StygienMap->getElement(50, 26);

  step([&] { embed(GFEditorTabSheet); });
  step([&] {
    if (!KFEditForm) return;
    KFEditForm->StygienMap = StygienMap.get();
    KFEditForm->EldrienMap = EldrienMap.get();
    // Without a map page, the GF editor gets null map editors.
    KFEditForm->StygienMapEditor = MapPageForm ? MapPageForm->StygienMapEditor.get() : nullptr;
    KFEditForm->EldrienMapEditor = MapPageForm ? MapPageForm->EldrienMapEditor.get() : nullptr;
    KFEditForm->GFOwnerList = GFOwnerList.get();
    KFEditForm->EditHistory = &EditGFActionsClipboard;
    KFEditForm->OnUndo = [this] { UndoEdit(); };
    KFEditForm->OnRedo = [this] { RedoEdit(); };
    KFEditForm->KFMapEditor.SetGF(*InitialGF);
    KFEditForm->FormShow();
    // Called once by hand after FormShow, with the editor as sender, for the first GF.
    KFEditForm->KfMapEditorSelectionChanged(KFEditForm->KFMapEditor);
  });

  step([&] {
    // Set by code: the change handler does not run; the next steps set the menus.
    ModulesPageControl.SetActivePageIndex(GFEditorPageIndex);
    // Leaves the menus as the GF editor page needs them, as ModulesPageControlChange would for
    // that page.
    SuspendMapEditActions(true);
    ShowEditMenuInBar(false);
  });

  // Without a map page, no settings are read, so FSettingsRead stays as it was.
  if (MapPageForm) {
    step([&] {
      Settings->StygienMapEditor = MapPageForm->StygienMapEditor.get();
      Settings->EldrienMapEditor = MapPageForm->EldrienMapEditor.get();
      Settings->ReadSettings();
      // Set only when ReadSettings returned without throwing.
      FSettingsRead = true;
    });
    step([&] {
      // A change of marks in either world, or a switch of world tab, re-checks whether marked GFs
      // can be exported.
      const auto marksChanged = [this](TGFMapEditor&) { MarkedGFChanged(); };
      MapPageForm->StygienMapEditor->OnMarkedCellsChanged = marksChanged;
      MapPageForm->EldrienMapEditor->OnMarkedCellsChanged = marksChanged;
      MapPageForm->OnWorldTabChange = [this](TMapPageForm&) { MarkedGFChanged(); };
    });
  }

  // A key typed right after start edits the first GF.
  step([&] {
    if (KFEditForm) KFEditForm->KFMapEditor.SetFocus();
  });

  if (errors.empty()) return;
  std::string message;
  // Messages are joined with an empty line between them: errors A and B give "A\r\rB".
  for (const std::string& error : errors) message += (message.empty() ? "" : "\r\r") + error;
  Dialogs.ShowError(message);
}

// ---- Pages and menus ----

void TMainForm::ModulesPageControlChange(TControlState&) {
  // Only the map, GF editor and battle order pages change the menus. Any other page leaves them as
  // the previous page set them.
  switch (ModulesPageControl.ActivePageIndex()) {
    case MapPageIndex:
      RenderingMenu.SetVisible(true);
      EditMenu.SetVisible(true);
      ShowEditMenuInBar(true);
      SuspendMapEditActions(false);
      // On the map page, the map export is enabled, the KF export is disabled, and MarkedGFChanged
      // decides the marked-GF export.
      ExportKfMenuItem.SetEnabled(false);
      ExportAsMenuItem.SetEnabled(true);
      MarkedGFChanged();
      break;
    case GFEditorPageIndex:
      RenderingMenu.SetVisible(false);
      EditMenu.SetVisible(false);
      ShowEditMenuInBar(false);
      SuspendMapEditActions(true);
      ExportKfMenuItem.SetEnabled(true);
      ExportAsMenuItem.SetEnabled(false);
      // Marks belong to the map views, so their export is off here.
      ExportMarkedGFMenuItem.SetEnabled(false);
      break;
    // The export items stay as the previous page left them.
    case BattleOrderPageIndex:
      RenderingMenu.SetVisible(false);
      EditMenu.SetVisible(false);
      ShowEditMenuInBar(false);
      SuspendMapEditActions(true);
      break;
    default:
      break;
  }
}

void TMainForm::SuspendMapEditActions(bool suspended) {
  MapEditActionList.SetSuspended(suspended);
  // The edit items are refreshed right after suspending, so their state follows the new
  // suspension.
  UpdateEditItems();
}

void TMainForm::ShowEditMenuInBar(bool shown) {
  // From where the bar stands: a page that leaves "Bearbeiten" out may follow one that
  // had taken it out already.
  if (shown)
    MainMenu.Insert(1, EditMenu);
  else
    MainMenu.Remove(EditMenu);
}

// +1 steps to the next page shown and -1 to the previous one.
void TMainForm::StepPage(int step) {
  ModulesPageControl.UserSelectNext(step);
  // The keys go on to the page shown, as after a click into it.
  if (ModulesPageControl.ActivePageIndex() == GFEditorPageIndex && KFEditForm)
    KFEditForm->KFMapEditor.SetFocus();
  else if (OnMapPage() && CurrentMapEditor())
    CurrentMapEditor()->SetFocus();
}

void TMainForm::NextPageActionExecute(TControlState&) { StepPage(1); }

void TMainForm::PreviousPageActionExecute(TControlState&) { StepPage(-1); }

void TMainForm::MapTabSheetShow(TControlState&) {
  if (!MapPageForm) return;
  // Both views: the GF editor may have changed either world, and a view shown later
  // must not blit its old picture. Only a visible view redraws now.
  MapPageForm->StygienMapEditor->InvalidateMap();
  // Invalidating marks the views to be redrawn. Only a visible view redraws at once; the other
  // redraws when it is shown.
  MapPageForm->EldrienMapEditor->InvalidateMap();
}

void TMainForm::LoadGFIntoEditor(TMapPageForm&) {
  // Setting the page by code does not run the change handler, so it is called directly to set the
  // menus for the GF editor.
  ModulesPageControl.SetActivePageIndex(GFEditorPageIndex);
  ModulesPageControlChange(ModulesPageControl);
  if (KFEditForm) KFEditForm->KFMapEditor.SetFocus();
}

void TMainForm::MarkedGFChanged() {
  const TGFMapEditor* view = CurrentMapEditor();
  // Enabled only when a map view exists and has at least one marked cell.
  ExportMarkedGFMenuItem.SetEnabled(view && !view->MarkedCells().empty());
}

// Null when there is no map page.
TGFMapEditor* TMainForm::CurrentMapEditor() const { return MapPageForm ? &MapPageForm->CurrentMapEditor() : nullptr; }

// ---- Rendering style ----

void TMainForm::SetRenderingStyle(TMenuItemState& item, ERenderStyle style) {
  // The clicked item is checked and the other two are cleared.
  for (TMenuItemState* other : {&RenderingKFMenuItem, &RenderingSimplifiedMenuItem, &RenderingProtMenuItem})
    other->SetChecked(other == &item);
  if (!MapPageForm) return;
  // Each world's view gets its own renderer from CreateGFRenderer.
  MapPageForm->StygienMapEditor->SetGFRenderer(CreateGFRenderer(style));
  MapPageForm->EldrienMapEditor->SetGFRenderer(CreateGFRenderer(style));
}

void TMainForm::RenderingKFMenuItemClick(TControlState&) { SetRenderingStyle(RenderingKFMenuItem, RenderStyleClassic); }

void TMainForm::RenderingSimplifiedMenuItemClick(TControlState&) {
  SetRenderingStyle(RenderingSimplifiedMenuItem, RenderStyleSimplified);
}

void TMainForm::RenderingProtMenuItemClick(TControlState&) {
  SetRenderingStyle(RenderingProtMenuItem, RenderStyleProtocol);
}

// ---- Exports ----

std::optional<std::string> TMainForm::AskFileName(const TSaveDialogOptions& dialog, const std::string& proposedName) {
  // A copy, so the stored dialog options keep their empty file name for the next export.
  TSaveDialogOptions options = dialog;
  options.FileName = proposedName;
  return Dialogs.SaveFileName(options);
}

// Does nothing without a current map view or when the dialog is cancelled. The proposed name is
// the view's PlaneName plus the dialog's extension: a PlaneName of Stygien with the PDF dialog
// gives Stygien.pdf.
void TMainForm::ExportMap(const TSaveDialogOptions& dialog, const TExportRun& run) {
  TGFMapEditor* view = CurrentMapEditor();
  if (!view) return;
  const std::optional<std::string> fileName = AskFileName(dialog, view->PlaneName + dialog.DefaultExt);
  if (!fileName) return;
  // An error raised by the export closes the box as it leaves this handler.
  TExportProgressBox box(Dialogs, "Die Karte wird nach " + *fileName + " exportiert.", ExportWritingText);
  // Holds the box together with the view for the whole run, which gets the box's callback for its
  // progress.
  const TExportProgressBox::TUse use(box, *view);
  run(*fileName, box.Callback());
}

namespace {

// True when the view's renderer is the protocol style.
bool ShowsProtocolStyle(const TGFMapEditor& view) { return RenderStyleOf(view.GFRenderer()) == RenderStyleProtocol; }

}  // namespace

void TMainForm::ExportAsPDFMenuItemClick(TControlState&) {
  ExportMap(ExportMapRegionPDFDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    TGFMapEditor& view = *CurrentMapEditor();
    // Only the PDF exports follow the protocol style. SVG and PNG use the same call for every
    // style.
    return ShowsProtocolStyle(view) ? view.ExportRegionAsProtocolPDF(fileName, progress)
                                    : view.ExportRegionAsPDF(fileName, progress);
  });
}

void TMainForm::ExportAsMultiPagePDFMenuItemClick(TControlState&) {
  ExportMap(ExportMapRegionMultiPagePDFDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    TGFMapEditor& view = *CurrentMapEditor();
    return ShowsProtocolStyle(view) ? view.ExportRegionAsMultiPageProtocolPDF(fileName, progress)
                                    : view.ExportRegionAsMultiPagePDF(fileName, progress);
  });
}

void TMainForm::ExportAsSVGMenuItemClick(TControlState&) {
  ExportMap(ExportMapRegionSVGDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    return CurrentMapEditor()->ExportRegionAsSVG(fileName, progress);
  });
}

void TMainForm::ExportAsPNGMenuItemClick(TControlState&) {
  ExportMap(ExportMapRegionPNGDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    return CurrentMapEditor()->ExportRegionAsPNG(fileName, progress);
  });
}

void TMainForm::ExportMarkedGFAsKVXMenuItemClick(TControlState&) {
  ExportMap(ExportMarkedGFDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    try {
      // Rethrown as an EKUVException, so the error leaves ExportMap like any other export failure.
      return CurrentMapEditor()->ExportMarkedAsExchangeFile(fileName, progress);
    } catch (const std::exception& e) {
      // The writer's own words, after a German line that names the file.
      throw EKUVException("Die Austauschdatei " + fileName + " konnte nicht geschrieben werden:\r" + e.what());
    }
  });
}

void TMainForm::ExportMarkedGFAsPDFMenuItemClick(TControlState&) {
  // Marked GFs are asked for with the map's PDF dialog.
  ExportMap(ExportMapRegionPDFDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    return CurrentMapEditor()->ExportMarkedAsPDF(fileName, progress);
  });
}

void TMainForm::ExportMarkedGFAsMultipagePDFMenuItemClick(TControlState&) {
  // The marked GFs over A4 pages, as the item says.
  ExportMap(ExportMapRegionPDFDialog, [this](const std::string& fileName, const TExportProgress& progress) {
    // Also uses the single-page PDF dialog; only the writer differs.
    return CurrentMapEditor()->ExportMarkedAsMultiPagePDF(fileName, progress);
  });
}

void TMainForm::ExportKfSVGMenuItemClick(TControlState&) {
  if (!KFEditForm) return;
  TKFMapEditor& editor = KFEditForm->KFMapEditor;
  // The proposed name is the GF's coordinate as FileNameText plus ".svg". A cancelled dialog
  // exports nothing, and no progress box is shown.
  if (const auto fileName = AskFileName(ExportKfSVGDialog, editor.GF().Coord.FileNameText() + ".svg"))
    editor.ExportAsSVG(*fileName);
}

void TMainForm::ExportKfPNGMenuItemClick(TControlState&) {
  if (!KFEditForm) return;
  TKFMapEditor& editor = KFEditForm->KFMapEditor;
  // Same as the SVG export, with ".png" and the PNG writer.
  if (const auto fileName = AskFileName(ExportKfPNGDialog, editor.GF().Coord.FileNameText() + ".png"))
    editor.ExportAsPNG(*fileName);
}
