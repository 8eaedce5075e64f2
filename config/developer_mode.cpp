// Developer mode from the key preference and the installation's access code.
#include "config/developer_mode.h"

#include "platform/app_profile.h"

namespace brunvel {

int32_t DeveloperAccessCode(const AppProfile& profile) { return profile.ProfileIntGet("Developer", "AccessCode", -1); }

bool DeveloperModeOn(int32_t key, const AppProfile& profile) {
  const int32_t code = DeveloperAccessCode(profile);
  return code >= 0 && key == code;
}

}  // namespace brunvel
