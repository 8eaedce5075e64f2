// The download of the version index at start-up, on a worker thread with its
// own event loop, over HTTPS with the certificates always checked.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace brunvel {

class UpdateDownload {
 public:
  // siteAddress: "https://host" (empty: no request, as if nothing was
  // received); indexPath: the index file. extraCaCertificates (PEM texts)
  // are trusted besides the system's; only tests give any.
  UpdateDownload(std::string siteAddress, std::string indexPath, std::vector<std::string> extraCaCertificates = {},
                 int timeoutMilliseconds = 30000);
  // Stops a download still under way (nothing is then written) and waits for the thread.
  ~UpdateDownload();
  UpdateDownload(const UpdateDownload&) = delete;
  UpdateDownload& operator=(const UpdateDownload&) = delete;

  // Starts the worker at the lowest priority; false when it cannot be started.
  bool Start();
  // Waits at most milliseconds for the worker to end; true when it has ended.
  bool Wait(int milliseconds);
  // Asks the worker to end and waits for it.
  void Stop();

  // Set, after the index file is in place, when a good index was written.
  bool UpdateIndexLoaded() const { return loaded_.load(std::memory_order_acquire); }
  // The worker's exit code (platform/update_index.h); -1 while it runs or
  // when it was stopped before the index was stored.
  int ExitCode() const { return exitCode_.load(std::memory_order_acquire); }
  const std::string& UpdateIndexPath() const { return indexPath_; }
  const std::string& SiteAddress() const { return siteAddress_; }
  const std::vector<std::string>& ExtraCaCertificates() const { return extraCaCertificates_; }

 private:
  class Worker;
  // The worker: fetches the index, stores it and sets the flag; returns the exit code.
  int UpdateDownloadThread();
  // Fetches the index into body; false when nothing usable was received.
  // Stopped at shut-down: false with stopped set.
  bool HttpsGet(std::string& body, bool& stopped);

  std::string siteAddress_;
  std::string indexPath_;
  std::vector<std::string> extraCaCertificates_;
  int timeoutMilliseconds_;
  std::atomic<bool> loaded_{false};
  std::atomic<int> exitCode_{-1};
  std::unique_ptr<Worker> worker_;
};

}  // namespace brunvel
