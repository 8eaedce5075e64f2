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

// Whether this job may write path: yes when no file stands there, when this
// job wrote it, when a simulation wrote it and nobody changed it since (its
// folder's list, by identity), or when the user agreed to replace that very
// file; otherwise the user is asked in a box naming the file. A refusal
// removes every file this job made new, fills refusal, and every later write
// of the job is refused too: a refused run leaves nothing behind.
bool SimOutputReplaceAllowed(const std::string& path, std::string& refusal);

// The user's "Overwrite" for the file at path as it is now (asked before the
// run): it holds for that file alone, and not once the file has changed.
void SimOutputReplaceAgree(const std::string& path);
bool SimOutputReplaceAgreed(const std::string& path);

// Notes path as written by this job (isNew: no file stood at its name
// before) and adds it to its folder's list of the simulation's files.
void SimOutputFileWritten(const std::string& path, bool isNew);

// Writes contents whole to path. Refuses, before writing, any file while
// SIMOUTPUTPREFIX is blank, and a file SimOutputReplaceAllowed refuses. Any
// failure is a SimOutputWriteFailed naming the path, and returns false.
bool SimOutputFileWrite(const std::string& path, std::string_view contents);

// An output of the simulation that could not be written: the fit-status
// error, and an output failure of the job (it stops the job, which ends as
// an error and tells the user at its end).
void SimOutputWriteFailed(const std::string& text);

// The files of the earlier simulations in folder that a new simulation's scan
// set would mix with: each simulation information file ("XLIinfo.EXT") and the
// scan files of its set (five-digit and RunId names with extension EXT, or for
// "mws" the binary A/B scan files), sorted; only files a simulation wrote and
// nobody changed since (the folder's list, by identity). A user's file of the
// same name is not named.
std::vector<std::string> EarlierSimulationFiles(const std::string& folder);

// Before a simulation writes its information file into folder: every file of
// the earlier simulations' scan sets (EarlierSimulationFiles) is removed, so
// that no scan of the earlier run stays beside the new run's fewer ones. A file that cannot be removed is an output failure (the run
// stops, false), never a silently mixed set.
bool SimOutputEarlierSetsRemove(const std::string& folder);

// Removes path only when this job wrote it and it is still that file, and
// only while no write of the job has failed (STOPWANTED clear).
void SimOutputFileRemove(const std::string& path);

// Forgets which files this job wrote and whether it refused (tests, a new job).
void SimOutputCreatedFilesClear();

}  // namespace brunvel
