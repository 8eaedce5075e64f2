// Developer mode: on when the key preference equals the developer access code,
// a setting of the installation. It is a convenience switch that shows
// developer pages and notes; it guards nothing.
#pragma once

#include <cstdint>

namespace brunvel {

class AppProfile;

// The access code from the application profile (section "Developer", key
// "AccessCode"). There is no built-in code: without the setting the result is
// -1 and developer mode stays off.
int32_t DeveloperAccessCode(const AppProfile& profile);

// Whether key switches developer mode on. The caller keeps the result as the
// preference set's developerMode, which a job takes with its input.
bool DeveloperModeOn(int32_t key, const AppProfile& profile);

}  // namespace brunvel
