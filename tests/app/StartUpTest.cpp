// Start-up and shutdown: the map data file read, created, kept when unreadable and
// written back; saving with "Speichern"; the windows and their wiring at first show.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AppFixture.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using kuvtest::MapFileBytes;
using kuvtest::TBytes;
using kuvtest::TByteWriter;
using kuvtest::TTestGf;
using kuvtest::TTestMapFile;

// Bytes expected of a map file created by a first start in an empty folder, with no GF in either
// world. Tests compare whole files with it, and use its size as a lower bound once a GF has been
// written.
const TBytes EmptyMapsFile{6, 4, 'K', 'U', 'V', 'M', 2, 7, 2, 0, 2, 0};

// Builds a GF at the given column and row that carries one note. Later reads use the note to tell
// which GF came back.
TTestGf PlainAt(int32_t x, int32_t y, const std::string& note) {
  TTestGf gf;
  gf.X = x;
  gf.Y = y;
  gf.K(1).Terrain = 200;
  gf.Notes = {note};
  return gf;
}

// Two Stygien GFs and one Eldrien GF.
TTestMapFile ThreeGFs() {
  TTestMapFile file;
  // Both unreadable-file helpers count records in file order, Stygien first and then Eldrien. So
  // the Eldrien GF at 30,30 is the last record, and the GFs at 10,10 and 20,20 are the first and
  // second.
  file.Stygien = {PlainAt(10, 10, "erste"), PlainAt(20, 20, "zweite")};
  file.Eldrien = {PlainAt(30, 30, "dritte")};
  return file;
}

// Create builds the application without showing it. The map file is already written at that point,
// but the settings file appears only once a close query succeeds.
TEST_F(AppTest, FirstStartInAnEmptyFolderCreatesTheFileAndShowsEmptyWorlds) {
  Create();
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), EmptyMapsFile);
  EXPECT_EQ(Main().StygienMap->StoredCount(), 0);
  EXPECT_EQ(Main().EldrienMap->StoredCount(), 0);
  EXPECT_TRUE(Main().GFOwnerList->empty());
  EXPECT_TRUE(Dialogs.Messages.empty());
  Main().FormShow();
  EXPECT_FALSE(fs::exists(IniPath()));

  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_TRUE(Main().Ended());
  EXPECT_TRUE(fs::exists(IniPath()));
  // The GF the editor looked at was created and is written, and dropped again when read.
  EXPECT_GT(kuvtest::LoadBytes(MapPath()).size(), EmptyMapsFile.size());
  // The file grew, but reading it back yields no Stygien GF.
  EXPECT_TRUE(kuvtest::ReadStoredMap(MapPath()).Stygien.empty());
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_TRUE(Dialogs.Questions.empty());
}

// With no folder given, TApplication takes its paths relative to the current directory. The test
// therefore moves into the temporary folder and restores the old directory afterwards.
TEST_F(AppTest, TheWorkingDirectoryDecidesWhichFilesAreUsed) {
  const fs::path before = fs::current_path();
  fs::current_path(Dir.Path);
  {
    TTestDialogs dialogs;
    TApplication app(dialogs);
    EXPECT_EQ(app.MainForm->MapDataFilePath(), "./Quolmira.map");
    EXPECT_EQ(app.MainForm->Settings->FileName(), "./KuvManager.ini");
    app.MainForm->FormShow();
    EXPECT_TRUE(app.MainForm->FormCloseQuery());
  }
  fs::current_path(before);
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"KuvManager.ini", "Quolmira.map"}));
}

TEST_F(AppTest, AnExistingFileIsReadAndWrittenBackAtTheEnd) {
  kuvtest::SaveBytes(MapPath(), MapFileBytes(ThreeGFs()));
  Start();
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_EQ(Main().StygienMap->getElement(20, 20).Notes, std::vector<std::string>{"zweite"});
  // GF 40,40 is not in the file; getElement creates it. Because it carries a note, it is written
  // as the third Stygien record after the two that were read.
  Main().StygienMap->getElement(40, 40).Notes.push_back("neu");
  ASSERT_TRUE(Main().FormCloseQuery());
  const auto loaded = kuvtest::ReadStoredMap(MapPath());
  ASSERT_EQ(loaded.Stygien.size(), 3u);
  EXPECT_EQ(loaded.Stygien[2].Notes, std::vector<std::string>{"neu"});
  EXPECT_EQ(loaded.Eldrien.size(), 1u);
}

// ---- An unreadable map data file ----

struct TUnreadableCase {
  // Names the generated test, so it must be unique and contain only letters, digits or
  // underscores.
  const char* Name;
  // Called once per test, so each run builds its bytes afresh.
  std::function<TBytes()> Bytes;
  std::string Message;  // "%s" stands for the file's path
  size_t StygienKept;   // GFs read before the failing value
  size_t EldrienKept;
};

// Expected fills the map path into a case's message. MapPath depends on the fixture's temporary
// folder, which does not exist yet when the cases are built.
class UnreadableMapFileTest : public AppTest, public testing::WithParamInterface<TUnreadableCase> {
 protected:
  std::string Expected(const std::string& message) const {
    std::string text = message;
    // Only the first "%s" is replaced. A message without one, such as "Stream read error", comes
    // back unchanged.
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, MapPath());
    return text;
  }
};

// Dropping the last three bytes leaves both Stygien records whole and breaks the Eldrien one. The
// reader therefore keeps two Stygien GFs and no Eldrien GF.
TBytes CutInsideTheLastRecord() {
  TBytes bytes = MapFileBytes(ThreeGFs());
  bytes.resize(bytes.size() - 3);
  return bytes;
}

// Column 101 lies outside the grid that getElement accepts. Reading fails on the second Stygien
// record after the first was kept, so one Stygien GF survives.
TBytes ColumnOutsideTheGridInTheSecondRecord() {
  TTestMapFile file = ThreeGFs();
  file.Stygien[1].X = 101;
  return MapFileBytes(file);
}

TBytes NoteABooleanInTheEldrienRecord() {
  TTestMapFile file = ThreeGFs();
  TBytes bytes = MapFileBytes(file);
  // The last record's note is the only string "dritte": make its tag a boolean.
  const std::string note = "dritte";
  // The write below relies on "dritte" being present; ThreeGFs puts it there exactly once.
  const auto at = std::search(bytes.begin(), bytes.end(), note.begin(), note.end());
  *(at - 2) = 9;
  return bytes;
}

TEST_P(UnreadableMapFileTest, IsCopiedBeforeAnythingWritesAndThePartialMapIsShown) {
  const TUnreadableCase& c = GetParam();
  // The bytes are built once and kept. Both the copy and the untouched map file are compared with
  // them, before and after the close.
  const TBytes original = c.Bytes();
  kuvtest::SaveBytes(MapPath(), original);
  Start();

  // The first free copy name here is the plain ".unreadable" suffix, because the folder holds
  // nothing else.
  const std::string copy = MapPath() + ".unreadable";
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  // A German line names the file; the reader's message follows as it stands.
  EXPECT_EQ(Dialogs.Messages[0], "Die Karte " + MapPath() + " konnte nicht gelesen werden:\r" + Expected(c.Message) +
                                     "\rEine Kopie der Datei liegt unter " + copy + ".");
  EXPECT_EQ(Main().UnreadableCopyPath(), copy);
  EXPECT_EQ(kuvtest::LoadBytes(copy), original);
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), original);
  // A copy exists, so overwriting the map file later needs no question.
  EXPECT_FALSE(Main().AsksBeforeReplacingMapDataFile());

  // The maps hold what was read; the rest of the start ran.
  EXPECT_EQ(Main().StygienMap->StoredCount() - 1, static_cast<int32_t>(c.StygienKept));  // + the editor's GF
  EXPECT_EQ(Main().EldrienMap->StoredCount(), static_cast<int32_t>(c.EldrienKept));
  // Only cases that kept the GF at 10,10 can check its note. The view is checked as well, to
  // confirm it was wired to the partly read map.
  if (c.StygienKept > 0) {
    EXPECT_EQ(Main().StygienMap->getElement(10, 10).Notes, std::vector<std::string>{"erste"});
    EXPECT_EQ(StygienView().GFMap, Main().StygienMap.get());
  }
  // The protocol tab is hidden and the clipboard empty, just as after a start with a readable
  // file.
  EXPECT_FALSE(Main().ProtTabSheet.Visible());
  EXPECT_TRUE(Main().EditGFActionsClipboard.empty());

  // The end of the run writes the maps; the copy stays as it was.
  ASSERT_TRUE(Main().FormCloseQuery());
  // No question at the close, since the copy already keeps the original bytes.
  EXPECT_TRUE(Dialogs.Questions.empty());
  // Only the Stygien GFs that were read come back. The editor's GF is written as well, but it is
  // dropped again on reading.
  EXPECT_EQ(kuvtest::ReadStoredMap(MapPath()).Stygien.size(), c.StygienKept);
  EXPECT_EQ(kuvtest::LoadBytes(copy), original);
}

// The header cases fail before any record, so nothing is kept. The empty file fails on its first
// read with the same stream error as the cut file. The last lambda turns each case's Name into its
// test name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableMapFileTest,
    testing::Values(
        TUnreadableCase{"AnotherKindOfFile", [] { return TByteWriter().Str("KUVE").Int(1).Bytes; },
                        "Die Datei %s ist kein KuvManager-Datenfile", 0, 0},
        TUnreadableCase{"UnknownVersion", [] { return TByteWriter().Str("KUVM").Int(8).Int(0).Int(0).Bytes; },
                        "Die Datei %s hat eine unbekannte Versionsnummer", 0, 0},
        TUnreadableCase{"CutShortInTheLastRecord", CutInsideTheLastRecord, "Stream read error", 2, 0},
        TUnreadableCase{"ValueOfTheWrongType", NoteABooleanInTheEldrienRecord, "Invalid value for property", 2, 0},
        TUnreadableCase{"GFOutsideTheGrid", ColumnOutsideTheGridInTheSecondRecord,
                        "Illegal Coordinate in TGFMap.getElement: x is 101", 1, 0},
        TUnreadableCase{"EmptyFile", [] { return TBytes{}; }, "Stream read error", 0, 0}),
    [](const testing::TestParamInfo<TUnreadableCase>& info) { return std::string(info.param.Name); });

// Copy names run ".unreadable", ".unreadable.1", ".unreadable.2" and so on. A name counts as taken
// if anything is there, even a symlink to nothing, so the first free name here is ".3".
TEST_F(AppTest, AnEarlierCopyIsNeverOverwritten) {
  const TBytes bad = TByteWriter().Str("nope").Bytes;
  kuvtest::SaveBytes(MapPath(), bad);
  kuvtest::SaveBytes(MapPath() + ".unreadable", {1});
  kuvtest::SaveBytes(MapPath() + ".unreadable.1", {2});
  // The link target is never created, so the link dangles. It must still block the name.
  ASSERT_EQ(::symlink("nirgendwo", (MapPath() + ".unreadable.2").c_str()), 0);
  Create();
  EXPECT_EQ(Main().UnreadableCopyPath(), MapPath() + ".unreadable.3");
  EXPECT_EQ(kuvtest::LoadBytes(MapPath() + ".unreadable"), TBytes{1});
  EXPECT_EQ(kuvtest::LoadBytes(MapPath() + ".unreadable.1"), TBytes{2});
  EXPECT_EQ(fs::read_symlink(MapPath() + ".unreadable.2"), "nirgendwo");
  EXPECT_EQ(kuvtest::LoadBytes(MapPath() + ".unreadable.3"), bad);

  // A second start on the same file after the first went without ending (a crash)
  // takes the next name.
  App.reset();
  // The first application was reset without a close query, so the map was not written back. The
  // second start finds the same bad bytes and, with ".3" taken, copies them to ".4".
  TTestDialogs dialogs;
  TApplication second(dialogs, Dir.Path.string());
  EXPECT_EQ(second.MainForm->UnreadableCopyPath(), MapPath() + ".unreadable.4");
  EXPECT_EQ(kuvtest::LoadBytes(MapPath() + ".unreadable.3"), bad);
}

// StartWithoutCopy lets the atomic file's create step fail with ENOSPC only while the application
// is created. The read fails and the copy cannot be made; later writes are no longer refused.
class NoCopyTest : public AppTest {
 protected:
  // A file that cannot be read and cannot be copied.
  void StartWithoutCopy() {
    kuvtest::SaveBytes(MapPath(), Bad);
    SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Create, ENOSPC>);
    Create();
    // Cleared before FormShow, so that saves and the close can write normally.
    SetAtomicFileFault(nullptr);
    Main().FormShow();
  }
  // Bytes rejected at the header as not being a KuvManager data file.
  const TBytes Bad = TByteWriter().Str("nope").Bytes;
  // The exact yes/no question asked before replacing a map file that was unreadable and has no
  // copy.
  const std::string Question = "Die Datei " + MapPath() +
                               " konnte beim Start nicht gelesen werden, und es gibt keine Kopie von ihr.\r"
                               "Soll sie jetzt durch die Karte ersetzt werden?";
};

TEST_F(NoCopyTest, TheBoxSaysSoAndNoHalfCopyIsLeft) {
  StartWithoutCopy();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0], "Die Karte " + MapPath() + " konnte nicht gelesen werden:\rDie Datei " + MapPath() +
                                     " ist kein KuvManager-Datenfile\r"
                                     "Von der Datei konnte keine Kopie angelegt werden: Unable to create file \"" +
                                     MapPath() + ".unreadable\": No space left on device\r" +
                                     "Bevor sie überschrieben wird, fragt das Programm nach.");
  // Only the map and its lock remain. The failed copy leaves no partial ".unreadable" file, and
  // the settings file is not written before the close.
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"Quolmira.map", "Quolmira.map.lock"}));
  EXPECT_TRUE(Main().AsksBeforeReplacingMapDataFile());
  EXPECT_TRUE(Main().UnreadableCopyPath().empty());
}

TEST_F(NoCopyTest, EverySaveAsksBeforeReplacingTheFile) {
  StartWithoutCopy();
  // No answers are queued, and both saves leave the bad bytes in place. So each question was
  // answered no, and each save asks again.
  Main().SaveMenuItem.Click();
  Main().SaveMenuItem.Click();
  EXPECT_EQ(Dialogs.Questions, (std::vector<std::string>{Question, Question}));
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), Bad);

  // Yes replaces it; from then on the file is the program's own and no one asks.
  Dialogs.YesNoAnswers = {true};
  // This save writes a readable map and clears the flag. The fourth save then asks nothing, and
  // the question count stays at three.
  Main().SaveMenuItem.Click();
  EXPECT_NE(kuvtest::LoadBytes(MapPath()), Bad);
  EXPECT_NO_THROW(kuvtest::ReadStoredMap(MapPath()));
  EXPECT_FALSE(Main().AsksBeforeReplacingMapDataFile());
  Main().SaveMenuItem.Click();
  EXPECT_EQ(Dialogs.Questions.size(), 3u);
}

TEST_F(NoCopyTest, TheEndAsksTooAndNoKeepsTheFileButEnds) {
  StartWithoutCopy();
  // The close query succeeds even though the answer was no. The bad bytes stay, and the settings
  // are still written.
  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{Question});
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), Bad);
  EXPECT_TRUE(fs::exists(IniPath()));
}

// Only a missing file is replaced by a fresh one; one that is there but cannot be
// opened is kept like an unreadable file. (A folder in its place is no file at all:
// UnusualFilesTest.)
TEST_F(AppTest, AMapFileThatCannotBeOpenedIsNotReplacedByAFreshOne) {
  // Mode 0 does not stop root from opening the file, so this case cannot be set up under root.
  if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
  kuvtest::SaveBytes(MapPath(), {1, 2, 3});
  // Opening now fails with "Permission denied". That one error is reported both as the read
  // failure and as the reason no copy could be made.
  ASSERT_EQ(::chmod(MapPath().c_str(), 0), 0);
  Start();
  const std::string reason = "Unable to open file \"" + MapPath() + "\": Permission denied";
  EXPECT_EQ(Dialogs.Messages,
            std::vector<std::string>{"Die Karte " + MapPath() + " konnte nicht gelesen werden:\r" + reason +
                                     "\rVon der Datei konnte keine Kopie angelegt werden: " + reason +
                                     "\rBevor sie überschrieben wird, fragt das Programm nach."});
  EXPECT_TRUE(Main().AsksBeforeReplacingMapDataFile());
  // With no copy, the close asks once. The answer is no, so the three bytes stay.
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(Dialogs.Questions.size(), 1u);
  // Read permission is given back so that the test can load the bytes.
  ASSERT_EQ(::chmod(MapPath().c_str(), 0644), 0);
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), (TBytes{1, 2, 3}));
}

// Creating the fresh map fails. The failure is reported, and start-up goes on.
TEST_F(AppTest, AFreshFileThatCannotBeWrittenIsReportedAndTheStartGoesOn) {
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Create, EACCES>);
  Create();
  SetAtomicFileFault(nullptr);
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0], "Die Karte " + MapPath() + " konnte nicht angelegt werden:\rUnable to create file \"" +
                                     MapPath() + "\": Permission denied");
  EXPECT_FALSE(Main().OrdersTabSheet.Visible());
  EXPECT_TRUE(Main().EditGFActionsClipboard.empty());
  // Nothing unreadable is there to protect, so later saves do not ask.
  EXPECT_FALSE(Main().AsksBeforeReplacingMapDataFile());
  Main().FormShow();
  // FormShow still runs to its end and lands on the GF editor page.
  EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), TMainForm::GFEditorPageIndex);
}

// ---- Writing at the end and with "Speichern" ----

// Without edits since the map was read or saved.
const std::string ShutdownQuestion(const std::string& message) {
  // The closing sentence holds only when nothing changed since the last read or save. The tests
  // that use this text change nothing in the map before the close.
  return "Die Karte konnte nicht gespeichert werden:\r" + message +
         "\r\rTrotzdem beenden? Seit dem letzten Speichern wurde nichts geändert.";
}

TEST_F(AppTest, AFailedWriteAtTheEndAsksAndNoKeepsTheProgramRunning) {
  kuvtest::SaveBytes(MapPath(), MapFileBytes(ThreeGFs()));
  Start();
  const TBytes before = kuvtest::LoadBytes(MapPath());
  // Selecting a cell changes a setting, not the map, so the question still says nothing changed.
  // It later shows up as StygienX=7 in the settings file.
  StygienView().SelectCell(7, 8);

  // The write step fails with ENOSPC. No answer is queued, so the question gets a no and the close
  // query returns false.
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Write, ENOSPC>);
  EXPECT_FALSE(Main().FormCloseQuery());
  EXPECT_FALSE(Main().Ended());
  EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{ShutdownQuestion("Unable to write file \"" + MapPath() +
                                                                         "\": No space left on device")});
  // The map keeps its old bytes, and a ".bak" file remains beside it. The settings are not
  // written, because the close was refused.
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), before);
  EXPECT_FALSE(fs::exists(IniPath()));
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"Quolmira.map", "Quolmira.map.bak", "Quolmira.map.lock"}));

  // Still running: once the disk has room, the next close writes both files.
  SetAtomicFileFault(nullptr);
  // With the fault cleared, the same close writes the map and then the settings, and the program
  // ends.
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_TRUE(Main().Ended());
  EXPECT_NE(kuvtest::LoadBytes(MapPath()), before);
  EXPECT_NE(kuvtest::ReadText(IniPath()).find("StygienX=7"), std::string::npos);
  // Closing again does nothing more.
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(Dialogs.Questions.size(), 1u);
}

TEST_F(AppTest, AFailedWriteAtTheEndWithYesEndsWithoutTheSettings) {
  Start();
  // The rename step fails with EBUSY. Answering yes ends the program, but the settings file is not
  // written.
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Rename, EBUSY>);
  Dialogs.YesNoAnswers = {true};
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_TRUE(Main().Ended());
  EXPECT_EQ(Dialogs.Questions.size(), 1u);
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(AppTest, SaveWritesTheMapAtOnceAsTheEndDoes) {
  Start();
  // Puts a GF with a note at 5,6, so the saved map holds exactly one readable Stygien GF.
  Main().StygienMap->setElement(5, 6, apptest::GFWith(200, "gespeichert"));
  Main().SaveMenuItem.Click();
  const auto loaded = kuvtest::ReadStoredMap(MapPath());
  ASSERT_EQ(loaded.Stygien.size(), 1u);
  EXPECT_EQ(loaded.Stygien[0].Notes, std::vector<std::string>{"gespeichert"});
  EXPECT_FALSE(fs::exists(IniPath()));
  EXPECT_FALSE(Main().Ended());

  // The same bytes as the end of the run writes.
  const TBytes saved = kuvtest::LoadBytes(MapPath());
  // The close writes the same bytes again, because nothing changed after the save.
  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), saved);
}

TEST_F(AppTest, AFailedSaveShowsTheMessageAndTheProgramGoesOn) {
  Start();
  const TBytes before = kuvtest::LoadBytes(MapPath());
  Main().StygienMap->setElement(5, 6, apptest::GFWith(200, "x"));
  // The sync step fails with EIO. The message still speaks of writing, and the map keeps its old
  // bytes.
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Sync, EIO>);
  Main().SaveMenuItem.Click();
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Die Karte " + MapPath() +
                                                       " konnte nicht gespeichert werden:\rUnable to write file \"" +
                                                       MapPath() + "\": Input/output error"});
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), before);
  EXPECT_FALSE(Main().Ended());
  SetAtomicFileFault(nullptr);
  // With the fault gone, the next save writes the GF.
  Main().SaveMenuItem.Click();
  EXPECT_EQ(kuvtest::ReadStoredMap(MapPath()).Stygien.size(), 1u);
}

TEST_F(AppTest, SettingsThatCannotBeWrittenAreReportedAndTheProgramEnds) {
  Start();
  fs::create_directory(IniPath());
  // The subfolder keeps the folder non-empty, so it cannot simply be removed to make room for the
  // settings file.
  fs::create_directory(IniPath() + "/inhalt");
  // The close still succeeds. The error names the settings path once, and the folder is left as it
  // was.
  EXPECT_TRUE(Main().FormCloseQuery());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_NE(Dialogs.Messages[0].find(IniPath()), std::string::npos) << Dialogs.Messages[0];
  EXPECT_TRUE(fs::is_directory(IniPath()));
}

TEST_F(AppTest, BeendenClosesTheWindowThroughTheHost) {
  Start();
  int closes = 0;
  // With HostClose set, Beenden only calls it once and does not end the program itself.
  Main().HostClose = [&] { ++closes; };
  Main().QuitMenuItem.Click();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(Main().Ended());

  // Without a host the close request runs at once.
  Main().HostClose = nullptr;
  // With HostClose cleared, Beenden runs the close query at once, which ends the program and
  // writes the settings.
  Main().QuitMenuItem.Click();
  EXPECT_TRUE(Main().Ended());
  EXPECT_TRUE(fs::exists(IniPath()));
}

// ---- The windows and the wiring at first show ----

TEST_F(AppTest, TenWindowsExistInTheirOrderAndTheSecondaryPagesAreEmbedded) {
  Start();
  // Embedded records each page put into its tab sheet, in the order of embedding.
  EXPECT_EQ(Embedded, (std::vector<std::string>{"ProtTabSheet", "MapTabSheet", "BattleOrderTabSheet", "ReconTabSheet",
                                                "GFEditorTabSheet"}));
  EXPECT_TRUE(App->ProtPageForm->Visible());
  EXPECT_TRUE(App->BattleOrderForm->Visible());
  EXPECT_TRUE(App->ReconForm->Visible());
  EXPECT_NE(App->ReconForm->ReconEditor(6), nullptr) << "the page built its blocks when it was shown";
  EXPECT_NE(App->BattleOrderForm->OrderEditor(3), nullptr);
  // The editor windows stay hidden, while the pages shown in tab sheets are visible.
  EXPECT_FALSE(App->BattleOrderEditorForm->Visible());
  EXPECT_FALSE(App->ReconEditorForm->Visible());
  EXPECT_FALSE(App->ReconWizardEditorForm->Visible());
  EXPECT_FALSE(App->ReconGodEditorForm->Visible());
}

TEST_F(AppTest, AfterStartTheGFEditorShowsStygien5026AndHasTheFocus) {
  // Settings that select other start GFs in both views.
  std::ofstream(IniPath()) << "[StartRegion]\nStygienX=10\nStygienY=11\nEldrienX=12\nEldrienY=13\n";
  Start();

  // getElement returns the GF that was already created at start, so its address can be compared
  // with InitialGF.
  TGF& initial = Main().StygienMap->getElement(50, 26);
  EXPECT_EQ(Main().InitialGF, &initial);
  EXPECT_EQ(&GFEditor().KFMapEditor.GF(), &initial);
  EXPECT_EQ(GFEditor().KFMapEditor.selectedCell(), 1);
  EXPECT_TRUE(GFEditor().KFMapEditor.Focused());
  EXPECT_EQ(StygienView().SelectedCell(), (TIntegerPoint{10, 11}));
  EXPECT_EQ(EldrienView().SelectedCell(), (TIntegerPoint{12, 13}));

  EXPECT_EQ(GFEditor().StygienMap, Main().StygienMap.get());
  EXPECT_EQ(GFEditor().EldrienMap, Main().EldrienMap.get());
  EXPECT_EQ(GFEditor().StygienMapEditor, &StygienView());
  EXPECT_EQ(GFEditor().EldrienMapEditor, &EldrienView());
  EXPECT_EQ(GFEditor().GFOwnerList, Main().GFOwnerList.get());
  EXPECT_EQ(MapPage().StygienMap(), Main().StygienMap.get());
  EXPECT_EQ(EldrienView().GFMap, Main().EldrienMap.get());
}

TEST_F(AppTest, AfterStartOnlyKarteAndGFEditorShowAndTheMenusAreThoseOfTheGFEditor) {
  Start();
  std::vector<std::string> shown;
  // Collects the captions of the visible tabs in page order.
  for (const TLabelState* sheet : Main().ModulesPageControl.Pages)
    if (sheet->Visible()) shown.push_back(sheet->Caption());
  EXPECT_EQ(shown, (std::vector<std::string>{"Karte", "GF Editor"}));
  EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), TMainForm::GFEditorPageIndex);
  EXPECT_FALSE(Main().MainMenu.Contains(Main().EditMenu));
  EXPECT_FALSE(Main().EditMenu.Visible());
  EXPECT_FALSE(Main().RenderingMenu.Visible());
  // The map edit actions stay suspended while the GF editor page is active.
  EXPECT_TRUE(Main().MapEditActionList.Suspended());
  EXPECT_TRUE(Main().ExportKfMenuItem.Enabled());
  EXPECT_FALSE(Main().ExportAsMenuItem.Enabled());
  EXPECT_FALSE(Main().ExportMarkedGFMenuItem.Enabled());
  // The map page is not active, but it starts on its Eldrien world.
  EXPECT_EQ(MapPage().GFMapPageControl.ActivePageIndex(), TMapPageForm::EldrienPageIndex);
}

TEST_F(AppTest, MarksOnEitherViewAndTheWorldTabReEvaluateTheMarkedExport) {
  // The marked-GF export follows the marks of the world the map page shows. Marks on Eldrien
  // enable it, and switching to Stygien, which has no marks, disables it. Marks on Stygien enable
  // it again, and clearing them disables it. Switching back to Eldrien enables it, because its
  // marks were kept.
  StartOnMapPage();
  TMenuItemState& marked = Main().ExportMarkedGFMenuItem;
  EXPECT_FALSE(marked.Enabled());
  EldrienView().Mark({3, 4});
  EXPECT_TRUE(marked.Enabled());
  ShowWorld(TMapPageForm::StygienPageIndex);
  EXPECT_FALSE(marked.Enabled());
  StygienView().Mark({5, 6});
  EXPECT_TRUE(marked.Enabled());
  StygienView().ClearMarks();
  EXPECT_FALSE(marked.Enabled());
  ShowWorld(TMapPageForm::EldrienPageIndex);
  EXPECT_TRUE(marked.Enabled());
}

}  // namespace
