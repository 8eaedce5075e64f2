// Whether a simulation job may write a file over what stands at its name,
// and the job's refusal when it may not.
#pragma once

#include <string>

namespace brunvel {

// Whether this job may write path: yes when no file stands there, when this
// job wrote it, when a simulation wrote it and nobody changed it since (its
// folder's list, by identity), or when the user agreed to replace that very
// file for this run; otherwise the user is asked in a box naming the file.
// A refusal removes every file this job made new and fills refusal with what
// happened to the job's files (which were removed, which could not be, which
// the job had replaced with the user's agreement); every later write of the
// job is refused too.
bool SimOutputReplaceAllowed(const std::string& path, std::string& refusal);

}  // namespace brunvel
