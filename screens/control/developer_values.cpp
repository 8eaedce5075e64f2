// Developer values between the control file's record and the dialog.
#include "screens/control/developer_values.h"

namespace brunvel {

// The record and the dialog declare their sizes separately, while the functions below copy whole
// groups; a count changed on one side alone stops the build here.
static_assert(kDeveloperOptionCount == kDeveloperOptions && kDebugOutputCount == kDebugOutputs);
static_assert(std::tuple_size_v<decltype(ControlFileRecord::developerParams)> == kDeveloperParamCount);
static_assert(std::tuple_size_v<decltype(ControlFileRecord::developerPaths)> == kDeveloperPathCount);

// The spare flags come from the caller because they are not read from the record; with the default
// argument they are all false.
DeveloperValues ControlDeveloperValues(const ControlFileRecord& c, const DeveloperSpareFlags& spare) {
  DeveloperValues values;
  values.options = c.developerOptions;
  values.debugOutputs = c.debugOutputs;
  values.spare = spare;
  values.params = c.developerParams;
  values.paths = c.developerPaths;
  return values;
}

// The reverse of ControlDeveloperValues: a group added to one must be added to the other, or edits
// to it are lost. Other fields of the record stay untouched.
void ControlDeveloperValuesTake(const DeveloperValues& values, ControlFileRecord& c, DeveloperSpareFlags& spare) {
  c.developerOptions = values.options;
  c.debugOutputs = values.debugOutputs;
  spare = values.spare;
  c.developerParams = values.params;
  c.developerPaths = values.paths;
}

}  // namespace brunvel
