// One GET over HTTPS as every download of the program makes it: only an
// https address, the peer's certificate and host name checked, no redirect
// followed, a transfer timeout and a size cap. The reply is read on the
// calling thread's event loop; the caller never waits on the network.
//
// The fetching itself lives in the network module (modules/network), loaded
// at the first fetcher made, so that start-up does not load Qt Network and
// its TLS and Kerberos libraries.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A fetch under way or ended. Destroying it (from inside its done as well)
// ends a fetch still under way, and its done never runs after that.
class HttpsFetch {
 public:
  virtual ~HttpsFetch() = default;
};

// Fetches on the thread that made it, whose event loop reads the replies; it
// is used and destroyed there, after the fetches it started.
class HttpsFetcher {
 public:
  virtual ~HttpsFetcher() = default;
  // Starts the GET of url; done runs once, on the fetcher's thread, when the
  // reply has ended. Null (and done never runs) when url is not an https
  // address with a host.
  virtual std::unique_ptr<HttpsFetch> Start(const std::string& url, const HttpsFetchSettings& settings,
                                            std::function<void(HttpsFetchResult)> done) = 0;
};

// A fetcher for the calling thread. Null, with error saying why, when the
// network module cannot be loaded.
std::unique_ptr<HttpsFetcher> HttpsFetcherCreate(std::string& error);

}  // namespace brunvel

// The network module's entry: a new fetcher for the calling thread.
extern "C" brunvel::HttpsFetcher* BrunvelHttpsFetcherCreate();
