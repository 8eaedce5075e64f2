// One GET over HTTPS as every download of the program makes it: only an
// https address, the peer's certificate and host name checked, no redirect
// followed, a transfer timeout and a size cap. The reply is read on the
// calling thread's event loop; the caller never waits on the network.
#pragma once

#include <QUrl>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace brunvel {

struct HttpsFetchSettings {
  std::vector<std::string> extraCaCertificates;  // PEM texts trusted besides the system's; only tests give any
  int timeoutMilliseconds = 30000;
  size_t maxBytes = size_t{1} << 20;
};

struct HttpsFetchResult {
  bool received = false;  // a 200 reply within the size cap
  int status = 0;         // the HTTP status; 0 when no reply came
  std::string body;
  std::string error;  // the network's error text; empty when none
};

// Starts the GET on manager; done runs once, on manager's thread, when the
// reply has ended. Null (and done never runs) when url is not an https
// address with a host. The reply belongs to manager; aborting it ends the
// fetch with done as well.
QNetworkReply* HttpsFetchStart(QNetworkAccessManager& manager, const QUrl& url, const HttpsFetchSettings& settings,
                               std::function<void(HttpsFetchResult)> done);

}  // namespace brunvel
