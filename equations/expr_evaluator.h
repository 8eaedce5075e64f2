// The evaluator of the expression language: an operator-precedence parser
// over the lexer's tokens that reduces each phrase at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "equations/expr_lexer.h"
#include "equations/expr_value.h"

namespace brunvel {

inline constexpr int32_t kExprTokenStackSize = 32;
inline constexpr int32_t kExprTempStackSize = 30;
inline constexpr size_t kExprMaxTextLength = 9000;

// Set while an evaluation pushes the missing-value marker.
inline bool ExprMissingValueSeen = false;

// Evaluates one expression of text from position (0-based). On return position
// is the index after the last token read, negated when a missing value took
// part. Success is an empty error list; a failed evaluation leaves the
// result's type and text as they were.
void ExprReduce(std::string_view text, int32_t& position, ExprValue& result, std::vector<std::string>& errors,
                ExprToken* terminator = nullptr);

// The refusal of a variable without a value, by its name.
std::string ExprUndefinedVariableText(std::string_view name);

// ExprReduce for callers that need a number.
double ExprEvaluateNumeric(std::string_view text, int32_t& position, ExprToken* terminator,
                           std::vector<std::string>& errors);

// 0 shift, 1 reduce, 2 shift within one phrase, 3 error.
int32_t ExprPrecedence(std::vector<std::string>& errors, int32_t top, int32_t incoming);

}  // namespace brunvel
