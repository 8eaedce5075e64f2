// Finds the topic file and hands it to the browser.
#include "platform/help_topics.h"

#include <string>
#include <system_error>
#include <utility>

#include "core/data/services/prompt_services.h"
#include "platform/system_browser.h"

namespace brunvel {

namespace {

std::function<bool(const std::string&)>& Browser() {
  static std::function<bool(const std::string&)> browser;
  return browser;
}

}  // namespace

std::filesystem::path HelpFolder(const std::filesystem::path& programDirectory) { return programDirectory / "help"; }

void HelpBrowserSet(std::function<bool(const std::string& path)> browser) { Browser() = std::move(browser); }

bool HelpTopicShow(const std::filesystem::path& helpFolder, HelpTopic topic) {
  const std::string name(kHelpTopicFiles.at(static_cast<std::size_t>(topic)));
  const std::filesystem::path file = helpFolder / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    CoreMessageShow(PromptIcon::Information, "The help of Brunvel is not installed.\n\nThe topic \"" + name +
                                                 "\" was looked for in\n" + helpFolder.string());
    return false;
  }
  const auto notShown = [path = file.string()](const std::string& why) {
    return "The help topic\n" + path + "\ncould not be shown: the desktop's opener (xdg-open) " + why +
           ".\n\nOpen the file in a web browser yourself.";
  };
  const auto openerFailed = [notShown](int exitCode) {
    CoreNotice({notShown("found no program to show it (exit code " + std::to_string(exitCode) + ")"), "Brunvel",
                PromptButtons::Ok, PromptIcon::Warning, 1});
  };
  const auto& browser = Browser();
  if (browser ? browser(file.string()) : SystemBrowserOpen(file.string(), openerFailed)) return true;
  CoreMessageShow(PromptIcon::Warning, notShown("could not be started"));
  return false;
}

}  // namespace brunvel
