// Taking over a fellow player's map: the other map data file is read completely, then
// GF by GF what it knows and mine lacks is planned as changes, which the program
// applies as one undo step and kuvtool applies headless.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Map.h"

// The other player's map data file, read completely into maps of its own.
struct TOtherMapFile {
  std::string FileName;
  int32_t Version = 0;
  TGFOwnerList Owners;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};

  const TGFMap& World(uint8_t plane) const { return plane == 1 ? Stygien : Eldrien; }
};

// Reads a map data file of any version the reader knows (1 to 7). Raises the reader's
// error; nothing of the caller's is touched either way.
std::unique_ptr<TOtherMapFile> ReadOtherMapFile(const std::string& fileName);

// What merging one GF of theirs into mine did.
struct TGFMergeResult {
  bool TakenWhole = false;
  int KFsFilled = 0;
  bool NewNotes = false;
  bool NewOwners = false;
  // KF known in both with different contents; mine are kept.
  std::vector<int> ConflictKFs;
};

// A GF holding nothing at all: every KF unknown and without anything on it, no notes,
// no trade-center entries, owners only "Niemand".
bool IsBlankGF(const TGF& gf);

// Merges their GF into mine (null: the cell holds none): a blank or missing GF takes
// theirs whole; otherwise each KF unknown in mine and known in theirs takes their KF
// whole (the trade-center entries follow as when the KF is edited), their note lines
// that mine lacks are appended and their owners are taken when mine has only
// "Niemand". A KF known in both with other contents is a conflict and stays mine.
// Returns the merged GF with `coord`, or null when mine would not change.
std::unique_ptr<TGF> MergeGF(const TGF* mine, const TGF& theirs, const TKUVCoord& coord, TGFMergeResult& result);

struct TMergeChange {
  uint8_t Plane = 0;
  TIntegerPoint Position;
  // The GF before (null: the cell held none) and after; copies, never stored in a map.
  std::shared_ptr<const TGF> Before;
  std::shared_ptr<const TGF> After;
};

struct TMergeConflict {
  uint8_t Plane = 0;
  TIntegerPoint Position;
  TKUVCoord Coord;
  std::vector<int> KFs;
};

struct TMergePlan {
  std::string FileName;
  int32_t Version = 0;
  int GFsTaken = 0;
  int KFsFilled = 0;
  int GFsFilled = 0;  // GFs with at least one KF filled
  int GFsWithNewNotes = 0;
  int GFsWithNewOwners = 0;
  int ConflictKFs = 0;
  // Every GF that changes, Stygien first, each world row by row.
  std::vector<TMergeChange> Changes;
  // GFs with conflicting KF, in the same order.
  std::vector<TMergeConflict> Conflicts;
  // Owner names the changed GFs carry that my owner list lacks, in order of appearance.
  std::vector<std::string> NewOwners;

  // Changed GFs of one world.
  int ChangedIn(uint8_t plane) const;
  // Their positions, for the marks.
  std::vector<TIntegerPoint> ChangedPositions(uint8_t plane) const;
};

// What taking over `theirs` would change in my maps; changes nothing.
TMergePlan PlanMerge(const TGFMap& stygien, const TGFMap& eldrien, const TGFOwnerList& owners,
                     const TOtherMapFile& theirs);

// Applies a plan without an undo history: every changed GF stored as it is (an empty
// one too, with its owners and entries), the new owners appended to the owner list.
void ApplyMerge(const TMergePlan& plan, TGFMap& stygien, TGFMap& eldrien, TGFOwnerList& owners);

// The report: what was taken over, in lines.
std::vector<std::string> MergeReportLines(const TMergePlan& plan);
// "KF 3, 17": the KF of a conflict.
std::string ConflictKFText(const TMergeConflict& conflict);
