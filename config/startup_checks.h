// The start-up decisions about the configuration: whether the command line
// asks for progress boxes, and the checks of the user data directory, the
// model directory and the model file that decide whether the program runs
// with a complete configuration.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "config/configuration_location.h"

namespace brunvel {

// True for a command line that begins with "/" followed by "D" or "d".
bool StartupProgressRequested(std::string_view commandLine);

// Locates the configuration (false: the program must end) and tells the user,
// one message each, about a missing user data directory, model directory or
// model file (each sets the preference set's configurationIncomplete) and
// about an empty model file. Sets the help folder: "help" in the program
// directory. progress receives the texts of the start-up progress boxes.
bool CheckStartupFiles(ConfigurationLocation& location, AppProfile& profile,
                       const std::filesystem::path& configurationFolder,
                       const std::function<void(const std::string&)>& progress);

}  // namespace brunvel
