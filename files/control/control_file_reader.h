// Loading a fitting control file into control data: the control screen's,
// shown or not, or the fit thread's own for the hand-over to the core.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

class ControlData;

// The folder prefixes that move the data paths of a control file written at
// `written` and now read at `current`: the folders' equal trailing names are
// cut from both; both prefixes are empty when the file or its folder did not
// move. "\" and "/" both separate names.
void ControlPathPrefixes(const std::string& written, const std::string& current, std::string& oldPrefix,
                         std::string& newPrefix);

// Reads the control file at path into data's working control data; its model
// slots, model count and kinetic-calculator flag must be set first, and its
// preferences (the ones it was built with; a worker gives it its snapshot)
// supply the defaults. Keys absent from the file take
// their defaults, fields no key reaches keep their values.
//
// A file that cannot be opened, is no control file, or is of the wrong kind
// for the data (kinetic calculator or not) is refused with an error message
// at once, or with its text in *refusal when given (the caller tells it).
// Lines that cannot be loaded, and a model name the model file does not hold
// (unless quiet), become warnings: appended to *warnings when given (the
// caller shows them), otherwise shown by the reader in one message.
//
// True when a model of the model file is chosen at the end (the caller then
// shows the control data); the flag tables are then cleared.
bool ControlFileRead(ControlData& data, const std::string& path, bool quiet,
                     std::vector<std::string>* warnings = nullptr, std::string* refusal = nullptr);

// The reader's warnings of the file at path in the one message it shows
// them in; nothing when there are none.
void ControlFileWarningsShow(const std::string& path, const std::vector<std::string>& warnings);

}  // namespace brunvel
