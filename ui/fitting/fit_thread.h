// The fit thread: runs the fit driver on the stored control file at the
// lowest priority with a large stack, logs how the run ended and posts the
// fit-finished message to the fit screen.
#pragma once

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace brunvel {

// What the fit thread reads and writes; shared by the fit screen and the
// thread, which keeps it alive until it ends.
struct FitThreadRecord {
  // 0 menu mode, 1 fit running, 2 driver returned.
  std::atomic<int32_t> mode{0};
  bool isEquilibriumCalcRun = false;
  bool isKineticCalcRun = false;
  std::string controlFilePath;  // at most kMaxControlPath characters
  bool numberKCOutputFiles = false;  // copy of the preference taken at the start
};

inline constexpr size_t kMaxControlPath = 260;

// The fit driver: control-file path, equilibrium flag, kinetic flag (0 or 1),
// and the status it writes (< 0 interrupted, 0 complete, > 0 error number).
using FitDriver = std::function<void(std::string& path, int32_t& equilibrium, int32_t& kinetic, int32_t& status)>;

// The driver the fit thread calls; installed by the fit driver's owner. While
// it is empty a run ends at once with status 1 ("Fit error 1"), saying that
// the fit is not available yet.
FitDriver& TheFitDriver();

// The worker procedure: steps the record through a run and posts the
// fit-finished message (wParam 1, lParam the equilibrium flag); returns 0.
int FitThreadProc(FitThreadRecord& record);

// The thread object: owns a share of the record and deletes itself once run.
class CFitThread final : public QThread {
 public:
  static constexpr uint kStackSize = 250000000;
  explicit CFitThread(std::shared_ptr<FitThreadRecord> record);

 protected:
  void run() override;

 private:
  std::shared_ptr<FitThreadRecord> record_;
};

// Starts a thread at the lowest priority; true when it was created. Tests
// replace it to make creation fail.
using FitThreadStarter = std::function<bool(QThread&)>;
FitThreadStarter& TheFitThreadStarter();
bool FitThreadStartDefault(QThread& thread);

}  // namespace brunvel
