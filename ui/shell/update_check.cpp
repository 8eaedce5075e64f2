// The update check: one download per run, started at start-up, ended at shut-down.
#include "ui/shell/update_check.h"

#include "platform/app_profile.h"
#include "platform/update_index.h"

using namespace brunvel;

UpdateCheck::UpdateCheck(std::string siteAddress, const std::string& userDataDir,
                         std::vector<std::string> extraCaCertificates, int timeoutMilliseconds)
    : download_(std::move(siteAddress), userDataDir + "/" + kUpdateIndexFileName, std::move(extraCaCertificates),
                timeoutMilliseconds) {
  UpdateIndexProviderSet(this);
  download_.Start();
}

UpdateCheck::~UpdateCheck() {
  UpdateIndexProviderSet(nullptr);
  download_.Stop();
}

std::string UpdateSiteFromProfile(const AppProfile& profile) {
  std::string site = profile.ProfileStringGet(kUpdateProfileSection, kUpdateProfileSiteKey, "");
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}

std::unique_ptr<UpdateCheck> StartUpdateDownload(const AppProfile& profile, const std::string& userDataDir) {
  return std::make_unique<UpdateCheck>(UpdateSiteFromProfile(profile), userDataDir);
}
