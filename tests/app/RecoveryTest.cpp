// Nothing a player does is lost: the recovery file written in pauses and offered at
// the next start, the backup of the map, one program per folder, leftovers, and what
// every end of a run writes and says.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "AppFixture.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using kuvtest::MapFileBytes;
using kuvtest::TBytes;
using kuvtest::TTestGf;
using kuvtest::TTestMapFile;
using namespace std::chrono_literals;

class RecoveryTest : public AppTest {
 protected:
  void SetUp() override {
    TTestGf gf;
    gf.X = 50;
    gf.Y = 26;
    gf.K(1).Terrain = 200;
    gf.Notes = {"am Start"};
    TTestMapFile file;
    file.Stygien = {gf};
    kuvtest::SaveBytes(MapPath(), MapFileBytes(file));
    AtStart = kuvtest::LoadBytes(MapPath());
  }

  std::string RecoveryPath() const { return MapPath() + ".recovery"; }
  TRecovery& Recovery() const { return *Main().Recovery(); }
  // The player types a terrain key in the GF editor: one step of the history.
  void Edit(char key) {
    int code = key;
    GFEditor().KFMapEditor.KeyDown(code, 0);
  }
  uint16_t Terrain(const TGFMap& map) const { return map.Peek(50, 26)->Kf(1).Terrain().TerrainType(); }
  TBytes MapBytesNow() const {
    TMemorySink sink;
    TKUVMapDataFile(*Main().StygienMap, *Main().EldrienMap).WriteTo(sink);
    return sink.Bytes;
  }
  // Makes the recovery file look older or newer than the map.
  void Age(const std::string& file, int seconds) {
    struct stat st {};
    ASSERT_EQ(::stat(MapPath().c_str(), &st), 0);
    const struct timespec times[2] = {{st.st_mtim.tv_sec + seconds, 0}, {st.st_mtim.tv_sec + seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }
  // A run that edited and paused, then was killed: its recovery file is all that is left.
  void RunThatWasKilled(char key) {
    Start();
    Edit(key);
    ASSERT_TRUE(Recovery().Tick(TRecovery::TClock::now() + 10s));
    Recovery().Wait();
    ASSERT_TRUE(fs::exists(RecoveryPath()));
    // Written a moment after the map, even where file times are coarse.
    Age(RecoveryPath(), 1);
    App.reset();
    Dialogs = apptest::TProgressDialogs();
  }

  TBytes AtStart;
};

// ---- Writing in pauses ----

TEST_F(RecoveryTest, WrittenInAPauseAtMostOnceAMinuteAndRemovedBySaving) {
  Start();
  const auto t0 = TRecovery::TClock::now();
  // Pauses without edits write nothing.
  EXPECT_FALSE(Recovery().Tick(t0 + 5s));

  Recovery().Input(t0);
  Edit('2');
  EXPECT_TRUE(Recovery().Unsaved());
  EXPECT_FALSE(Recovery().Tick(t0 + 1s));  // still typing
  EXPECT_TRUE(Recovery().Tick(t0 + 2s));   // the pause
  Recovery().Wait();
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath()), MapBytesNow());
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), AtStart);
  // Written already: the next pause has nothing new.
  EXPECT_FALSE(Recovery().Tick(t0 + 30s));

  // More edits with pauses: not again within the minute, then at the next pause.
  Recovery().Input(t0 + 10s);
  Edit('3');
  EXPECT_FALSE(Recovery().Tick(t0 + 20s));
  EXPECT_FALSE(Recovery().Tick(t0 + 61s));
  Recovery().Input(t0 + 61s);
  EXPECT_FALSE(Recovery().Tick(t0 + 62s));
  EXPECT_TRUE(Recovery().Tick(t0 + 63s));
  Recovery().Wait();
  EXPECT_EQ(kuvtest::StoredTerrain(RecoveryPath()), Terrain(*Main().StygienMap));

  // "Speichern" takes everything into the map: the recovery file goes, and comes back
  // with the next edit.
  Main().SaveMenuItem.Click();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  EXPECT_FALSE(Recovery().Unsaved());
  EXPECT_FALSE(Recovery().Tick(t0 + 200s));
  Edit('4');
  EXPECT_TRUE(Recovery().Tick(t0 + 300s));
  Recovery().Wait();
  EXPECT_TRUE(fs::exists(RecoveryPath()));

  // A cut on the map page and an undo are edits, too; each pause's file holds them.
  Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
  StygienView().SelectCell(50, 26);
  Main().MapEditCutAction.Execute();
  EXPECT_TRUE(Recovery().Tick(t0 + 400s));
  Recovery().Wait();
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath()), MapBytesNow());
  Main().UndoEdit();
  EXPECT_TRUE(Recovery().Tick(t0 + 500s));
  Recovery().Wait();
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath()), MapBytesNow());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Taking over a fellow player's map is one step of the history like any edit: the
// pause after it writes the GFs it changed and those it added.
TEST_F(RecoveryTest, ATakenOverMapIsInTheNextPausesFile) {
  Start();
  // The ticks of the first seconds: every GF has its first copy before the takeover.
  for (int tick = 0; tick < 20; ++tick) EXPECT_FALSE(Recovery().Tick(TRecovery::TClock::now()));
  TTestGf theirs;
  theirs.X = 5;
  theirs.Y = 5;
  theirs.K(9).Terrain = 500;
  theirs.Notes = {"vom Mitspieler"};
  TTestMapFile other;
  other.Eldrien = {theirs};
  kuvtest::SaveBytes(Path("mitspieler.map"), MapFileBytes(other));
  Dialogs.FileNames.push_back(Path("mitspieler.map"));
  Main().TakeOverMapMenuItem.Click();
  ASSERT_NE(Main().EldrienMap->Peek(5, 5), nullptr);
  EXPECT_TRUE(Recovery().Tick(TRecovery::TClock::now() + 10s));
  Recovery().Wait();
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath()), MapBytesNow());
}

TEST_F(RecoveryTest, ANormalQuitLeavesNoRecoveryFileAndKeepsTheMapOfTheStartAsBackup) {
  Start();
  Edit('2');
  ASSERT_TRUE(Recovery().WriteNow());
  Main().SaveMenuItem.Click();
  EXPECT_EQ(kuvtest::LoadBytes(Main().BackupFilePath()), AtStart);
  Edit('3');
  ASSERT_TRUE(Recovery().WriteNow());
  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  // The backup is the map as it was at start, not as the first save left it.
  EXPECT_EQ(kuvtest::LoadBytes(Main().BackupFilePath()), AtStart);
  EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), Terrain(*Main().StygienMap));
  App.reset();
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"KuvManager.ini", "Quolmira.map", "Quolmira.map.bak"}));

  // The next run replaces the backup with the map it found.
  const TBytes second = kuvtest::LoadBytes(MapPath());
  Start();
  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(kuvtest::LoadBytes(Main().BackupFilePath()), second);
}

TEST_F(RecoveryTest, AFirstStartWritesNoBackupOfTheMapItCreated) {
  fs::remove(MapPath());
  Start();
  Edit('2');
  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_FALSE(fs::exists(Main().BackupFilePath()));
}

// ---- At start ----

TEST_F(RecoveryTest, YesAtTheNextStartBringsTheEditsBackAndTheyAreSavedLikeAnyOthers) {
  RunThatWasKilled('2');
  const TBytes recovered = kuvtest::LoadBytes(RecoveryPath());
  Dialogs.YesNoAnswers = {true};
  Start();
  ASSERT_EQ(Dialogs.YesDefaultQuestions.size(), 1u);
  EXPECT_TRUE(Dialogs.YesDefaultQuestions[0].starts_with(
      "Die letzte Sitzung wurde nicht ordnungsgemäß beendet. Sollen die Änderungen vom "))
      << Dialogs.YesDefaultQuestions[0];
  EXPECT_TRUE(Dialogs.YesDefaultQuestions[0].ends_with(" wiederhergestellt werden?"));
  EXPECT_EQ(Terrain(*Main().StygienMap), kuvtest::StoredTerrain(RecoveryPath()));
  EXPECT_NE(Terrain(*Main().StygienMap), 200);
  // Until the map is saved, the recovery file keeps them.
  EXPECT_TRUE(Recovery().Unsaved());
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath()), recovered);
  EXPECT_FALSE(Recovery().Tick(TRecovery::TClock::now() + 10s));

  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), Terrain(*Main().StygienMap));
  EXPECT_EQ(kuvtest::LoadBytes(Main().BackupFilePath()), AtStart);
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(RecoveryTest, NoAtTheNextStartKeepsTheMapAndPutsTheRecoveryFileAside) {
  RunThatWasKilled('2');
  const TBytes first = kuvtest::LoadBytes(RecoveryPath());
  Start();
  EXPECT_EQ(Dialogs.YesDefaultQuestions.size(), 1u);
  EXPECT_EQ(Terrain(*Main().StygienMap), 200);
  EXPECT_FALSE(Recovery().Unsaved());
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath() + ".old"), first);
  App.reset();

  // Declined again: the next free name.
  Dialogs = apptest::TProgressDialogs();
  RunThatWasKilled('3');
  Start();
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath() + ".old"), first);
  EXPECT_TRUE(fs::exists(RecoveryPath() + ".old.1"));
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(RecoveryTest, ARecoveryFileOlderThanTheMapIsPutAsideWithoutAQuestion) {
  RunThatWasKilled('2');
  Age(RecoveryPath(), -60);
  Start();
  EXPECT_TRUE(Dialogs.Questions.empty());
  EXPECT_EQ(Terrain(*Main().StygienMap), 200);
  EXPECT_TRUE(fs::exists(RecoveryPath() + ".old"));
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(RecoveryTest, AnUnreadableRecoveryFileIsKeptAndTheMapIsLoaded) {
  // Cut inside the Stygien record: the reader has started filling the maps.
  RunThatWasKilled('2');
  TBytes cut = kuvtest::LoadBytes(RecoveryPath());
  cut.resize(cut.size() - 40);
  kuvtest::SaveBytes(RecoveryPath(), cut);
  Age(RecoveryPath(), 60);
  Dialogs.YesNoAnswers = {true};
  Start();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0], "Stream read error\rDie Datei liegt jetzt unter " + RecoveryPath() +
                                     ".unreadable. Die Karte wird ohne die Änderungen geladen.");
  EXPECT_EQ(kuvtest::LoadBytes(RecoveryPath() + ".unreadable"), cut);
  EXPECT_EQ(Terrain(*Main().StygienMap), 200);
  EXPECT_EQ(Main().StygienMap->StoredCount(), 1);
  EXPECT_FALSE(Recovery().Unsaved());
}

// ---- One program per folder, leftovers ----

TEST_F(RecoveryTest, ASecondProgramInTheFolderSaysSoAndTouchesNoFile) {
  RunThatWasKilled('2');
  Start();  // declines the recovery file: it is put aside
  kuvtest::SaveBytes(Dir / ".Quolmira.map.tmp999-0", {1});
  kuvtest::SaveBytes(RecoveryPath(), {2});
  const std::vector<std::string> entries = Dir.Entries();
  const TBytes map = kuvtest::LoadBytes(MapPath());

  apptest::TProgressDialogs dialogs;
  {
    TApplication second(dialogs, Dir.Path.string());
    EXPECT_TRUE(second.MainForm->LockedOut());
    EXPECT_EQ(dialogs.Messages, std::vector<std::string>{TMainForm::LockedOutMessage});
    EXPECT_EQ(TMainForm::LockedOutMessage,
              std::string("Die Karte in diesem Ordner ist bereits in einem anderen KUV Manager geöffnet."));
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(second.MainForm->Recovery(), nullptr);
    // It ends at once; an end changes nothing either.
    EXPECT_TRUE(second.MainForm->Ended());
    EXPECT_TRUE(second.MainForm->FormCloseQuery());
    second.MainForm->EndSession();
  }
  EXPECT_EQ(Dir.Entries(), entries);
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), map);
  EXPECT_TRUE(Main().Recovery());
}

TEST_F(RecoveryTest, LeftoversOfAKilledWriteAreRemovedAtStart) {
  for (const char* name : {".Quolmira.map.tmp4711-0", ".KuvManager.ini.tmp4711-3", ".Quolmira.map.recovery.tmp1-2",
                           ".Quolmira.map.bak.tmp1-link"})
    kuvtest::SaveBytes(Dir / name, {1});
  kuvtest::SaveBytes(Dir / ".Fremd.tmp1-1", {1});
  Start();
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{".Fremd.tmp1-1", "Quolmira.map", "Quolmira.map.lock"}));
}

// ---- Every end of a run ----

const std::string NoCopyQuestion(const std::string& map) {
  return "Die Datei " + map +
         " konnte beim Start nicht gelesen werden, und es gibt keine Kopie von ihr.\r"
         "Soll sie jetzt durch die Karte ersetzt werden?";
}

class EndTest : public RecoveryTest {
 protected:
  // A map that cannot be read and cannot be copied: it is replaced only on Yes.
  void StartWithUnreadableMap() {
    kuvtest::SaveBytes(MapPath(), Bad);
    SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Create, ENOSPC>);
    Create();
    SetAtomicFileFault(nullptr);
    Main().FormShow();
    Dialogs.Messages.clear();
  }
  const TBytes Bad = kuvtest::TByteWriter().Str("nope").Bytes;
};

TEST_F(EndTest, DecliningToReplaceAnUnreadableMapKeepsTheProgramRunningAndSaysHowToKeepTheEdits) {
  StartWithUnreadableMap();
  Edit('2');
  EXPECT_FALSE(Main().FormCloseQuery());
  EXPECT_FALSE(Main().Ended());
  EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{NoCopyQuestion(MapPath())});
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0],
            "Die Karte wurde nicht gespeichert, und KUV Manager bleibt geöffnet.\r"
            "Die Änderungen dieser Sitzung stehen auch in " +
                RecoveryPath() + ".\rUm sie in der Karte zu behalten, legen Sie " + MapPath() +
                " bei Bedarf unter einem anderen Namen ab und beenden Sie dann mit \"Ja\": die Karte ersetzt die "
                "Datei.");
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), Bad);
  EXPECT_EQ(kuvtest::StoredTerrain(RecoveryPath()), Terrain(*Main().StygienMap));
  EXPECT_FALSE(fs::exists(IniPath()));

  // Yes at the next close: the map replaces the file, the recovery file goes.
  Dialogs.YesNoAnswers = {true};
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), Terrain(*Main().StygienMap));
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  EXPECT_EQ(kuvtest::LoadBytes(Main().BackupFilePath()), Bad);
}

TEST_F(EndTest, DecliningWithoutEditsEndsAndKeepsTheFile) {
  StartWithUnreadableMap();
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), Bad);
  EXPECT_TRUE(Dialogs.Messages.empty());
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(EndTest, AMapThatCannotBeWrittenAtTheEndLeavesTheEditsInTheRecoveryFile) {
  Start();
  Edit('2');
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Rename, EIO>);
  // The recovery file's own write fails as well: the question says the edits are lost.
  EXPECT_FALSE(Main().FormCloseQuery());
  ASSERT_EQ(Dialogs.Questions.size(), 1u);
  EXPECT_TRUE(Dialogs.Questions[0].ends_with(
      "Trotzdem beenden? Die Änderungen seit dem letzten Speichern gehen dann verloren."))
      << Dialogs.Questions[0];
  EXPECT_FALSE(fs::exists(RecoveryPath()));

  // Only the map cannot be written (a folder took its place): the edits are kept,
  // and the question says where.
  SetAtomicFileFault(nullptr);
  fs::remove(MapPath());
  fs::create_directory(MapPath());
  kuvtest::SaveBytes(MapPath() + "/inhalt", {1});
  Dialogs.YesNoAnswers = {true};
  EXPECT_TRUE(Main().FormCloseQuery());
  ASSERT_EQ(Dialogs.Questions.size(), 2u);
  EXPECT_TRUE(Dialogs.Questions[1].ends_with("Trotzdem beenden? Die Änderungen seit dem letzten Speichern bleiben in " +
                                             RecoveryPath() +
                                             " erhalten, und der nächste Start bietet an, sie wiederherzustellen."))
      << Dialogs.Questions[1];
  EXPECT_EQ(kuvtest::StoredTerrain(RecoveryPath()), Terrain(*Main().StygienMap));
  EXPECT_TRUE(Main().Ended());
  App.reset();
  EXPECT_TRUE(fs::exists(RecoveryPath()));
}

TEST_F(EndTest, ASignalOrTheSessionsEndSavesWithoutAWord) {
  Start();
  StygienView().SelectCell(7, 8);
  Edit('2');
  ASSERT_TRUE(Recovery().WriteNow());
  Main().EndSession();
  EXPECT_TRUE(Main().Ended());
  EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), Terrain(*Main().StygienMap));
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  EXPECT_NE(kuvtest::ReadText(IniPath()).find("StygienX=7"), std::string::npos);
  EXPECT_EQ(kuvtest::LoadBytes(Main().BackupFilePath()), AtStart);
  EXPECT_TRUE(Dialogs.Log.empty());
  EXPECT_TRUE(Dialogs.Questions.empty());
  // Ended: a close afterwards does nothing more.
  EXPECT_TRUE(Main().FormCloseQuery());
}

TEST_F(EndTest, TheSessionAskingForTheDataGetsItAndTheProgramGoesOn) {
  Start();
  Edit('2');
  Main().SaveSession();
  EXPECT_FALSE(Main().Ended());
  EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), Terrain(*Main().StygienMap));
  EXPECT_TRUE(fs::exists(IniPath()));
  EXPECT_FALSE(Recovery().Unsaved());
  Edit('3');
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), Terrain(*Main().StygienMap));
}

TEST_F(EndTest, ASignalNeverReplacesAnUnreadableMapButKeepsTheEdits) {
  StartWithUnreadableMap();
  Edit('2');
  Main().EndSession();
  EXPECT_TRUE(Main().Ended());
  EXPECT_EQ(kuvtest::LoadBytes(MapPath()), Bad);
  EXPECT_EQ(kuvtest::StoredTerrain(RecoveryPath()), Terrain(*Main().StygienMap));
  EXPECT_TRUE(Dialogs.Questions.empty());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

}  // namespace
