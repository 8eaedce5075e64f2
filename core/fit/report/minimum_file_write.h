// What a fit does at every new best point: the point becomes the fit's best
// values, the latest minima go to the fit screen's status pages, every run's
// residuals are computed, its minimum file is rewritten whole and the fit
// plot refreshed.
#pragma once

#include <cstdint>
#include <span>

#include "core/data/services/record_families.h"

namespace MINFILES {

// The minima of the minimisation in progress.
struct MinimumFileRecords {
  // New minima of the current minimisation; the fit runner sets it to 0 before
  // each minimisation.
  int32_t MINIMUMCOUNT = 0;
};
inline MinimumFileRecords theMinimumFileRecords;
inline const bool theMinimumFileRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theMinimumFileRecords); });
inline auto& MINIMUMCOUNT = theMinimumFileRecords.MINIMUMCOUNT;

}  // namespace MINFILES

// The minimisers' BestPointWriter: x is the new best point (NPARAMS values,
// log-fitted parameters as logarithms), crit its criterion; the minimisers
// have put the point into column 1 of PARAMS with FUNCVALUE and ITER.
// Minimum files are written when the minimum-file switch (XF_OPARMIN's
// PRODUCE) and WRITEMINFILES are set, in the brief form when bit 0 of
// PRODUCE2 is. The call takes what each file holds (its data lines as
// numbers); the committing thread formats it and replaces the run's previous
// file at once (a reader never sees half a file), the newest minimum winning
// over one still waiting (MinimumFilesFinish waits for it). A file that
// cannot be written is named in one message per fit, by the next call or by
// MinimumFilesFinish, and that run's later files of the fit are skipped. When the run's
// calculated signal cannot be had, the failure is recorded for
// ALLOCFAILURE_ANY and the call ends at once. Requests for a replot that came
// while it ran are served before the redraw is posted.
void MINFILEWRITE(std::span<const double> x, const double& crit);

// Waits until every minimum file written so far is in place, and names each
// that could not be put there as a file that cannot be opened is named. A
// minimiser's files are in place once this has run after it; MINFILEWRITE
// itself names the failures found by the time of its call.
void MinimumFilesFinish();

// BESTVALUE of every fitted parameter from x (exp of a log-fitted entry), and
// of every derived parameter after them from its VALUE.
void BESTVALUES_SET(std::span<const double> x);
