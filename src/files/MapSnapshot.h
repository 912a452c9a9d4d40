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
// only the cells it was told of, so a snapshot after a few edits costs little more
// than copying the GFs that changed. The first copy of every cell may be made ahead,
// a little at a time. All calls belong to the thread that changes the maps.
class TMapSnapshotter {
 public:
  TMapSnapshotter() = default;
  TMapSnapshotter(const TMapSnapshotter&) = delete;
  TMapSnapshotter& operator=(const TMapSnapshotter&) = delete;

  // The GF of a cell may have changed (plane 1 Stygien, 2 Eldrien).
  void Changed(uint8_t plane, TIntegerPoint position);
  // Copies up to `budget` cells that have no copy yet; true when all have one.
  bool Prime(const TGFMap& stygien, const TGFMap& eldrien, size_t budget);
  // The snapshot: the cells told of copied again, the rest copied for the first
  // time. With `compareAll` every cell is compared with its copy as well, for
  // changes nobody told of.
  TMapSnapshot Take(const TGFMap& stygien, const TGFMap& eldrien, bool compareAll = false);
  // GFs copied by the last Take.
  size_t LastCopies() const { return Copies; }

 private:
  struct TWorld {
    TMapSnapshot::TCells* Cells;
    std::vector<uint8_t> Stale;  // a cell told of since the last Take
    std::vector<size_t> StaleCells;
  };
  TWorld& World(uint8_t plane) { return plane == 1 ? Stygien : Eldrien; }
  void Copy(const TGFMap& map, TMapSnapshot::TCells& cells, size_t index);

  TMapSnapshot Last;
  TWorld Stygien{&Last.Stygien, {}, {}};
  TWorld Eldrien{&Last.Eldrien, {}, {}};
  // Cells of both worlds (Stygien first) below this have their first copy.
  size_t Primed = 0;
  size_t Copies = 0;
};
