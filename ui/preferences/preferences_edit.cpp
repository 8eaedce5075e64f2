// The preferences editor loop.
#include "ui/preferences/preferences_edit.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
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
#include "core/data/services/prompt_services.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "util/program_texts.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr int kRestartResult = CPreferenceGeneral::kRestartResult;
constexpr int kSecondRestartResult = 17;

// Another copy of the program holds the preferences file's lock while it
// saves: the interface never waits on it, but asks, for as long as the lock
// is held, whether to try again; the result of the last try.
WholeFileResult HeldLockRetried(const std::string& opened, AppProfile& profile, WholeFileResult held) {
  while (!held.ok && held.errorNumber == EWOULDBLOCK) {
    PromptRequest question;
    question.icon = PromptIcon::Warning;
    question.buttons = PromptButtons::RetryCancel;
    question.text = held.error +
                    ".\n\nRetry saves your changes once it has finished; Cancel goes back to the preferences, "
                    "with your changes, unsaved.";
    if (CorePrompt(question) != PromptAnswer::Retry) break;
    held = PreferenceFileWriteChanges(opened, profile, FileLock::Wait::NoWait);
  }
  return held;
}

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
  // An edit whose save waits for another copy of the program: the set before
  // the edit, and the file's text when the edit began. The pages open again
  // on the edit, which OK saves once the other copy has finished.
  std::unique_ptr<PreferenceSet> beforeUnsavedEdit;
  std::optional<std::string> unsavedEditOpened;
  for (;;) {
    SessionLogWriteText(true, "PreferencesEdit:Restart");
    // Another copy of the program on this profile may have saved its
    // preferences since this one read them: the pages show the file as it is.
    if (!unsavedEditOpened && PreferenceFileChangedElsewhere()) PreferenceFileReadAgain(profile);
    const std::string opened = unsavedEditOpened.value_or(PreferenceFileText());
    unsavedEditOpened.reset();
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
      if (backupSlot || beforeUnsavedEdit) {
        p = backupSlot ? *backupSlot : *beforeUnsavedEdit;
        p.developerMode = DeveloperModeOn(p.key, profile);
      }
    } else if (result == CPropertySheet::kResultOk) {
      const int32_t databaseKeyBefore = p.databaseKey;
      const PreferenceSet beforeStore = p;
      for (CPreferencePage* page : pages) {
        page->Store(p);
        if (page == general) PreferenceUsersWrite(profile);
      }
      UsersAndPathsLog("BEFORE PreferenceFileWrite");
      const PreferenceUser& user = p.preferenceUsers[std::clamp(p.preferenceUserIndex, 0, 4)];
      WholeFileResult written = PreferenceFileWriteChanges(opened, profile, FileLock::Wait::NoWait);
      if (!written.ok && written.errorNumber == EWOULDBLOCK) written = HeldLockRetried(opened, profile, written);
      if (!written.ok && written.errorNumber == EWOULDBLOCK) {
        if (!beforeUnsavedEdit) beforeUnsavedEdit = std::make_unique<PreferenceSet>(beforeStore);
        unsavedEditOpened = opened;
        continue;
      }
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
