// Kinetic error counts and status-line texts.
#include "core/kinetics/kinetic_status.h"

#include <algorithm>
#include <atomic>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"

namespace KINETICSTEPMODULE {

// Keeps the kinetics' error counters and writes their messages to one shared status line. An error
// is counted, its text is built and placed behind the kept start of the line, and the finished
// line may then go to the log. Caller codes choose the counter column: 200 gives 2, while 500 is
// clipped to 3. Counters are updated atomically, and a named critical section guards the status
// line.
int32_t KineticCallerColumn(int32_t caller) {
  const int32_t k = caller >= 100 ? caller / 100 : caller;
  return std::clamp(k, 1, 3);
}

void KineticErrorCount(int32_t errorClass, int32_t column) {
  // Relaxed order is enough, since no other data is published through the count.
  std::atomic_ref<int32_t>(KINETICS::KINTERRORCOUNT(errorClass, column)).fetch_add(1, std::memory_order_relaxed);
}

int32_t KineticErrorCountOf(int32_t errorClass, int32_t column) {
  return std::atomic_ref<int32_t>(KINETICS::KINTERRORCOUNT(errorClass, column)).load(std::memory_order_relaxed);
}

void KineticErrorReport(int32_t errorClass, int32_t column, const std::function<std::string()>& text) {
  std::string line;
#pragma omp critical(kinetics_status)
  {
    // text() runs inside this critical section, so it must not call KineticErrorReport or
    // KineticProgressPost: entering the same section again would deadlock.
    KineticErrorCount(errorClass, column);
    brunvel::FixedText<FITSTATUS::kStatusTextSize> current;
    FITSTATUS::FITSTATUSLINEGET(current, kKineticsStatusLine);
    line = std::string(current.view().substr(0, kStatusKeep));
    line += text();
    line.resize(FITSTATUS::kStatusTextSize, ' ');
    FITSTATUS::FITSTATUSLINE(kKineticsStatusLine, line, false);
  }
  // The log has its own lock, so slow output does not hold up status updates; lines of two threads
  // may therefore be logged in another order than they were counted.
  if (FITINFO::GNLOG != 0) {
#pragma omp critical(kinetics_log)
    {
      const brunvel::LogServices& log = brunvel::logServices();
      if (log.generalLogLine)
        log.generalLogLine(line);
      else
        UNITTABLE::GeneralLogWrite(line);
    }
  }
}

void KineticProgressPost(std::string_view text) {
#pragma omp critical(kinetics_status)
  // Shares the section name with KineticErrorReport, so a post cannot fall between its read and
  // its rewrite of the line.
  FITSTATUS::FITSTATUSLINE(kKineticsStatusLine, text, false);
}

void RunStepCountsAdd(int32_t run, int32_t accepted, int32_t rejected) {
  if (run < 1 || run > brunvel::kMaxRuns) return;
  OBJECTIVE::RUNSIMSTATSTYPE& stats = OBJECTIVE::RunSimStats(run);
  stats.GOOD.fetch_add(accepted, std::memory_order_relaxed);
  stats.BAD.fetch_add(rejected, std::memory_order_relaxed);
}

std::string IntegerText(int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (width <= 0) return digits;
  // A number that does not fit becomes asterisks, as in Fortran: 123456 in width 4 gives ****.
  if (static_cast<int>(digits.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - digits.size(), ' ') + digits;
}

std::string PaddedText(std::string_view text, size_t width) {
  std::string padded(text.substr(0, width));
  padded.resize(width, ' ');
  return padded;
}

}  // namespace KINETICSTEPMODULE
