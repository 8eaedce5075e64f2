// The configuration taken up again after the user changed it in Preferences:
// new folders act at once, without a restart.
#pragma once

#include <string>

namespace brunvel {

// Checks the preference set's user data and model folders and model file
// again: a configuration that became complete opens the session if none is
// open; a new user data folder becomes the current data folder and its
// experiment database is read; one still incomplete is told, one notice each.
void ConfigurationRefresh();

// What stops a choice that needs a complete configuration, for its caption:
// the notices of the missing folders or model file. Empty when complete.
std::string ConfigurationMissingText(const std::string& caption);

}  // namespace brunvel
