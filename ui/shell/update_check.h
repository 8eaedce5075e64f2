// The update check of start-up: downloads the version index into the user
// data folder and tells the updates page about it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/update_download.h"
#include "ui/preferences/preferences_updates.h"

class QWidget;

namespace brunvel {
class AppProfile;
}

class UpdateCheck : public UpdateIndexProvider {
 public:
  // Starts the download of siteAddress's index into userDataDir and installs
  // itself as the updates page's provider. extraCaCertificates: tests only.
  UpdateCheck(std::string siteAddress, const std::string& userDataDir,
              std::vector<std::string> extraCaCertificates = {}, int timeoutMilliseconds = 30000);
  // Removes itself as the provider and ends a download still under way.
  ~UpdateCheck() override;

  bool UpdateIndexAvailable() const override { return download_.UpdateIndexLoaded(); }
  std::string UpdateIndexPath() const override { return download_.UpdateIndexPath(); }
  std::string UpdateSiteAddress() const override { return download_.SiteAddress(); }
  std::vector<std::string> ExtraCaCertificates() const override { return download_.ExtraCaCertificates(); }

  brunvel::UpdateDownload& download() { return download_; }

 private:
  brunvel::UpdateDownload download_;
};

// The update site's address from the profile ("Updates", "Site"), without a final "/".
std::string UpdateSiteFromProfile(const brunvel::AppProfile& profile);

// Start-up: the download of the site the profile names into the user data
// folder, into check once window has been painted for the first time, so that
// nothing of it (the network module, its thread, the index file) comes before
// the main menu. Nothing starts when window goes before its first paint.
void StartUpdateDownloadAfterFirstPaint(QWidget& window, const brunvel::AppProfile& profile,
                                        std::string userDataDir, std::unique_ptr<UpdateCheck>& check);
