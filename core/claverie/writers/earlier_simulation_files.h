// The scan sets that earlier simulations left in a folder, found by the
// folder's list of the simulation's files, and their removal before a new
// simulation writes its own set there.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

// The files of the earlier simulations in folder that a new simulation's scan
// set would mix with: each simulation information file ("XLIinfo.EXT") and the
// scan files of its set (five-digit and RunId names with extension EXT, or for
// "mws" the binary A/B scan files), sorted; only files a simulation wrote and
// nobody changed since (the folder's list, by identity). A user's file of the
// same name is not named.
std::vector<std::string> EarlierSimulationFiles(const std::string& folder);

// Before a simulation writes its information file into folder: every file of
// the earlier simulations' scan sets (EarlierSimulationFiles) is removed, so
// that no scan of the earlier run stays beside the new run's fewer ones. A
// file that cannot be removed is an output failure (the run stops, false),
// never a silently mixed set.
bool SimOutputEarlierSetsRemove(const std::string& folder);

}  // namespace brunvel
