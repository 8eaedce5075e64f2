// The file handling every writer of simulated data shares: the output path of
// a file name, the record of the files this process's simulations created, the
// whole-file write with its failure report, and the removal of created files.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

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
// SIMOUTPUTPREFIX is blank, and a path whose file exists, was not created by
// this job and lies in a folder that held no simulation information file
// ("XLIinfo.*") before this job's first file there: an earlier simulation's
// output is replaced, measured scans are not. Any failure is a
// SimOutputWriteFailed naming the path, and returns false.
bool SimOutputFileWrite(const std::string& path, std::string_view contents);

// An output of the simulation that could not be written: the fit-status
// error, and an output failure of the job (it stops the job, which ends as
// an error and tells the user at its end).
void SimOutputWriteFailed(const std::string& text);

// The files of the earlier simulations in folder that a new simulation's scan
// set would mix with: each simulation information file ("XLIinfo.EXT") and the
// scan files of its set (five-digit and RunId names with extension EXT, or for
// "mws" the binary A/B scan files), sorted. Other files are not named.
std::vector<std::string> EarlierSimulationFiles(const std::string& folder);

// Before a simulation writes its information file into folder: when the folder
// held an earlier simulation's information file before this job (so its files
// are a simulation's and may be replaced), every file of the earlier scan sets
// is removed, so that no scan of the earlier run stays beside the new run's
// fewer ones. A file that cannot be removed is an output failure (the run
// stops, false), never a silently mixed set.
bool SimOutputEarlierSetsRemove(const std::string& folder);

// Removes path only when a simulation of this process created it, and only
// while no write of the job has failed (STOPWANTED clear).
void SimOutputFileRemove(const std::string& path);

// Forgets which files were created and which folders were found (tests, a
// new job).
void SimOutputCreatedFilesClear();

}  // namespace brunvel
