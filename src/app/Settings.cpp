// The settings file: its twelve values to and from the map views.
#include "app/Settings.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/SettingsStorage.h"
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

TKuvManagerSetting::TKuvManagerSetting(std::string fileName)
    : Storage(std::make_unique<TSettingsStorage>(std::move(fileName))) {}

TKuvManagerSetting::~TKuvManagerSetting() = default;

const std::string& TKuvManagerSetting::FileName() const { return Storage->FileName(); }

void TKuvManagerSetting::ReadSettings() {
  if (!StygienMapEditor || !EldrienMapEditor) throw std::logic_error("TKuvManagerSetting needs both map views");
  // A file refused for its kind or size reads as an empty one: the defaults apply, the
  // file stays as it is, and the refusal is raised once the views are set.
  std::string refusal;
  try {
    Storage->LoadForReading();
  } catch (const EKUVException& e) {
    refusal = e.what();
  }

  Storage->Section = ExportRegionSection;
  for (const TRegionKey& key : RegionKeys) {
    TGFMapEditor& view = key.Stygien ? *StygienMapEditor : *EldrienMapEditor;
    // Kept inside the grid like the start GF, but neither normalised nor drawn here.
    const int32_t last = key.X ? TGFMap::Columns - 1 : TGFMap::Rows - 1;
    Coordinate(view, key) = std::clamp(Storage->ReadInteger(key.Key, DefaultOf(key.Stygien, key.X)), 0, last);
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

  if (!refusal.empty())
    throw EKUVException(refusal + "\r" + "Es gelten die Voreinstellungen; die Datei bleibt, wie sie ist.");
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
