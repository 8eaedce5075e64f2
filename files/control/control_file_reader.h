// Loading a fitting control file into the working control data of a control
// screen's engine, shown or not (the core's hand-over reads into a private one).
#pragma once

#include <string>
#include <vector>

namespace brunvel {

class ControlScreenModel;

// The folder prefixes that move the data paths of a control file written at
// `written` and now read at `current`: the folders' equal trailing names are
// cut from both; both prefixes are empty when the file or its folder did not
// move. "\" and "/" both separate names.
void ControlPathPrefixes(const std::string& written, const std::string& current, std::string& oldPrefix,
                         std::string& newPrefix);

// Reads the control file at path into screen's working control data; the
// screen's model slots, model count and kinetic-calculator flag must be set
// first, and its preferences (the one the engine was built with; a worker
// gives it its snapshot) supply the defaults. Keys absent from the file take
// their defaults, fields no key reaches keep their values.
//
// A file that cannot be opened, is no control file, or is of the wrong kind
// for the screen (kinetic calculator or not) gives an error message at once.
// Lines that cannot be loaded, and a model name the model file does not hold
// (unless quiet), become warnings: appended to *warnings when given (the
// caller shows them), otherwise shown by the reader in one message.
//
// True when a model of the model file is chosen at the end (the caller then
// shows the control data); the flag tables are then cleared.
bool ControlFileRead(ControlScreenModel& screen, const std::string& path, bool quiet,
                     std::vector<std::string>* warnings = nullptr);

}  // namespace brunvel
