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
                       const std::function<void(const std::string&)>& progress) {
  const auto say = [&](const std::string& text) {
    if (progress) progress(text);
  };
  say("Brunvel has reached 4");
  if (!LocateConfiguration(location, profile, configurationFolder)) return false;
  say("Brunvel has reached 5");

  PreferenceSet& p = thePreferences;
  p.helpFilePath = HelpFolder(location.programDirectory).string();

  p.configurationIncomplete = false;
  if (!location.dataDirectoryExists) {
    p.configurationIncomplete = true;
    CoreMessageShow(PromptIcon::Error, "The user data directory\n" + location.dataDirectory +
                                           "\ndoes not exist\n\nYou must set its correct location using Preferences, "
                                           "or create the directory\n\nThen exit Brunvel and restart it");
  }
  if (!location.modelDirectoryExists) {
    p.configurationIncomplete = true;
    CoreMessageShow(PromptIcon::Error, "The model directory\n" + location.modelDirectory +
                                           "\ndoes not exist\n\nYou must set its correct location using Preferences, "
                                           "or create the directory");
  } else if (!location.modelFileExists) {
    p.configurationIncomplete = true;
    CoreMessageShow(PromptIcon::Error, "The model file\n" + location.modelDirectory + "/" + p.modelFileName +
                                           "\ndoes not exist\n\nYou must set its correct location using Preferences, "
                                           "or use Model editor to create a new model file");
  } else if (location.modelFileEmpty) {
    CoreMessageShow(PromptIcon::Warning, "The model file\n" + location.modelDirectory + "/" + p.modelFileName +
                                             "\ncontains no models\n\nYou must use Model editor to add one or more "
                                             "models before you can do any fitting");
  }
  say("Brunvel has reached 5.2");
  return true;
}

}  // namespace brunvel
