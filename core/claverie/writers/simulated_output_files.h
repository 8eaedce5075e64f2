// What every writer of simulated data shares: the output path of a file
// name, the lock they write under, and the whole-file write with its failure
// report.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace brunvel {

// The lock every writer of simulated data holds while it writes: file names
// carry no run number and the writers share the output settings.
std::mutex& SimulatedOutputLock();

// The trimmed SIMOUTPUTPREFIX joined with name by a separator; with more than
// one run (NRUNS > 1) the file lies in the run's subfolder "runNN".
std::string SimOutputPath(std::string_view name, int32_t run);

// A user's name (a species) made fit to be part of a file name: characters
// other than [A-Za-z0-9_.-] become "_", and a leading "." becomes "_".
std::string SimFileNamePart(std::string_view name);

// Writes contents whole to path. Refuses, before writing, any file while
// SIMOUTPUTPREFIX is blank, and a file SimOutputReplaceAllowed refuses. Any
// failure is a SimOutputWriteFailed naming the path, and returns false.
bool SimOutputFileWrite(const std::string& path, std::string_view contents);

// An output of the simulation that could not be written: the fit-status
// error, and an output failure of the job (it stops the job, which ends as
// an error and tells the user at its end).
void SimOutputWriteFailed(const std::string& text);

}  // namespace brunvel
