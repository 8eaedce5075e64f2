// The control file a package carries names the package's own files: the
// writer names them by their entry names, the importer by the places it put
// them, so that a fit or dc/dt session run on the receiver's machine reads
// the files that came with it and never the sender's.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brunvel {

// One file of the package: how the control file names it (after key) and
// what it is to be named.
using PackagePathMove = std::pair<std::string, std::string>;

// The control file's text with its own path set to self, every path that
// key(path) finds among moves replaced by its new name, and an experiment
// folder that is the folder of a moved file replaced by that file's new
// folder (the first such file in moves). Paths not found stay as they are.
std::string PackageControlText(const std::string& text, const std::string& self,
                               const std::vector<PackagePathMove>& moves,
                               const std::function<std::string(const std::string&)>& key);

}  // namespace brunvel
