// Overview pictures drawn ahead while the program is idle: the world shown at 25 %,
// then the other world at 25 %, then the world shown at 50 %, for the map views of
// both worlds, whose caches share one memory limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "views/GFMap.h"

class TMapDrawAhead {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  // Radii of the overview zooms: 25 % (of both worlds) and 50 % (of the world shown,
  // worth least when memory is short); 0 leaves one out.
  double QuarterRadius = 16.0;
  double HalfRadius = 32.0;

  explicit TMapDrawAhead(TClock clock = &std::chrono::steady_clock::now);
  ~TMapDrawAhead();
  TMapDrawAhead(const TMapDrawAhead&) = delete;
  TMapDrawAhead& operator=(const TMapDrawAhead&) = delete;

  // The views of the two worlds; a view leaves by itself when it is destroyed.
  void Attach(TGFMapEditor& view);
  void Detach(TGFMapEditor& view);
  const std::vector<TGFMapEditor*>& Views() const { return FViews; }
  // The view of the world tab shown; its world is drawn ahead first.
  void SetShown(TGFMapEditor* view);
  TGFMapEditor* Shown() const { return FShown; }

  // How long without input counts as idle.
  std::chrono::milliseconds IdleDelay{400};
  // Off, nothing is drawn ahead and the pictures drawn ahead go.
  void SetEnabled(bool on);
  bool Enabled() const { return FEnabled; }

  // Any input of the user: the work stops at once and waits for the next idle time.
  void Input();
  // The host's timer: starts or continues the work once the program is idle.
  void Tick();
  // No input for IdleDelay, and no view draws pieces for its window.
  bool Idle() const;
  // Pieces drawn ahead are under way.
  bool Running() const;
  // Every overview is drawn, or as much as memory holds.
  bool Complete() const { return FComplete; }
  // Bytes of all caches of the views together, with the shapes of the drawing threads.
  int64_t CacheBytes() const;

 private:
  friend class TGFMapEditor;
  // Starts the next jobs while idle; runs again when one of them finishes.
  void Pump();
  // The views in the order their worlds are drawn ahead.
  std::vector<TGFMapEditor*> Order() const;

  TClock Now;
  std::vector<TGFMapEditor*> FViews;
  TGFMapEditor* FShown = nullptr;
  bool FEnabled = true;
  bool FComplete = false;
  std::chrono::steady_clock::time_point LastInput;
};
