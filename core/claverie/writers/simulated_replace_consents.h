// The user's "Overwrite" for a file that no simulation wrote. Each answer is
// for one file as it stood when asked (a file changed since is asked about
// again, whatever its name) and for one run: an answer given while a
// simulation runs is that run's; one given while none runs (at the store of
// the control file) is the next run's. A run's start forgets the answers
// given for the runs before it, so no answer lets a later simulation replace
// a file without asking.
//
//   SimOutputReplaceAgree(path);              // the user said "Overwrite"
//   if (SimOutputReplaceAgreed(path)) ...     // this run may replace it
#pragma once

#include <string>

namespace brunvel {

void SimOutputReplaceAgree(const std::string& path);
bool SimOutputReplaceAgreed(const std::string& path);

}  // namespace brunvel
