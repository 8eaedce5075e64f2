// The built-in functions of the expression language: their names and codes,
// argument checks and evaluation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "equations/expr_value.h"

namespace brunvel {

struct BuiltinFunction {
  const char* name;
  int32_t code;
};

// In the order their symbols are defined.
std::span<const BuiltinFunction> BuiltinFunctions();

// The evaluator's value stack as the functions see it.
using ExprValueStack = std::vector<ExprValue>;

// Evaluates the call of function code on the given arguments, the top `given`
// values of the stack. Afterwards the stack holds the result in place of the
// arguments.
void ExprFunctionCall(int32_t code, ExprValueStack& stack, int32_t given, std::vector<std::string>& errors);

// Formats one value with a user's format; false (out unchanged) when the
// format is not exactly one conversion that fits the value.
bool ExprFormat(std::string& out, const std::string& format, const ExprValue& value);
// Reads a real with a user's format (one %lf, %le or %lg with literal text
// around it); nullopt-like false when the format is refused.
enum class ExprReadResult { Ok, NoMatch, BadFormat };
ExprReadResult ExprFormatRead(const std::string& format, const std::string& text, double& value);

}  // namespace brunvel
