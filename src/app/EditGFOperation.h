// One entry of the undo history of GF cut and paste.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "model/Coord.h"
#include "model/GF.h"

enum EEditGFKind : uint8_t {
  EditGFKindCut = 0,
  EditGFKindPaste = 1,
  EditGFKindNone = 255,
};

struct TEditGFOperation {
  // Copy of the GF that stood at the position before the operation; undo puts this
  // very object back into the map.
  std::unique_ptr<TGF> OldGF;
  // What the operation put there; kept for the record, undo does not use it.
  std::unique_ptr<TGF> NewGF;
  std::optional<TIntegerPoint> Position;
  // The world: 1 Stygien, 2 Eldrien; 0 for none.
  uint8_t Plane = 0;
  uint8_t Kind = EditGFKindNone;
};
