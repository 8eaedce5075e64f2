// ZIP archives a test builds entry by entry (packages, damaged or sound),
// written directly with minizip rather than by the program's own writer.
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

}  // namespace brunvel::testing
