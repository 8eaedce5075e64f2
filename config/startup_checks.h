// The start-up decisions about the configuration: whether the command line
// asks for progress boxes, and the checks of the user data directory, the
// model directory and the model file that decide whether the program runs
// with a complete configuration.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration_location.h"
#include "core/data/services/prompt_types.h"

namespace brunvel {

// True for a command line that begins with "/" followed by "D" or "d".
bool StartupProgressRequested(std::string_view commandLine);

// Locates the configuration (false: the program must end) and tells the user,
// one message each, about a missing user data directory, model directory or
// model file (each sets the preference set's configurationIncomplete) and
// about an empty model file. Sets the help folder: "help" in the program
// directory. dataFolderDefault is the user data folder a new preferences file
// names (see LocateConfiguration). progress receives the texts of the
// start-up progress boxes.
bool CheckStartupFiles(ConfigurationLocation& location, AppProfile& profile,
                       const std::filesystem::path& configurationFolder,
                       const std::filesystem::path& dataFolderDefault,
                       const std::function<void(const std::string&)>& progress);

// True while the user data directory, the model directory or the model file is missing.
bool ConfigurationIncomplete(const ConfigurationLocation& location);

// What the user is told about the location: a missing user data directory,
// model directory or model file (errors), or an empty model file (a warning);
// in that order, one notice each, none for a complete configuration.
struct ConfigurationNotice {
  PromptIcon icon = PromptIcon::Error;
  std::string text;
};
std::vector<ConfigurationNotice> ConfigurationNotices(const ConfigurationLocation& location,
                                                      const std::string& modelFileName);

}  // namespace brunvel
