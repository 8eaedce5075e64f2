// A job held at a point inside its work until the test lets it go on, so
// that a user's STOP reaches it while it runs whatever the machine's speed;
// and the report file a job wrote, read as plain text.
//
//   JobHold hold;
//   FitScreenPostHeard() = [&hold, heard](const JobStatusPost& post) { if (on the job's thread) hold.Wait(); heard(post); };
//   const HeldJobEnd letGo(hold, menu);  // released on every way out
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

class CMainMenu;

namespace brunvel::testing {

class JobHold {
 public:
  // On the job's thread: marks the point reached and waits for the release.
  void Wait();
  bool Reached();
  void Release();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool released_ = false;
};

// Lets a held job go when the test leaves, also early on a failure, and
// waits for the job's end: no table the job calls is put back while it runs.
class HeldJobEnd {
 public:
  HeldJobEnd(JobHold& hold, const CMainMenu& menu) : hold_(hold), menu_(menu) {}
  ~HeldJobEnd();
  HeldJobEnd(const HeldJobEnd&) = delete;
  HeldJobEnd& operator=(const HeldJobEnd&) = delete;

 private:
  JobHold& hold_;
  const CMainMenu& menu_;
};

// The report file a job wrote into the folder (its name begins with the stem
// and "_Report"), made plain; empty when there is none.
std::string JobReportText(const std::filesystem::path& folder, const std::string& stem);

}  // namespace brunvel::testing
