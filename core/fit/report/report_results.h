// The results section of the fit report: after the first fit the six lines
// of the heading block that describe what was done and the tab stops of the
// sections above the parameter table; after every fit the parameter table,
// and after each replicate the line above it.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// What the fit runner reports of the fit just ended: the criterion value of
// the best parameter vector and the perturbation refit that gave it.
struct FitRunOutcome {
  double criterion = 0.0;
  int32_t bestPerturbation = 0;
  bool atLimit = false;  // the minimiser's limit, not convergence, ended the best run
  // What ended the fit before its minimiser did: empty for a fit that ran to
  // its end, else how it was stopped ("by the user", "by an error"); the
  // values shown are then those at the stop, and the report says so.
  std::string stoppedHow;
  // Why the fit found no minimum: empty for a fit that found one, else its
  // values are no best fit and the report says the fit failed and why.
  std::string failedWhy;
};

// What a simulation wrote: each output with its path (the scan files by
// their first path and the last file's name).
struct SimulationOutputs {
  bool scans = false;
  std::string firstScanPath;
  std::string lastScanName;
  bool cellData = false;
  std::string cellDataPath;
  bool controlFile = false;
  std::string controlFilePath;
};

// Heading lines 4 to 9 after the first fit, by the kind of run.
std::string ResultLine4(int32_t iterations, const FitRunOutcome& outcome, const SimulationOutputs& outputs);
std::string ResultLine5();
std::string ResultLine6();
std::string ResultLine7(int32_t iterations, const FitRunOutcome& outcome);
std::string ResultLine8();
std::string ResultLine9();

// The line above the parameter table after replicate fitNumber - 1.
std::string ReplicateLine(int32_t fitNumber, int32_t iterations, const FitRunOutcome& outcome);

// Appends the heading line of replicate k of the fits (fits counting the fit
// to the measured data) and places the coming parameter table after it: each
// replicate's table stands under its own heading, and the table of the fit
// to the measured data, under "Best fit", is never written over.
void ReplicatePlaceholderAppend(int32_t k, int32_t fits);

// The outputs of the simulation just run, from the core's records.
SimulationOutputs SimulationOutputsOfRun();

// Brings the report up to date after fit fitNumber (1 the fit to the
// measured data, firstFit 1; later fits are replicates). The best values must
// already be in the parameter records.
void REPORTUPDATE(const int32_t& firstFit, const int32_t& iterations, const int32_t& fitNumber,
                  const FitRunOutcome& outcome);

}  // namespace brunvel
