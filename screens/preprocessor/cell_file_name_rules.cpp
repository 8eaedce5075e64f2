// Name rules of new cell data files and reports.
#include "screens/preprocessor/cell_file_name_rules.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "core/data/text/blank_trim.h"

namespace brunvel {

namespace {

// Builds names for new cell data files and reports, and checks them before anything is written.
// Names are composed from parts, given a wavelength ending or expanded from a braced list of
// alternatives; these steps work on text alone. The final check returns the first problem found as
// a message, and only its last step touches the disk.
bool HasControl(const std::string& text) {
  // Unsigned, because bytes of 0x80 and above would be negative in a signed char and pass for
  // control characters.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// Writes and removes a probe file of our own in the folder; false with errno
// when the folder cannot be written to.
bool FolderWritable(const std::string& directory) {
  const std::string probe = directory + "/BrunvelProbe.tmp";
  // Opening for writing creates the file, so success proves the folder accepts new files. On
  // failure errno is left for the caller.
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) return false;
  std::fclose(file);
  std::remove(probe.c_str());
  return true;
}

}  // namespace

std::string CellFileNameCompose(const std::string& prefix, const std::string& separator, const std::string& suffix,
                                const std::string& extra, const std::string& extension) {
  std::string name;
  if (!prefix.empty() && !suffix.empty()) {
    name = prefix + separator + suffix;
  } else {
    // With one part missing the separator is dropped too, so "A", "_" and an empty suffix give
    // "A", not "A_".
    name = prefix.empty() ? suffix : prefix;
  }
  if (!extra.empty()) name += separator + extra;
  if (!extension.empty()) name += "." + extension;
  return name;
}

std::string WavelengthSuffixApply(const std::string& remembered, double wavelengthNm) {
  const auto digits = [&](size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
      if (std::isdigit(static_cast<unsigned char>(remembered[i])) == 0) return false;
    return true;
  };
  std::string kept = remembered;
  const size_t n = remembered.size();
  const bool endsNm = n >= 2 && remembered.compare(n - 2, 2, "nm") == 0;
  // "_280nm" is six characters, so the underscore sits at n - 6 and the digits start at n - 5. The
  // length test comes first because n is unsigned and the subtraction would wrap on short text.
  if (endsNm && n >= 6 && remembered[n - 6] == '_' && digits(n - 5, 3)) {
    kept.erase(n - 6);
  } else if (endsNm && n >= 8 && remembered[n - 8] == '_' && digits(n - 7, 3) && remembered[n - 4] == '.' &&
             digits(n - 3, 1)) {
    kept.erase(n - 8);
  }
  // Four significant digits without trailing zeros: 280.0 gives "_280nm" and 280.5 gives
  // "_280.5nm".
  return kept + fmt::format("_{:.4g}nm", wavelengthNm);
}

std::vector<std::string> CellFileNameAlternatives(const std::string& fileName) {
  const size_t open = fileName.find('{');
  if (open == std::string::npos) return {fileName};
  const size_t close = fileName.find('}', open);
  const std::string head = fileName.substr(0, open);
  // Without a closing brace the list runs to the end of the name and there is no tail.
  const std::string tail = close == std::string::npos ? std::string() : fileName.substr(close + 1);
  const std::string list = fileName.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  constexpr size_t kMostNames = 999;
  std::vector<std::string> names;
  size_t at = 0;
  while (at <= list.size() && names.size() < kMostNames) {
    const size_t bar = std::min(list.find('|', at), list.size());
    const std::string alternative(BlanksTrimmed(std::string_view(list).substr(at, bar - at)));
    // An empty first alternative is kept, so "a{}b" still yields the one name "ab".
    if (alternative.empty() && !names.empty()) break;
    names.push_back(head + alternative + tail);
    // Skips a whole run of bars: "a{x| y ||z}b" gives "axb", "ayb" and "azb". Bars at the end of
    // the list finish it.
    at = list.find_first_not_of('|', bar);
    if (at == std::string::npos) break;
  }
  return names;
}

std::string CellFileNameProblem(const std::string& directory, const std::string& fileName,
                                const std::string& extension) {
  // A name that is only the extension counts as missing, since composing from empty parts gives
  // exactly that.
  if (fileName.empty() || fileName == "." + extension) return "The file name is missing";
  if (fileName.find_first_of("\\/:*?\"<>") != std::string::npos || HasControl(fileName))
    return "File names cannot contain any of the characters \\ / : * ? \" < >";
  const size_t dot = fileName.rfind('.');
  // Compares from the last dot and is case-sensitive, so "a.b.dat" passes for "dat" but "a.DAT"
  // does not.
  if (dot == std::string::npos || fileName.substr(dot) != "." + extension)
    return "The file type (extension) must be ." + extension;
  std::string name = fileName;
  if (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.find_first_of("<>:\"/|\\") != std::string::npos)
    return "Invalid file name; cannot contain any of the characters <>:\"/|\\";
  if (directory.find_first_of("<>:\"|") != std::string::npos || HasControl(directory))
    return "Invalid directory name; cannot contain any of the characters <>:\"/|";
  const std::string path = directory + "/" + name;
  // Windows' classic path limit of 260 includes the terminating null, so 259 characters are the
  // most that pass.
  if (path.size() >= 260) return "Complete path \"" + path + "\" is too long.\nShorten either directory or filename.";
  // errno is meaningful only after a failed open, so it is tested second. Other probe failures
  // produce no message here.
  if (!FolderWritable(directory) && errno == EACCES) return "You don't have permission to write to this directory.";
  return {};
}

}  // namespace brunvel
