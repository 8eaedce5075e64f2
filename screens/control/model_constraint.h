// A model's constraints on its rate constants: products and quotients of
// kf(n) and kr(n) (n counted from 0) whose value must be 1. While the user
// types kinetic constants, a constraint with at most one open constant is
// completed; before storing, every constraint is checked.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brunvel {

// One rate constant: kf (reverse false) or kr of a 0-based reaction.
struct KineticRef {
  bool reverse = false;
  int reaction = 0;
  bool operator==(const KineticRef&) const = default;
};

// One factor of a constraint: the constant and whether it divides.
struct ConstraintFactor {
  KineticRef ref;
  bool divides = false;
};

// The factors of a constraint text; none when the text is anything but
// kf(n) and kr(n) joined by "*" and "/", each side of a "/" optionally one
// parenthesised product (blanks allowed), with n a reaction of the model.
std::optional<std::vector<ConstraintFactor>> ConstraintParse(const std::string& text, int reactionCount);

// Every run of digits replaced by its value plus one: the evaluator's names.
std::string ConstraintTextToOneBased(const std::string& text);

// The kinetic constants as the screen holds them; NO_VALUE when empty.
struct KineticValues {
  std::vector<double> Keq, kf, kr;
};

// Which constant the edit of one box makes the constraint give, and its value.
struct ConstraintCompletion {
  KineticRef target;
  double value = 0.0;
};

// A reaction's constant counts as known when it has a value, or both do when
// the reaction has a Keq. With one open constant it is the target; with none,
// the edited constant's partner (kr for an edited Keq or kf, kf for kr); with
// two or more, or a text that is not a constraint, nothing.
std::optional<ConstraintCompletion> ConstraintComplete(const std::vector<ConstraintFactor>& factors,
                                                       const KineticValues& values, int editedColumn,
                                                       int editedReaction);

// The check before storing: empty when every constraint is 1 within
// 5 x 2^-52, else the message to show (the value in its shortest exact form).
std::string ModelConstraintMessage(const std::vector<std::string>& constraints, const KineticValues& values,
                                   int reactionCount);

}  // namespace brunvel
