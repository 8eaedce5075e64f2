// The number field of a pattern is read from directory entries whose names
// match it character for character, "?" matching any one character.
#include "core/output/output_names.h"

#include <cstdio>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/data/text/blank_trim.h"

using namespace OUTPUTNAMES;

namespace {

// Derives a run's file names from the control file's path and picks numbers by scanning the
// folder. OUTPUTNAMES_SET must come first: it fills the shared base and number from which
// OUTPUTFILEPATH then builds each name. The scan compares names of equal length position by
// position, so a longer number never matches a shorter field.
bool Matches(std::string_view name, std::string_view pattern) {
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

}  // namespace

void NEXTFILENUMBER(std::string_view pattern, int32_t& number) {
  // Set before the early returns, so a pattern without "?" or a folder that cannot be opened gives
  // 1.
  number = 1;
  const size_t slash = pattern.find_last_of('/');
  const std::string_view fileName = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
  const size_t first = fileName.find('?');
  if (first == std::string_view::npos) return;
  const size_t last = fileName.find_last_of('?');
  // The slash stays in the directory part, so a pattern directly under the root still names "/".
  const std::filesystem::path directory = slash == std::string_view::npos
                                              ? std::filesystem::path(".")
                                              : std::filesystem::path(pattern.substr(0, slash + 1));

  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) return;
    const std::string name = entries->path().filename().string();
    if (!Matches(name, fileName)) continue;
    const std::string_view field = std::string_view(name).substr(first, last - first + 1);
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    int32_t value = 0;
    const auto read = std::from_chars(field.data(), field.data() + field.size(), value);
    // A field too large for int32_t is skipped, and so is INT32_MAX itself, whose successor would
    // overflow.
    if (read.ec == std::errc() && value < INT32_MAX) number = std::max(number, value + 1);
  }
}

void OUTPUTNAMES_SET(std::string_view path) {
  path = path.substr(0, std::min<size_t>(path.find('\0'), 260));
  path = brunvel::TrailingBlanksTrimmed(path);

  CONTROLFILEPATH = path;
  // The path splitter keeps blanks, so the name needs no protection around it.
  const std::filesystem::path control{std::string(path)};
  // Only the last extension goes: "run.a.txt" gives the base "run.a".
  const std::string base = std::filesystem::path(control).replace_extension().string();
  OUTPUTBASE = base;
  OUTPUTSTEM = control.stem().string();
  OUTPUTBASELEN = static_cast<int32_t>(OUTPUTBASE.trimmed().size());

  const std::string stem = OUTPUTBASE.trimmed();
  OUTPUTNUMBER = 0;
  // The largest candidate wins: if reports end at 002 but a log 004 exists, the run gets 5.
  for (const char* suffix : {"_Report???.rtf", "_Report???.txt", "_01Min???.txt", "_Log???.txt"}) {
    int32_t next = 0;
    NEXTFILENUMBER(stem + suffix, next);
    OUTPUTNUMBER = std::max(OUTPUTNUMBER, next);
  }
  // The equilibration file counts in its own sequence; a value of 0 or less means not wanted and
  // stays unchanged.
  if (EQUILIBRATIONNUMBER > 0) NEXTFILENUMBER(stem + "_Equilibration???.txt", EQUILIBRATIONNUMBER);
}

std::string OUTPUTFILEPATH(std::string_view tag, bool numbered, std::string_view extension) {
  std::string path = OUTPUTNAMES::OUTPUTBASE.trimmed();
  path += tag;
  if (numbered) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", static_cast<int>(OUTPUTNAMES::OUTPUTNUMBER));
    path += number;
  }
  path += extension;
  return path;
}
