// The texts the fit screen of the main window shows while a job runs: one main
// status text, six status lines and the status pages. The core writes them
// into its buffers, marks each changed buffer, and posts one message to the
// main window, which then reads the marked buffers. Each buffer has its own
// lock, so the interface never reads a buffer while the core rewrites it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace FITSTATUS {

inline constexpr int32_t kStatusTextSize = 1000;   // bytes of the main text and of each line
inline constexpr int32_t kStatusLines = 6;
inline constexpr int32_t kStatusPageSize = 70634;  // bytes of each page
inline constexpr int32_t kMaxStatusPages = 25;     // NSTATUSPAGES of the equilibrium calculator
inline constexpr int32_t kFitStatusPages = 6;      // NSTATUSPAGES of every other job

// The buffer kinds, numbered as FITSTATUSTEXTSET numbers them.
enum class StatusBuffer : int32_t { Line = 0, Page = 1, Main = 2 };

// The latest progress records handed to FITSTATUSSET.
struct FITDETAILTYPE {
  std::array<double, 4> REALS{};
  std::array<int32_t, 2> INTEGERS{};
};

struct FitStatusRecords {
  // Status pages of the current job (25 for the equilibrium calculator, else 6);
  // the interface is told that NSTATUSPAGES + 1 pages exist.
  std::atomic<int32_t> NSTATUSPAGES{kFitStatusPages};
  // The n-mer concentrations registered by the equilibrium calculator are
  // further columns of the status table when STATUSNMERCOLUMNS is set; which
  // field of a row each column shows is COMMON_PARAMETERS::REPORTORDER.
  std::atomic<int32_t> STATUSNMERCOLUMNS{0};
  std::array<double, 10> FITPROGRESSCOPY{};
  FITDETAILTYPE FITDETAILCOPY;
};
inline constinit FitStatusRecords theFitStatusRecords{};
inline const bool theFitStatusRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitStatusRecords); });
// The module's names, each a field of theFitStatusRecords.
inline auto& NSTATUSPAGES = theFitStatusRecords.NSTATUSPAGES;
inline auto& STATUSNMERCOLUMNS = theFitStatusRecords.STATUSNMERCOLUMNS;
inline auto& FITPROGRESSCOPY = theFitStatusRecords.FITPROGRESSCOPY;
inline auto& FITDETAILCOPY = theFitStatusRecords.FITDETAILCOPY;

// Tells the interface, once per job, the sizes and counts of the buffers.
void FITSTATUSEXPORT();

// Sets the main status text and keeps the progress records given; posts only
// while the fit screen is shown.
void FITSTATUSSET(std::string_view text, const std::array<double, 10>* progress = nullptr,
                  const FITDETAILTYPE* detail = nullptr);

// A failure of the fit as the main status text: the screen reads the first
// byte as the alert's display code, and 8 marks a failure.
void FITFAILURESET(std::string_view text);

// n > 0 sets status line min(n, 6), page min(n, NSTATUSPAGES + 1) or the main
// text; n = 0 resets (the main text is cleared, then the text goes to lines
// 1..6 and the main text); n < 0 sets every page 1..NSTATUSPAGES. Posts when
// the fit screen is shown or force is true.
void FITSTATUSLINE(int32_t n, std::string_view text, bool force);
void FITSTATUSRUNLINE(int32_t n, std::string_view text, bool force);
void FITSTATUSMAINLINE(int32_t n, std::string_view text, bool force);
// kind 0 line, 1 page, 2 main text; any other kind sets nothing for n > 0.
void FITSTATUSTEXTSET(int32_t kind, int32_t n, std::string_view text, bool force);

// Status line n (1..6) blank-padded to 1000 characters; blanks for any other n.
void FITSTATUSLINEGET(brunvel::FixedText<1000>& result, int32_t n);

// For the interface: whether buffer n of a kind changed since it was last
// taken, and its text (taken under the buffer's lock, clearing its flag).
// Lines are 1..6, pages 1..NSTATUSPAGES + 1, the main text 1.
bool FitStatusChanged(StatusBuffer kind, int32_t n);
std::string FitStatusTake(StatusBuffer kind, int32_t n);

// The main text with the details FITSTATUSSET kept for it, taken together
// under the text's lock (its flag cleared): the details never belong to
// another text than the one they came with.
struct FitAlert {
  std::string text;
  std::array<double, 10> progress{};
  FITDETAILTYPE detail;
};
FitAlert FitAlertTake();
// The main text as it stands, its flag left for the screen to take.
std::string FitAlertText();

}  // namespace FITSTATUS
