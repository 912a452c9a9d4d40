// The recovery file "<map>.recovery": the edits not saved yet, in the map's format,
// written when the player pauses; offered at the next start when a run did not end
// cleanly, and removed when one does.
#pragma once

#include <chrono>
#include <ctime>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "controls/Dialogs.h"
#include "files/MapSnapshot.h"
#include "model/EditHistory.h"
#include "model/Map.h"

class TRecovery {
 public:
  using TClock = std::chrono::steady_clock;
  using TTime = TClock::time_point;
  // The file is written once the player paused this long ...
  static constexpr std::chrono::seconds Pause{2};
  // ... and not again within this time while editing goes on.
  static constexpr std::chrono::seconds Interval{60};
  // GFs given their first copy per tick from the start on: a few milliseconds at a
  // time, so that the snapshot of a pause copies little more than the edits.
  static constexpr size_t PrimeBudget = 2000;

  explicit TRecovery(const std::string& mapFile);
  // Lets a write in progress finish.
  ~TRecovery();
  TRecovery(const TRecovery&) = delete;
  TRecovery& operator=(const TRecovery&) = delete;

  // "<map>.recovery".
  const std::string& FileName() const { return Path; }

  // ---- At start, before the map is loaded ----

  // What the start did with a recovery file.
  struct TStart {
    bool Restored = false;  // the maps hold the recovery file
    bool Failed = false;    // reading it failed: the maps hold part of it
    std::string Message;    // for the player; empty if nothing is to be said
  };
  using TReader = std::function<void(std::span<const uint8_t> bytes, const std::string& fileName)>;
  // A recovery file newer than the map (or with no map) is offered: Yes reads it with
  // `read`, No puts it aside as "<recovery>.old" (".old.1", ...). One that is not
  // newer is put aside without a question. A file that cannot be read is put aside as
  // "<recovery>.unreadable" and said so. Nothing is ever deleted here.
  TStart OfferAtStart(TDialogs& dialogs, const TReader& read);
  // The question, with the local time of the file's last change.
  static std::string Question(std::time_t changed);

  // ---- While the program runs ----

  // What the file is written from; all must outlive the recovery. With
  // `unsavedAtStart` (the maps came from the recovery file) the maps count as not
  // saved until the next save; the file holds them already.
  void Watch(const TEditHistory& history, const TGFMap& stygien, const TGFMap& eldrien, bool unsavedAtStart);
  // Edits made since the map was last saved (or loaded).
  bool Unsaved() const;
  // The history changed: the GFs of its changed step are copied again.
  void HistoryChanged();
  // The player pressed a key or a button, or turned the wheel.
  void Input(TTime now);
  // Called now and then: starts writing the file (on a thread of its own) once the
  // player paused with unsaved edits, and else copies GFs ahead. True when a write
  // started.
  bool Tick(TTime now);
  // Writes the unsaved edits now and waits for the file. True when it holds them
  // (also when it held them already); false when there is nothing to keep or the
  // write failed.
  bool WriteNow();
  // The map was saved with everything: the file goes (a write in progress is stopped).
  void Saved();
  // Waits until no write is in progress.
  void Wait();
  // The error of the last write that failed; empty after one that worked.
  std::string LastError() const;

 private:
  class TWriter;

  uint64_t Revision() const { return History ? History->Revision() : 0; }

  const std::string Path;
  const std::string MapPath;
  const TEditHistory* History = nullptr;
  const TGFMap* Stygien = nullptr;
  const TGFMap* Eldrien = nullptr;
  // The revision the map file holds; none after a start from the recovery file.
  std::optional<uint64_t> SavedRevision;
  TTime LastInput{};
  std::optional<TTime> LastWrite;
  TMapSnapshotter Snapshotter;
  bool Primed = false;
  // The file on disk is this run's: written by it, or the one it started from.
  bool Ours = false;
  std::unique_ptr<TWriter> Writer;
};
