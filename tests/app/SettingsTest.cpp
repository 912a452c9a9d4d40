// The settings file: defaults, values as stored, malformed values, the written file
// and the keys of others.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "AppFixture.h"
#include "files/RegularFile.h"
#include "support/TestFiles.h"
#include "support/UnusualFiles.h"

namespace {

namespace fs = std::filesystem;
using apptest::AppTest;

// Fixture that drives the settings reader and writer directly, without starting the program: two
// standalone views are wired into a TKuvManagerSetting that points at KuvManager.ini in a
// temporary folder.
class SettingsTest : public testing::Test {
 protected:
  // Puts the views on the default GFs, Stygien 50,26 and Eldrien 50,25, which later tests expect
  // whenever a key is missing or rejected.
  void SetUp() override {
    Stygien.CenterOn(50, 26);
    Eldrien.CenterOn(50, 25);
    Eldrien.SelectCell(50, 25);
    Settings.StygienMapEditor = &Stygien;
    Settings.EldrienMapEditor = &Eldrien;
  }
  // Clears the injected file fault, so a refusal set by one test does not reach the tests that
  // follow.
  void TearDown() override { SetAtomicFileFault(nullptr); }
  // Replaces the whole file; the temporary stream is flushed and closed at the end of the
  // statement, before any read.
  void WriteIni(const std::string& text) { std::ofstream(Ini) << text; }

  // The members are initialised in declaration order: Ini is built from Dir, and Settings from
  // Ini, so this order must stay.
  kuvtest::TTempDir Dir;
  std::string Ini = Dir / "KuvManager.ini";
  TGFMapEditor Stygien;
  TGFMapEditor Eldrien;
  TKuvManagerSetting Settings{Ini};
};

// Where a view stands after CenterOn(x, y).
std::pair<int, int> CentredOn(int32_t x, int32_t y) {
  // A fresh view centred on the same GF gives the expected scroll positions, so the tests need not
  // repeat the scroll arithmetic.
  TGFMapEditor view;
  view.CenterOn(x, y);
  return {view.HorzScrollBar.Position(), view.VertScrollBar.Position()};
}
std::pair<int, int> Position(const TGFMapEditor& view) {
  return {view.HorzScrollBar.Position(), view.VertScrollBar.Position()};
}

// A read without a file resets the selection and both export corners to the defaults, even after
// earlier changes such as 1,2 and 3,4, and it does not create the file.
TEST_F(SettingsTest, WithoutAFileBothViewsStartOnTheirDefaultGF) {
  Stygien.SelectCell(1, 2);
  Stygien.ExportRegionUpperLeft() = {3, 4};
  Settings.ReadSettings();
  EXPECT_EQ(Stygien.SelectedCell(), (TIntegerPoint{50, 26}));
  EXPECT_EQ(Stygien.ExportRegionUpperLeft(), (TIntegerPoint{50, 26}));
  EXPECT_EQ(Stygien.ExportRegionLowerRight(), (TIntegerPoint{50, 26}));
  EXPECT_EQ(Position(Stygien), CentredOn(50, 26));
  EXPECT_EQ(Eldrien.SelectedCell(), (TIntegerPoint{50, 25}));
  EXPECT_EQ(Eldrien.ExportRegionUpperLeft(), (TIntegerPoint{50, 25}));
  EXPECT_EQ(Eldrien.ExportRegionLowerRight(), (TIntegerPoint{50, 25}));
  EXPECT_EQ(Position(Eldrien), CentredOn(50, 25));
  EXPECT_FALSE(fs::exists(Ini));
}

// Writing stores the values as they are: the corner -1,0 is written as -1 and is only brought into
// the grid when the file is read back.
TEST_F(SettingsTest, TheWrittenFileHoldsTheTwelveKeysInOrder) {
  Stygien.SetExportRegionUpperLeft({40, 20});
  Stygien.SetExportRegionLowerRight({45, 22});
  Eldrien.SetExportRegionUpperLeft({-1, 0});
  Stygien.SelectCell(100, 77);
  Eldrien.SelectCell(0, 3);
  Settings.WriteSettings();
  EXPECT_EQ(kuvtest::ReadText(Ini),
            "[ExportRegion]\n"
            "StygienUpperLeftX=40\n"
            "StygienUpperLeftY=20\n"
            "StygienLowerRightX=45\n"
            "StygienLowerRightY=22\n"
            "EldrienUpperLeftX=-1\n"
            "EldrienUpperLeftY=0\n"
            "EldrienLowerRightX=50\n"
            "EldrienLowerRightY=26\n"
            "\n"
            "\n"
            "[StartRegion]\n"
            "StygienX=100\n"
            "StygienY=77\n"
            "EldrienX=0\n"
            "EldrienY=3\n");

  // Read back into other views: the same state, with the corner outside the grid
  // brought into it.
  TGFMapEditor stygien, eldrien;
  TKuvManagerSetting again(Ini);
  again.StygienMapEditor = &stygien;
  again.EldrienMapEditor = &eldrien;
  again.ReadSettings();
  EXPECT_EQ(stygien.ExportRegionLowerRight(), (TIntegerPoint{45, 22}));
  EXPECT_EQ(eldrien.ExportRegionUpperLeft(), (TIntegerPoint{0, 0}));
  EXPECT_EQ(stygien.SelectedCell(), (TIntegerPoint{100, 77}));
  EXPECT_EQ(eldrien.SelectedCell(), (TIntegerPoint{0, 3}));
}

// Export corners are kept inside the grid like the start GF: a region far beyond it
// would give a page of millions of points.
TEST_F(SettingsTest, ExportCornersOutsideTheGridAreReadIntoIt) {
  // Each coordinate is clamped to 0..100 horizontally and 0..77 vertically: -5 and the smallest
  // int32 give 0, 1000000 gives 100, 100000 gives 77, and 101,78 gives 100,77.
  WriteIni("[ExportRegion]\nStygienUpperLeftX=-5\nStygienUpperLeftY=-2147483648\nStygienLowerRightX=1000000\n"
           "StygienLowerRightY=100000\nEldrienUpperLeftX=101\nEldrienUpperLeftY=78\nEldrienLowerRightX=100\n"
           "EldrienLowerRightY=77\n");
  Settings.ReadSettings();
  EXPECT_EQ(Stygien.ExportRegionUpperLeft(), (TIntegerPoint{0, 0}));
  EXPECT_EQ(Stygien.ExportRegionLowerRight(), (TIntegerPoint{100, 77}));
  EXPECT_EQ(Eldrien.ExportRegionUpperLeft(), (TIntegerPoint{100, 77}));
  EXPECT_EQ(Eldrien.ExportRegionLowerRight(), (TIntegerPoint{100, 77}));
}

// Values outside the grid select its last column or row, and the view centres on that
// GF, not on a blank area beyond it.
TEST_F(SettingsTest, AStartOutsideTheGridSelectsAndCentresTheClampedGF) {
  // StygienX=120 becomes 100, which puts the horizontal scroll bar at its maximum; EldrienY=90
  // becomes 77, so the view centres on 40,77 and not on 40,90.
  WriteIni("[StartRegion]\nStygienX=120\nStygienY=30\nEldrienX=40\nEldrienY=90\n");
  Settings.ReadSettings();
  EXPECT_EQ(Stygien.SelectedCell(), (TIntegerPoint{100, 30}));
  EXPECT_EQ(Stygien.HorzScrollBar.Position(), Stygien.HorzScrollBar.Max());
  EXPECT_EQ(Position(Stygien), CentredOn(100, 30));
  EXPECT_EQ(Eldrien.SelectedCell(), (TIntegerPoint{40, 77}));
  EXPECT_EQ(Position(Eldrien), CentredOn(40, 77));
  EXPECT_NE(Position(Eldrien), CentredOn(40, 90));
}

// An upper left corner that lies below and to the right of the lower right corner is neither
// swapped nor rejected.
TEST_F(SettingsTest, AReversedExportRegionIsTakenUnchanged) {
  WriteIni(
      "[ExportRegion]\nEldrienUpperLeftX=60\nEldrienUpperLeftY=40\nEldrienLowerRightX=55\nEldrienLowerRightY=30\n");
  Settings.ReadSettings();
  EXPECT_EQ(Eldrien.ExportRegionUpperLeft(), (TIntegerPoint{60, 40}));
  EXPECT_EQ(Eldrien.ExportRegionLowerRight(), (TIntegerPoint{55, 30}));
}

// Each text is written as EldrienY and read again; anything that is not a whole int32 falls back
// to the default row 25.
TEST_F(SettingsTest, ValuesThatAreNotIntegersGiveTheDefault) {
  struct TCase {
    const char* Text;
    int32_t Expected;
  };
  // Surrounding spaces and a plus sign are accepted, a $ prefix reads hexadecimal ($1A is 26), and
  // 99999999999 overflows int32 and so gives the default.
  const TCase cases[] = {{"abc", 25}, {"", 25},   {"12abc", 25},  {"1.5", 25}, {"99999999999", 25},
                         {"7", 7},    {"-3", -3}, {"  17  ", 17}, {"+4", 4},   {"$1A", 26}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.Text + "\"");
    WriteIni(std::string("[StartRegion]\nEldrienX=5\nEldrienY=") + c.Text + "\n");
    Settings.ReadSettings();
    // The expected value is clamped like the reader's value: -3 selects row 0.
    EXPECT_EQ(Eldrien.SelectedCell(), (TIntegerPoint{5, std::clamp(c.Expected, 0, 77)}));
    EXPECT_EQ(Position(Eldrien), CentredOn(5, std::clamp(c.Expected, 0, 77)));
  }
}

// Comments, foreign sections and unknown keys inside a known section survive a write; the known
// key is replaced in place, and the missing keys follow it with their current values.
TEST_F(SettingsTest, KeysAndSectionsOfOthersAreKept) {
  WriteIni(
      "; von Hand\n"
      "[Fenster]\n"
      "Breite=1024\n"
      "\n"
      "[ExportRegion]\n"
      "Notiz=bleibt\n"
      "StygienUpperLeftX=7\n");
  Settings.ReadSettings();
  EXPECT_EQ(Stygien.ExportRegionUpperLeft().X, 7);
  Stygien.ExportRegionUpperLeft().X = 8;
  Settings.WriteSettings();
  const std::string text = kuvtest::ReadText(Ini);
  EXPECT_NE(text.find("; von Hand"), std::string::npos) << text;
  EXPECT_NE(text.find("[Fenster]\nBreite=1024\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Notiz=bleibt\nStygienUpperLeftX=8\nStygienUpperLeftY=26\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("StygienUpperLeftX=7"), std::string::npos) << text;
  EXPECT_NE(text.find("[StartRegion]\nStygienX=50\n"), std::string::npos) << text;
}

// The refusal comes at the create step with EROFS; the error names the path and the system's text
// for the errno, and no file is left behind.
TEST_F(SettingsTest, AFileThatCannotBeWrittenRaisesAnErrorNamingIt) {
  SetAtomicFileFault(&apptest::RefuseStep<EAtomicFileStep::Create, EROFS>);
  try {
    Settings.WriteSettings();
    FAIL() << "no error";
  } catch (const EKUVException& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + Ini + "\": Read-only file system");
  }
  EXPECT_FALSE(fs::exists(Ini));
}

// A folder, a FIFO or a file above 1 MiB is not read: the views get the defaults,
// then the refusal is raised; writing refuses it too and leaves it as it is.
TEST_F(SettingsTest, AFileThatIsNoRegularFileOrTooLargeGivesDefaultsAndIsNotReplaced) {
  // Each case turns the settings path into something that is not a small regular file; remove_all
  // clears what the previous case made, such as a folder.
  const auto folder = [](const std::string& path) { fs::create_directory(path); };
  const auto large = [](const std::string& path) { std::ofstream(path) << std::string(MiB + 1, '\n'); };
  struct TCase {
    const char* Name;
    std::function<void(const std::string&)> Make;
    std::string Refusal;
    std::function<bool(const std::string&)> Unchanged;
  };
  const TCase cases[] = {
      {"Folder", folder, " ist keine gewöhnliche Datei", [](const std::string& p) { return fs::is_directory(p); }},
      {"Fifo", kuvtest::MakeFifo, " ist keine gewöhnliche Datei", kuvtest::IsFifo},
      {"AboveOneMiB", large, " ist größer als 1 MiB und wird nicht gelesen",
       [](const std::string& p) { return fs::file_size(p) == MiB + 1; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(Ini);
    c.Make(Ini);
    // Non-default values are set first, so the test shows that the read restores the defaults
    // before it throws.
    Stygien.SelectCell(3, 3);
    Eldrien.ExportRegionUpperLeft() = {1, 2};
    try {
      Settings.ReadSettings();
      ADD_FAILURE() << "no error";
    } catch (const EKUVException& e) {
      EXPECT_EQ(std::string(e.what()),
                "Die Datei " + Ini + c.Refusal + "\rEs gelten die Voreinstellungen; die Datei bleibt, wie sie ist.");
    }
    EXPECT_EQ(Stygien.SelectedCell(), (TIntegerPoint{50, 26}));
    EXPECT_EQ(Eldrien.ExportRegionUpperLeft(), (TIntegerPoint{50, 25}));
    // The write must refuse as well; the Unchanged check then confirms that the folder, the FIFO
    // or the large file is still there as it was.
    EXPECT_THROW(Settings.WriteSettings(), EKUVException);
    EXPECT_TRUE(c.Unchanged(Ini));
  }
}

// A missing view is a programming error: with either editor pointer null, both the read and the
// write throw std::logic_error.
TEST_F(SettingsTest, BothViewsAreNeeded) {
  Settings.EldrienMapEditor = nullptr;
  EXPECT_THROW(Settings.ReadSettings(), std::logic_error);
  EXPECT_THROW(Settings.WriteSettings(), std::logic_error);
}

// At the end of a run the settings come from the views as the user left them.
TEST_F(AppTest, SettingsAreReadAtShowAndWrittenAtTheEnd) {
  // Only Stygien's start GF is given; Eldrien keeps its default of 50,25.
  std::ofstream(IniPath()) << "[StartRegion]\nStygienX=20\nStygienY=21\n";
  Start();
  EXPECT_EQ(StygienView().SelectedCell(), (TIntegerPoint{20, 21}));
  EXPECT_EQ(EldrienView().SelectedCell(), (TIntegerPoint{50, 25}));
  StygienView().SelectCell(22, 23);
  EldrienView().SetExportRegionLowerRight({60, 30});
  // Closing writes the settings from the views as the user left them and then releases the
  // settings object.
  ASSERT_TRUE(Main().FormCloseQuery());
  EXPECT_FALSE(Main().Settings);
  const std::string text = kuvtest::ReadText(IniPath());
  EXPECT_NE(text.find("EldrienLowerRightX=60\nEldrienLowerRightY=30\n"), std::string::npos) << text;
  EXPECT_NE(text.find("StygienX=22\nStygienY=23\n"), std::string::npos) << text;
}

}  // namespace
