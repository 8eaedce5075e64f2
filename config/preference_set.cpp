// Construction of the preference set and its file-name patterns.
#include "config/preference_set.h"

#include <string>

#include "config/registered_messages.h"

namespace brunvel {

namespace {

// Single-wavelength stems: an optional letter, five digits, optionally "_" with
// a three-digit number, a point, a digit and "nm".
const std::string kStem = "((^[[:alpha:]]{0,1}[[:digit:]]{5})(_[[:digit:]]{3}\\.[[:digit:]]nm){0,1})";
// Multi-wavelength RunID names: run, sample, cell, speed, then the wavelength
// and "-r_" unless it is an interference file, then the scan number.
const std::string kRunId =
    "^RunID([[:digit:]]{3,4})-s([[:digit:]]+)-c([[:digit:]]+)-s([[:digit:]]+)"
    "((?!(.*\\.ip[0-9S]$))-w([[:digit:]]+)(-r_)|(?=(.*\\.ip[0-9S]$)))-n([[:digit:]]+)";
const std::string kTextExtension = "(\\.((IP|RA|RI|FI|MW)[0-9S]$))";
const std::string kOtherExtension = "([[:digit:]]{3}\\.mwrs$)|(\\.xml$)";

const std::string kScanFileNamePatternString =
    "((" + kStem + ")|(" + kRunId + "))(" + kTextExtension + "|" + kOtherExtension + ")";

}  // namespace

const char* const kScanFileNamePatternText = kScanFileNamePatternString.c_str();
const char* const kAbrFileNamePatternText = "^[[:print:]]+\\.abr$";
const char* const kValidNamePatternText = "(?!\\.$|\\.\\.$)[[:print:]]+";

PreferenceValues::PreferenceValues()
    : scanFileNamePattern(kScanFileNamePatternString, std::regex::ECMAScript | std::regex::icase),
      abrFileNamePattern(kAbrFileNamePatternText, std::regex::ECMAScript | std::regex::icase),
      validNamePattern(kValidNamePatternText, std::regex::ECMAScript) {
  listEditChangedMessage = RegisteredMessageNumber("WM_XListCtrl_EditChanged");
  listCheckboxClickedMessage = RegisteredMessageNumber("WM_XLISTCTRL_CHECKBOX_CLICKED");
  SimDefaultsInit(simDefaults);
}

const std::string& PreferenceValues::osDescription(int index) {
  static const std::string none;
  switch (index) {
    case 0:
      return HostInfo.osText;
    case 1:
      return HostInfo.archText;
    case 2:
      return HostInfo.platformText;
    default:
      return none;
  }
}

PreferenceSet thePreferences;

}  // namespace brunvel
