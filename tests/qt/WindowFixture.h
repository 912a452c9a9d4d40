// The real main window in a temporary working folder, with canned dialogs and the
// guard's error boxes caught: the base of the tests that drive the whole program.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "app/Application.h"
#include "qt/QtGuard.h"
#include "qt/QtMainForm.h"
#include "support/MapFileWriter.h"
#include "support/TestDialogs.h"

class TWindowTest : public testing::Test {
 protected:
  void SetUp() override { SetGuardDialogs(&Errors); }
  void TearDown() override {
    CloseWindow();
    SetGuardDialogs(nullptr);
    EXPECT_TRUE(Errors.Messages.empty()) << "an error left a handler: " << Errors.Messages.front();
  }

  // The windows' logic; the map data file of the folder is loaded.
  void CreateApp() { App = std::make_unique<TApplication>(Dialogs, Dir.Path.string()); }
  // The main window of App, at a size that is the same on every machine, shown and active.
  void ShowWindow() {
    Window = std::make_unique<QtMainForm>(*App);
    Window->setWindowState(Qt::WindowNoState);
    Window->resize(1100, 800);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  // Gone without the window's close: nothing more is written.
  void CloseWindow() {
    Window.reset();
    App.reset();
  }

  TMainForm& Main() const { return *App->MainForm; }
  // A key sequence as the user types it, to whatever has the focus.
  void Type(const char* sequence) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Window.get();
    QTest::keySequence(target, QKeySequence(QString::fromUtf8(sequence)));
  }

  kuvtest::TTempDir Dir;
  TTestDialogs Dialogs;
  TTestDialogs Errors;
  std::unique_ptr<TApplication> App;
  std::unique_ptr<QtMainForm> Window;
};
