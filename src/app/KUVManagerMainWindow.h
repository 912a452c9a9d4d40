// The main window's logic: the model it owns, start-up and shutdown, the page
// control and the menus, the rendering style, the exports, the GF clipboard and
// undo, and the wiring of the pages when it is first shown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FindPanel.h"
#include "app/GoToDialog.h"
#include "app/MapPage.h"
#include "app/MergeReport.h"
#include "app/Recovery.h"
#include "app/Settings.h"
#include "controls/ControlStates.h"
#include "controls/Dialogs.h"
#include "files/MapFileLock.h"
#include "model/EditHistory.h"
#include "model/Map.h"
#include "pages/BattleOrderPage.h"
#include "pages/KFEditPage.h"
#include "pages/ProtPage.h"
#include "pages/ReconPage.h"
#include "render/GFRenderer.h"

class TRegularFile;

class TMainForm {
 public:
  static constexpr const char* Caption = "KUV Manager";
  static constexpr int MinWidth = 800;
  static constexpr int MinHeight = 730;
  static constexpr const char* MapDataFileName = "Quolmira.map";
  static constexpr const char* SettingsFileName = "KuvManager.ini";
  static constexpr const char* LockedOutMessage =
      "Die Karte in diesem Ordner ist bereits in einem anderen KUV Manager geöffnet.";
  // The caption of an export's progress box while the file is written.
  static constexpr const char* ExportWritingText = "Datei wird geschrieben …";

  // Page indices of ModulesPageControl.
  static constexpr int MapPageIndex = 0;
  static constexpr int GFEditorPageIndex = 1;
  static constexpr int ProtPageIndex = 2;
  static constexpr int ListPageIndex = 3;
  static constexpr int ReconPageIndex = 4;
  static constexpr int BattleOrderPageIndex = 5;
  static constexpr int OrdersPageIndex = 6;

  // Builds the controls and runs FormCreate, which loads the map data file from
  // `folder` (the working directory unless a test gives another).
  explicit TMainForm(TDialogs& dialogs, std::string folder = ".");
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // The page control with its seven tab sheets; all but two tabs are hidden.
  TPageControlState ModulesPageControl{"ModulesPageControl"};
  TLabelState MapTabSheet{"MapTabSheet", "Karte"};
  TLabelState GFEditorTabSheet{"GFEditorTabSheet", "GF Editor"};
  TLabelState ProtTabSheet{"ProtTabSheet", "Protokoll"};
  TLabelState ListTabSheet{"ListTabSheet", "Liste"};
  TLabelState ReconTabSheet{"ReconTabSheet", "Erkundung"};
  TLabelState BattleOrderTabSheet{"BattleOrderTabSheet", "Kampfanweisung"};
  TLabelState OrdersTabSheet{"OrdersTabSheet", "Handlungsanweisung"};

  // The menu bar: "Datei", "Bearbeiten" (only while "Karte" is active), "Darstellung".
  TMenuItemState MainMenu{"MainMenu"};
  TMenuItemState FileMenu{"FileMenu", "Datei"};
  TMenuItemState ExportAsMenuItem{"ExportAsMenuItem", "Karte exportieren als"};
  TMenuItemState ExportAsPDFMenuItem{"ExportAsPDFMenuItem", "PDF"};
  TMenuItemState ExportAsMultiPagePDFMenuItem{"ExportAsMultiPagePDFMenuItem", "Mehrseitiges PDF"};
  TMenuItemState ExportAsSVGMenuItem{"ExportAsSVGMenuItem", "SVG"};
  TMenuItemState ExportAsPNGMenuItem{"ExportAsPNGMenuItem", "PNG"};
  TMenuItemState ExportKfMenuItem{"ExportKfMenuItem", "Kf exportieren als"};
  TMenuItemState ExportKfSVGMenuItem{"ExportKfSVGMenuItem", "SVG"};
  TMenuItemState ExportKfPNGMenuItem{"ExportKfPNGMenuItem", "PNG"};
  TMenuItemState ExportMarkedGFMenuItem{"ExportMarkedGFMenuItem", "Markierte GF exportieren als"};
  TMenuItemState ExportMarkedGFAsKVXMenuItem{"ExportMarkedGFAsKVXMenuItem", "Austauschdatei"};
  TMenuItemState ExportMarkedGFAsPDFMenuItem{"ExportMarkedGFAsPDFMenuItem", "PDF"};
  TMenuItemState ExportMarkedGFAsMultipagePDFMenuItem{"ExportMarkedGFAsMultipagePDFMenuItem", "Mehrseitiges PDF"};
  TMenuItemState TakeOverMapMenuItem{"TakeOverMapMenuItem", "Karte eines Mitspielers übernehmen …"};
  TMenuItemState SaveMenuItem{"SaveMenuItem", "Speichern"};
  TMenuItemState N3{"N3", "-"};
  TMenuItemState QuitMenuItem{"QuitMenuItem", "Beenden"};
  TMenuItemState EditMenu{"EditMenu", "Bearbeiten"};
  TMenuItemState EditUndoMenuItem{"EditUndoMenuItem", "Zurücknehmen"};
  TMenuItemState EditRedoMenuItem{"EditRedoMenuItem", "Wiederherstellen"};
  TMenuItemState EditCutMenuItem{"EditCutMenuItem", "Ausschneiden"};
  TMenuItemState EditCopyMenuItem{"EditCopyMenuItem", "Kopieren"};
  TMenuItemState EditPasteMenuItem{"EditPasteMenuItem", "Einfügen"};
  TMenuItemState N4{"N4", "-"};
  TMenuItemState EditGoToMenuItem{"EditGoToMenuItem", "Gehe zu …"};
  TMenuItemState EditFindMenuItem{"EditFindMenuItem", "Suchen …"};
  // Its three items are one exclusive group: exactly one shows its check mark.
  TMenuItemState RenderingMenu{"RenderingMenu", "Darstellung"};
  TMenuItemState RenderingKFMenuItem{"RenderingKFMenuItem", "KF Karte"};
  TMenuItemState RenderingSimplifiedMenuItem{"RenderingSimplifiedMenuItem", "Vereinfacht"};
  TMenuItemState RenderingProtMenuItem{"RenderingProtMenuItem", "Protokoll"};

  // Cut, copy, paste, undo and redo; suspended off the "Karte" page.
  TActionListState MapEditActionList{"MapEditActionList"};
  TActionState MapEditCutAction{"MapEditCutAction", "Ausschneiden"};
  TActionState MapEditCopyAction{"MapEditCopyAction", "Kopieren"};
  TActionState MapEditPasteAction{"MapEditPasteAction", "Einfügen"};
  TActionState MapEditUndoAction{"MapEditUndoAction", "Zurücknehmen"};
  TActionState MapEditRedoAction{"MapEditRedoAction", "Wiederherstellen"};

  // Keys that step between the pages shown (Ctrl+Tab, Ctrl+PgDown and back), from anywhere.
  TActionState NextPageAction{"NextPageAction"};
  TActionState PreviousPageAction{"PreviousPageAction"};

  // The save dialogs; each export proposes its own file name.
  TSaveDialogOptions ExportKfSVGDialog;
  TSaveDialogOptions ExportKfPNGDialog;
  TSaveDialogOptions ExportMapRegionPDFDialog;
  TSaveDialogOptions ExportMapRegionSVGDialog;
  TSaveDialogOptions ExportMapRegionMultiPagePDFDialog;
  TSaveDialogOptions ExportMapRegionPNGDialog;
  TSaveDialogOptions ExportMarkedGFDialog;
  // Choosing a fellow player's map data file.
  TOpenDialogOptions TakeOverMapDialog;

  // Going to a coordinate, the find panel and the report of a taken-over map.
  TGoToForm GoToForm;
  TFindForm FindForm;
  TMergeReportForm MergeReportForm;

  // The history of every GF edit of the run, in both worlds and from both pages,
  // and the GF clipboard (none at start).
  TEditHistory EditGFActionsClipboard;
  std::unique_ptr<TGF> EditGFCopyBuffer;
  std::unique_ptr<TGFOwnerList> GFOwnerList;
  // The GF first shown in the GF editor, a cell of the Stygien map; not owned.
  TGF* InitialGF = nullptr;
  std::unique_ptr<TGFMap> StygienMap;
  std::unique_ptr<TGFMap> EldrienMap;
  std::unique_ptr<TKuvManagerSetting> Settings;

  // The other windows; not owned. Set before the window is first shown.
  TMapPageForm* MapPageForm = nullptr;
  TKFEditForm* KFEditForm = nullptr;
  TProtPageForm* ProtPageForm = nullptr;
  TBattleOrderForm* BattleOrderForm = nullptr;
  TReconForm* ReconForm = nullptr;

  // For the binding: put the page that belongs to this tab sheet into it and show it.
  std::function<void(TLabelState& sheet)> OnEmbedPage;
  // For the binding: close the window; its close event then asks FormCloseQuery.
  std::function<void()> HostClose;

  // Creates the model and loads the map data file (run by the constructor).
  void FormCreate();
  // Embeds and wires the pages, reads the settings; runs once, when first shown.
  void FormShow();
  // The window is asked to close: writes the map data file and then the settings.
  // False keeps the program running: the map could not be written and the user
  // chose to stay, or declined to replace an unreadable file while there are edits
  // (it then says how to keep them). Once it returned true it does nothing more and
  // answers true.
  bool FormCloseQuery();
  bool Ended() const { return FEnded; }
  // A signal came or the session ends: the map and the settings are written as at a
  // normal end, without any question or message, and the run ends. A map that may not
  // (an unreadable one that could not be copied) or cannot be written is left as it
  // is, and the edits stay in the recovery file.
  void EndSession();
  // The desktop session asks for the data: the map and the settings are written
  // without any question; the program goes on.
  void SaveSession();
  // Another program holds the map of this folder: this one touched no file, said so
  // and ends at once.
  bool LockedOut() const { return FLockedOut; }

  // For the binding: the player pressed a key or a mouse button or turned the wheel.
  void UserInput();
  // The clock of the player's pauses; tests give their own.
  std::function<TRecovery::TTime()> Clock = [] { return TRecovery::TClock::now(); };
  // For the binding, called now and then: writes the recovery file once the player
  // paused with unsaved edits.
  void RecoveryTick();
  // The recovery file; null when locked out.
  TRecovery* Recovery() const { return FRecovery.get(); }

  void ModulesPageControlChange(TControlState& sender);
  void MapTabSheetShow(TControlState& sender);
  void LoadGFIntoEditor(TMapPageForm& sender);
  // Enables "Markierte GF exportieren als" while the map view shown has marks.
  void MarkedGFChanged();
  void SaveMenuItemClick(TControlState& sender);
  void QuitMenuItemClick(TControlState& sender);
  void RenderingKFMenuItemClick(TControlState& sender);
  void RenderingSimplifiedMenuItemClick(TControlState& sender);
  void RenderingProtMenuItemClick(TControlState& sender);
  void ExportAsPDFMenuItemClick(TControlState& sender);
  void ExportAsMultiPagePDFMenuItemClick(TControlState& sender);
  void ExportAsSVGMenuItemClick(TControlState& sender);
  void ExportAsPNGMenuItemClick(TControlState& sender);
  void ExportKfSVGMenuItemClick(TControlState& sender);
  void ExportKfPNGMenuItemClick(TControlState& sender);
  void ExportMarkedGFAsKVXMenuItemClick(TControlState& sender);
  void ExportMarkedGFAsPDFMenuItemClick(TControlState& sender);
  void ExportMarkedGFAsMultipagePDFMenuItemClick(TControlState& sender);
  void MapEditCutActionExecute(TControlState& sender);
  void MapEditCopyActionExecute(TControlState& sender);
  void MapEditPasteActionExecute(TControlState& sender);
  void MapEditUndoActionExecute(TControlState& sender);
  void MapEditRedoActionExecute(TControlState& sender);
  void EditGoToMenuItemClick(TControlState& sender);
  void EditFindMenuItemClick(TControlState& sender);
  void TakeOverMapMenuItemClick(TControlState& sender);

  // Takes over the map data file of a fellow player as one undo step, marks what
  // changed and shows the report. An unreadable file changes nothing and says why.
  void TakeOverMap(const std::string& fileName);
  // Shows GF p of a world on the "Karte" page: its world tab, selected and centred.
  void ShowGFOnMap(uint8_t plane, TIntegerPoint p);
  // The marks of each world that has positions become those positions; the map page
  // shows a world with marks.
  void MarkGFs(const std::vector<TIntegerPoint>& stygien, const std::vector<TIntegerPoint>& eldrien);
  void NextPageActionExecute(TControlState& sender);
  void PreviousPageActionExecute(TControlState& sender);

  // Takes back (makes again) the newest step of the history, whichever page made it,
  // and shows the GF it changed on the page that is active.
  void UndoEdit();
  void RedoEdit();

  // "./Quolmira.map" in the working directory.
  const std::string& MapDataFilePath() const { return FMapDataFilePath; }
  // Where the unreadable map data file found at start was copied; empty if none.
  const std::string& UnreadableCopyPath() const { return FUnreadableCopyPath; }
  // The unreadable file could not be copied: saving asks before replacing it.
  bool AsksBeforeReplacingMapDataFile() const { return FAskBeforeReplacing; }
  // "./Quolmira.map.bak": the map as it was at start, kept when a run first writes it.
  std::string BackupFilePath() const { return FMapDataFilePath + ".bak"; }

 private:
  using TExportRun = std::function<bool(const std::string& fileName, const TExportProgress& progress)>;

  void BuildControls();
  // The items, dialogs and panels of going to, finding and taking over (MapTools.cpp).
  void BuildMapTools();
  // The "Karte" page with the world's tab, switched as the user would switch them.
  void ShowWorldOnMapPage(uint8_t plane);
  // Holding the map's lock: removes leftovers, offers the recovery file and loads the
  // maps. Returns the message for the user, empty if none.
  std::string StartFiles();
  // Loads the map data file; returns the message for the user, empty if none.
  std::string LoadMapDataFile();
  // Copies the unreadable file (opened again when `source` is null), or has saving ask
  // before replacing it; returns the message for the user.
  std::string KeepUnreadableFile(const std::string& readerMessage, const TRegularFile* source);
  // Writes the map data file, keeping the one found at start as the backup the first
  // time; false when the unreadable one may not be replaced (the user declined, or
  // `mayAsk` is false). Raises the writer's errors.
  bool WriteMapDataFile(bool mayAsk = true);
  // The map written without questions, or else the edits into the recovery file.
  void SaveWithoutQuestions();
  // The last steps of every end: the settings (errors shown when `report`), then done.
  void FinishRun(bool report);

  // Suspends or resumes the edit actions, and disables or enables the items that show them.
  void SuspendMapEditActions(bool suspended);
  // Puts "Bearbeiten" into the bar after "Datei", or takes it out, unless it stands so already.
  void ShowEditMenuInBar(bool shown);
  // To the next (1) or previous (-1) page shown, and the focus into it.
  void StepPage(int step);
  void SetRenderingStyle(TMenuItemState& item, ERenderStyle style);
  std::optional<std::string> AskFileName(const TSaveDialogOptions& dialog, const std::string& proposedName);
  void ExportMap(const TSaveDialogOptions& dialog, const TExportRun& run);
  TGFMapEditor* CurrentMapEditor() const;

  // Stores gf at a position of a map, through the view when it shows that map, and
  // keeps the GF editor on a valid GF when it showed the one replaced.
  // With keepEmpty an empty gf stays stored (with its owners and entries) instead of
  // emptying the cell.
  void ReplaceGF(TGFMap& map, TIntegerPoint position, std::unique_ptr<TGF> gf, TGFMapEditor* view,
                 bool keepEmpty = false);
  TGFMapEditor* ViewOfPlane(uint8_t plane) const;
  TGFMap* MapOfPlane(uint8_t plane) const;
  // Records a cut or paste at the view's selected GF; the GF put there is `gf`.
  void RecordMapEdit(TGFMapEditor& view, const TGF& gf, EEditGFKind kind, const char* caption);
  void ApplyStep(const TEditStep& step, bool undo);
  void ShowStep(const TEditStep& step);
  // Enabled states and hints of the edit items and actions, from the history and the clipboard.
  void UpdateEditItems();
  bool OnMapPage() const { return ModulesPageControl.ActivePageIndex() == MapPageIndex; }

  TDialogs& Dialogs;
  const std::string Folder;
  const std::string FMapDataFilePath;
  // Released last: the recovery's writer has stopped by then.
  std::unique_ptr<TMapFileLock> Lock;
  std::unique_ptr<TRecovery> FRecovery;
  std::string FUnreadableCopyPath;
  bool FAskBeforeReplacing = false;
  bool FLockedOut = false;
  bool FMapExistedAtStart = false;
  bool FBackupTried = false;
  bool FRestored = false;
  bool FShown = false;
  bool FSettingsRead = false;
  bool FEnded = false;
};
