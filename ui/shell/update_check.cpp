// The update check: one download per run, started once the main menu has been
// painted, ended at shut-down.
#include "ui/shell/update_check.h"

#include <QEvent>
#include <QWidget>

#include <functional>
#include <utility>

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

namespace {

// Runs its start once, after the first paint of the window it watches has
// been drawn; it belongs to that window and goes with it.
class AfterFirstPaint : public QObject {
 public:
  AfterFirstPaint(QWidget& window, std::function<void()> start) : QObject(&window), start_(std::move(start)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && start_) {
      watched->removeEventFilter(this);
      QMetaObject::invokeMethod(
          this, [this] { std::exchange(start_, nullptr)(); deleteLater(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> start_;
};

}  // namespace

void StartUpdateDownloadAfterFirstPaint(QWidget& window, const AppProfile& profile, std::string userDataDir,
                                        std::unique_ptr<UpdateCheck>& check) {
  new AfterFirstPaint(window, [site = UpdateSiteFromProfile(profile), userDataDir = std::move(userDataDir), &check] {
    check = std::make_unique<UpdateCheck>(site, userDataDir);
  });
}
