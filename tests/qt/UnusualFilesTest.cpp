// The program on the offscreen platform with files that are hostile or merely unusual:
// a map or settings file that is no regular file or too large, a GF of thousands of
// owners and trade-center entries, a note line of a megabyte without a space. The
// window comes up with the GF editor usable, and the lists are filled in one pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "files/KUVFile.h"
#include "qt/QtCairoPaintBox.h"
#include "qt/QtGuard.h"
#include "qt/QtMainForm.h"
#include "WindowFixture.h"
#include "support/CairoStaticsAtExit.h"
#include "support/MapFileWriter.h"
#include "support/TestDialogs.h"
#include "support/TestFiles.h"
#include "support/UnusualFiles.h"

namespace {

namespace fs = std::filesystem;
using kuvtest::TTestGf;
using kuvtest::TTestMapFile;

class UnusualFilesWindowTest : public TWindowTest {
 protected:
  void TearDown() override {
    Close();
    TWindowTest::TearDown();
  }

  std::string MapPath() const { return Dir / "Quolmira.map"; }
  std::string IniPath() const { return Dir / "KuvManager.ini"; }

  void Open() {
    CreateApp();
    ShowWindow();
  }
  // Ends the program as the user does; the map is written.
  void Close() {
    if (!Window) return;
    Window->close();
    Window.reset();
    App.reset();
  }

  template <class T>
  T* Find(const char* name) const {
    auto* widget = Window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  // A key in the KF map editor changes the first KF: the editor is there and takes keys.
  void ExpectTheGFEditorTakesKeys() {
    ASSERT_NE(Window->KFMapEditorWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Window->KFMapEditorWidget());
    const TKf& kf = App->KFEditForm->KFMapEditor.GF().Kf(1);
    const uint16_t before = kf.Terrain().TerrainType();
    QTest::keyClick(Window->KFMapEditorWidget(), Qt::Key_2);
    EXPECT_NE(kf.Terrain().TerrainType(), before);
  }

};

struct TFileCase {
  const char* Name;
  std::function<void(const std::string& map, const std::string& ini)> Make;
};

std::vector<TFileCase> FileCases() {
  std::vector<TFileCase> cases;
  for (const kuvtest::TNotRegularFile& kind : kuvtest::NotRegularFiles()) {
    cases.push_back({kind.Name, [make = kind.Make](const std::string& map, const std::string&) { make(map); }});
    cases.push_back({kind.Name, [make = kind.Make](const std::string&, const std::string& ini) { make(ini); }});
  }
  cases.push_back({"MapAboveOneGiB", [](const std::string& map, const std::string&) {
                     kuvtest::MakeSparse(map, TKUVMapDataFile::SizeLimit + 1);
                   }});
  cases.push_back({"SettingsAboveOneMiB", [](const std::string&, const std::string& ini) {
                     kuvtest::MakeSparse(ini, (uint64_t{1} << 20) + 1);
                   }});
  return cases;
}

// Each file case: the window is up, one message says what happened, the editor works,
// and the file is as it was after the end.
TEST_F(UnusualFilesWindowTest, TheWindowComesUpWithOneMessageAndTheGFEditorWorks) {
  for (const TFileCase& c : FileCases()) {
    SCOPED_TRACE(c.Name);
    kuvtest::TTempDir dir;
    Dir.Path.swap(dir.Path);
    c.Make(MapPath(), IniPath());
    const auto mapType = fs::symlink_status(MapPath()).type();
    const auto iniType = fs::symlink_status(IniPath()).type();
    Dialogs.Messages.clear();
    Dialogs.YesNoAnswers = {true};  // end even when the map cannot be written
    Open();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    const std::string& message = Dialogs.Messages.front();
    EXPECT_TRUE(message.find(MapPath()) != std::string::npos || message.find(IniPath()) != std::string::npos)
        << message;
    EXPECT_EQ(Window->PageControl()->currentIndex(), TMainForm::GFEditorPageIndex);
    ExpectTheGFEditorTakesKeys();
    Close();
    if (mapType != fs::file_type::not_found && mapType != fs::file_type::regular) {
      EXPECT_EQ(fs::symlink_status(MapPath()).type(), mapType);
    }
    if (iniType != fs::file_type::not_found) {
      EXPECT_EQ(fs::symlink_status(IniPath()).type(), iniType);
    }
    Dir.Path.swap(dir.Path);
  }
}

TTestGf FirstGF() {
  TTestGf gf;
  gf.X = 50;
  gf.Y = 26;
  gf.K(1).Terrain = 200;
  return gf;
}

// Thousands of owners and entries on the shown GF: every row is there, put in by one
// insertion per list, and going to another GF and back inserts them once more.
TEST_F(UnusualFilesWindowTest, AGFOfThousandsOfOwnersAndEntriesIsShownInOnePass) {
  constexpr int Count = 5000;
  TTestGf gf = FirstGF();
  for (int i = 0; i < Count; ++i) {
    gf.Owners.push_back("Besitzer " + std::to_string(Count - i));
    gf.TradeCenters.push_back({1 + i % 5, 1 + i % 48, i % 2 == 0});
  }
  TTestGf other = FirstGF();
  other.Y = 27;
  TTestMapFile file;
  file.Stygien = {gf, other};
  kuvtest::SaveBytes(MapPath(), kuvtest::MapFileBytes(file));
  Open();
  EXPECT_TRUE(Dialogs.Messages.empty());

  auto* owners = Find<QTreeWidget>("OwnerListView");
  auto* entries = Find<QTreeWidget>("GFTradeCenterListView");
  auto* combo = Find<QComboBox>("OwnerEdit");
  ASSERT_TRUE(owners && entries && combo);
  EXPECT_EQ(owners->topLevelItemCount(), Count);
  EXPECT_EQ(owners->topLevelItem(0)->text(0), QString::fromLatin1("Besitzer 5000"));
  EXPECT_EQ(owners->topLevelItem(Count - 1)->text(0), QString::fromLatin1("Besitzer 1"));
  EXPECT_EQ(entries->topLevelItemCount(), Count);
  ASSERT_EQ(combo->count(), Count);
  EXPECT_EQ(combo->itemText(0), QString::fromLatin1("Besitzer 1"));  // sorted
  EXPECT_EQ(combo->itemText(1), QString::fromLatin1("Besitzer 10"));

  int ownerInsertions = 0;
  int entryInsertions = 0;
  int comboInsertions = 0;
  QObject::connect(owners->model(), &QAbstractItemModel::rowsInserted, [&] { ++ownerInsertions; });
  QObject::connect(entries->model(), &QAbstractItemModel::rowsInserted, [&] { ++entryInsertions; });
  QObject::connect(combo->model(), &QAbstractItemModel::rowsInserted, [&] { ++comboInsertions; });
  TKFEditForm& page = *App->KFEditForm;
  page.GFSuedButton.Click();
  EXPECT_EQ(owners->topLevelItemCount(), 1);
  EXPECT_EQ(entries->topLevelItemCount(), 0);
  page.GFNorButton.Click();
  EXPECT_EQ(owners->topLevelItemCount(), Count);
  EXPECT_EQ(entries->topLevelItemCount(), Count);
  EXPECT_LE(ownerInsertions, 2);
  EXPECT_LE(entryInsertions, 2);
  EXPECT_EQ(comboInsertions, 0);  // the known owners did not change

  // Selecting a row and typing a name keep working.
  QTest::mouseClick(owners->viewport(), Qt::LeftButton, {}, owners->visualItemRect(owners->topLevelItem(1)).center());
  EXPECT_EQ(page.CurrentOwner, 1);
  combo->lineEdit()->selectAll();
  QTest::keyClicks(combo->lineEdit(), "Graf");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(owners->topLevelItem(1)->text(0), QString::fromLatin1("Graf"));
  EXPECT_EQ(page.KFMapEditor.GF().Owners[1]->Name, "Graf");
  EXPECT_EQ(combo->count(), Count + 1);
}

// A note of a megabyte in one line: shown cut, typed in elsewhere, written back whole.
TEST_F(UnusualFilesWindowTest, ANoteLineOfAMegabyteIsShownCutAndSavedByteForByte) {
  std::string line(1 << 20, 'x');
  line.replace(0, 6, "Anfang");
  line.replace(line.size() - 4, 4, "Ende");
  TTestGf gf = FirstGF();
  gf.Notes = {"erste", line, "mit\xC2\xA0Leerzeichen \xFF"};
  TTestMapFile file;
  file.Stygien = {gf};
  kuvtest::SaveBytes(MapPath(), kuvtest::MapFileBytes(file));
  Open();
  EXPECT_TRUE(Dialogs.Messages.empty());

  auto* memo = Find<QPlainTextEdit>("GFNotesMemo");
  ASSERT_NE(memo, nullptr);
  const QString shown = memo->toPlainText();
  EXPECT_LT(shown.size(), 11000);
  EXPECT_TRUE(shown.startsWith(QString::fromUtf8("erste\nAnfang"))) << shown.left(40).toStdString();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("\u2026[+"))) << shown.right(80).toStdString();

  // A line typed at the start, as the user does it.
  memo->setFocus();
  QTextCursor cursor = memo->textCursor();
  cursor.movePosition(QTextCursor::Start);
  memo->setTextCursor(cursor);
  QTest::keyClicks(memo, "Neu");
  QTest::keyClick(memo, Qt::Key_Return);
  const std::vector<std::string> expected = {"Neu", "erste", line, "mit\xC2\xA0Leerzeichen \xFF"};
  EXPECT_EQ(App->KFEditForm->KFMapEditor.GF().Notes, expected);

  Close();
  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile read(stygien, eldrien);
  read.GFOwnerList = &owners;
  read.Read(MapPath());
  ASSERT_NE(stygien.Peek(50, 26), nullptr);
  EXPECT_EQ(stygien.Peek(50, 26)->Notes, expected);
}

}  // namespace
