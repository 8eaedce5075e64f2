// Lists cut to what a box shows, the whole list kept in the session log.
#include "util/box_list.h"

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

std::string LineCut(const std::string& line) {
  if (line.size() <= kBoxListLineChars) return line;
  // Cut between characters, never inside a UTF-8 sequence.
  size_t end = kBoxListLineChars;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  return line.substr(0, end) + "…";
}

}  // namespace

std::string BoxListText(const std::vector<std::string>& lines, size_t shown) {
  const std::vector<std::string> physical = PhysicalLines(lines);
  std::string text;
  const size_t kept = physical.size() > shown ? shown : physical.size();
  for (size_t i = 0; i < kept; ++i) text += (i == 0 ? "" : "\n") + LineCut(physical[i]);
  if (kept == physical.size()) return text;

  const std::string log = SessionLogPath();
  for (const std::string& line : physical) SessionLogWriteText(false, line);
  SessionLogWriteText(true, "");
  text += "\n… and " + std::to_string(physical.size() - kept) + " more";
  if (!log.empty()) text += " (all are listed in the session log " + log + ")";
  return text;
}

}  // namespace brunvel
