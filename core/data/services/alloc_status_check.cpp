// Allocation-failure messages, the failure set and its listing.
#include "core/data/services/alloc_status_check.h"

#include <array>
#include <cassert>
#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "core/data/records/fit_info.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/record_families.h"

namespace {

constexpr size_t kMessageLength = 60;

// Bits are only added with an atomic OR, so parallel callers never lose one.
std::array<std::atomic<uint32_t>, brunvel::kAllocFailureWords> failureSet{};

// Location codes whose notice has been posted since the last clear.
std::mutex shownMutex;
std::set<int32_t> shownCodes;

bool FirstReportAt(int32_t code) {
  const std::lock_guard<std::mutex> lock(shownMutex);
  return shownCodes.insert(code).second;
}

// Posted as a notice, so that a failing worker goes on (and ends its job with
// an error) instead of waiting for the user.
void Notify(std::string text) {
  brunvel::CoreNotice(
      {std::move(text), "Memory allocation failure", brunvel::PromptButtons::Ok, brunvel::PromptIcon::None, 1});
}

std::string FailureMessage(int32_t status, int32_t code, std::string_view name) {
  const size_t end = name.find_last_not_of(' ');
  name = end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
  std::string message = "*** Failed to ";
  if (code > 999) message += "de";
  message += "allocate memory: error = ";
  message += std::to_string(status);
  message += ' ';
  message += name;
  message += " loc = ";
  message += std::to_string(code);
  message.resize(kMessageLength, ' ');
  return message;
}

void Check(int32_t status, int32_t code, std::string_view name) {
  // The module arrays serve the job holding the gate; another thread changing
  // them meanwhile races that job.
  assert(brunvel::JobGate::arraysMayChangeHere() && "a core array changed outside the job holding the gate");
  if (status == 0) return;
  const std::string message = FailureMessage(status, code, name);
  if (FITINFO::GNLOG != 0) {
    const auto& writeLine = brunvel::logServices().generalLogLine;
    if (writeLine) writeLine(message);
  }
  if (code >= 1 && code <= 2999) {
    failureSet[static_cast<size_t>(code / 32)].fetch_or(uint32_t{1} << (code % 32));
  }
  if (!FirstReportAt(code)) return;
  Notify(message.substr(0, message.find_last_not_of(' ') + 1));
}

}  // namespace

void ALLOCSTATUS_CHECK(const int32_t& status, const int32_t& code) { Check(status, code, {}); }

void ALLOCSTATUS_CHECK_NAMED(const int32_t& status, const int32_t& code, std::string_view name) {
  Check(status, code, name);
}

int32_t ALLOCFAILURE_ANY() {
  for (const auto& word : failureSet) {
    if (word.load() != 0) return 1;
  }
  return 0;
}

// A word whose decimal form needs more than the seven characters of its
// 8-character field is written whole (the field widens); the text ends at its
// 846 characters.
void ALLOCFAILURE_LIST(brunvel::FixedText<846>& text) {
  std::string list;
  for (const auto& word : failureSet) {
    list += ' ';
    list += std::to_string(static_cast<int32_t>(word.load()));
  }
  text = list;
}

void ALLOCFAILURE_CLEAR() {
  for (auto& word : failureSet) word.store(0);
  const std::lock_guard<std::mutex> lock(shownMutex);
  shownCodes.clear();
}

namespace {
// A failure belongs to the job it stopped: every job starts with none, also
// those (dc/dt, WDA, Quorbin, deconvolution) whose start does not clear it.
[[maybe_unused]] const bool theAllocFailuresJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kDcdtJob | brunvel::kWdaJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
    [] { ALLOCFAILURE_CLEAR(); });
}  // namespace

namespace brunvel {

std::string AllocFailureListText() {
  FixedText<846> text;
  ALLOCFAILURE_LIST(text);
  return text.trimmed();
}

// Read from the set itself, so that no word is lost where the list text is cut.
std::string AllocFailureIndexedText() {
  std::string text;
  for (size_t k = 0; k < failureSet.size(); ++k) {
    text += std::to_string(k) + ":" + std::to_string(static_cast<int32_t>(failureSet[k].load())) + "  ";
  }
  return text;
}

}  // namespace brunvel
