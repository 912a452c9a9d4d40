// Copies of both worlds' GFs taken on the event loop, which another thread may then
// write as a map data file while the maps go on changing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/ValueStream.h"
#include "model/Map.h"

// Both worlds as shared, never changed copies of their stored GFs.
struct TMapSnapshot {
  // Columns * Rows cells of a world, column after column (x * Rows + y); null where
  // the map stores no GF.
  using TCells = std::vector<std::shared_ptr<const TGF>>;
  TCells Stygien;
  TCells Eldrien;

  // The map data file's bytes: those TKUVMapDataFile::WriteTo gives for the maps.
  void WriteTo(TByteSink& sink) const;
  // The map data file, written atomically.
  void Write(const std::string& fileName) const;
};

// Takes snapshots of two maps. It keeps the copies of the last one and copies again
// only the GFs that differ from them, so a snapshot after a few edits costs a pass of
// comparisons over the maps and a copy of the GFs that changed.
class TMapSnapshotter {
 public:
  // Reads the maps; call it on the thread that changes them.
  TMapSnapshot Take(const TGFMap& stygien, const TGFMap& eldrien);
  // GFs copied by the last Take.
  size_t LastCopies() const { return Copies; }

 private:
  void Update(const TGFMap& map, TMapSnapshot::TCells& cells);

  TMapSnapshot Last;
  size_t Copies = 0;
};
