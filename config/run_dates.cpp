// The names of a run's date and time folders and the run's time.
#include "config/run_dates.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace brunvel {

namespace {

int32_t LocalYearNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return local.tm_year + 1900;
}

// The three two-digit numbers of a folder name; the count read.
int ReadThreeNumbers(const std::string& text, int numbers[3]) {
  numbers[0] = numbers[1] = numbers[2] = 0;
  const int read = std::sscanf(text.c_str(), "%2d%2d%2d", &numbers[0], &numbers[1], &numbers[2]);
  return read < 0 ? 0 : read;
}

}  // namespace

int32_t StartYear = LocalYearNow();

bool DateTextCheck(const std::string& text) {
  int n[3];
  return text.size() == 6 && ReadThreeNumbers(text, n) == 3 && n[0] >= 1 && n[0] <= 12 && n[1] >= 1 && n[1] <= 31;
}

bool TimeTextCheck(const std::string& text) {
  int n[3];
  return text.size() == 6 && ReadThreeNumbers(text, n) == 3 && static_cast<unsigned>(n[0]) <= 23 &&
         static_cast<unsigned>(n[1]) <= 59 && static_cast<unsigned>(n[2]) <= 59;
}

int32_t DateFolderValue(const std::string& folderName, std::string& text) {
  int n[3];
  ReadThreeNumbers(folderName, n);
  const int32_t century = StartYear / 100 * 100;
  int32_t year = century + n[2];
  const int32_t previous = century - 100 + n[2];
  const auto distance = [](int32_t a, int32_t b) { return a > b ? a - b : b - a; };
  if (distance(previous, StartYear) < distance(year, StartYear)) year = previous;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, n[0], n[1]);
  text = buffer;
  return year * 10000 + n[0] * 100 + n[1];
}

int64_t RunDateParse(const std::string& dateText, const std::string& timeText) {
  if (!DateTextCheck(dateText) || !TimeTextCheck(timeText)) return 0;
  std::string eightDigits;
  const int32_t date = DateFolderValue(dateText, eightDigits);
  std::tm fields{};
  fields.tm_year = date / 10000 - 1900;
  fields.tm_mon = date / 100 % 100 - 1;
  fields.tm_mday = date % 100;
  fields.tm_hour = (timeText[0] - '0') * 10 + (timeText[1] - '0');
  fields.tm_min = (timeText[2] - '0') * 10 + (timeText[3] - '0');
  fields.tm_sec = (timeText[4] - '0') * 10 + (timeText[5] - '0');
  fields.tm_isdst = -1;
  const std::time_t time = std::mktime(&fields);
  return time == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(time);
}

std::string LocalTimeText(int64_t time, const char* format) {
  const std::time_t value = static_cast<std::time_t>(time);
  std::tm local{};
  if (localtime_r(&value, &local) == nullptr) return {};
  char buffer[128];
  const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, length);
}

std::tm FileModifiedTimeGet(const std::string& path) {
  std::tm fields{};
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return fields;
  const std::time_t written = status.st_mtime;
  if (localtime_r(&written, &fields) == nullptr) return std::tm{};
  return fields;
}

std::string FileModifiedTimeText(const std::string& text, int64_t time) {
  // glibc's "-" flag writes month and day without leading zeros.
  return text + " " + LocalTimeText(time, "%-m/%-d/%y %H:%M");
}

}  // namespace brunvel
