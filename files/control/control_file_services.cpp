// Small services of the control data shared by the control-file reader and the screen.
#include "files/control/control_file_services.h"

#include "core/data/values/core_capacities.h"

namespace brunvel {

// Rebases stored paths, limits weighting choices and picks a default standard deviation by
// data-type letter, each through a helper that works on its arguments alone.
bool PathPrefixReplace(std::string& text, const std::string& oldPrefix, const std::string& newPrefix) {
  // The match is by characters and an empty oldPrefix fits any text: "/a/b" with "/a" and "/c"
  // becomes "/c/b".
  if (newPrefix.empty() || text.compare(0, oldPrefix.size(), oldPrefix) != 0) return false;
  text.replace(0, oldPrefix.size(), newPrefix);
  return true;
}

int32_t WeightTypeCheck(int32_t choice) { return choice >= 1 && choice <= 3 ? choice : 0; }

double StdDevDefaultForDataType(int32_t letter, const PreferenceValues& preferences) {
  // The mask drops higher bytes, so 0x0152 still selects 'R' (0x52).
  switch (static_cast<char>(letter & 0xFF)) {
    case 'R': return preferences.stdDevAbsorbanceScans;
    case 'E':
    case 'P': return preferences.stdDevInterferenceScans;
    case 'I': return preferences.stdDevIntensityScans;
    case 'F': return preferences.stdDevFluorescenceScans;
    default: return preferences.stdDevOtherScans;
  }
}

void ControlKeyRecordInit(PreferenceRecord& record) {
  PreferenceRecordInit(record, "", 12, nullptr, nullptr, 0, 0, 0, -1, NO_VALUE, false, false, false, 0, 0, nullptr);
}

}  // namespace brunvel
