// The program's help: topic files (such as "Overview.htm") in the help folder
// of the installation, shown in the system browser. Without the topic file
// the user is told that help is not installed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace brunvel {

// Shows topic from helpFolder; false when it is not installed or could not be shown.
bool HelpTopicShow(const std::filesystem::path& helpFolder, const std::string& topic);

// The help folder of an installation: "help" in the program directory.
std::filesystem::path HelpFolder(const std::filesystem::path& programDirectory);

// Replaces the browser that shows a topic file (tests); an empty one restores the system browser.
void HelpBrowserSet(std::function<bool(const std::string& path)> browser);

}  // namespace brunvel
