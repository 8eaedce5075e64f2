// Control equations beside the user's: the check made when a file is read.
#include "screens/control/control_equation_check.h"

#include <algorithm>

#include "equations/computed_symbol_refusal.h"
#include "files/control/control_file_record.h"

namespace brunvel {

// Cuts the record's equation text into its non-empty lines and tests the user equations against
// them. A conflict comes back as text headed by the file's path; no value means none was found.
std::vector<std::string> ControlEquationLines(const ControlFileRecord& c) {
  std::vector<std::string> lines;
  for (size_t from = 0; from < c.eqn.size();) {
    const size_t end = std::min(c.eqn.find('\n', from), c.eqn.size());
    if (end > from) lines.push_back(c.eqn.substr(from, end - from));
    // For "a\n\nb" the starts are 0, 2, 3, then 5, past the end.
    from = end + 1;
  }
  return lines;
}

std::optional<std::string> ControlFileEquationRefusal(const ControlFileRecord& c, const std::string& path) {
  const std::optional<std::string> refusal = ComputedSymbolRefusal(c.eqnU, ControlEquationLines(c));
  if (!refusal) return std::nullopt;
  return "Control file " + path + " is not loaded:\n" + *refusal;
}

}  // namespace brunvel
