// Tests of scan-file names.
#include "config/scan_file_names.h"

#include <cctype>

#include "util/text_helpers.h"

namespace brunvel {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int RunFileFilter::Matches(const std::string& fileName) const {
  if (tag == 1 && StringCompareNoCase(fileName.substr(0, 5), "RunId") == 0) return 1;
  if (!expression) return 0;
  // The expressions classify characters, but std::regex reads a name one byte
  // at a time: every byte of a multi-byte UTF-8 letter fails [[:print:]], and
  // "vélo.abr" would vanish from every list. Such bytes are read as one
  // printable character that no name pattern spells out.
  std::string name = fileName;
  for (char& c : name)
    if (static_cast<unsigned char>(c) >= 0x80) c = '~';
  return std::regex_search(name, *expression) ? 1 : 0;
}

int ScanFileNameTest(const std::string& fileName) {
  if (fileName.size() < 9) return 0;
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return 0;
  if (fileName.compare(0, 5, "RunId") == 0) return 1;
  const std::string extension = StringUpper(fileName.substr(dot + 1));
  if (extension == "MWRS") return 2;
  if (extension.size() != 3) return 0;
  const std::string kind = extension.substr(0, 2);
  if (kind != "RA" && kind != "RI" && kind != "IP" && kind != "FI" && kind != "MW") return 0;
  if (extension[2] != 'S' && (extension[2] < '1' || extension[2] > '9')) return 0;
  std::string stem = fileName.substr(0, dot);
  stem = stem.substr(0, stem.find('_'));
  if (stem.size() == 6 && std::isalpha(static_cast<unsigned char>(stem[0]))) stem.erase(0, 1);
  if (stem.size() != 5) return 0;
  for (char c : stem)
    if (!IsDigit(c)) return 0;
  return 1;
}

bool RunIdNameTest(const std::string& fileName) {
  return fileName.size() >= 24 && StringUpper(fileName.substr(0, 5)) == "RUNID";
}

int ScanFileTypeFromExtension(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return 0;
  const std::string kind = StringUpper(fileName.substr(dot + 1, 2));
  if (kind == "RA") return 1;
  if (kind == "IP") return 2;
  if (kind == "RI") return 3;
  return 0;
}

bool ScanFileExtensionValid(const std::string& fileName, std::string& extension,
                            const std::set<std::string>& acceptedExtensions) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  extension = fileName.substr(dot + 1);
  const std::string upper = StringUpper(extension);
  for (const std::string& valid : acceptedExtensions)
    if (StringUpper(valid) == upper) return true;
  return false;
}

}  // namespace brunvel
