// The first page of the "User preferences" sheet: the preference user (with
// adding, renaming and switching users), the path of the user's preferences
// file, owner, key and database key, the data and model directories, the
// format of saved screen images, and panels describing the machine.
#pragma once

#include <memory>
#include <string>

#include "ui/framework/settings_form.h"
#include "ui/preferences/preference_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QLabel;
class QTextEdit;
class CListCtrlKeyboard;

namespace brunvel {
class AppProfile;
}

class CPreferenceGeneral : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kDataDirectoryEdit = 3003,
    kModelDirectoryEdit = 3004,
    kDataDirectoryBrowseButton = 3011,
    kModelDirectoryBrowseButton = 3012,
    kJpegRadio = 3068,
    kBmpRadio = 3069,
    kOwnerEdit = 3138,
    kKeyEdit = 3139,
    kDatabaseKeyEdit = 3267,
    kCpuPanel = 3410,
    kCrashPanel = 3411,
    kCompilersPanel = 3412,
    kMonitorsPanel = 3413,
    kCrashButton = 4415,
    kPngRadio = 4835,
    kPreferencePathEdit = 5523,
    kPreferencePathBrowseButton = 5524,
    kCrashLabel = 5720,
    kCoreList = 5722,
    kUsersCombo = 6018,
    kSameDirectoryCheck = 6047,
    kMonitorList = 6666,
  };

  // The result with which the page ends the sheet after a user switch.
  static constexpr int kRestartResult = 15;
  static constexpr int kMaxUsers = brunvel::PreferenceValues::kMaxUsers;
  static constexpr int kUserNameLength = 49;

  explicit CPreferenceGeneral(brunvel::AppProfile& profile, QWidget* parent = nullptr);

  void Load(const brunvel::PreferenceSet& set) override;
  void Store(brunvel::PreferenceSet& set) const override;

  void OnInitDialog() override;
  bool OnKillActive() override;

  // The page's copy of the preferences it edits: owner, keys, directories,
  // image format and the users.
  const brunvel::PreferenceValues& settings() const { return form_.settings(); }
  // The editor's slot for the copy of the preference set taken at the first
  // user switch; the page fills it, the editor owns it.
  std::unique_ptr<brunvel::PreferenceSet>* backupSlot = nullptr;
  // The path the current user's preferences file had when the user chose to
  // move it; the editor removes that file once the new one is written.
  std::string movedFromPath;

 private:
  enum class NameOutcome { Switched, Added, Stay, Unchanged };

  void Build();
  void PanelsFill();
  void UserSwitch(int index);
  NameOutcome TypedNameHandle();
  bool UserDialog(bool newUser, int slot, const std::string& name);

  brunvel::AppProfile& profile_;
  brunvel::SettingsForm<brunvel::PreferenceValues> form_;
  bool userNameEditing_ = false;
  bool userNameChanged_ = false;

  QLineEdit* path_ = nullptr;
  QCheckBox* sameDir_ = nullptr;
  QComboBox* users_ = nullptr;
  QLineEdit* dataDirectory_ = nullptr;
  QLineEdit* modelDirectory_ = nullptr;
  QTextEdit* cpuPanel_ = nullptr;
  QListWidget* coreList_ = nullptr;
  QTextEdit* crashPanel_ = nullptr;
  QTextEdit* compilersPanel_ = nullptr;
  QTextEdit* monitorsPanel_ = nullptr;
  CListCtrlKeyboard* monitorList_ = nullptr;
  QPushButton* crash_ = nullptr;
  QLabel* crashText_ = nullptr;
};
