// The lexer of the expression language: tokens, system variables and the
// clock they read.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "equations/expr_value.h"

namespace brunvel {

enum ExprTokenType : int32_t {
  tt_None = 0,
  tt_IntConst = 1,
  tt_RealConst = 2,
  tt_TimeConst = 3,
  tt_StringConst = 4,
  tt_OpAnd = 5,
  tt_OpOr = 6,
  tt_OpRel = 7,
  tt_OpAdd = 8,
  tt_OpMul = 9,
  tt_Variable = 10,
  tt_LParen = 11,
  tt_RParen = 12,
  tt_ArrayRef = 13,
  tt_Function = 14,
  tt_Comma = 15,
  tt_OpUnary = 16,
  tt_OpAssign = 17,
  tt_EndStmt = 18,
  tt_LBrace = 19,
  tt_RBrace = 20,
  tt_Undefined = 23,
  tt_Error = 24,
};

struct ExprToken {
  int32_t type = tt_None;
  int32_t integer = 0;  // integer constant or symbol index
  double real = 0.0;
  ExprTime time;
  int32_t lexeme = ' ';  // operator, variant or function code; a depth for "("
  std::string text;
  std::string error;
};

// Settings read by the lexer; nothing in the program changes them.
inline bool ExprEscapesEnabled = false;
inline uint8_t ExprCheckoutMode = 0;
inline int32_t ExprTimeZoneDiff = 0;

// The clock of the system variables: seconds since 1970-01-01 UTC. Tests
// replace it; local time follows the process's time zone (TZ).
std::function<int64_t()>& ExprClock();

// The messages of a tt_Error token that has no other: a character the
// language does not know, and a text that ends without ";" or "@".
inline constexpr const char* kExprIllegalCharacter = "Illegal character in expression";
inline constexpr const char* kExprNoEndMark = "Expression does not end with \";\" or \"@\"";

// Reads the token at position (0-based) of text, after copying token into
// previous. Never reads past the end of text: the end gives tt_Error.
void ExprTokenRead(std::string_view text, int32_t& position, ExprToken& previous, ExprToken& token);

}  // namespace brunvel
