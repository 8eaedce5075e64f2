// The preferences editor loop.
#include "ui/preferences/preferences_edit.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "config/configuration_location.h"
#include "config/developer_mode.h"
#include "ui/preferences/page_controls.h"
#include "ui/preferences/preference_control.h"
#include "ui/preferences/preference_control_ext.h"
#include "ui/preferences/preference_general.h"
#include "ui/preferences/preference_quorbin.h"
#include "ui/preferences/preferences_compressibility.h"
#include "ui/preferences/preferences_developers.h"
#include "ui/preferences/preference_dcdt.h"
#include "ui/preferences/preferences_preprocessor.h"
#include "ui/preferences/preferences_sheet.h"
#include "ui/preferences/preferences_updates.h"
#include "ui/control/self_assoc_prop_page.h"
#include "config/preference_set.h"
#include "config/preferences_file.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr int kRestartResult = CPreferenceGeneral::kRestartResult;
constexpr int kSecondRestartResult = 17;

}  // namespace

void UsersAndPathsLog(const std::string& heading) {
  const PreferenceSet& p = thePreferences;
  const int current = std::clamp(p.preferenceUserIndex, 0, PreferenceValues::kMaxUsers - 1);
  const PreferenceUser& user = p.preferenceUsers[current];
  SessionLogWriteText(true, heading);
  SessionLogWrite(true, "User %d  Name = \"%s\"  Path = \"%s\"  Same = %d", p.preferenceUserIndex, user.name,
                  user.path, user.sameDir ? 1 : 0);
  SessionLogWrite(true, "defPathData = \"%s\"", p.defPathData);
  SessionLogWrite(true, "defPathModel = \"%s\"", p.defPathModel);
  SessionLogWrite(true, "actualPathData = \"%s\"", p.actualPathData);
  SessionLogWrite(true, "actPathModel = \"%s\"", p.actPathModel);
  SessionLogWrite(true, "defPathMain = \"%s\"", p.defPathMain);
  SessionLogWrite(true, "defPathData = \"%s\"", p.defPathData);
}

void PreferencesEdit() { PreferencesEdit(AppProfile::Instance()); }

void PreferencesEdit(AppProfile& profile) {
  PreferenceSet& p = thePreferences;
  SessionLogWriteText(true, "PreferencesEdit started");
  // The set as it was before the first user switch; empty until then.
  std::unique_ptr<PreferenceSet> backupSlot;
  for (;;) {
    SessionLogWriteText(true, "PreferencesEdit:Restart");
    // Another copy of the program on this profile may have saved its
    // preferences since this one read them: the pages show the file as it is.
    if (PreferenceFileChangedElsewhere()) PreferenceFileReadAgain(profile);
    const std::string opened = PreferenceFileText();
    CPreferencesSheet sheet(QString::fromStdString("User preferences   Brunvel " + DateStampText()));
    // The pages in the order the sheet shows them; the sheet owns them.
    auto* general = new CPreferenceGeneral(profile);
    general->backupSlot = &backupSlot;
    std::vector<CPreferencePage*> pages = {general,
                                           new CPreferences_Preprocessor,
                                           new CPreferenceDcdt,
                                           new CPreferenceQuorbin,
                                           new CPreferenceControl,
                                           new CPreferenceControlExt,
                                           SelfAssociationPreferencePage(),
                                           new Preferences_Compressibility,
                                           new Preferences_Updates};
    if (p.developerMode) pages.push_back(new Preferences_Developers);
    for (CPreferencePage* page : pages) {
      page->Load(p);
      sheet.AddPage(page);
    }
    UsersAndPathsLog("Preferences BEFORE");
    const int result = sheet.DoModal();
    SessionLogWrite(true, "PreferencesEdit:dialog returned %d", result);
    if (result == kRestartResult || result == kSecondRestartResult) continue;

    if (result == CPropertySheet::kResultCancel) {
      if (backupSlot) {
        p = *backupSlot;
        p.developerMode = DeveloperModeOn(p.key, profile);
      }
    } else if (result == CPropertySheet::kResultOk) {
      const int32_t databaseKeyBefore = p.databaseKey;
      for (CPreferencePage* page : pages) {
        page->Store(p);
        if (page == general) PreferenceUsersWrite(profile);
      }
      UsersAndPathsLog("BEFORE PreferenceFileWrite");
      const PreferenceUser& user = p.preferenceUsers[std::clamp(p.preferenceUserIndex, 0, 4)];
      const WholeFileResult written = PreferenceFileWriteChanges(opened, profile);
      if (!written.ok) {
        pages::Error("The preferences file " + user.path + " could not be written:\n" + written.error);
      } else if (!general->movedFromPath.empty() && general->movedFromPath != user.path) {
        // A moved file leaves its old place only once the new one is written.
        std::error_code error;
        std::filesystem::remove(general->movedFromPath, error);
      }
      UsersAndPathsLog("AFTER PreferenceFileWrite");
      // The database file records the key its texts are enciphered with.
      ExperimentDatabase& database = theExperimentDatabase;
      if (p.databaseKey != databaseKeyBefore && !database.experimentDatabasePath.empty())
        ExperimentDatabaseWrite(database, database.experimentDatabasePath);
    }
    break;
  }
}

}  // namespace brunvel
