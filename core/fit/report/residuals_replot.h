// The fit plot of one run recomputed for a newly chosen wavelength, and the
// entry the fit screen calls for it: while the fit thread runs the request is
// queued and the fit thread serves it between its uses of the run data (after
// a minimum file, and when the fit ends), then posts a redraw; otherwise it
// runs at once.
#pragma once

#include <cstdint>

// Recomputes run runIndex + 1's residuals and refills its plotted curves and
// extremes at its plotted wavelength; the residual map, the menisci and the
// plots-ready word stay as they are and nothing is posted. Returns 0 when no
// fit has been set up (no simulation grid), else the status of the release of
// its work table. Runs on the thread that owns the run data.
int32_t RESIDUALS_REPLOT(const int32_t& runIndex);

namespace brunvel {

// Installs the fit screen's entry FITPLOTS::RESIDUALS_REPLOT (run 1-based).
void InstallResidualsReplot();

// Serves the replots queued while the fit thread runs; with post, a redraw is
// posted when any was served. Fit thread only.
void ResidualsReplotServe(bool post);

// Marks the fit thread's work on the run data: while one lives, requests are
// queued; when it ends, what is still queued is served and a redraw posted.
class ResidualsReplotQueueScope {
 public:
  ResidualsReplotQueueScope();
  ~ResidualsReplotQueueScope();
  ResidualsReplotQueueScope(const ResidualsReplotQueueScope&) = delete;
  ResidualsReplotQueueScope& operator=(const ResidualsReplotQueueScope&) = delete;
};

}  // namespace brunvel
