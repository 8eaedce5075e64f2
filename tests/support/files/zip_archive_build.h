// ZIP archives a test builds entry by entry (packages, damaged or sound),
// written directly with minizip rather than by the program's own writer, and
// archives read back entry by entry the same way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brunvel::testing {

// One entry of an archive a test builds.
struct ArchiveSource {
  std::string name;
  std::string comment;
  std::string bytes;
  bool stored = false;  // without compression
};

// A ZIP archive of the entries, in their order.
void ArchiveBuild(const std::filesystem::path& path, const std::vector<ArchiveSource>& entries);

// One entry of an archive read back.
struct ArchiveEntry {
  std::string name;
  std::string comment;
  std::string bytes;
  std::string extra;  // the central header's extra field
  unsigned long flag = 0;
  unsigned long externalAttributes = 0;
  int method = 8;  // 0 stored, 8 deflated
};

struct ArchiveContents {
  bool read = false;
  std::string comment;
  std::vector<ArchiveEntry> entries;
};

// An archive read back entry by entry; read is false when it cannot be opened.
ArchiveContents ArchiveRead(const std::filesystem::path& path);

}  // namespace brunvel::testing
