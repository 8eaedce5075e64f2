// The program's one way of fetching over HTTPS: the network module's fetcher.
#include "platform/https_fetch.h"

#include "platform/module_loader.h"

namespace brunvel {

std::unique_ptr<HttpsFetcher> HttpsFetcherCreate(std::string& error) {
  void* entry = ModuleEntry("brunvel_network_module", "BrunvelHttpsFetcherCreate", error);
  if (entry == nullptr) return nullptr;
  return std::unique_ptr<HttpsFetcher>(reinterpret_cast<decltype(&BrunvelHttpsFetcherCreate)>(entry)());
}

}  // namespace brunvel
