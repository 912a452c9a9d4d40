// The edit history of the run: every change to GFs of both worlds as a step that
// can be undone and redone, with the GFs' states before and after.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <deque>
#include <vector>

#include "model/Coord.h"
#include "model/GF.h"

enum EEditGFKind : uint8_t {
  EditGFKindCut = 0,
  EditGFKindPaste = 1,
  EditGFKindEdit = 2,   // an edit on the GF editor page
  EditGFKindMerge = 3,  // taken over from another player's map
  EditGFKindNone = 255,
};

// One GF of one step. The copies are shared between neighbouring steps and never
// handed to a map: undo and redo store copies of them.
struct TEditGFOperation {
  // The GF that stood at the position before the operation; null for a cell that
  // held none (cut and paste record the empty GF the cell gave them instead).
  std::shared_ptr<const TGF> OldGF;
  // The GF the operation left there; null for a cell left without one.
  std::shared_ptr<const TGF> NewGF;
  std::optional<TIntegerPoint> Position;
  // The world: 1 Stygien, 2 Eldrien; 0 for none.
  uint8_t Plane = 0;
  uint8_t Kind = EditGFKindNone;
};

// Edits whose runs join into one step: typing in one text field.
enum class EEditRun : uint8_t { None, Notes };

struct TEditStep {
  // What the step did, for the menu ("Gelände", "Einfügen").
  std::string Caption;
  std::vector<TEditGFOperation> Operations;
  // The application-wide owner list before the step, and the owners it appended.
  size_t OwnerCountBefore = 0;
  std::vector<std::shared_ptr<TGFOwner>> AddedOwners;
  EEditRun Run = EEditRun::None;
};

// What an edit of one GF changed, as the menus name it ("Gelände", "Fluss", "Notizen").
std::string EditCaption(const TGF& before, const TGF& after);

class TEditHistory {
 public:
  static constexpr size_t DefaultLimit = 1000;

  explicit TEditHistory(size_t limit = DefaultLimit) : Limit(limit == 0 ? 1 : limit) {}
  TEditHistory(const TEditHistory&) = delete;
  TEditHistory& operator=(const TEditHistory&) = delete;

  // Appends a step and drops the steps that could have been redone. A step of a run
  // (Run not None) joins the newest step when that is of the same run, on the same
  // single GF, and the run was not ended: the newest step then ends in the new state.
  // The oldest steps go beyond the limit.
  void Record(TEditStep step);
  // The typing run ends (the field lost the focus): the next step stands alone.
  void EndRun() { RunOpen = false; }

  bool CanUndo() const { return Cursor > 0; }
  bool CanRedo() const { return Cursor < Steps.size(); }
  // The step the next undo (redo) takes back (makes again), or null.
  const TEditStep* NextUndo() const { return CanUndo() ? &Steps[Cursor - 1] : nullptr; }
  const TEditStep* NextRedo() const { return CanRedo() ? &Steps[Cursor] : nullptr; }
  // Moves back (forward) by one step and returns it; the caller puts each operation's
  // OldGF (NewGF) into its map. Null when there is none.
  const TEditStep* Undo();
  const TEditStep* Redo();

  // Steps that can be undone, oldest first, then those that can be redone.
  size_t Size() const { return Steps.size(); }
  size_t UndoCount() const { return Cursor; }
  const TEditStep& operator[](size_t i) const { return Steps[i]; }
  const TEditStep& back() const { return Steps.back(); }
  bool empty() const { return Steps.empty(); }
  void Clear();

  // Changes with every step recorded, undone or redone: the maps differ from any
  // earlier state with another revision.
  uint64_t Revision() const { return FRevision; }
  // The step the latest change recorded (or joined), undid or redid: the GFs it names
  // are the ones that changed. Null after Clear.
  const TEditStep* ChangedStep() const { return FChanged ? &Steps[*FChanged] : nullptr; }
  // Bytes held by the steps' GF copies and owners (shared copies counted once).
  size_t MemoryBytes() const;

  // Raised after every change of the history.
  std::function<void()> OnChange;

 private:
  void Changed();

  size_t Limit;
  std::deque<TEditStep> Steps;
  size_t Cursor = 0;  // steps before it can be undone
  bool RunOpen = false;
  uint64_t FRevision = 0;
  std::optional<size_t> FChanged;
};
