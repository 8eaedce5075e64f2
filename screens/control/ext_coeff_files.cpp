// Checking extinction-coefficient file names and converting wavelength flags.
#include "screens/control/ext_coeff_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/printf.h>

namespace brunvel {

namespace fs = std::filesystem;

// Row statuses are appended in the order of texts, one for each row, so the caller can match them
// by index.
ExtCoeffFilesChecked ExtCoeffFilesCheck(std::vector<std::string>& texts, const std::string& kind,
                                        const std::string& baseFolder) {
  ExtCoeffFilesChecked result;
  for (std::string& text : texts) {
    if (text.empty()) {
      result.rowStatus.push_back(kRowEmpty);
      ++result.empty;
      continue;
    }
    // Only the opening bracket is tested. Such a row names no file, so it counts as usable without
    // a look at the disk.
    if (text.front() == '[') {
      text = text.substr(0, 260);
      result.rowStatus.push_back(kRowBracketed);
      ++result.usable;
      continue;
    }
    fs::path path(text);
    // "spectra/a.txt" with base folder "/data/run1" becomes "/data/run1/spectra/a.txt"; without a
    // base folder, absolute() takes the process's current folder.
    if (path.is_relative() && !baseFolder.empty()) path = fs::path(baseFolder) / path;
    std::error_code error;
    const fs::path full = fs::absolute(path, error).lexically_normal();
    // When absolute() fails, full is empty and the row ends up missing; the warning then shows the
    // path as joined so far.
    const std::string fullText = error ? path.string() : full.string();
    if (fs::is_regular_file(full, error)) {
      result.rowStatus.push_back(kRowFound);
      ++result.usable;
    } else {
      result.rowStatus.push_back(kRowMissing);
      ++result.missing;
      // Must come before text is overwritten below, since it quotes the name as typed.
      result.warnings.push_back(fmt::sprintf(
          "WARNING: %s filename \"%s\" was not found,\nor filename is illegal.\nComplete path was \"%s\" (length=%d)",
          kind, text, fullText, fullText.size()));
    }
    text = fullText.substr(0, 260);
  }
  // An empty row is not usable, so a single one makes this false; a list without rows gives true.
  result.allUsable = result.usable == static_cast<int>(texts.size());
  return result;
}

std::string ExtCoeffFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace brunvel
