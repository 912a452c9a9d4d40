// The settings storage on SimpleIni.
#include "app/SettingsStorage.h"

// The file is plain ASCII text: no character conversion is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <filesystem>
#include <vector>

#include "files/AtomicFile.h"
#include "model/Coord.h"

// Deriving a named class from CSimpleIniA lets the header hold it through a forward declaration
// alone.
class TSettingsStorage::TIni : public CSimpleIniA {};

TSettingsStorage::TSettingsStorage(std::string fileName)
    : FFileName(std::move(fileName)), Ini(std::make_unique<TIni>()) {
  // SimpleIni then writes entries as "key=value", without spaces around the equals sign.
  Ini->SetSpaces(false);
}

TSettingsStorage::~TSettingsStorage() = default;

void TSettingsStorage::LoadForReading() {
  // Resetting first means any throw below leaves the storage empty, as the header promises.
  Ini->Reset();
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadRegularFile(FFileName, SizeLimit);
  } catch (const EFileOpenError&) {
    // Only open errors read as an empty file; other errors from ReadRegularFile propagate.
    return;
  }
  LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TSettingsStorage::LoadForWriting() {
  Ini->Reset();
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadRegularFile(FFileName, SizeLimit);
  } catch (const EFileOpenError&) {
    std::error_code ec;
    // An existing file that cannot be opened rethrows, so Save cannot replace keys that were never
    // loaded; a failed existence check counts as missing.
    if (std::filesystem::exists(FFileName, ec)) throw;
    return;
  }
  if (!LoadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    throw EKUVException("Die Datei " + FFileName + " kann nicht gelesen werden");
}

bool TSettingsStorage::LoadText(std::string_view text) {
  // LoadData merges into what is loaded, so the reset makes the text replace it.
  Ini->Reset();
  return Ini->LoadData(text.data(), text.size()) >= 0;
}

int32_t TSettingsStorage::ReadInteger(const char* key, int32_t fallback) const {
  const char* text = Ini->GetValue(Section.c_str(), key, nullptr);
  int32_t value = 0;
  if (!text || !TryStrToInt(text, value)) return fallback;
  return value;
}

void TSettingsStorage::WriteInteger(const char* key, int32_t value) {
  if (Ini->SetValue(Section.c_str(), key, std::to_string(value).c_str()) < 0)
    throw EKUVException("Die Einstellung " + std::string(key) + " kann nicht gespeichert werden");
}

std::string TSettingsStorage::Text() const {
  std::string text;
  if (Ini->Save(text) < 0) throw EKUVException("Die Datei " + FFileName + " kann nicht geschrieben werden");
  return text;
}

void TSettingsStorage::Save() const {
  // The text is built before the file is touched, so a failing Save in Text leaves the file as it
  // was.
  const std::string text = Text();
  TAtomicFile file(FFileName);
  file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  file.Commit();
}
