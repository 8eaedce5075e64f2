// The equation texts of a fitting set-up as the core evaluates them: the
// model's constraints rewritten as relations between equilibrium constants,
// and the model's, the kinetic and the user equations packed into one buffer
// with a flag per text saying whether the fit needs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

// The outcome of a hand-over step: 0, or the code of the last failure and its message.
struct HandOverStatus {
  int32_t code = 0;
  std::string message;
  // Codes 4 and 5 (unreadable data, over capacity) are kept; 1..3 replace each other.
  void Set(int32_t newCode, std::string text);
};

// Most packed texts the core evaluates.
inline constexpr int32_t kMaxPackedEquations = 999;

// "(kf(0)*kr(1))/(kr(0)*kf(1))" gives "K1 = K2": each kf(n) becomes K followed
// by n + 1, each kr(n) is dropped, the two products are joined by " = ".
// Empty when the text is not a quotient of two bracketed products of kf(n) and
// kr(n) with n in 0..reactionCount-1.
std::optional<std::string> ConstraintRewrite(std::string_view text, int32_t reactionCount);

// Replaces MODELINFO::MODELSTRINGS by the rewritten constraints; a malformed
// one gives status 5 naming it, and its entry stays empty.
void ConstraintsHandOver(const std::vector<std::string>& constraints, int32_t reactionCount, HandOverStatus& status);

// Position of the "(" of the first reference to data set 0 in text: "(0," or
// a "(0)" at the start or after a letter, digit or "_"; only the first "(0,"
// and the first "(0)" are looked at.
std::optional<size_t> CellZeroRefFind(std::string_view text);

// The three sources of packed texts, each in order; packing stops a source at
// its first empty text.
struct EquationSources {
  std::vector<std::string> model;  // the selected parameter table's equations
  std::vector<std::string> kinetic;  // the eqn texts
  std::vector<std::string> user;     // the eqnU texts
};

// Fills XF_EQUATIONS, XF_NMODELEQNS, XF_NEQNS, XF_NEQNSU and XF_EQNNEEDED. A
// model text that refers to data set 0 is packed once per data set with the
// set's number in place of the 0. Status 1 (a piece of such a copy), 2 (its
// digits) or 3 (a whole text) when the buffer is full; 5 when more than
// kMaxPackedEquations texts would be packed.
void EquationsPack(const EquationSources& sources, int32_t dataSets, HandOverStatus& status);

// Marks the first count packed texts in XF_EQNNEEDED: a text is needed when
// the base of its name (before any "(") is a parameter symbol, or when its
// whole name is used as a word in the expression of a later text.
void EquationUsageFlagsSet(int32_t count);

}  // namespace brunvel
