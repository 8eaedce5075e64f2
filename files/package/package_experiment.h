// The experiment information of a package: the package's experiment database
// (the user's categories without their items, under fresh cipher key words)
// and the cell data files' free texts enciphered again under that key, so
// that they never leave the machine deciphered or under the user's own key.
#pragma once

#include <string>

#include "files/experiment_database.h"

namespace brunvel {

// Writes the package experiment database for user at path (owner-only), in
// the older text form its reader accepts; package receives what was written,
// with its fresh key words (never all zero, never the user's). False, with
// error, when no key could be made or the file not written.
bool PackageExperimentDatabaseWrite(const ExperimentDatabase& user, const std::string& path,
                                    ExperimentDatabase& package, std::string& error);

// The bytes of the cell data file at path with the free texts of its
// experiment information deciphered under user's key and enciphered under
// package's, and its section header naming the package database. A file
// without experiment information, or whose texts are not under user's key, or
// that cannot be read, comes back unchanged. False only when the file cannot
// be read at all.
bool PackageCellDataBytes(const std::string& path, const ExperimentDatabase& user, const ExperimentDatabase& package,
                          std::string& bytes);

}  // namespace brunvel
