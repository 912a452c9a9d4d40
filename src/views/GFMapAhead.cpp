// Drawing ahead: the views' side (the pieces of a whole world at an overview zoom)
// and the coordinator that runs it for both worlds while the program is idle.
#include "views/GFMapAhead.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/ShapeCache.h"
#include "views/GFMapTiledDrawing.h"

using namespace tiled;

namespace {

// Most tiles of a row drawn ahead as one job: a job given up at an input loses that much.
constexpr size_t AheadRunTiles = 4;

}  // namespace

// --- The view's side ---------------------------------------------------------------

TGFMapEditor::~TGFMapEditor() {
  // Detaching removes this view from the coordinator's list, which Pump, Idle and the
  // coordinator's destructor walk, so no entry is left pointing at a destroyed view.
  if (FDrawAhead) FDrawAhead->Detach(*this);
}

void TGFMapEditor::NoteInput() {
  // The coordinator records the input time and cancels ahead jobs in every attached view, not only
  // in this one.
  if (FDrawAhead) FDrawAhead->Input();
}

void TGFMapEditor::AheadStale() {
  // This only marks the work as unfinished; the next Pump decides again what to draw.
  if (FDrawAhead) FDrawAhead->FComplete = false;
}

void TGFMapEditor::AheadJobFinished() {
  // A finished ahead job runs Pump at once, so the work goes on between timer ticks as long as the
  // program stays idle.
  if (FDrawAhead) FDrawAhead->Pump();
}

// Before a tiled drawing exists there are no jobs to cancel.
void TGFMapEditor::StopDrawingAhead() {
  if (Tiled) Tiled->CancelJobs(true, false);
}

// Each layer takes the rank of the target whose key it matches. Layers that no target names are
// dropped, except the current layer t.Cur. That layer also survives the empty target list that
// SetEnabled(false) passes.
void TGFMapEditor::KeepAhead(const std::vector<TAheadTarget>& targets) {
  if (!Tiled) return;
  TTiledDrawing& t = *Tiled;
  const ERenderStyle style = RenderStyleOf(*FGFRenderer);
  std::vector<std::string> gone;
  for (auto& [id, layer] : t.Layers) {
    const auto target = std::find_if(targets.begin(), targets.end(), [&](const TAheadTarget& a) {
      // A layer matches only by its full key (current render style, radius and scale), so layers
      // of another render style get AheadRankNone and are dropped.
      return layer.Key == TTiledDrawing::TKey{style, a.R, a.Scale};
    });
    layer.Rank = target != targets.end() ? target->Rank : AheadRankNone;
    if (target == targets.end() && &layer != t.Cur) gone.push_back(id);
  }
  for (const std::string& id : gone) t.DropLayer(id);
}

// Returns Working while ahead jobs run or work was left for a later step, Blocked when the cache
// refused room for a tile, and Done otherwise. Done is also returned when there is nothing it can
// draw (no map, no tiled drawing, another renderer, no HostPost, empty window), so Pump moves on
// to the next step.
TGFMapEditor::EAheadStep TGFMapEditor::DrawAheadStep(const TAheadTarget& target, int width, int height, int most) {
  if (!GFMap || !FTiledDrawing || !IsStyleRenderer(*FGFRenderer) || !HostPost) return EAheadStep::Done;
  if (width <= 0 || height <= 0) return EAheadStep::Done;
  // The tiled drawing is created on the first step that needs it.
  if (!Tiled) Tiled = std::make_shared<TTiledDrawing>(*this);
  TTiledDrawing& t = *Tiled;
  if (GFMap != t.Map) t.ForgetMap(GFMap);
  t.TrackChanges();
  const double s = target.Scale;
  const double R = target.R;
  const double e = HalfHeight(R);
  TTiledDrawing::TLayer& layer = t.Layer({RenderStyleOf(*FGFRenderer), R, s});
  // The rank is set even when no job can start, so the cache limits see the current priority of
  // this layer.
  layer.Rank = target.Rank;
  // Returns before any layout when the ahead jobs already reach the limit; Pump then waits at this
  // step.
  if (t.AheadJobs >= most) return EAheadStep::Working;

  // The window after a zoom to R: centred on the selected GF as far as the scroll
  // ranges allow.
  const int h = std::clamp(Rnd(R + 1.5 * R * FSelectedCell.X), 0, Rnd(150 * R));
  const int v = std::clamp(Rnd(e * (2 * FSelectedCell.Y + 100 - FSelectedCell.X) + e), 0, Rnd(128 * e * 2));
  // The window lies in unscaled map units, centred on (h, v) and as large as the view.
  const TWindow window{h - width / 2.0, v - height / 2.0, h + width / 2.0, v + height / 2.0};
  TTiledDrawing::TPhase phase;
  int64_t x0 = 0;
  int64_t y0 = 0;
  // A composed current layer keeps the phase it was drawn with, so new tiles line up with those on
  // screen. Every other layer takes its phase from the window's top-left corner in device units.
  // For the current layer x0 and y0 stay 0, and that layer never reaches the patch step that uses
  // them.
  if (&layer == t.Cur && t.Composed) {
    phase = t.LastPhase;
  } else {
    TTiledDrawing::Split(window.Left * s, x0, phase.X);
    TTiledDrawing::Split(window.Top * s, y0, phase.Y);
  }
  // Tiles laid out for another size of the window are of no use any more.
  if (&layer != t.Cur)
    std::erase_if(layer.Tiles, [&](const auto& entry) {
      // Only tiles of another phase that no job is drawing are erased; tiles still being drawn
      // stay, because their jobs refer to them.
      return !(entry.second.Phase == phase) && entry.second.Drawing.empty();
    });
  // The whole world with what reaches beyond its GFs.
  const TDeviceRect world{static_cast<int64_t>(std::floor(-0.5 * R * s)), static_cast<int64_t>(std::floor(-e * s)),
                          static_cast<int64_t>(std::ceil(153 * R * s)), static_cast<int64_t>(std::ceil(258 * e * s))};
  const int64_t T = t.TileSize;
  // Four bytes for each pixel: with T = 256 a tile needs 262144 bytes.
  const int64_t tileBytes = T * T * 4;
  std::vector<std::shared_ptr<TMapDrawJob>> jobs;
  // blocked means the cache refused a tile; left means work remains that this step did not start.
  bool blocked = false;
  bool left = false;
  // Whole tiles next to each other in a row are drawn as one job: fewer GFs along the
  // seams are drawn twice.
  struct TRun {
    TDeviceRect Rect;
    int64_t LastColumn = 0;
    std::vector<std::string> Ids;
  } run;
  // Every ahead job carries AheadTier and the drawing's current Serial.
  const auto newJob = [&](const TDeviceRect& rect) {
    auto job = t.NewJob(layer, rect, phase);
    job->Tier = AheadTier;
    job->Serial = t.Serial;
    return job;
  };
  // The run becomes one job over the union of its tiles. Each of its tiles was wholly pending, so
  // clearing Pending hands the whole tile to that job.
  const auto flush = [&] {
    if (run.Ids.empty()) return;
    auto job = newJob(run.Rect);
    for (const std::string& id : run.Ids) {
      TTiledDrawing::TTile& tile = layer.Tiles[id];
      tile.Pending.clear();
      tile.Drawing.push_back(job.get());
      tile.LastUse = ++t.Clock;
    }
    job->TileIds = std::move(run.Ids);
    run = {};
    jobs.push_back(std::move(job));
  };
  // The open run counts as one more job, because it becomes a job when it is flushed.
  const auto full = [&] { return t.AheadJobs + static_cast<int>(jobs.size() + (run.Ids.empty() ? 0 : 1)) >= most; };
  // The breaks below leave only the current row; the flush after the row still submits the open
  // run, and then this condition ends the loop.
  for (int64_t j = FloorDiv(world.Y0, T); j <= FloorDiv(world.Y1 - 1, T) && !blocked && !left; ++j) {
    for (int64_t i = FloorDiv(world.X0, T); i <= FloorDiv(world.X1 - 1, T); ++i) {
      const std::string id = TTiledDrawing::TileId(phase, i, j);
      // A missing tile is created only when a cell touches it. It may still be added at the job
      // limit when it extends the open run, since that adds no new job.
      if (!layer.Tiles.contains(id)) {
        const TDeviceRect rect{i * T, j * T, (i + 1) * T, (j + 1) * T};
        if (!layer.AnyCellTouching(rect, phase)) continue;
        if (full() && (run.Ids.empty() || run.LastColumn != i - 1 || run.Ids.size() >= AheadRunTiles)) {
          left = true;
          break;
        }
        // The cache must make room for one more tile at the layer's rank; when it cannot, the
        // whole step ends as Blocked.
        if (!FitCaches(CacheSharers(), tileBytes, layer.Rank)) {
          blocked = true;
          break;
        }
      }
      TTiledDrawing::TTile& tile = t.GetTile(layer, phase, i, j);
      if (tile.Pending.empty()) continue;
      // A wholly pending tile that no job draws joins the run. A gap in the columns or a run of
      // AheadRunTiles tiles starts a new one: for example, columns 3, 4, 5 and 7 give one job for
      // 3 to 5 and a new run at 7.
      if (tile.Drawing.empty() && tile.Pending.size() == 1 && tile.Pending.front() == tile.Rect) {
        if (!run.Ids.empty() && (run.LastColumn != i - 1 || run.Ids.size() >= AheadRunTiles)) flush();
        // Starting a new run would add a job, so it waits once the limit is reached.
        if (run.Ids.empty() && full()) {
          left = true;
          break;
        }
        run.Rect = run.Rect.Union(tile.Rect);
        run.LastColumn = i;
        run.Ids.push_back(id);
        continue;
      }
      // A partly pending tile ends the open run, so the run's job is queued before this tile's
      // job.
      flush();
      if (full()) {
        left = true;
        break;
      }
      // The pending parts that no job draws now, as one job.
      std::vector<TDeviceRect> parts;
      // Parts that overlap a running job stay pending and set left for a later step. k advances
      // only for those parts, because erase moves the next part into index k.
      for (size_t k = 0; k < tile.Pending.size();) {
        const TDeviceRect part = tile.Pending[k];
        const bool busy = std::any_of(tile.Drawing.begin(), tile.Drawing.end(),
                                      [&](const TMapDrawJob* job) { return job->Rect.Intersects(part); });
        if (busy) {
          ++k;
          left = true;
          continue;
        }
        tile.Pending.erase(tile.Pending.begin() + static_cast<ptrdiff_t>(k));
        parts.push_back(part);
      }
      if (parts.empty()) continue;
      TDeviceRect all;
      for (const TDeviceRect& part : parts) all = all.Union(part);
      auto job = newJob(all);
      // Areas is set only for several parts; a single part is the job's rect itself.
      if (parts.size() > 1) job->Areas = parts;
      job->TileIds.push_back(id);
      tile.Drawing.push_back(job.get());
      tile.LastUse = ++t.Clock;
      jobs.push_back(std::move(job));
    }
    flush();
  }
  // With every tile drawn, the corrections along the edges of that window, so that the
  // zoom shows the exact picture at once.
  if (jobs.empty() && !blocked && !left && t.AheadJobs == 0 && &layer != t.Cur) {
    // The screen in device units starts at the tile origin x0, y0 of the window's corner, with the
    // scaled size rounded up.
    const TDeviceRect screen{x0, y0, x0 + static_cast<int64_t>(std::ceil(width * s)),
                             y0 + static_cast<int64_t>(std::ceil(height * s))};
    for (TTiledDrawing::TPatchPlan& plan : t.CulledPatches(layer, window, screen, phase)) {
      TTiledDrawing::TPatch& patch = layer.Patches[plan.Key];
      patch.Phase = phase;
      patch.Rect = plan.Rect;
      patch.LastUse = ++t.Clock;
      // A patch that already has a surface or a job is refreshed in place and gets no new job.
      if (patch.Surface || patch.Drawing) continue;
      auto job = t.NewJob(layer, plan.Rect, phase, plan.Excluded);
      job->IsPatch = true;
      job->PatchKey = plan.Key;
      job->Tier = AheadTier;
      job->Serial = t.Serial;
      patch.Drawing = job.get();
      jobs.push_back(std::move(job));
    }
  }
  // Jobs are submitted only after the loops, so full() counted the new jobs from the local list.
  t.Submit(jobs);
  // Working wins over Blocked: the running jobs call Pump again when they finish.
  if (t.AheadJobs > 0 || left) return EAheadStep::Working;
  return blocked ? EAheadStep::Blocked : EAheadStep::Done;
}

// --- The coordinator -----------------------------------------------------------------

TMapDrawAhead::TMapDrawAhead(TClock clock) : Now(std::move(clock)), LastInput(Now()) {}

// Views must not keep a pointer to a coordinator that is being destroyed; their ahead jobs are
// cancelled first.
TMapDrawAhead::~TMapDrawAhead() {
  for (TGFMapEditor* view : FViews) {
    view->StopDrawingAhead();
    view->FDrawAhead = nullptr;
  }
}

// Attaching the same view twice does nothing. A view attached to another coordinator leaves that
// one first, and the first view attached becomes the shown one.
void TMapDrawAhead::Attach(TGFMapEditor& view) {
  if (std::find(FViews.begin(), FViews.end(), &view) != FViews.end()) return;
  if (view.FDrawAhead) view.FDrawAhead->Detach(view);
  FViews.push_back(&view);
  view.FDrawAhead = this;
  if (!FShown) FShown = &view;
  FComplete = false;
}

void TMapDrawAhead::Detach(TGFMapEditor& view) {
  std::erase(FViews, &view);
  view.FDrawAhead = nullptr;
  // When the shown view leaves, the first remaining view becomes the shown one.
  if (FShown == &view) FShown = FViews.empty() ? nullptr : FViews.front();
}

void TMapDrawAhead::SetShown(TGFMapEditor* view) {
  if (view == FShown) return;
  FShown = view;
  FComplete = false;
}

// Turning it off cancels the jobs and passes empty targets, so each view drops every layer except
// its current one.
void TMapDrawAhead::SetEnabled(bool on) {
  FEnabled = on;
  FComplete = false;
  if (on) return;
  for (TGFMapEditor* view : FViews) {
    view->StopDrawingAhead();
    view->KeepAhead({});
  }
}

void TMapDrawAhead::Input() {
  // Pump checks Idle, so nothing restarts until IdleDelay has passed since this input.
  LastInput = Now();
  for (TGFMapEditor* view : FViews) view->StopDrawingAhead();
}

void TMapDrawAhead::Tick() { Pump(); }

bool TMapDrawAhead::Idle() const {
  // Idle also requires that no view draws in the foreground and that no visible view needs a
  // rebuild.
  if (Now() - LastInput < IdleDelay) return false;
  return std::none_of(FViews.begin(), FViews.end(), [](const TGFMapEditor* view) {
    return view->ForegroundDrawing() || (view->Visible() && view->NeedsRebuild());
  });
}

bool TMapDrawAhead::Running() const {
  return std::any_of(FViews.begin(), FViews.end(),
                     [](const TGFMapEditor* view) { return view->Tiled && view->Tiled->AheadJobs > 0; });
}

int64_t TMapDrawAhead::CacheBytes() const {
  // The shape cache is shared, so it is counted once, beside each view's own caches.
  int64_t bytes = TShapeCache::AllBytes();
  for (const TGFMapEditor* view : FViews) bytes += view->CacheBytes();
  return bytes;
}

// The shown view comes first, then the others in the order they were attached.
std::vector<TGFMapEditor*> TMapDrawAhead::Order() const {
  std::vector<TGFMapEditor*> order;
  if (FShown) order.push_back(FShown);
  for (TGFMapEditor* view : FViews)
    if (view != FShown) order.push_back(view);
  return order;
}

// Pump builds the steps in priority order and gives each view its targets, so that only those
// layers survive. It then runs the steps in order, and the first step that is still Working ends
// the pump. A lower step therefore starts only when every earlier one is Done or Blocked.
void TMapDrawAhead::Pump() {
  if (!FEnabled || FViews.empty() || !Idle()) return;
  const std::vector<TGFMapEditor*> order = Order();
  // If FShown is null, the first attached view serves as the shown one.
  TGFMapEditor* shown = order.front();
  // Both worlds are laid out as the one shown: the other tab has the same size, on the
  // same screen.
  const int width = shown->Width();
  const int height = shown->Height();
  const double scale = shown->DeviceScale();
  struct TStep {
    TGFMapEditor* View;
    TGFMapEditor::TAheadTarget Target;
  };
  std::vector<TStep> steps;
  // With two views and both radii set, the steps are: the shown view at 16, the other view at 16,
  // then the shown view at 32.
  if (QuarterRadius > 0) {
    steps.push_back({shown, {QuarterRadius, TGFMapEditor::AheadRankShownWorld, scale}});
    for (size_t i = 1; i < order.size(); ++i)
      steps.push_back({order[i], {QuarterRadius, TGFMapEditor::AheadRankOtherWorld, scale}});
  }
  if (HalfRadius > 0) steps.push_back({shown, {HalfRadius, TGFMapEditor::AheadRankHalfZoom, scale}});
  for (TGFMapEditor* view : order) {
    std::vector<TGFMapEditor::TAheadTarget> targets;
    for (const TStep& step : steps)
      if (step.View == view) targets.push_back(step.Target);
    view->KeepAhead(targets);
  }
  // Workers for every core, and one more each so that none waits for the next job.
  const int most = 2 * TMapDrawWorkers::DefaultThreadCount();
  for (const TStep& step : steps)
    if (step.View->DrawAheadStep(step.Target, width, height, most) == TGFMapEditor::EAheadStep::Working) {
      FComplete = false;
      return;
    }
  // Complete is also reached when some steps ended Blocked.
  FComplete = true;
}
