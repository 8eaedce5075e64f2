// Taking up a changed configuration while the program runs.
#include "ui/shell/configuration_refresh.h"

#include "config/configuration_location.h"
#include "config/preference_set.h"
#include "config/startup_checks.h"
#include "core/data/services/prompt_services.h"
#include "files/experiment_database.h"
#include "util/session_files.h"

namespace brunvel {

namespace {

// Checks the folders and model file anew from the current preferences on each call, and both
// public functions build on the result. ConfigurationRefresh acts on it by showing notices or by
// opening the session and switching databases, while ConfigurationMissingText only turns it into a
// message.
ConfigurationLocation LocationNow() {
  const PreferenceSet& p = thePreferences;
  ConfigurationLocation location;
  ConfigurationFoldersCheck(location, p.actualPathData, p.actPathModel, p.modelFileName);
  return location;
}

}  // namespace

void ConfigurationRefresh() {
  PreferenceSet& p = thePreferences;
  const ConfigurationLocation location = LocationNow();
  p.configurationIncomplete = ConfigurationIncomplete(location);
  if (p.configurationIncomplete) {
    for (const ConfigurationNotice& notice : ConfigurationNotices(location, p.modelFileName))
      CoreMessageShow(notice.icon, notice.text);
    // Leaves before the session, the current data folder and the database are touched.
    return;
  }
  if (!SessionLogIsOpen()) SessionOpen(location.dataDirectory);
  // The database is read again only when its path differs, so an unchanged folder keeps the one
  // already loaded.
  if (ExperimentDatabasePathFor(location.dataDirectory) != theExperimentDatabase.experimentDatabasePath) {
    CurrentDataDir = location.dataDirectory;
    ExperimentDatabaseLoad(location.dataDirectory);
  }
}

std::string ConfigurationMissingText(const std::string& caption) {
  const std::vector<ConfigurationNotice> notices = ConfigurationNotices(LocationNow(), thePreferences.modelFileName);
  std::string text;
  for (const ConfigurationNotice& notice : notices) {
    // Notices with other icons do not stop the choice; the text stays empty if there are no
    // errors. The introduction goes before the first error and a blank line before later ones.
    if (notice.icon != PromptIcon::Error) continue;
    text += (text.empty() ? "\"" + caption + "\" cannot start until the configuration is complete.\n\n" : "\n\n") +
            notice.text;
  }
  return text;
}

}  // namespace brunvel
