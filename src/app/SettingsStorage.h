// The INI storage behind the settings file: sections of integer keys in one text
// file that is read whole, never above its size limit, and written atomically.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/RegularFile.h"

class TSettingsStorage {
 public:
  // Hand-edited text of a dozen numbers: anything near this size is no settings file.
  static constexpr uint64_t SizeLimit = MiB;

  explicit TSettingsStorage(std::string fileName);
  ~TSettingsStorage();
  TSettingsStorage(const TSettingsStorage&) = delete;
  TSettingsStorage& operator=(const TSettingsStorage&) = delete;

  const std::string& FileName() const { return FFileName; }

  // Reading: a missing file, or one that cannot be opened, reads as an empty one. A
  // file that is no regular file (ENotRegularFileError), is larger than SizeLimit
  // (EFileTooLargeError) or cannot be read also leaves the storage empty, but raises.
  void LoadForReading();
  // Writing keeps what the file holds; only a missing file starts empty. Raises when
  // the file is there but cannot be taken in.
  void LoadForWriting();
  // The storage as the text holds it; false when the text is no INI text.
  bool LoadText(std::string_view text);

  // The section that ReadInteger and WriteInteger use.
  std::string Section;
  // The value of key in the current section; `fallback` when it is missing or not an
  // integer.
  int32_t ReadInteger(const char* key, int32_t fallback) const;
  void WriteInteger(const char* key, int32_t value);
  // The storage as text, as Save writes it.
  std::string Text() const;
  // Writes the file atomically; raises an error naming the file when it cannot.
  void Save() const;

 private:
  class TIni;
  const std::string FFileName;
  std::unique_ptr<TIni> Ini;
};
