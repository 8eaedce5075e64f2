// The program's one way of fetching over HTTPS.
#include "platform/https_fetch.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <memory>

namespace brunvel {

QNetworkReply* HttpsFetchStart(QNetworkAccessManager& manager, const QUrl& url, const HttpsFetchSettings& settings,
                               std::function<void(HttpsFetchResult)> done) {
  if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty()) return nullptr;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(settings.timeoutMilliseconds);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Brunvel"));
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  for (const std::string& pem : settings.extraCaCertificates)
    tls.addCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(pem), QSsl::Pem));
  tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
  request.setSslConfiguration(tls);

  QNetworkReply* reply = manager.get(request);
  struct Reading {
    QByteArray data;
    bool tooLarge = false;
  };
  auto reading = std::make_shared<Reading>();
  const size_t maxBytes = settings.maxBytes;
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, reading, maxBytes] {
    if (reading->tooLarge) return;
    reading->data += reply->readAll();
    if (static_cast<size_t>(reading->data.size()) > maxBytes) {
      reading->tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, reading, maxBytes, done = std::move(done)] {
    if (!reading->tooLarge) reading->data += reply->readAll();
    HttpsFetchResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.received = reply->error() == QNetworkReply::NoError && result.status == 200 && !reading->tooLarge &&
                      static_cast<size_t>(reading->data.size()) <= maxBytes;
    if (reply->error() != QNetworkReply::NoError) result.error = reply->errorString().toStdString();
    result.body = reading->data.toStdString();
    done(std::move(result));
  });
  return reply;
}

}  // namespace brunvel
