// The core's process-wide records serve one job at a time, and a job must
// give the same answer whatever ran before it in the session. So every record
// family (one module namespace's values, held in one struct in static
// storage) names the jobs that read it, and when the job gate grants a job it
// puts every family that job reads back to its initial value: the value of a
// fresh process (zero, or the struct's default member values).
//
// A family joins in its own header, next to its instance:
//
//   struct Records { int32_t NRUNS = 0; ... };
//   inline constinit Records theRecords{};
//   inline const bool theRecordsJoined =
//       brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theRecords); });
//   inline auto& NRUNS = theRecords.NRUNS;   // the module's name, unchanged
//
// constinit has the compiler build the instance into the program image, so a
// start-up runs no code for it and touches none of its pages; a record that
// could only be built at run time (a member without a constexpr constructor)
// fails to compile instead of being cleared before main. The braces give the
// members without an initialiser their zero, which a constant needs.
//
// Families no job resets (the service tables, the unit table, the thread
// count, the stop word, constants) do not join. Nor do the facts of the
// session, which live from start-up to exit and are set outside any job
// (developer mode from the preferences): a job reads them but never resets them.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace brunvel {

// The jobs of the core, as bits: a family names every job that reads it.
using CoreJobs = uint32_t;
inline constexpr CoreJobs kFitJob = 1u << 0;            // fit, simulation, kinetic and equilibrium calculation
inline constexpr CoreJobs kDcdtJob = 1u << 1;           // dc/dt
inline constexpr CoreJobs kWdaJob = 1u << 2;            // wide distribution analysis
inline constexpr CoreJobs kQuorbinJob = 1u << 3;        // Quorbin
inline constexpr CoreJobs kDeconvolutionJob = 1u << 4;  // spectral deconvolution

using RecordFamilyReset = void (*)();

// Lists `reset` among the families read by `jobs`; returns true, so a header
// can join with one inline variable.
bool RecordFamilyJoin(CoreJobs jobs, RecordFamilyReset reset);

// Puts every family read by `job` back to its initial value. The job gate
// calls it when it grants a job, on the thread that took the gate.
void RecordFamiliesReset(CoreJobs job);

// The number of families `job` reads (used by the tests).
int RecordFamilyCount(CoreJobs job);

// For the tests that prove a job's list complete: fills every family that
// `job` does not read with poison (every byte 0x7F: huge numbers, switches on,
// texts of DEL characters), so a job that reads a family its list leaves out
// gives another answer than in a fresh process. Families that own memory
// (allocatable arrays, strings, functions) are put back to their initial
// value instead. Only while no job runs.
void RecordFamiliesPoison(CoreJobs job);
// True while RecordFamiliesPoison runs.
bool RecordFamiliesPoisoning();

// A record struct to the value it has in a fresh process, in place: records
// are too large for the stack, so no temporary is made.
template <class Records>
void RecordsToInitial(Records& records) {
  std::destroy_at(&records);
  std::construct_at(&records);
  if constexpr (std::is_trivially_destructible_v<Records>) {
    if (RecordFamiliesPoisoning()) std::memset(static_cast<void*>(&records), 0x7F, sizeof records);
  }
}

}  // namespace brunvel
