// The network module: the program's HTTPS fetches over Qt Network.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

#include <memory>

#include "platform/https_fetch.h"

namespace brunvel {
namespace {

// Owns its reply; the reply's signals reach the caller only while it lives.
class QtHttpsFetch : public HttpsFetch {
 public:
  explicit QtHttpsFetch(QNetworkReply* reply) : reply_(reply) {}
  ~QtHttpsFetch() override {
    if (!reply_) return;  // the manager has gone, and its replies with it
    // This must come before abort(), which emits finished at once and would otherwise call done
    // from inside the destructor.
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
    reply_->abort();
    reply_->deleteLater();  // it may be this reply's own signal that ends the fetch
  }

  std::vector<QMetaObject::Connection> connections;

 private:
  QPointer<QNetworkReply> reply_;
};

class QtHttpsFetcher : public HttpsFetcher {
 public:
  // Returns null, and never calls done, when the address is not an https URL with a host.
  // Otherwise the caller must keep the returned fetch until done is called, because destroying it
  // cancels the request without a call.
  std::unique_ptr<HttpsFetch> Start(const std::string& address, const HttpsFetchSettings& settings,
                                    std::function<void(HttpsFetchResult)> done) override {
    const QUrl url(QString::fromStdString(address));
    if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty()) return nullptr;
    QNetworkRequest request(url);
    // Redirects are not followed: a 301 ends the fetch with status 301, and received stays false
    // because only 200 counts.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(settings.timeoutMilliseconds);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Brunvel"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // These certificates are added to the default ones in a copy of the configuration, so other
    // connections do not see them.
    for (const std::string& pem : settings.extraCaCertificates)
      tls.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    QNetworkReply* reply = manager_.get(request);
    auto fetch = std::make_unique<QtHttpsFetch>(reply);
    struct Reading {
      QByteArray data;
      bool tooLarge = false;
    };
    // Shared by the two slots below, as both outlive this call.
    auto reading = std::make_shared<Reading>();
    const size_t maxBytes = settings.maxBytes;
    fetch->connections.push_back(QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, reading, maxBytes] {
      if (reading->tooLarge) return;
      reading->data += reply->readAll();
      // The limit is checked piece by piece as data arrives, so an oversized body is cut off early
      // instead of being held whole.
      if (static_cast<size_t>(reading->data.size()) > maxBytes) {
        // Set before abort(), because that runs the finished slot at once, which reads this flag.
        reading->tooLarge = true;
        reply->abort();
      }
    }));
    fetch->connections.push_back(QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, reading, maxBytes, done = std::move(done)] {
          // Picks up what arrived after the last readyRead. This can pass the limit without
          // setting tooLarge, so the size is tested again below: with a limit of 10, 8 bytes read
          // and 4 left make 12, and received is false.
          if (!reading->tooLarge) reading->data += reply->readAll();
          HttpsFetchResult result;
          // Without any HTTP response the attribute is empty and the status becomes 0.
          result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
          result.received = reply->error() == QNetworkReply::NoError && result.status == 200 &&
                            !reading->tooLarge && static_cast<size_t>(reading->data.size()) <= maxBytes;
          if (reply->error() != QNetworkReply::NoError) result.error = reply->errorString().toStdString();
          result.body = reading->data.toStdString();
          done(std::move(result));
        }));
    return fetch;
  }

 private:
  QNetworkAccessManager manager_;
};

}  // namespace
}  // namespace brunvel

// The caller owns the new object. C linkage keeps the function's name plain, so that it can be
// looked up by name.
extern "C" brunvel::HttpsFetcher* BrunvelHttpsFetcherCreate() { return new brunvel::QtHttpsFetcher; }
