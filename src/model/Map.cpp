// The GF grid of one world.
#include "Map.h"

std::unique_ptr<TGF> TGFFactory::CreateGF(int32_t x, int32_t y) const {
  auto gf = std::make_unique<TGF>();
  gf->Coord = Factory->CreateCoordFromIndex(x, y);
  return gf;
}

// Any plane other than 1 is stored as 2.
TGFMap::TGFMap(int32_t plane) : Plane(plane == 1 ? 1 : 2) {
  if (Plane == 1)
    System = std::make_unique<TStygienCoordinateSystem>();
  else
    System = std::make_unique<TEldrienPostCollapseCoordinateSystem>();
  // The construction order matters: each factory keeps a reference to the object made before it.
  // The members are declared in the same order, so they are destroyed in reverse.
  CoordinateFactory = std::make_unique<TKUVCoordinateFactory>(*System);
  Factory = std::make_unique<TGFFactory>(*CoordinateFactory);
}

void TGFMap::CheckRange(int32_t x, int32_t y) {
  // The message names getElement even when the check comes from Store, setElement or getNeighbour.
  if (x < 0 || x >= Columns)
    throw EIllegalCoordException("Illegal Coordinate in TGFMap.getElement: x is " + std::to_string(x));
  if (y < 0 || y >= Rows)
    throw EIllegalCoordException("Illegal Coordinate in TGFMap.getElement: y is " + std::to_string(y));
}

TGF& TGFMap::getElement(int32_t x, int32_t y) {
  CheckRange(x, y);
  // Cells are laid out column by column: (2, 5) is cell 2 * 78 + 5 = 161.
  std::unique_ptr<TGF>& cell = Cells[Index(x, y)];
  if (!cell) {
    cell = Factory->CreateGF(x, y);
    ++Stored;
  }
  return *cell;
}

void TGFMap::Store(int32_t x, int32_t y, std::unique_ptr<TGF> gf) {
  CheckRange(x, y);
  if (!gf) return;
  std::unique_ptr<TGF>& cell = Cells[Index(x, y)];
  // The cell already owns this GF, so the second owner is released rather than deleting the
  // object.
  if (gf.get() == cell.get()) {
    (void)gf.release();
    return;
  }
  // Stored counts non-null cells; replacing an existing GF leaves the count unchanged.
  if (!cell) ++Stored;
  cell = std::move(gf);
}

void TGFMap::setElement(int32_t x, int32_t y, std::unique_ptr<TGF> gf) {
  CheckRange(x, y);
  if (!gf) return;
  std::unique_ptr<TGF>& cell = Cells[Index(x, y)];
  if (gf.get() == cell.get()) {
    // The cell's own GF handed back: it keeps a single owner.
    (void)gf.release();
    if (cell->IsEmpty()) {
      cell.reset();
      --Stored;
    }
    return;
  }
  // The count is first dropped for the old GF and raised again only when gf is kept. A replaced
  // cell therefore nets zero, and emptying a cell nets minus one.
  if (cell) --Stored;
  if (gf->IsEmpty()) {
    cell.reset();
    return;  // gf goes with its unique_ptr
  }
  cell = std::move(gf);
  ++Stored;
}

TGF& TGFMap::getNeighbour(int32_t x, int32_t y, int d) {
  int32_t tx = x;
  int32_t ty = y;
  // Diagonals 2 and 5 move only when both axes can move; otherwise the cell stays put. For
  // example, (0, 0) with d 5 returns (0, 0). Any d outside 0..5 also returns the cell.
  switch (d) {
    case 0: if (y > 0) ty = y - 1; break;
    case 1: if (x < Columns - 1) tx = x + 1; break;
    case 2: if (x < Columns - 1 && y < Rows - 1) { tx = x + 1; ty = y + 1; } break;
    case 3: if (y < Rows - 1) ty = y + 1; break;
    case 4: if (x > 0) tx = x - 1; break;
    case 5: if (x > 0 && y > 0) { tx = x - 1; ty = y - 1; } break;
    default: break;
  }
  // The neighbour is created if it was unset, like any getElement access.
  return getElement(tx, ty);
}
