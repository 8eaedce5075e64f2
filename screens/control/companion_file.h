// The prototype fitting control file of a simulation: the same model and
// settings as a fit whose data set 1 is the cell data file the simulation is
// going to write, stored beside the simulation's control file.
#pragma once

#include <string>

namespace brunvel {

class ControlScreenModel;

// "dir/Sim3.abc" gives "dir/Sim3_FIT.abc".
std::string CompanionFilePath(const std::string& controlFilePath);

// Builds the fitting set-up in the working screen's stored copy, writes it to
// the companion path and puts back what it changed there (not the
// F-statistics levels, the wavelengths to fit and the run of data set 1,
// which stays the simulated run's empty stand-in). A file at the companion
// path that no simulation wrote is replaced only when the user says so, in
// a box naming it. The path written, or empty when the user went back or the
// write failed (its message shown).
std::string CompanionFileWrite(ControlScreenModel& working);

}  // namespace brunvel
