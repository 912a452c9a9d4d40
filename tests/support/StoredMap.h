// What a map data file holds, read as the program reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/KUVFile.h"
#include "model/Map.h"
#include "support/MapFileWriter.h"

namespace kuvtest {

struct TStoredMap {
  std::vector<TTestGf> Stygien;
  std::vector<TTestGf> Eldrien;
};

// The Stygien and Eldrien GFs the file holds, in cell order.
inline TStoredMap ReadStoredMap(const std::string& fileName) {
  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile file(stygien, eldrien);
  file.GFOwnerList = &owners;
  file.Read(fileName);
  return {ToTestGfs(stygien), ToTestGfs(eldrien)};
}

// The terrain of KF 1 of Stygien's GF (50, 26), where the tests type; 0 when the file
// holds no such GF.
inline uint16_t StoredTerrain(const std::string& fileName) {
  for (const TTestGf& gf : ReadStoredMap(fileName).Stygien)
    if (gf.X == 50 && gf.Y == 26) return static_cast<uint16_t>(gf.K(1).Terrain);
  return 0;
}

}  // namespace kuvtest
