// Developer test 1: scan-file names matched by the regular expressions of the
// classic, RunID and multi-wavelength set names (ECMAScript grammar).
#pragma once

#include <string>
#include <vector>

namespace brunvel {

struct ScanFileNamePatterns {
  std::string classic;
  std::string runId;
  std::string extension;
  std::string set;
  std::string runIdSample;
  std::string classicSample;
};

// The patterns and samples of the test.
ScanFileNamePatterns ScanFileNamePatternsFixed();

// What the steps found: one entry per search that ran (RunID pattern in the
// RunID sample, combined pattern in the RunID sample, RunID pattern again,
// combined pattern in the classic sample); when a pattern fails to compile the
// steps stop there and error holds "what(): <description> code(): <code>".
struct ScanFileNameMatchResult {
  std::vector<bool> found;
  std::string error;
};
ScanFileNameMatchResult ScanFileNameMatchRun(const ScanFileNamePatterns& patterns);

// The test as the developer selection runs it: the fixed patterns, results
// kept inside.
void ScanFileNameMatch();

}  // namespace brunvel
