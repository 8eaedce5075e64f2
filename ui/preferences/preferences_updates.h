// The "Brunvel updates" preference page: the running version, the released
// versions of the version index downloaded at start-up, and the release notes
// of a chosen version, shown in the page's own read-only view.
#pragma once

#include <QUrl>

#include <string>
#include <vector>

#include "ui/preferences/preference_page.h"

class CListCtrlKeyboard;
class QLineEdit;
class ReleaseNotesView;

// What the application shell knows of the version index it downloaded.
class UpdateIndexProvider {
 public:
  virtual ~UpdateIndexProvider() = default;
  virtual bool UpdateIndexAvailable() const = 0;
  virtual std::string UpdateIndexPath() const = 0;
  // The HTTPS address of the maker's update site, without a final "/".
  virtual std::string UpdateSiteAddress() const = 0;
  // Certificate authorities trusted besides the system's (PEM); only tests give any.
  virtual std::vector<std::string> ExtraCaCertificates() const { return {}; }
};

// Installed by the shell (nullptr removes it); without a provider no index is available.
void UpdateIndexProviderSet(const UpdateIndexProvider* provider);

class Preferences_Updates : public CPreferencePage {
  Q_OBJECT

 public:
  // The page's controls by identifier (their object names).
  enum ControlId : int {
    kCurrentVersionEdit = 5523,
    kVersionList = 6059,
    kReleaseNotes = 6069,
  };

  explicit Preferences_Updates(QWidget* parent = nullptr);

  // The page changes no preference.
  void Load(const brunvel::PreferenceSet&) override {}
  void Store(brunvel::PreferenceSet&) const override {}
  void OnInitDialog() override;

  // True when the row's version, without its first ".", reads as the
  // program's own version number.
  bool RowIsRunningVersion(int row) const;
  void OnVersionClick(int row);

  // The page of the update site that the release-notes view shows; empty for none.
  const QUrl& releaseNotesPage() const;
  ReleaseNotesView* releaseNotes() const { return notes_; }

 private:
  // Shows the site page (a path such as "/BrunvelUpdates/Working.htm") in
  // the release-notes view; an empty path, or no update site, blanks it.
  void PageShow(const std::string& sitePath);

  CListCtrlKeyboard* versions_ = nullptr;
  QLineEdit* version_ = nullptr;
  ReleaseNotesView* notes_ = nullptr;
};
