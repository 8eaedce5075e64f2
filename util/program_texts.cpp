// Program texts, control-file keywords and the program identification line.
#include "util/program_texts.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cstring>

#include "util/program_constants.h"
#include "util/system_information.h"

using namespace brunvel;

// Turns small integer codes and the build constants into texts, keeping no state of its own. Codes
// outside a table give a fallback text instead of an error, so callers need no range check. The
// version texts build on one another: VersionText feeds DateStampText, which adds the build, the
// host and the date, and ProgramTitleForCore puts that line into a caller's buffer of fixed size.
// HostInfo is read at each call, so the identification line follows whatever it holds then.
std::string ControlKeywordText(bool heldConstant, bool logScale) {
  if (heldConstant) return "CONST";
  return logScale ? "FITLOG" : "FIT";
}

std::string ConcUnitsKeyword(int code) {
  switch (code) {
    case 0:
      return "GPerL";
    case 1:
      return "MolPerL";
    case 2:
      return "ScanUn";
    default:
      return "UnknownC";
  }
}

const char* ConcUnitsName(int code) {
  switch (code) {
    case 0:
      return "g/L";
    case 1:
      return "mol/L";
    case 2:
      return "scan units";
    default:
      return "unknown";
  }
}

std::string ConcUnitsShortName(int code) {
  switch (code) {
    case 0:
      return "g/L";
    case 1:
      return "mol/L";
    case 2:
      return "unknown";
    default:
      return "???";
  }
}

std::string ValueSourceText(int code) {
  switch (code) {
    case 0:
      return "input";
    case 3:
      return "ratio";
    default:
      return "???";
  }
}

std::string IsodesmicModelKeyword(int code) {
  static const char* const kKeywords[] = {"ISODES", "ISOENR", "ISOENL", "ISOENLR", "ISODES2"};
  return code >= 0 && code < 5 ? kKeywords[code] : "???";
}

std::string ScanFileFormatName(int code) {
  static const char* const kNames[] = {"not MWL", "Tovmar", "Varnholt", "Beckman Optima", "Varnholt v1.2"};
  // The cast keeps the low eight bits as a signed value: 256 reads as 0 and gives "not MWL (0)",
  // 255 reads as -1 and gives "Unknown (-1)".
  const int value = static_cast<int8_t>(code);
  const char* name = value >= 0 && value < 5 ? kNames[value] : "Unknown";
  return fmt::format("{} ({})", name, value);
}

std::string HelpTopicTitle(int n) {
  static const char* const kTitles[] = {"Preprocess centrifuge data",
                                        "Concentration profile time-derivative analysis",
                                        "Control parameters for fitting run",
                                        "Quorbin equilibrium analysis",
                                        "Equilibrium calculations",
                                        "User preferences",
                                        "Kinetic calculations",
                                        "Script creation and editing",
                                        "Online help",
                                        "Exit Brunvel"};
  return n >= 0 && n < 10 ? kTitles[n] : "";
}

std::string VersionText() {
  // Two digits for the minor number: 794 splits into 7 and 94, while 705 would show as v7.05 and
  // not as v7.5.
  return fmt::sprintf("v%d.%02d%s%d", kProgramVersion / 100, kProgramVersion % 100, ReleaseKindNames[kReleaseKind],
                      kReleaseNumber);
}

std::string VersionNumberText(int n) {
  if (n == 0) n = kProgramVersion;
  // 100794 gives "v7.94d"; 100000 itself is not above the limit and takes the plain form below.
  if (n > 100000) return fmt::sprintf("v%d.%02dd", (n - 100000) / 100, (n - 100000) % 100);
  return fmt::sprintf("v%d.%02d", n / 100, n % 100);
}

std::string DateStampText() {
  return fmt::format("{}.{:04d} {} {} {}-{}-{} {}", VersionText(), kBuildNumber, HostInfo.platformText,
                     HostInfo.archText, kBuildYear, kBuildMonth, kBuildDay, HostInfo.osText);
}

void ProgramTitleForCore(char* buffer, int size) {
  if (size <= 0) return;
  const std::string title = "Brunvel " + DateStampText();
  // Blanks go in first, because the copy covers only the title's length or size, whichever is
  // smaller, and the rest of the buffer would keep its old bytes.
  std::memset(buffer, ' ', static_cast<size_t>(size));
  std::memcpy(buffer, title.data(), std::min(title.size(), static_cast<size_t>(size)));
}

int StringLengthGet(const char* text) { return static_cast<int>(std::strlen(text)); }
