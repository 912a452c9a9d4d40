// Snapshots of the maps and their writing.
#include "files/MapSnapshot.h"

#include "files/AtomicFile.h"
#include "files/KUVFile.h"

namespace {

size_t CellIndex(int32_t x, int32_t y) { return static_cast<size_t>(x) * TGFMap::Rows + static_cast<size_t>(y); }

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

TMapSnapshot TMapSnapshotter::Take(const TGFMap& stygien, const TGFMap& eldrien) {
  Copies = 0;
  Update(stygien, Last.Stygien);
  Update(eldrien, Last.Eldrien);
  return Last;
}

void TMapSnapshotter::Update(const TGFMap& map, TMapSnapshot::TCells& cells) {
  cells.resize(static_cast<size_t>(TGFMap::Columns) * TGFMap::Rows);
  for (int32_t x = 0; x < TGFMap::Columns; ++x)
    for (int32_t y = 0; y < TGFMap::Rows; ++y) {
      std::shared_ptr<const TGF>& copy = cells[CellIndex(x, y)];
      const TGF* gf = map.Peek(x, y);
      if (!gf) {
        copy.reset();
      } else if (!copy || !SameContents(*gf, *copy)) {
        // A new copy: the old one may still be written by another thread.
        copy = std::make_shared<const TGF>(*gf);
        ++Copies;
      }
    }
}
