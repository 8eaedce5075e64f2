// Lists cut to what a box shows, the whole list kept in the session log.
#include "util/box_list.h"

#include <mutex>

#include "util/session_files.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Each physical line of the list, in order.
std::vector<std::string> PhysicalLines(const std::vector<std::string>& lines) {
  std::vector<std::string> physical;
  for (const std::string& line : lines) {
    size_t start = 0;
    for (;;) {
      const size_t end = line.find('\n', start);
      physical.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return physical;
}

// The place at or before `at` where text can be cut between two characters,
// never inside a UTF-8 sequence.
size_t CharacterStart(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

std::string LineCut(const std::string& line) {
  if (line.size() <= kBoxListLineChars) return line;
  return line.substr(0, CharacterStart(line, kBoxListLineChars)) + "…";
}

// The last list cut while no session log was open, written to the log when
// it opens; one list at most, so nothing grows while no session opens.
struct PendingList {
  std::mutex lock;
  std::vector<std::string> lines;
};
PendingList& Pending() {
  static PendingList pending;
  return pending;
}

}  // namespace

std::string BoxListText(const std::vector<std::string>& lines, size_t shown) {
  const std::vector<std::string> physical = PhysicalLines(lines);
  std::string text;
  const size_t kept = physical.size() > shown ? shown : physical.size();
  for (size_t i = 0; i < kept; ++i) text += (i == 0 ? "" : "\n") + LineCut(physical[i]);
  if (kept == physical.size()) return text;

  text += "\n… and " + std::to_string(physical.size() - kept) + " more";
  const std::string log = SessionLogPath();
  if (!log.empty()) {
    for (const std::string& line : physical) SessionLogWriteText(false, line);
    SessionLogWriteText(true, "");
    return text + " (all are listed in the session log " + log + ")";
  }
  // Before the session opens (the preferences are read first) the list waits for its log.
  PendingList& pending = Pending();
  const std::lock_guard guard(pending.lock);
  pending.lines = physical;
  return text + " (all are listed in this session's log in the user data folder)";
}

std::string BoxQuotedText(std::string_view text) {
  if (text.size() <= kBoxQuoteLineChars) return std::string(text);
  // The lines' starts, every kBoxQuoteLineChars bytes moved back to a character's start.
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size();) {
    starts.push_back(at);
    const size_t next = CharacterStart(text, at + kBoxQuoteLineChars);
    at = next > at ? next : at + kBoxQuoteLineChars;
  }
  const auto line = [&](size_t k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
    return text.substr(starts[k], end - starts[k]);
  };
  std::string quoted;
  const bool cut = starts.size() > kBoxQuoteHeadLines + 1;
  const size_t head = cut ? kBoxQuoteHeadLines : starts.size();
  for (size_t k = 0; k < head; ++k) quoted.append(k == 0 ? "" : "\n").append(line(k));
  if (cut)
    quoted +=
        "\n[... " + std::to_string(text.size()) + " characters in all ...]\n" + std::string(line(starts.size() - 1));
  return quoted;
}

}  // namespace brunvel

namespace brunvel {

void BoxListPendingWrite() {
  PendingList& pending = Pending();
  const std::lock_guard guard(pending.lock);
  if (pending.lines.empty()) return;
  for (const std::string& line : pending.lines) SessionLogWriteText(false, line);
  SessionLogWriteText(true, "");
  pending.lines.clear();
}

}  // namespace brunvel
