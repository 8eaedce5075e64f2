// The regular-expression steps of developer test 1.
#include "screens/developer/scan_file_name_match.h"

#include <regex>

namespace brunvel {

// Compiles a fixed set of file-name patterns and searches two sample names with them.
// ScanFileNameMatchRun adds one result per search in the order run, and a pattern that does not
// compile ends the run with its message while earlier results stay. ScanFileNameMatch drops the
// outcome.
ScanFileNamePatterns ScanFileNamePatternsFixed() {
  return {R"(((^[[:alpha:]]{0,1}[[:digit:]]{5})(_[[:digit:]]{3}\.[[:digit:]]nm){0,1}))",
          R"(RunID([[:digit:]]{3,4})-s([[:digit:]]+)-c([[:digit:]]+)-s([[:digit:]]+)-w([[:digit:]]+)(-r_){0,1}-n([[:digit:]]+))",
          R"((\.((IP|RA|RI|FI|MW)[[:digit:]S]$)))",
          R"(([[:digit:]]{3}\.mwrs$)|(\.xml$))",
          "RunId493-s0001-c2-s0001-w265-r_-n1.ra2",
          "00001.IP2"};
}

ScanFileNameMatchResult ScanFileNameMatchRun(const ScanFileNamePatterns& p) {
  ScanFileNameMatchResult result;
  // The RunID sample needs icase: it has "RunId" and ".ra2" where the patterns have "RunID" and
  // "RA".
  const auto icase = std::regex::ECMAScript | std::regex::icase;
  try {
    const std::regex runId(p.runId, icase);
    result.found.push_back(std::regex_search(p.runIdSample, runId));
    // Built only to see whether the pattern compiles by itself; a failure here leaves one entry in
    // found.
    [[maybe_unused]] const std::regex classic(p.classic, std::regex::ECMAScript);
    // Either name form followed by either ending: "00001.IP2" matches as classic "00001" plus
    // extension ".IP2".
    const std::string combinedText =
        "((" + p.classic + ")|(" + p.runId + "))(" + p.extension + "|" + p.set + ")";
    const std::regex combined(combinedText, icase);
    result.found.push_back(std::regex_search(p.runIdSample, combined));
    const std::regex runIdAgain(p.runId, icase);
    result.found.push_back(std::regex_search(p.runIdSample, runIdAgain));
    result.found.push_back(std::regex_search(p.classicSample, combined));
  } catch (const std::regex_error& error) {
    result.error = std::string("what(): ") + error.what() + " code(): " + std::to_string(static_cast<int>(error.code()));
  }
  return result;
}

void ScanFileNameMatch() { ScanFileNameMatchRun(ScanFileNamePatternsFixed()); }

}  // namespace brunvel
