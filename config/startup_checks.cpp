// Start-up checks; their messages go through the core's prompt service.
#include "config/startup_checks.h"

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "platform/help_topics.h"

namespace brunvel {

bool StartupProgressRequested(std::string_view commandLine) {
  return commandLine.size() >= 2 && commandLine[0] == '/' && (commandLine[1] == 'D' || commandLine[1] == 'd');
}

bool CheckStartupFiles(ConfigurationLocation& location, AppProfile& profile,
                       const std::filesystem::path& configurationFolder,
                       const std::filesystem::path& dataFolderDefault,
                       const std::function<void(const std::string&)>& progress) {
  const auto say = [&](const std::string& text) {
    if (progress) progress(text);
  };
  say("Brunvel has reached 4");
  if (!LocateConfiguration(location, profile, configurationFolder, dataFolderDefault)) return false;
  say("Brunvel has reached 5");

  PreferenceSet& p = thePreferences;
  p.helpFilePath = HelpFolder(location.programDirectory).string();
  for (const ConfigurationNotice& notice : ConfigurationNotices(location, p.modelFileName))
    CoreMessageShow(notice.icon, notice.text);
  p.configurationIncomplete = ConfigurationIncomplete(location);
  say("Brunvel has reached 5.2");
  return true;
}

bool ConfigurationIncomplete(const ConfigurationLocation& location) {
  return !location.dataDirectoryExists || !location.modelDirectoryExists || !location.modelFileExists;
}

// A change of folders in Preferences takes effect at once, so the texts no
// longer ask for a restart.
std::vector<ConfigurationNotice> ConfigurationNotices(const ConfigurationLocation& location,
                                                      const std::string& modelFileName) {
  std::vector<ConfigurationNotice> notices;
  const auto error = [&](std::string text) { notices.push_back({PromptIcon::Error, std::move(text)}); };
  if (!location.dataDirectoryExists)
    error("The user data directory\n" + location.dataDirectory +
                       "\ndoes not exist\n\nYou must set its correct location using Preferences, "
                       "or create the directory");
  if (!location.modelDirectoryExists)
    error("The model directory\n" + location.modelDirectory +
                       "\ndoes not exist\n\nYou must set its correct location using Preferences, "
                       "or create the directory");
  else if (!location.modelFileExists)
    error("The model file\n" + location.modelDirectory + "/" + modelFileName +
                       "\ndoes not exist\n\nYou must set its correct location using Preferences, "
                       "or use Model editor to create a new model file");
  else if (location.modelFileEmpty)
    notices.push_back({PromptIcon::Warning, "The model file\n" + location.modelDirectory + "/" + modelFileName +
                                                "\ncontains no models\n\nYou must use Model editor to add one or "
                                                "more models before you can do any fitting"});
  return notices;
}

}  // namespace brunvel
