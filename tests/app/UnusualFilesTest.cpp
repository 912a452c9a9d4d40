// Start-up with files that are not what they should be: a map data file or settings
// file that is a FIFO, a device, a socket or a folder, a map too large to read, a
// sparse unreadable map; and start-up steps that fail. The program starts with what it
// has, says so once, and leaves such files as they are.
#include <algorithm>
#include <functional>
#include <new>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "AppFixture.h"
#include "files/RegularFile.h"
#include "support/TestFiles.h"
#include "support/UnusualFiles.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;
using kuvtest::TBytes;

// Without edits since the start.
const std::string ShutdownQuestion(const std::string& message) {
  return "Die Karte konnte nicht gespeichert werden:\r" + message +
         "\r\rTrotzdem beenden? Seit dem letzten Speichern wurde nichts geändert.";
}

class UnusualFilesTest : public AppTest {
 protected:
  // The program as the user finds it: the first GF in the editor, with the focus,
  // both views on their start GF, the menus of the GF editor.
  void ExpectUsable() {
    EXPECT_EQ(&GFEditor().KFMapEditor.GF(), &Main().StygienMap->getElement(50, 26));
    EXPECT_TRUE(GFEditor().KFMapEditor.Focused());
    EXPECT_EQ(Main().ModulesPageControl.ActivePageIndex(), TMainForm::GFEditorPageIndex);
    EXPECT_FALSE(Main().MainMenu.Contains(Main().EditMenu));
    EXPECT_EQ(StygienView().GFMap, Main().StygienMap.get());
    Main().ModulesPageControl.UserSelect(TMainForm::MapPageIndex);
    EldrienView().Mark({3, 4});
    EXPECT_TRUE(Main().ExportMarkedGFMenuItem.Enabled());
    EldrienView().ClearMarks();
    Main().ModulesPageControl.UserSelect(TMainForm::GFEditorPageIndex);
  }
};

// The map data file is no regular file: empty worlds, no copy, and it is never replaced.
TEST_F(UnusualFilesTest, AMapFileThatIsNoRegularFileIsNeitherReadNorReplaced) {
  for (const kuvtest::TNotRegularFile& kind : kuvtest::NotRegularFiles()) {
    SCOPED_TRACE(kind.Name);
    kuvtest::TTempDir dir;
    Dir.Path.swap(dir.Path);
    kind.Make(MapPath());
    const auto type = fs::symlink_status(MapPath()).type();
    const std::vector<std::string> entries = Dir.Entries();
    Dialogs.Messages.clear();
    Dialogs.Questions.clear();
    Start();
    const std::string refusal = "Die Datei " + MapPath() + " ist keine gewöhnliche Datei";
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{refusal +
                                                         "\rDas Programm beginnt mit leeren Karten und speichert sie "
                                                         "nicht an diese Stelle, solange dort keine gewöhnliche Datei "
                                                         "liegt."});
    // Only the GF the editor shows is there, and it is empty.
    EXPECT_EQ(Main().StygienMap->StoredCount(), 1);
    EXPECT_TRUE(Main().InitialGF->IsEmpty());
    EXPECT_EQ(Main().EldrienMap->StoredCount(), 0);
    EXPECT_TRUE(Main().UnreadableCopyPath().empty());
    ExpectUsable();

    // Saving fails with the reason; at the end the user may stay or go without it.
    Main().SaveMenuItem.Click();
    EXPECT_EQ(Dialogs.Messages.back(), "Die Karte " + MapPath() + " konnte nicht gespeichert werden:\r" + refusal);
    EXPECT_FALSE(Main().FormCloseQuery());
    EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{ShutdownQuestion(refusal)});
    Dialogs.YesNoAnswers = {true};
    EXPECT_TRUE(Main().FormCloseQuery());
    App.reset();
    EXPECT_EQ(fs::symlink_status(MapPath()).type(), type);
    EXPECT_EQ(Dir.Entries(), entries);
    Dir.Path.swap(dir.Path);
  }
}

// Too large to read, and too large to copy: the user is asked before it is replaced.
TEST_F(UnusualFilesTest, AMapFileAboveOneGiBIsNotReadNorCopiedAndReplacingItIsAsked) {
  const uint64_t size = TKUVMapDataFile::SizeLimit + 1;
  kuvtest::MakeSparse(MapPath(), size, {{0, "\x06\x04KUVM\x02\x07"}});
  Start();
  EXPECT_EQ(Dialogs.Messages,
            std::vector<std::string>{"Die Karte " + MapPath() + " konnte nicht gelesen werden:\rDie Datei " + MapPath() +
                                     " ist größer als 1 GiB und wird nicht gelesen\r"
                                     "Von der Datei wird keine Kopie angelegt, denn sie ist größer als 1 GiB.\r"
                                     "Bevor sie überschrieben wird, fragt das Programm nach."});
  EXPECT_TRUE(Main().AsksBeforeReplacingMapDataFile());
  ExpectUsable();
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_EQ(Dialogs.Questions.size(), 1u);
  EXPECT_EQ(fs::file_size(MapPath()), size);
  App.reset();
  EXPECT_EQ(Dir.Entries(), (std::vector<std::string>{"KuvManager.ini", "Quolmira.map"}));
}

// An unreadable sparse map is refused at its first byte, and its copy keeps the holes.
TEST_F(UnusualFilesTest, TheCopyOfAnUnreadableSparseMapTakesNoRoomForItsHoles) {
  const uint64_t size = 40 * MiB;
  kuvtest::MakeSparse(MapPath(), size, {{20 * MiB, "mitten drin"}});
  Start();
  const std::string copy = MapPath() + ".unreadable";
  EXPECT_EQ(Dialogs.Messages,
            std::vector<std::string>{"Die Karte " + MapPath() + " konnte nicht gelesen werden:\r" +
                                     "Invalid value for property\rEine Kopie der Datei liegt unter " + copy + "."});
  EXPECT_EQ(fs::file_size(copy), size);
  EXPECT_LT(kuvtest::AllocatedBytes(copy), 4 * MiB);
  EXPECT_EQ(TRegularFile(copy).ReadAll(), TRegularFile(MapPath()).ReadAll());
}

struct TSettingsCase {
  const char* Name;
  std::function<void(const std::string& path)> Make;
  std::function<std::string(const std::string& path)> Refusal;
};

std::vector<TSettingsCase> SettingsCases() {
  std::vector<TSettingsCase> cases;
  for (const kuvtest::TNotRegularFile& kind : kuvtest::NotRegularFiles())
    cases.push_back({kind.Name, kind.Make,
                     [](const std::string& path) { return "Die Datei " + path + " ist keine gewöhnliche Datei"; }});
  cases.push_back({"AboveOneMiB",
                   [](const std::string& path) {
                     std::ofstream out(path);
                     out << "[StartRegion]\nStygienX=10\n" << std::string(MiB, ';');
                   },
                   [](const std::string& path) {
                     return "Die Datei " + path + " ist größer als 1 MiB und wird nicht gelesen";
                   }});
  return cases;
}

// A settings file that is no regular file or is too large: the defaults, one message,
// and the file stays as it is, also at the end.
TEST_F(UnusualFilesTest, ASettingsFileThatCannotBeTakenGivesTheDefaultsAndStays) {
  for (const TSettingsCase& c : SettingsCases()) {
    SCOPED_TRACE(c.Name);
    kuvtest::TTempDir dir;
    Dir.Path.swap(dir.Path);
    c.Make(IniPath());
    const auto type = fs::symlink_status(IniPath()).type();
    const uintmax_t size = type == fs::file_type::regular ? fs::file_size(IniPath()) : 0;
    Dialogs.Messages.clear();
    Dialogs.Questions.clear();
    Start();
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{c.Refusal(IniPath()) +
                                                         "\rEs gelten die Voreinstellungen; die Datei bleibt, wie "
                                                         "sie ist."});
    EXPECT_EQ(StygienView().SelectedCell(), (TIntegerPoint{50, 26}));
    EXPECT_EQ(EldrienView().SelectedCell(), (TIntegerPoint{50, 25}));
    EXPECT_EQ(EldrienView().ExportRegionUpperLeft(), (TIntegerPoint{50, 25}));
    ExpectUsable();
    EXPECT_TRUE(Main().FormCloseQuery());
    App.reset();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(fs::symlink_status(IniPath()).type(), type);
    if (type == fs::file_type::regular) {
      EXPECT_EQ(fs::file_size(IniPath()), size);
    }
    EXPECT_TRUE(fs::is_regular_file(MapPath()));
    Dir.Path.swap(dir.Path);
  }
}

// Pages that fail to embed and settings that cannot be read: every other step still
// runs, and the errors come in one box.
TEST_F(UnusualFilesTest, EveryStartUpStepRunsWhenOthersFail) {
  kuvtest::MakeFifo(IniPath());
  Create();
  Main().OnEmbedPage = [this](TLabelState& sheet) {
    if (&sheet == &Main().ProtTabSheet) throw std::runtime_error("Protokoll kaputt");
    if (&sheet == &Main().GFEditorTabSheet) throw std::bad_alloc();
    Embedded.push_back(sheet.Name());
  };
  Main().FormShow();
  EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Protokoll kaputt\r\rstd::bad_alloc\r\rDie Datei " + IniPath() +
                                                       " ist keine gewöhnliche Datei\rEs gelten die "
                                                       "Voreinstellungen; die Datei bleibt, wie sie ist."});
  EXPECT_EQ(Embedded, (std::vector<std::string>{"MapTabSheet", "BattleOrderTabSheet", "ReconTabSheet"}));
  ExpectUsable();
  EXPECT_TRUE(Main().FormCloseQuery());
  EXPECT_TRUE(kuvtest::IsFifo(IniPath()));
}

}  // namespace
