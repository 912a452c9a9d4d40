// The real main window on the offscreen platform keeps the player's edits: signals
// save them, a pause writes the recovery file that the next start offers, declining
// to replace an unreadable map keeps the window open; the question box with "Ja" as
// default, the message of a second program, and the export's progress box.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "files/AtomicFile.h"
#include "qt/QtDialogs.h"
#include "qt/QtGuard.h"
#include "qt/QtMainForm.h"
#include "qt/QtSessionGuard.h"
#include "WindowFixture.h"
#include "support/CairoStaticsAtExit.h"
#include "support/MapFileWriter.h"
#include "support/StoredMap.h"
#include "support/TestDialogs.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SessionTest : public TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    WriteMap();
  }
  // A map of one GF, in which the player works.
  void WriteMap() {
    kuvtest::TTestGf gf;
    gf.X = 50;
    gf.Y = 26;
    gf.K(1).Terrain = 200;
    kuvtest::TTestMapFile file;
    file.Stygien = {gf};
    kuvtest::SaveBytes(MapPath(), kuvtest::MapFileBytes(file));
  }
  void TearDown() override {
    Close();
    SetAtomicFileFault(nullptr);
    TWindowTest::TearDown();
  }

  // The program as main() puts it together, on the fake clock.
  void Open() {
    CreateApp();
    Main().Clock = [this] { return Now; };
    Window = std::make_unique<QtMainForm>(*App);
    Guard = std::make_unique<QtSessionGuard>(Main(), [this] { ++Ends; });
    Window->setWindowState(Qt::WindowNoState);
    Window->resize(1100, 800);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  // Gone without ending, as after a kill: the files stay as they are.
  void Close() {
    Guard.reset();
    Window.reset();
    App.reset();
  }

  std::string MapPath() const { return Dir / "Quolmira.map"; }
  std::string RecoveryPath() const { return MapPath() + ".recovery"; }
  uint16_t TerrainNow() const { return Main().InitialGF->Kf(1).Terrain().TerrainType(); }

  std::unique_ptr<QtSessionGuard> Guard;
  TRecovery::TTime Now = TRecovery::TClock::now();
  int Ends = 0;
};

TEST_F(SessionTest, SIGTERMSIGHUPAndSIGINTSaveTheEditsWithoutAWordAndEndTheRun) {
  // Whatever the test was started with: the program takes the signals.
  ::signal(SIGHUP, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    Open();
    Type("2");
    ASSERT_NE(TerrainNow(), 200);
    Ends = 0;
    ::raise(signal);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Ends == 1; }));
    EXPECT_TRUE(Main().Ended());
    EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), TerrainNow());
    EXPECT_FALSE(fs::exists(RecoveryPath()));
    EXPECT_TRUE(fs::exists(Dir / "KuvManager.ini"));
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Dialogs.Questions.empty());
    Close();
  }
  // The guard gave the signals back.
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(SessionTest, AnEditThePauseAKillAndTheNextStartOffersTheEdits) {
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore);
    WriteMap();
    Open();
    Type(restore ? "2" : "3");
    const uint16_t typed = TerrainNow();
    // Typing goes on: no file yet. Then the player pauses.
    Now += 1s;
    Type("Right");
    QTest::qWait(2 * QtSessionGuard::TickInterval);
    EXPECT_FALSE(fs::exists(RecoveryPath()));
    Now += 3s;
    ASSERT_TRUE(QTest::qWaitFor([this] { return fs::exists(RecoveryPath()); }));
    Main().Recovery()->Wait();
    Close();
    // Written a moment after the map, even where file times are coarse.
    const auto changed = fs::last_write_time(MapPath()) + 1s;
    fs::last_write_time(RecoveryPath(), changed);

    Dialogs.YesNoAnswers = {restore};
    Open();
    ASSERT_EQ(Dialogs.YesDefaultQuestions.size(), restore ? 1u : 2u);
    auto* combo = Window->findChild<QComboBox*>(QStringLiteral("TerrainCombo"));
    ASSERT_NE(combo, nullptr);
    if (restore) {
      // The GF editor shows the edit.
      EXPECT_EQ(TerrainNow(), typed);
      EXPECT_EQ(combo->currentIndex(), TKFEditForm::TerrainItemOfCode(typed));
      Type("Ctrl+Q");
      EXPECT_TRUE(Main().Ended());
      EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), typed);
      EXPECT_FALSE(fs::exists(RecoveryPath()));
    } else {
      EXPECT_EQ(TerrainNow(), 200);
      EXPECT_EQ(combo->currentIndex(), TKFEditForm::TerrainItemOfCode(200));
      EXPECT_FALSE(fs::exists(RecoveryPath()));
      EXPECT_EQ(kuvtest::StoredTerrain(RecoveryPath() + ".old"), typed);
      Type("Ctrl+Q");
      EXPECT_EQ(kuvtest::StoredTerrain(MapPath()), 200);
    }
    Close();
  }
}

TEST_F(SessionTest, DecliningToReplaceAnUnreadableMapKeepsTheWindowOpen) {
  kuvtest::SaveBytes(MapPath(), kuvtest::TByteWriter().Str("nope").Bytes);
  // No copy of it can be made.
  SetAtomicFileFault(+[](EAtomicFileStep step) { return step == EAtomicFileStep::Create ? ENOSPC : 0; });
  App = std::make_unique<TApplication>(Dialogs, Dir.Path.string());
  SetAtomicFileFault(nullptr);
  Window = std::make_unique<QtMainForm>(*App);
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Type("2");
  Type("Ctrl+Q");
  EXPECT_TRUE(Window->isVisible());
  EXPECT_FALSE(Main().Ended());
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  EXPECT_TRUE(Dialogs.Messages[1].starts_with("Die Karte wurde nicht gespeichert, und KUV Manager bleibt geöffnet."));
  EXPECT_EQ(kuvtest::StoredTerrain(RecoveryPath()), TerrainNow());
}

// Answers the next modal box once it shows: records its text and default button and
// clicks the button with the given text.
void AnswerBox(QString& text, QString& defaultButton, const QString& click) {
  QTimer::singleShot(0, [&text, &defaultButton, click] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    for (QAbstractButton* button : box->buttons())
      if (button->text() == click) button->click();
  });
}

TEST(QtDialogsTest, TheQuestionHasJaAndNeinWithJaTheDefault) {
  QtDialogs dialogs;
  for (const bool yes : {true, false}) {
    QString text, defaultButton;
    AnswerBox(text, defaultButton, yes ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    EXPECT_EQ(dialogs.QuestionYesNo("Wiederherstellen?"), yes);
    EXPECT_EQ(text, "Wiederherstellen?");
    EXPECT_EQ(defaultButton, "Ja");
  }
}

TEST_F(SessionTest, ASecondProgramInTheFolderShowsItsMessage) {
  Open();
  QtDialogs dialogs;
  QString text, defaultButton;
  AnswerBox(text, defaultButton, QStringLiteral("OK"));
  TApplication second(dialogs, Dir.Path.string());
  EXPECT_TRUE(second.MainForm->LockedOut());
  EXPECT_EQ(text, "Die Karte in diesem Ordner ist bereits in einem anderen KUV Manager geöffnet.");
}

TEST(QtDialogsTest, TheProgressBoxShowsTheWritingAsABusyStepThatCanBeCancelled) {
  QtDialogs dialogs;
  const std::unique_ptr<TProgress> progress = dialogs.BeginProgress("Die Karte wird exportiert.");
  QProgressDialog* box = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<QProgressDialog*>(widget)) box = found;
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(progress->Step(5, 10));
  EXPECT_EQ(box->maximum(), 1000);
  progress->SetText("Datei wird geschrieben …");
  EXPECT_TRUE(progress->Step(0, 0));
  EXPECT_EQ(box->labelText(), "Datei wird geschrieben …");
  EXPECT_EQ(box->maximum(), 0);
  EXPECT_TRUE(progress->Step(65536, 0));
  box->cancel();
  EXPECT_FALSE(progress->Step(131072, 0));
}

}  // namespace
