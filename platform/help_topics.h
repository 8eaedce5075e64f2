// The program's help: one topic file (such as "Overview.htm") per screen that
// has a Help button, in the help folder of the installation, shown in the
// system browser. Without the topic file the user is told that help is not
// installed.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brunvel {

enum class HelpTopic { Overview, Preprocessor, Dcdt, ModelEditor, ControlScreen, KineticCalculator, Count };

// Every topic file the program opens, in the order of HelpTopic; the help
// folder must hold each of them.
inline constexpr std::array<std::string_view, static_cast<std::size_t>(HelpTopic::Count)> kHelpTopicFiles = {
    "Overview.htm",  "PreprocessorOverview.htm", "dcdtOverview.htm",
    "MEOverview.htm", "Fit_ControlScreen.htm",   "Kin_General.htm"};

// Shows topic from helpFolder; false when it is not installed or could not be shown.
bool HelpTopicShow(const std::filesystem::path& helpFolder, HelpTopic topic);

// The help folder of an installation: "help" in the program directory.
std::filesystem::path HelpFolder(const std::filesystem::path& programDirectory);

// Replaces the browser that shows a topic file (tests); an empty one restores the system browser.
void HelpBrowserSet(std::function<bool(const std::string& path)> browser);

}  // namespace brunvel
