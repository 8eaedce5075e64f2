// Storing a set-up (the control screen's control data) as a fitting control file.
#pragma once

#include <ctime>
#include <string>

namespace brunvel {

class ControlData;

// The whole file text for a file at path, stamped with the local time of
// `when`. Sets the analysis letter from the record's flags, gives a loaded
// single-wavelength run its one wavelength and trims the simulation
// description. False, with the field named in refusedField, when a quoted
// text holds a double quote, TAB, CR or LF (the format cannot carry them).
bool ControlFileTextBuild(ControlData& data, const std::string& path, std::time_t when, std::string& text,
                          std::string& refusedField);

// Writes the set-up to path as a whole: on any failure a message is shown,
// false is returned and a file already at path stays as it was.
bool ControlFileWrite(ControlData& data, const std::string& path);

}  // namespace brunvel
