// The version-index download. The request goes only to an https address, with
// the peer's certificate and host name checked, no redirect followed, a
// transfer timeout and a size cap; only a 200 reply that has the index's form
// is kept. Network errors go to the standard output, never to the user.
#include "platform/update_download.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThread>
#include <QUrl>

#include <cstdio>

#include "platform/update_index.h"

namespace brunvel {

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
  const QUrl url(QString::fromStdString(siteAddress_ + kUpdateIndexSitePath));
  if (siteAddress_.empty() || !url.isValid() || url.scheme() != "https" || url.host().isEmpty()) return false;
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(timeoutMilliseconds_);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Brunvel"));
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  for (const std::string& pem : extraCaCertificates_)
    tls.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem));
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  request.setSslConfiguration(tls);

  QNetworkReply* reply = manager.get(request);
  QByteArray data;
  bool tooLarge = false;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    data += reply->readAll();
    if (static_cast<size_t>(data.size()) > kUpdateIndexMaxBytes && !tooLarge) {
      tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished() && !QThread::currentThread()->isInterruptionRequested()) loop.exec();
  if (!reply->isFinished() || QThread::currentThread()->isInterruptionRequested()) {
    stopped = true;
    reply->abort();
    delete reply;
    return false;
  }
  if (!tooLarge) data += reply->readAll();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool received = reply->error() == QNetworkReply::NoError && status == 200 && !tooLarge &&
                        static_cast<size_t>(data.size()) <= kUpdateIndexMaxBytes;
  if (reply->error() != QNetworkReply::NoError)
    std::printf("Update index download failed: %s\n", reply->errorString().toStdString().c_str());
  else if (status != 200)
    std::printf("Update index download: HTTP status %d\n", status);
  body = data.toStdString();
  delete reply;
  return received;
}

}  // namespace brunvel
