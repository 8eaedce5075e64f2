// The version-index download, fetched by the program's HTTPS rules; only a
// 200 reply that has the index's form is kept. Network errors go to the
// standard output, never to the user.
#include "platform/update_download.h"

#include <QEventLoop>
#include <QThread>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/https_fetch.h"
#include "platform/update_index.h"

namespace brunvel {

namespace {

// Each line goes out at once: a program ended later by a signal still said it.
void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

class UpdateDownload::Worker : public QThread {
 public:
  explicit Worker(UpdateDownload& owner) : owner_(owner) {}

 protected:
  void run() override { owner_.UpdateDownloadThread(); }

 private:
  UpdateDownload& owner_;
};

UpdateDownload::UpdateDownload(std::string siteAddress, std::string indexPath,
                               std::vector<std::string> extraCaCertificates, int timeoutMilliseconds)
    : siteAddress_(std::move(siteAddress)),
      indexPath_(std::move(indexPath)),
      extraCaCertificates_(std::move(extraCaCertificates)),
      timeoutMilliseconds_(timeoutMilliseconds),
      worker_(std::make_unique<Worker>(*this)) {}

UpdateDownload::~UpdateDownload() { Stop(); }

bool UpdateDownload::Start() {
  worker_->start(QThread::LowestPriority);
  return worker_->isRunning() || worker_->isFinished();
}

bool UpdateDownload::Wait(int milliseconds) { return worker_->wait(QDeadlineTimer(milliseconds)); }

void UpdateDownload::Stop() {
  worker_->requestInterruption();
  worker_->quit();
  worker_->wait();
}

int UpdateDownload::UpdateDownloadThread() {
  std::string body;
  bool stopped = false;
  const bool received = HttpsGet(body, stopped);
  if (stopped) return -1;  // the old index stays as it is
  const int code = UpdateIndexStore(indexPath_, received, body);
  exitCode_.store(code, std::memory_order_release);
  if (code == kUpdateIndexWritten) loaded_.store(true, std::memory_order_release);
  return code;
}

bool UpdateDownload::HttpsGet(std::string& body, bool& stopped) {
  body.clear();
  if (siteAddress_.empty()) return false;
  std::string moduleError;
  const std::unique_ptr<HttpsFetcher> fetcher = HttpsFetcherCreate(moduleError);
  if (fetcher == nullptr) {
    Say("Update index download failed: " + moduleError);
    return false;
  }
  HttpsFetchSettings settings;
  settings.extraCaCertificates = extraCaCertificates_;
  settings.timeoutMilliseconds = timeoutMilliseconds_;
  settings.maxBytes = kUpdateIndexMaxBytes;
  std::optional<HttpsFetchResult> result;
  QEventLoop loop;
  const std::unique_ptr<HttpsFetch> fetch =
      fetcher->Start(siteAddress_ + kUpdateIndexSitePath, settings, [&](HttpsFetchResult fetched) {
        result = std::move(fetched);
        loop.quit();
      });
  if (fetch == nullptr) return false;
  if (!result && !QThread::currentThread()->isInterruptionRequested()) loop.exec();
  if (!result || QThread::currentThread()->isInterruptionRequested()) {
    stopped = true;  // the fetch ends with this function, unread
    return false;
  }
  if (!result->error.empty())
    Say("Update index download failed: " + result->error);
  else if (result->status != 200)
    Say("Update index download: HTTP status " + std::to_string(result->status));
  body = std::move(result->body);
  return result->received;
}

}  // namespace brunvel
