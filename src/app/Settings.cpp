// The settings file on SimpleIni.
#include "app/Settings.h"

// The file is plain ASCII text: no character conversion is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "files/AtomicFile.h"
#include "model/Coord.h"

namespace {

constexpr const char* ExportRegionSection = "ExportRegion";
constexpr const char* StartRegionSection = "StartRegion";

// The eight export-region keys in the order they are read and written.
struct TRegionKey {
  const char* Key;
  bool Stygien;
  bool UpperLeft;
  bool X;
};
constexpr std::array<TRegionKey, 8> RegionKeys{{
    {"StygienUpperLeftX", true, true, true},
    {"StygienUpperLeftY", true, true, false},
    {"StygienLowerRightX", true, false, true},
    {"StygienLowerRightY", true, false, false},
    {"EldrienUpperLeftX", false, true, true},
    {"EldrienUpperLeftY", false, true, false},
    {"EldrienLowerRightX", false, false, true},
    {"EldrienLowerRightY", false, false, false},
}};

// The defaults: the GF "A+0" of each world.
constexpr TIntegerPoint StygienDefault{50, 26};
constexpr TIntegerPoint EldrienDefault{50, 25};

int32_t DefaultOf(bool stygien, bool x) {
  const TIntegerPoint p = stygien ? StygienDefault : EldrienDefault;
  return x ? p.X : p.Y;
}

int32_t& Coordinate(TGFMapEditor& view, const TRegionKey& key) {
  TIntegerPoint& corner = key.UpperLeft ? view.ExportRegionUpperLeft() : view.ExportRegionLowerRight();
  return key.X ? corner.X : corner.Y;
}

}  // namespace

// INI storage over one file, with a current section. Each read or write of the
// settings loads the file once, so values and keys of others are kept.
class TKuvManagerSetting::TStorage {
 public:
  explicit TStorage(std::string fileName) : FileName(std::move(fileName)) { Ini.SetSpaces(false); }

  // Reading: a missing or unreadable file reads as an empty one.
  void LoadForReading() {
    Ini.Reset();
    try {
      const std::vector<uint8_t> bytes = ReadWholeFile(FileName);
      Ini.LoadData(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } catch (const EKUVException&) {
    }
  }
  // Writing keeps what the file holds; only a missing file starts empty.
  void LoadForWriting() {
    Ini.Reset();
    std::vector<uint8_t> bytes;
    try {
      bytes = ReadWholeFile(FileName);
    } catch (const EFileOpenError&) {
      if (std::filesystem::exists(FileName)) throw;
      return;
    }
    if (Ini.LoadData(reinterpret_cast<const char*>(bytes.data()), bytes.size()) < 0)
      throw EKUVException("Die Datei " + FileName + " kann nicht gelesen werden");
  }

  // The value of key in the current section; the default when it is missing or not
  // an integer.
  int32_t ReadInteger(const char* key, int32_t fallback) const {
    const char* text = Ini.GetValue(Section.c_str(), key, nullptr);
    int32_t value = 0;
    if (!text || !TryStrToInt(text, value)) return fallback;
    return value;
  }
  void WriteInteger(const char* key, int32_t value) {
    if (Ini.SetValue(Section.c_str(), key, std::to_string(value).c_str()) < 0)
      throw EKUVException("Die Einstellung " + std::string(key) + " kann nicht gespeichert werden");
  }
  void Save() {
    std::string text;
    if (Ini.Save(text) < 0) throw EKUVException("Die Datei " + FileName + " kann nicht geschrieben werden");
    TAtomicFile file(FileName);
    file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    file.Commit();
  }

  const std::string FileName;
  std::string Section;

 private:
  CSimpleIniA Ini;
};

TKuvManagerSetting::TKuvManagerSetting(std::string fileName)
    : Storage(std::make_unique<TStorage>(std::move(fileName))) {}

TKuvManagerSetting::~TKuvManagerSetting() = default;

const std::string& TKuvManagerSetting::FileName() const { return Storage->FileName; }

void TKuvManagerSetting::ReadSettings() {
  if (!StygienMapEditor || !EldrienMapEditor) throw std::logic_error("TKuvManagerSetting needs both map views");
  Storage->LoadForReading();

  Storage->Section = ExportRegionSection;
  for (const TRegionKey& key : RegionKeys) {
    TGFMapEditor& view = key.Stygien ? *StygienMapEditor : *EldrienMapEditor;
    // Stored as they are: neither normalised nor drawn here.
    Coordinate(view, key) = Storage->ReadInteger(key.Key, DefaultOf(key.Stygien, key.X));
  }

  Storage->Section = StartRegionSection;
  const auto start = [&](TGFMapEditor& view, const char* keyX, const char* keyY, TIntegerPoint fallback) {
    const int32_t x = Storage->ReadInteger(keyX, fallback.X);
    const int32_t y = Storage->ReadInteger(keyY, fallback.Y);
    view.SelectCell(x, y);
    // On the selection as clamped into the grid: a row past the last would centre a blank.
    view.CenterOn(view.SelectedCell().X, view.SelectedCell().Y);
  };
  start(*StygienMapEditor, "StygienX", "StygienY", StygienDefault);
  start(*EldrienMapEditor, "EldrienX", "EldrienY", EldrienDefault);
}

void TKuvManagerSetting::WriteSettings() {
  if (!StygienMapEditor || !EldrienMapEditor) throw std::logic_error("TKuvManagerSetting needs both map views");
  Storage->LoadForWriting();

  Storage->Section = ExportRegionSection;
  for (const TRegionKey& key : RegionKeys)
    Storage->WriteInteger(key.Key, Coordinate(key.Stygien ? *StygienMapEditor : *EldrienMapEditor, key));

  Storage->Section = StartRegionSection;
  const TIntegerPoint stygien = StygienMapEditor->SelectedCell();
  const TIntegerPoint eldrien = EldrienMapEditor->SelectedCell();
  Storage->WriteInteger("StygienX", stygien.X);
  Storage->WriteInteger("StygienY", stygien.Y);
  Storage->WriteInteger("EldrienX", eldrien.X);
  Storage->WriteInteger("EldrienY", eldrien.Y);

  Storage->Save();
}
