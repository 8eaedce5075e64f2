// The concentration listings of a velocity-run simulation: the concentrations
// at 50 grid points around a step (SHOWCONCS), the n-mers of an isodesmic
// self-association (ISODESMICSHOW), the thread and fitted parameters of a
// simulation (OMPTHREADREPORT) and a thread's clock (SHOWTHREADPRIVATEVARS).
// They read the run's records and the calling thread's clock only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace CLAVSIM_SUBS {

// The debug outputs the listings go to.
inline constexpr int32_t kConcentrationListingOutput = 7;
inline constexpr int32_t kIsodesmicListingOutput = 19;

// The grid points SHOWCONCS lists for a grid of n points: 1..20, 21 + k·u for
// k = 1..10 with u = (n − 39)/11, then n − 19..n; points outside 1..n left out.
std::vector<int32_t> ShowConcsPoints(int32_t n);

// Writes, as one block under lock C, the header (call count, thread, run,
// species, location 2 "Before KineticStep", 3 "After KineticStep", else "Loc"
// and the number, date, time, the thread's time and step) and a table of
// CM(i, ·, run) at the ShowConcsPoints; one table per species on its own grid
// when every species has its own grid.
void SHOWCONCS(const int32_t& location, const int64_t& callCount, const int32_t& thread, const int32_t& species,
               std::string_view date, std::string_view time, const int32_t& run);

// From the first simulated hour on: the n-mer concentrations, s and D of the
// first self-association at the debug radii, with concTotal(i) (concTotal[i−1]).
void ISODESMICSHOW(const int32_t& thread, const int32_t& run, const int32_t& species, const double* concTotal);

// Writes an empty line and "counter Run r Species s   OMP th i/n" followed by
// each fitted parameter's brief name and value to unit `unit`.
void OMPTHREADREPORT(const int32_t& counter, const int32_t& run, const int32_t& species, const int32_t& unit);

// One trace message: the given t and dt beside the calling thread's clock.
void SHOWTHREADPRIVATEVARS(const int32_t& from, const int32_t& thread, const int32_t& run, const double& t,
                           const double& dt);

}  // namespace CLAVSIM_SUBS
