// This job's record of its own simulated output: the files it wrote, each
// with whether it made it new (no file stood at its name before), whether it
// wrote over a file the user let it replace, and the identity it had when
// written; and whether the job refused to go on. A job removes only files of
// this record, and only while each is still the file it wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brunvel {

// Notes path as written by this job (isNew: no file stood at its name
// before) and adds it to its folder's list of the simulation's files.
void SimOutputFileWritten(const std::string& path, bool isNew);

// Whether this job wrote path.
bool SimOutputWrittenByThisJob(const std::string& path);

// The next write of path replaces a file that no simulation wrote, as the
// user agreed.
void SimOutputAgreedReplaceNote(const std::string& path);

// Whether this job has refused to write on: it writes nothing more.
bool SimOutputJobRefused();

// What a refusal did to the files of the job: the files it had made new that
// were removed and those that were not (each with why), and the files it had
// written over with the user's agreement, which keep the simulated data.
struct SimOutputRollBack {
  std::vector<std::string> removed;
  std::vector<std::pair<std::string, std::string>> kept;
  std::vector<std::string> replaced;
};

// Marks the job refused and removes every file it made new, while it is
// still the file the job wrote; those files leave the record and their
// folders' lists.
SimOutputRollBack SimOutputJobRefuse();

// Removes path only when this job wrote it and it is still that file, and
// only while no write of the job has failed (STOPWANTED clear).
void SimOutputFileRemove(const std::string& path);

// Forgets which files this job wrote and whether it refused (tests, a new job).
void SimOutputCreatedFilesClear();

}  // namespace brunvel
