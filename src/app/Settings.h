// The settings file "KuvManager.ini": export region and start GF of both map views.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "views/GFMap.h"

class TSettingsStorage;

class TKuvManagerSetting {
 public:
  static constexpr const char* DefaultFileName = "./KuvManager.ini";

  // Binds the storage to the file; opens nothing yet.
  explicit TKuvManagerSetting(std::string fileName = DefaultFileName);
  ~TKuvManagerSetting();
  TKuvManagerSetting(const TKuvManagerSetting&) = delete;
  TKuvManagerSetting& operator=(const TKuvManagerSetting&) = delete;

  const std::string& FileName() const;

  // The map page's views; not owned. Both must be set before reading or writing.
  TGFMapEditor* StygienMapEditor = nullptr;
  TGFMapEditor* EldrienMapEditor = nullptr;

  // Sets both views' export regions as stored, selects each view's start GF and
  // centres the view on it. Missing or malformed values give their defaults. A file
  // that is no regular file or is larger than 1 MiB is not read: the defaults are set,
  // then the error is raised.
  void ReadSettings();
  // Writes the twelve values from the views; keys and sections of others stay.
  // Raises an error naming the file when it cannot be written.
  void WriteSettings();

 private:
  std::unique_ptr<TSettingsStorage> Storage;
};
