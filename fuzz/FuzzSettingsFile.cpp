// libFuzzer target: the settings file on arbitrary text. It is read as the program
// reads it, its twelve values are written back as the program writes them at the end,
// and reading the written file must give the same values again.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/SettingsStorage.h"

namespace {

struct TKey {
  const char* Section;
  const char* Key;
};
constexpr std::array<TKey, 12> Keys{{
    {"ExportRegion", "StygienUpperLeftX"},  {"ExportRegion", "StygienUpperLeftY"},
    {"ExportRegion", "StygienLowerRightX"}, {"ExportRegion", "StygienLowerRightY"},
    {"ExportRegion", "EldrienUpperLeftX"},  {"ExportRegion", "EldrienUpperLeftY"},
    {"ExportRegion", "EldrienLowerRightX"}, {"ExportRegion", "EldrienLowerRightY"},
    {"StartRegion", "StygienX"},            {"StartRegion", "StygienY"},
    {"StartRegion", "EldrienX"},            {"StartRegion", "EldrienY"},
}};

// A folder of its own in memory where there is one, so that writing costs no disk.
const std::string& FileName() {
  static const std::string name = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "fuzz_settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    static const std::string folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
    return folder + "/KuvManager.ini";
  }();
  return name;
}

std::array<int32_t, 12> Values(TSettingsStorage& storage) {
  std::array<int32_t, 12> values{};
  for (size_t i = 0; i < Keys.size(); ++i) {
    storage.Section = Keys[i].Section;
    values[i] = storage.ReadInteger(Keys[i].Key, static_cast<int32_t>(1000 + i));
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(FileName(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TSettingsStorage storage(FileName());
  try {
    storage.LoadForReading();
  } catch (const EKUVException&) {
    return 0;  // refused, as a file too large is
  }
  std::array<int32_t, 12> values = Values(storage);
  for (int32_t& value : values) value = static_cast<int32_t>(static_cast<uint32_t>(value) * 7u + 1u);
  try {
    storage.LoadForWriting();
  } catch (const EKUVException&) {
    return 0;  // text SimpleIni cannot take: the program reports it and writes nothing
  }
  for (size_t i = 0; i < Keys.size(); ++i) {
    storage.Section = Keys[i].Section;
    storage.WriteInteger(Keys[i].Key, values[i]);
  }
  storage.Save();

  TSettingsStorage again(FileName());
  again.LoadForReading();
  if (Values(again) != values) std::abort();
  return 0;
}
