// What a run file's name says about its data.
#include "config/run_file_kinds.h"

#include <cctype>

#include "util/text_helpers.h"

namespace brunvel {

namespace {

std::string ExtensionOf(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

}  // namespace

std::string SampleReferenceLetter(const std::string& fileName) {
  std::string extension = ExtensionOf(fileName);
  StringToUpper(extension);
  if (extension.size() == 3 && extension.compare(0, 2, "MW") == 0 &&
      (std::isdigit(static_cast<unsigned char>(extension[2])) || extension[2] == 'S'))
    return !fileName.empty() && fileName[0] == 'B' ? "R" : "S";
  if (extension == "MWRS") return "S";
  return " ";
}

char ChannelLetterGet(const std::string& fileName, const std::string& lowerExtension) {
  std::string nameExtension = ExtensionOf(fileName);
  StringToLower(nameExtension);
  if (nameExtension == "mwrs") {
    const std::string field = StringFieldGet(fileName, '.', 3);
    return field.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(field[0])));
  }
  if (lowerExtension.compare(0, 2, "mw") == 0 && !fileName.empty()) {
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(fileName[0])));
    return first == 'A' || first == 'B' ? first : ' ';
  }
  return ' ';
}

int32_t ScanTypeCode(const std::string& lowerExtension) {
  const std::string kind = lowerExtension.substr(0, 2);
  if (kind == "ra") return 1;
  if (kind == "ip") return 2;
  if (kind == "ri") return 3;
  if (kind == "fi") return 4;
  return 0;
}

int32_t RunFileDataKind(const std::string& lowerExtension, const std::string& sampleReferenceLetter,
                        int32_t nameClass, char channelLetter, int32_t scanType) {
  if (lowerExtension == "xml") return 0;
  if (sampleReferenceLetter == "I") return 4;
  if (nameClass == 3 && (scanType == 3 || scanType == 4)) return 4;
  if (nameClass == 1 && channelLetter == 'A') return 2;
  if (nameClass == 1 && channelLetter == 'B') return 3;
  if (scanType == 3) return 4;
  if (sampleReferenceLetter == " ") return 1;
  if (sampleReferenceLetter == "S") return 2;
  return 3;
}

}  // namespace brunvel
