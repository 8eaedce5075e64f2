// Developer mode from the key preference and the installation's access code.
#include "config/developer_mode.h"

#include "core/data/records/fit_info.h"
#include "platform/app_profile.h"

namespace brunvel {

int32_t DeveloperAccessCode(const AppProfile& profile) { return profile.ProfileIntGet("Developer", "AccessCode", -1); }

bool DeveloperModeSet(int32_t key, const AppProfile& profile) {
  const int32_t code = DeveloperAccessCode(profile);
  const bool on = code >= 0 && key == code;
  FITINFO::DEVELOPER = on ? 1 : 0;
  return on;
}

}  // namespace brunvel
