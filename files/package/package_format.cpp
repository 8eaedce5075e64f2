// The package file's format: tags, entry names, file records and the time field.
#include "files/package/package_format.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "util/program_texts.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

// The 134774 days from 1601-01-01 to 1970-01-01, times 86400 seconds.
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ULL;
constexpr uint64_t kTicksPerSecond = 10000000ULL;

// Shifts the Unix time to the 1601 epoch and counts in 100 ns ticks, dropping the rest of the
// nanoseconds: one second after 1970 began gives 116444736010000000. A time before 1970 becomes 0.
uint64_t FileTimeOf(const struct statx_timestamp& stamp) {
  if (stamp.tv_sec < 0) return 0;
  return (static_cast<uint64_t>(stamp.tv_sec) + kSecondsFrom1601To1970) * kTicksPerSecond + stamp.tv_nsec / 100;
}

// Low byte first whatever the host's byte order, as ZIP fields need: 0x000A is stored as 0A 00.
void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put64(uint8_t* at, uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// The index in the tag table is the kind code, so the table and PackageKindOfTag's enum must keep
// the same order. The match is exact, case included.
int32_t PackageKindOfTag(std::string_view comment) {
  for (int32_t code = 1; code < static_cast<int32_t>(kPackageKindTags.size()); ++code)
    if (comment == kPackageKindTags[code]) return code;
  return kPackageUnknown;
}

// Symbolic links are followed, so times and size are the target's while the name comes from the
// path given. On failure record is left as it was.
bool PackageFileRecordRead(const std::string& path, PackageFileRecord& record) {
  struct statx info{};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return false;
  if (!S_ISREG(info.stx_mode)) return false;
  record = PackageFileRecord{};
  record.attributes = 0x20;
  if ((info.stx_mode & S_IWUSR) == 0) record.attributes |= 0x01;
  record.lastWriteTime = FileTimeOf(info.stx_mtime);
  record.lastAccessTime = FileTimeOf(info.stx_atime);
  // The mask tells whether the file system supplied a birth time; without this test a missing one
  // would be taken for a real date.
  record.creationTime = (info.stx_mask & STATX_BTIME) != 0 ? FileTimeOf(info.stx_btime) : record.lastWriteTime;
  record.size = info.stx_size;
  const size_t slash = path.find_last_of('/');
  record.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return true;
}

// Works in two passes, so that names below root are reserved before any outside file picks one,
// whatever the list order. With root /d, /d/run/a.abr becomes run/a.abr, and /srv/run/a.abr,
// finding that taken, becomes srv/run/a.abr.
std::vector<std::string> PackageEntryNames(const std::vector<std::string>& paths, const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path base = fs::path(root).lexically_normal();
  std::vector<std::string> names(paths.size());
  std::set<std::string> taken;
  std::vector<size_t> outside;
  for (size_t k = 0; k < paths.size(); ++k) {
    const fs::path path = fs::path(paths[k]).lexically_normal();
    // Purely lexical, with no links resolved; an empty root sends every path to the second pass.
    const fs::path relative = root.empty() ? fs::path() : path.lexically_relative(base);
    const std::string text = relative.generic_string();
    if (text.empty() || text == "." || text == ".." || text.starts_with("../")) {
      outside.push_back(k);
      continue;
    }
    names[k] = text;
    taken.insert(text);
  }
  for (const size_t k : outside) {
    std::vector<std::string> parts;
    for (const fs::path& part : fs::path(paths[k]).lexically_normal().relative_path()) {
      if (!part.empty() && part != "." && part != "..") parts.push_back(part.string());
    }
    if (parts.empty()) parts.push_back("file");
    // The folder's name and the file's name, then more folders while taken.
    std::string name;
    for (size_t count = std::min<size_t>(2, parts.size()); count <= parts.size() && name.empty(); ++count) {
      std::string candidate;
      for (size_t p = parts.size() - count; p < parts.size(); ++p)
        candidate += (candidate.empty() ? "" : "/") + parts[p];
      if (!taken.contains(candidate)) name = candidate;
    }
    // Even the full path is taken, so a number goes in front, as in 2/a.abr, then 3/a.abr.
    for (int extra = 2; name.empty(); ++extra) {
      const std::string candidate = std::to_string(extra) + "/" + parts.back();
      if (!taken.contains(candidate)) name = candidate;
    }
    names[k] = name;
    taken.insert(name);
  }
  return names;
}

std::array<uint8_t, 36> PackageNtfsExtraField(const PackageFileRecord& record) {
  // Zero-filled, which leaves the reserved bytes 4 to 7 at 0.
  std::array<uint8_t, 36> field{};
  Put16(&field[0], 0x000A);
  Put16(&field[2], 32);
  Put16(&field[8], 0x0001);
  Put16(&field[10], 24);
  Put64(&field[12], record.lastWriteTime);
  Put64(&field[20], record.lastAccessTime);
  Put64(&field[28], record.creationTime);
  return field;
}

// Packs year, month and day into 7, 4 and 5 bits, and hour, minute and two-second steps into 5, 6
// and 5: 2024-03-15 13:45:30 gives 0x586F6DAF.
uint32_t PackageDosDateTime(uint64_t fileTime) {
  // Both sides are made signed before subtracting, so a file time of 0 gives a date before 1970
  // and reaches the 1980 fallback instead of wrapping round.
  const std::time_t seconds = static_cast<std::time_t>(fileTime / kTicksPerSecond) -
                              static_cast<std::time_t>(kSecondsFrom1601To1970);
  std::tm local{};
  localtime_r(&seconds, &local);
  const int year = local.tm_year + 1900;
  if (year < 1980) return (1u << 21) | (1u << 16);  // 1980-01-01, the format's first day
  const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  const uint32_t time = static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return (date << 16) | time;
}

std::string PackageArchiveComment() {
  std::string identification = DateStampText();
  StringTrimChars(identification, " \t\r\n");
  return "Produced by Brunvel " + identification + " Brunvel analysis software by the Brunvel developers";
}

}  // namespace brunvel
