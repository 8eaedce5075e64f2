// Parsing, completion and the check of a model's rate-constant constraints.
#include "screens/control/model_constraint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/data/values/core_capacities.h"

namespace brunvel {

namespace {

// Parses a constraint into a flat list of factors, each marked as multiplying or dividing, and
// works on that list in two ways. ConstraintComplete leaves one constant out of the product and
// solves for it; ModelConstraintMessage evaluates the full product and reports the first
// constraint that is not 1. Both rely on Evaluate, and reactions are counted from 0 in the list as
// in the text. ConstraintTextToOneBased stands apart and only rewrites the digits of a text.
constexpr double kConstraintTolerance = 1.1102230246251565e-15;  // 5 x 2^-52

// May stop at text.size(), so callers test the index before they read a character.
void SkipBlanks(const std::string& text, size_t& i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
}

double ValueOf(const KineticValues& values, const KineticRef& ref) {
  const std::vector<double>& column = ref.reverse ? values.kr : values.kf;
  // A column may be shorter than the number of reactions; a reaction beyond its end reads as
  // NO_VALUE.
  return static_cast<size_t>(ref.reaction) < column.size() ? column[static_cast<size_t>(ref.reaction)] : NO_VALUE;
}

bool Known(const KineticValues& values, const KineticRef& ref) {
  const size_t i = static_cast<size_t>(ref.reaction);
  // A Keq makes both constants of its reaction count as known even while their own columns are
  // empty. ConstraintComplete therefore tests the values themselves again before it calculates.
  if (i < values.Keq.size() && values.Keq[i] != NO_VALUE) return true;
  return ValueOf(values, ref) != NO_VALUE;
}

// The numerator's product over the denominator's, the target taken as 1.0.
double Evaluate(const std::vector<ConstraintFactor>& factors, const KineticValues& values,
                const std::optional<KineticRef>& target) {
  // A side without factors stays 1.0, so "()/kr(0)" evaluates as 1 / kr(0).
  double numerator = 1.0, denominator = 1.0;
  bool anyNumerator = false, anyDenominator = false;
  for (const ConstraintFactor& factor : factors) {
    const double x = target && factor.ref == *target ? 1.0 : ValueOf(values, factor.ref);
    bool& any = factor.divides ? anyDenominator : anyNumerator;
    double& product = factor.divides ? denominator : numerator;
    product = any ? product * x : x;
    any = true;
  }
  // A zero denominator gives an infinity or NaN here, which both callers catch in their own tests.
  return numerator / denominator;
}

std::string Shortest(double x) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, x).ptr;
  return std::string(text, end);
}

}  // namespace

std::optional<std::vector<ConstraintFactor>> ConstraintParse(const std::string& text, int reactionCount) {
  // Factors joined by "*" and "/", each side optionally one parenthesised
  // product: "(kf(0)*kf(1))/(kr(0)*kr(1))" as the model editor writes it.
  std::vector<ConstraintFactor> factors;
  size_t i = 0;
  bool divides = false;  // the operator before the factor or group
  bool inGroup = false;
  bool groupDivides = false;
  // The parser alternates between two states: a factor or group is due, or an operator, a closing
  // parenthesis or the end is.
  bool expectFactor = true;
  for (;;) {
    SkipBlanks(text, i);
    if (expectFactor) {
      if (!inGroup && i < text.size() && text[i] == '(') {
        inGroup = true;
        // The group's operator is saved because a "*" inside the group sets divides back to false.
        // In "kf(0)/(kr(0)*kr(1))" both kr factors must still divide.
        groupDivides = divides;
        ++i;
        SkipBlanks(text, i);
        if (i < text.size() && text[i] == ')') {  // an empty product is 1
          inGroup = false;
          ++i;
          expectFactor = false;
        }
        continue;
      }
      // With i at the end of the text compare sees an empty string, so a trailing operator is
      // refused here. A nested "(" also ends up here and is refused.
      if (text.compare(i, 2, "kf") != 0 && text.compare(i, 2, "kr") != 0) return std::nullopt;
      const bool reverse = text[i + 1] == 'r';
      i += 2;
      SkipBlanks(text, i);
      if (i >= text.size() || text[i] != '(') return std::nullopt;
      ++i;
      SkipBlanks(text, i);
      int n = -1;
      const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), n);
      // A number too large for an int comes back as an error, and "-1" parses but fails the range
      // test.
      if (error != std::errc() || n < 0 || n >= reactionCount) return std::nullopt;
      i = static_cast<size_t>(end - text.data());
      SkipBlanks(text, i);
      if (i >= text.size() || text[i] != ')') return std::nullopt;
      ++i;
      factors.push_back({{reverse, n}, inGroup ? groupDivides : divides});
      expectFactor = false;
      continue;
    }
    if (i == text.size()) {
      if (inGroup || factors.empty()) return std::nullopt;
      return factors;
    }
    if (inGroup && text[i] == ')') {
      inGroup = false;
      ++i;
      continue;
    }
    if (text[i] != '*' && text[i] != '/') return std::nullopt;
    // A group holds a single divides flag for all its factors, so a division inside it could not
    // be represented.
    if (inGroup && text[i] == '/') return std::nullopt;
    divides = text[i] == '/';
    expectFactor = true;
    ++i;
  }
}

std::string ConstraintTextToOneBased(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      result += text[i++];
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // The whole run is converted as one number, so "kr(9)" becomes "kr(10)".
    result += std::to_string(std::strtoll(text.substr(i, end - i).c_str(), nullptr, 10) + 1);
    i = end;
  }
  return result;
}

std::optional<ConstraintCompletion> ConstraintComplete(const std::vector<ConstraintFactor>& factors,
                                                       const KineticValues& values, int editedColumn,
                                                       int editedReaction) {
  std::vector<KineticRef> open;
  // A constant that occurs twice is listed once, so it does not count as two open ones.
  for (const ConstraintFactor& factor : factors)
    if (!Known(values, factor.ref) && std::find(open.begin(), open.end(), factor.ref) == open.end())
      open.push_back(factor.ref);
  if (open.size() >= 2) return std::nullopt;
  // The first member is reverse: an edit in column 2 targets kf, an edit in another column targets
  // kr.
  const KineticRef target = open.empty() ? KineticRef{editedColumn != 2, editedReaction} : open.front();
  const auto first = std::find_if(factors.begin(), factors.end(),
                                  [&](const ConstraintFactor& factor) { return factor.ref == target; });
  if (first == factors.end()) return std::nullopt;
  // Constants known only through a Keq have no number to multiply with, so no completion is
  // possible.
  for (const ConstraintFactor& factor : factors)
    if (!(factor.ref == target) && ValueOf(values, factor.ref) == NO_VALUE) return std::nullopt;
  // For kf(0)*kf(1)/(kr(0)*kr(1)) with kf 2 and 3 and kr(0) 4, the open kr(1) gives g = 6/4 = 1.5,
  // which is its value. A target in the numerator takes 1/g instead.
  const double g = Evaluate(factors, values, target);
  const bool numerator = !first->divides;
  const double value = numerator ? 1.0 / g : g;
  if (!std::isfinite(value)) return std::nullopt;
  return ConstraintCompletion{target, value};
}

std::string ModelConstraintMessage(const std::vector<std::string>& constraints, const KineticValues& values,
                                   int reactionCount) {
  const std::string tail = "\n\nYou must edit the kf and kr to obey the constraint before you can store the control file.";
  for (const std::string& text : constraints) {
    const std::optional<std::vector<ConstraintFactor>> factors = ConstraintParse(text, reactionCount);
    if (!factors)
      return "An error\n'not a product and quotient of kf(n) and kr(n) of the model'\noccurred while checking the "
             "model constraint\n" +
             text + tail;
    const double value = Evaluate(*factors, values, std::nullopt);
    // The negated comparison also catches NaN, for example from 0/0, which a plain "greater than"
    // test would let through.
    if (!(std::fabs(value - 1.0) <= kConstraintTolerance))
      return "The model constraint\n" + text + "\nhas the value " + Shortest(value) +
             " instead of the correct value 1.0" + tail;
  }
  return {};
}

}  // namespace brunvel
