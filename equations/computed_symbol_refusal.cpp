// Refusal of user equations that set a ratio the fit computes.
#include "equations/computed_symbol_refusal.h"

#include <cctype>

namespace brunvel {

namespace {

// r(..) and rw(..) are results of the loading concentrations, never inputs to the model.
bool IsRatio(const std::string& target) { return target.starts_with("R(") || target.starts_with("RW("); }

// Removes blanks at both ends but no tabs; a text of blanks alone becomes empty.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string EquationTarget(std::string_view equation) {
  const size_t equals = equation.find('=');
  if (equals == std::string_view::npos) return {};
  std::string target;
  // The casts matter because the character functions are undefined for negative char values.
  // "rw(1, 2) = L(1,2)" yields "RW(1,2)".
  for (const char c : equation.substr(0, equals))
    if (!std::isspace(static_cast<unsigned char>(c)))
      target += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return target;
}

std::optional<std::string> ComputedSymbolRefusal(const std::vector<std::string>& userEquations,
                                                 const std::vector<std::string>& computing) {
  for (const std::string& user : userEquations) {
    const std::string target = EquationTarget(user);
    // An equation without "=" has an empty target, so it is passed over here.
    if (!IsRatio(target)) continue;
    for (const std::string& line : computing) {
      // Both sides go through EquationTarget, so differences in case or spacing cannot hide a
      // match.
      if (EquationTarget(line) != target) continue;
      // The symbol is quoted in the user's own spelling; the "=" is certain to exist because the
      // target was not empty.
      return "The equation \"" + user + "\" cannot hold: the fit computes " + Trimmed(user.substr(0, user.find('='))) +
             " from the loading concentrations by the equation \"" + line +
             "\". Tie the loading concentrations instead.";
    }
  }
  return std::nullopt;
}

}  // namespace brunvel
