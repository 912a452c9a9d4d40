// The main window's saving and every end of a run: the files at start (leftovers,
// the recovery file), "Speichern", closing the window, a signal or the session's end,
// the backup of the map and the recovery file while the program runs.
#include <sys/stat.h>

#include <exception>
#include <string>

#include "app/KUVManagerMainWindow.h"
#include "files/FileKeeping.h"
#include "files/KUVFile.h"

namespace {

std::string QuitAnywayText(bool unsaved, bool kept, const std::string& recoveryFile) {
  if (!unsaved) return "Trotzdem beenden? Seit dem letzten Speichern wurde nichts geändert.";
  if (kept)
    return "Trotzdem beenden? Die Änderungen seit dem letzten Speichern bleiben in " + recoveryFile +
           " erhalten, und der nächste Start bietet an, sie wiederherzustellen.";
  return "Trotzdem beenden? Die Änderungen seit dem letzten Speichern gehen dann verloren.";
}

std::string DeclinedText(bool kept, const std::string& mapFile, const std::string& recoveryFile) {
  return "Die Karte wurde nicht gespeichert, und KUV Manager bleibt geöffnet.\r" +
         (kept ? "Die Änderungen dieser Sitzung stehen auch in " + recoveryFile + ".\r"
               : std::string("Die Änderungen dieser Sitzung sind nirgends gespeichert.\r")) +
         "Um sie in der Karte zu behalten, legen Sie " + mapFile +
         " bei Bedarf unter einem anderen Namen ab und beenden Sie dann mit \"Ja\": die Karte ersetzt die Datei.";
}

}  // namespace

// ---- Start ----

std::string TMainForm::StartFiles() {
  // Holding the lock, the temporary files of this folder's map and settings can only
  // be leftovers of a program that was killed while it wrote.
  const std::string mapName = MapDataFileName;
  RemoveLeftoverTempFiles(Folder, {mapName, SettingsFileName, mapName + ".recovery", mapName + ".bak"});

  // Only a regular file is kept as backup (never a link to a FIFO or a device).
  struct stat st {};
  FMapExistedAtStart = ::stat(FMapDataFilePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  FRecovery = std::make_unique<TRecovery>(FMapDataFilePath);
  const TRecovery::TStart start =
      FRecovery->OfferAtStart(Dialogs, [this](std::span<const uint8_t> bytes, const std::string& fileName) {
        TKUVMapDataFile file(*StygienMap, *EldrienMap);
        file.GFOwnerList = GFOwnerList.get();
        file.ReadFromBytes(bytes, fileName);
      });
  if (start.Failed) {
    // What was read of it goes; the map is loaded into fresh maps.
    GFOwnerList = std::make_unique<TGFOwnerList>();
    StygienMap = std::make_unique<TGFMap>(1);
    EldrienMap = std::make_unique<TGFMap>(2);
  }
  FRestored = start.Restored;
  if (FRestored) return start.Message;
  const std::string message = LoadMapDataFile();
  if (start.Message.empty()) return message;
  return message.empty() ? start.Message : start.Message + "\r\r" + message;
}

// ---- Saving ----

bool TMainForm::WriteMapDataFile(bool mayAsk) {
  if (FAskBeforeReplacing &&
      (!mayAsk || !Dialogs.WarningYesNo("Die Datei " + FMapDataFilePath +
                                        " konnte beim Start nicht gelesen werden, und es gibt keine Kopie von ihr.\r"
                                        "Soll sie jetzt durch die Karte ersetzt werden?")))
    return false;
  // The map as it was at start, once per run; a backup that cannot be made does not
  // keep the edits from being saved.
  if (FMapExistedAtStart && !FBackupTried) {
    FBackupTried = true;
    try {
      KeepBackup(FMapDataFilePath, BackupFilePath());
    } catch (const std::exception&) {
    }
  }
  TKUVMapDataFile(*StygienMap, *EldrienMap).Write(FMapDataFilePath);
  FAskBeforeReplacing = false;
  if (FRecovery) FRecovery->Saved();
  return true;
}

void TMainForm::SaveMenuItemClick(TControlState&) {
  try {
    WriteMapDataFile();
  } catch (const std::exception& e) {
    Dialogs.ShowError("Die Karte " + FMapDataFilePath + " konnte nicht gespeichert werden:\r" + e.what());
  }
}

void TMainForm::SaveWithoutQuestions() {
  bool written = false;
  try {
    written = WriteMapDataFile(false);
  } catch (const std::exception&) {
  }
  if (!written && FRecovery) FRecovery->WriteNow();
}

// ---- Ends ----

bool TMainForm::FormCloseQuery() {
  if (FEnded) return true;
  const bool unsaved = FRecovery && FRecovery->Unsaved();
  bool written = false;
  try {
    written = WriteMapDataFile();
  } catch (const std::exception& e) {
    // A signal may have ended the run while a question was open.
    if (FEnded) return true;
    const bool kept = unsaved && FRecovery->WriteNow();
    if (!Dialogs.WarningYesNo(std::string("Die Karte konnte nicht gespeichert werden:") + "\r" + e.what() + "\r\r" +
                              QuitAnywayText(unsaved, kept, FRecovery ? FRecovery->FileName() : "")))
      return false;
    // The rest of the shutdown is skipped, as after any failed step.
    FEnded = true;
    return true;
  }
  if (FEnded) return true;
  if (!written && unsaved) {
    // The user keeps the unreadable file: the run's edits must not end with the program.
    const bool kept = FRecovery->WriteNow();
    Dialogs.ShowMessage(DeclinedText(kept, FMapDataFilePath, FRecovery->FileName()));
    return false;
  }
  FinishRun(true);
  return true;
}

void TMainForm::EndSession() {
  if (FEnded) return;
  SaveWithoutQuestions();
  FinishRun(false);
}

void TMainForm::SaveSession() {
  if (FEnded) return;
  SaveWithoutQuestions();
  if (Settings && FSettingsRead) {
    try {
      Settings->WriteSettings();
    } catch (const std::exception&) {
    }
  }
}

void TMainForm::FinishRun(bool report) {
  FEnded = true;
  // Written from the views, which still exist; only when they were set from the file.
  if (Settings && FSettingsRead) {
    try {
      Settings->WriteSettings();
    } catch (const std::exception& e) {
      if (report) Dialogs.ShowError(e.what());
    }
  }
  Settings.reset();
}

void TMainForm::QuitMenuItemClick(TControlState&) {
  if (HostClose)
    HostClose();
  else
    FormCloseQuery();
}

// ---- The recovery file while running ----

void TMainForm::UserInput() {
  if (FRecovery) FRecovery->Input(Clock());
}

void TMainForm::RecoveryTick() {
  if (FRecovery && !FEnded) FRecovery->Tick(Clock());
}
