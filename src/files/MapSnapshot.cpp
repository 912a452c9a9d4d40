// Snapshots of the maps and their writing.
#include "files/MapSnapshot.h"

#include <algorithm>

#include "files/AtomicFile.h"
#include "files/KUVFile.h"

namespace {

// Number of cells in one world. Stale and each TCells vector hold this many entries, and Primed
// counts up to twice this across both worlds.
constexpr size_t CellsPerWorld = static_cast<size_t>(TGFMap::Columns) * TGFMap::Rows;

// Column after column: with Rows of 10, cell (2, 3) gets index 2 * 10 + 3 = 23. Peek below turns
// such an index back into x and y.
size_t CellIndex(int32_t x, int32_t y) { return static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y); }

const TGF* Peek(const TGFMap& map, size_t index) {
  return map.Peek(static_cast<int32_t>(index / TGFMap::Rows), static_cast<int32_t>(index % TGFMap::Rows));
}

// The lambda holds the vector by reference, so the snapshot must outlive the lookup. An index past
// the vector's end reads as an empty cell.
TCellLookup CellsOf(const TMapSnapshot::TCells& cells) {
  return [&cells](int32_t x, int32_t y) -> const TGF* {
    const size_t i = CellIndex(x, y);
    return i < cells.size() ? cells[i].get() : nullptr;
  };
}

}  // namespace

void TMapSnapshot::WriteTo(TByteSink& sink) const { WriteMapDataTo(sink, CellsOf(Stygien), CellsOf(Eldrien)); }

void TMapSnapshot::Write(const std::string& fileName) const {
  TAtomicFile file(fileName);
  WriteTo(file);
  file.Commit();
}

// A cell outside the grid is ignored. The Stale flag keeps a cell that is reported twice from
// entering StaleCells twice. Stale is sized on the first report for its world.
void TMapSnapshotter::Changed(uint8_t plane, TIntegerPoint position) {
  if (!TGFMap::InGrid(position.X, position.Y)) return;
  TWorld& world = World(plane);
  if (world.Stale.empty()) world.Stale.assign(CellsPerWorld, 0);
  const size_t index = CellIndex(position.X, position.Y);
  if (world.Stale[index]) return;
  world.Stale[index] = 1;
  world.StaleCells.push_back(index);
}

void TMapSnapshotter::Copy(const TGFMap& map, TMapSnapshot::TCells& cells, size_t index) {
  const TGF* gf = Peek(map, index);
  // Always a new copy: the old one may still be written by another thread.
  cells[index] = gf ? std::make_shared<const TGF>(*gf) : nullptr;
  // Counts only GFs that were duplicated, not cells that were set to null.
  if (gf) ++Copies;
}

bool TMapSnapshotter::Prime(const TGFMap& stygien, const TGFMap& eldrien, size_t budget) {
  Last.Stygien.resize(CellsPerWorld);
  Last.Eldrien.resize(CellsPerWorld);
  // One running position covers both worlds. With a budget of 100 and Primed at CellsPerWorld -
  // 30, the last 30 Stygien cells and the first 70 Eldrien cells are copied. The min keeps a large
  // budget from running past the end.
  const size_t end = std::min(2 * CellsPerWorld, Primed + budget);
  for (; Primed < end; ++Primed) {
    if (Primed < CellsPerWorld)
      Copy(stygien, Last.Stygien, Primed);
    else
      Copy(eldrien, Last.Eldrien, Primed - CellsPerWorld);
  }
  return Primed == 2 * CellsPerWorld;
}

TMapSnapshot TMapSnapshotter::Take(const TGFMap& stygien, const TGFMap& eldrien, bool compareAll) {
  Copies = 0;
  // Cells not primed yet get their first copy below anyway.
  const size_t primed = Primed;
  Prime(stygien, eldrien, 2 * CellsPerWorld);
  for (TWorld* world : {&Stygien, &Eldrien}) {
    const TGFMap& map = world == &Stygien ? stygien : eldrien;
    const size_t offset = world == &Stygien ? 0 : CellsPerWorld;
    for (const size_t index : world->StaleCells) {
      // The offset places an Eldrien index in the shared Primed range. The flag is cleared either
      // way, so a later Changed call registers the cell again.
      if (offset + index < primed) Copy(map, *world->Cells, index);
      world->Stale[index] = 0;
    }
    world->StaleCells.clear();
    if (!compareAll) continue;
    for (size_t index = 0; index < CellsPerWorld; ++index) {
      const TGF* gf = Peek(map, index);
      const std::shared_ptr<const TGF>& copy = (*world->Cells)[index];
      // Catches changes nobody reported. A cell is copied again when the map has a GF and the copy
      // is missing or differs, or when the map has none but a copy is left.
      if (gf ? !copy || !SameContents(*gf, *copy) : copy != nullptr) Copy(map, *world->Cells, index);
    }
  }
  // Returns a copy of Last whose vectors share the GF objects, which is why Copy replaces the
  // pointer instead of changing the GF.
  return Last;
}
