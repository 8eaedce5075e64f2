// The evaluator of the expression language: an operator-precedence parser
// over the lexer's tokens that reduces each phrase at once.
#include "equations/expr_evaluator.h"

#include <array>

#include "core/data/values/core_capacities.h"
#include "equations/expr_builtins.h"
#include "equations/symbol_table.h"

namespace brunvel {

namespace {

// Columns (and rows) of the precedence table.
int32_t PrecedenceClass(int32_t type) {
  // Constants and plain names share class 5, because the table needs to know just that an operand
  // stands there. A type without a class, such as a brace, gets -1, which ExprPrecedence turns
  // into an error.
  switch (type) {
    case tt_OpAnd: return 0;
    case tt_OpOr: return 1;
    case tt_OpRel: return 2;
    case tt_OpAdd: return 3;
    case tt_OpMul: return 4;
    case tt_IntConst: case tt_RealConst: case tt_TimeConst: case tt_StringConst: case tt_Variable: return 5;
    case tt_LParen: return 6;
    case tt_RParen: return 7;
    case tt_ArrayRef: return 8;
    case tt_Function: return 9;
    case tt_Comma: return 10;
    case tt_OpUnary: return 11;
    case tt_OpAssign: return 12;
    case tt_EndStmt: return 13;
    default: return -1;
  }
}

// Rows are the token on top of the stack, columns the incoming one, both in PrecedenceClass order,
// so a new class needs a row and a column. In a + b * c the + row has 0 under *, so * is stacked
// and reduced first. In a - b - c the same row has 1 under itself, so the left difference is
// computed first. The 2s tie tokens into one phrase, as a name with its = or a ( with its ).
constexpr int8_t kPrecedence[14][14] = {
    {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 3, 1},  // &&
    {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 3, 1},  // ||
    {1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 3, 1},  // rel
    {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0, 3, 1},  // + -
    {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 3, 1},  // * /
    {1, 1, 1, 1, 1, 3, 3, 1, 3, 3, 1, 3, 2, 1},  // operand
    {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 3},  // (
    {1, 1, 1, 1, 1, 3, 3, 1, 3, 3, 1, 3, 2, 1},  // )
    {3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3},  // array(
    {3, 3, 3, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3},  // function
    {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 3},  // ,
    {1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 3, 1},  // unary
    {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 3, 0, 3, 1},  // =
    {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 3, 0, 3, 3},  // ; @
};

// Integers are computed in 64 bits and wrapped to 32 explicitly.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// One evaluation: its two stacks, its tokens and its error list.
// An operator followed in the text by the end of what it could take as its
// right-hand side ("x = y *", "(a +)", "f(1, -)"): the expression breaks off there.
bool OperandMissingAfter(int32_t before, int32_t token) {
  // The table alone would let these through: in "f(1, -)" the ) would reduce the unary minus,
  // which would then negate the 1 already on the value stack. Reduced operands are gone from the
  // token stack, so the test compares neighbours in the text instead.
  const bool operatorBefore = before == tt_OpAnd || before == tt_OpOr || before == tt_OpRel || before == tt_OpAdd ||
                              before == tt_OpMul || before == tt_OpUnary || before == tt_OpAssign;
  return operatorBefore && (token == tt_EndStmt || token == tt_RParen || token == tt_Comma);
}

// An object serves one run: run does not empty the two stacks, and ExprReduce makes a new object
// for each call. The text and the error list are not copied and must outlive it.
class Evaluation {
 public:
  Evaluation(std::string_view text, std::vector<std::string>& errors) : text_(text), errors_(errors) {}

  void run(int32_t& position, ExprValue& result, ExprToken* terminator);

 private:
  bool tokenPush(const ExprToken& token);
  ExprToken tokenPop();
  void push(ExprValue value);
  ExprValue pop();
  void reduce();
  // leftmost is the first token of the phrase and n the number of its tokens. base is the size the
  // value stack had when the phrase's ( was shifted, or the present size if it has none.
  void reducePhrase(const ExprToken& leftmost, int32_t n, size_t base);
  void arrayReference(const ExprToken& name, size_t base, bool assignment);
  void binary(const ExprToken& op);
  void unary(const ExprToken& op);
  int32_t operandsCheck();
  // Ends the evaluation, since run leaves its loop once failed_ is set. Errors that the reductions
  // put straight into errors_ leave failed_ alone, so one pass can report several.
  void fail(std::string message) {
    errors_.push_back(std::move(message));
    failed_ = true;
  }

  std::string_view text_;
  std::vector<std::string>& errors_;
  std::array<ExprToken, kExprTokenStackSize> tokens_;
  // Slot 0 holds the end marker that run puts there. A count of 1 therefore means that no phrase
  // is pending, and 31 slots are left for the expression.
  int32_t tokenCount_ = 0;
  ExprValueStack values_;
  // The last two tokens in reading order, not in stack order. The lexer needs the previous one to
  // tell a unary minus from a subtraction.
  ExprToken current_, previous_;
  bool failed_ = false;  // a stack overflow or a refused $Undefined: the evaluation ends
};

bool Evaluation::tokenPush(const ExprToken& token) {
  if (tokenCount_ >= kExprTokenStackSize) {
    fail("Expression token stack oflo");
    return false;
  }
  tokens_[static_cast<size_t>(tokenCount_++)] = token;
  return true;
}

ExprToken Evaluation::tokenPop() {
  if (tokenCount_ <= 0) {
    errors_.push_back("Expression token stack uflo");
    ExprToken error;
    error.type = tt_Error;
    return error;
  }
  return tokens_[static_cast<size_t>(--tokenCount_)];
}

void Evaluation::push(ExprValue value) {
  // The flag makes run hand back a negated position; the missing value itself is stacked like any
  // other real.
  if (value.type == kExprReal && value.real == NO_VALUE) ExprMissingValueSeen = true;
  // At the limit the value is dropped, and run stops after the current step.
  if (static_cast<int32_t>(values_.size()) >= kExprTempStackSize) {
    fail("Expression temp stack oflo");
    return;
  }
  values_.push_back(std::move(value));
}

ExprValue Evaluation::pop() {
  if (values_.empty()) {
    errors_.push_back("Expression temp stack uflo");
    return ExprValue{};
  }
  ExprValue value = std::move(values_.back());
  values_.pop_back();
  return value;
}

void Evaluation::run(int32_t& position, ExprValue& result, ExprToken* terminator) {
  errors_.clear();
  result.integer = 0;
  result.real = 0.0;
  result.boolean = false;
  result.time = {};
  ExprMissingValueSeen = false;
  values_.reserve(kExprTempStackSize);
  // This marker gives the first token something to be compared with. As the token before the first
  // one it also makes a leading minus unary.
  current_ = ExprToken{};
  current_.type = tt_EndStmt;
  current_.lexeme = ';';
  tokenPush(current_);
  // The whole text is measured, not just the part after position.
  if (text_.size() > kExprMaxTextLength) {
    errors_.push_back("Equation text is longer than 9000 characters");
    if (position >= 0) position = static_cast<int32_t>(text_.size());
    return;
  }
  // A position left negative by an earlier call is taken by its size, so a caller can go on from
  // it without clearing the sign.
  int32_t p = position < 0 ? -position : position;
  bool normal = false;
  for (;;) {
    const int32_t p0 = p;
    ExprToken before = previous_;
    ExprTokenRead(text_, p, previous_, current_);
    if (!current_.error.empty()) errors_.push_back(current_.error);
    if (current_.type == tt_Error) {
      if (terminator != nullptr) *terminator = current_;
      break;
    }
    // A comma ends the expression too, but just when nothing is pending; within brackets the ( is
    // still stacked. This test must come before the one for a missing operand: after x =
    // $Undefined the previous token is still the =, and the closing ; would be refused.
    if ((current_.type == tt_EndStmt || current_.type == tt_Comma) && tokenCount_ == 1) {
      normal = true;
      break;
    }
    int32_t restart = p0;
    if (current_.type == tt_Undefined) {
      // The marker is only the whole right side of an assignment to a name.
      const bool assignment = tokenCount_ >= 3 && tokens_[static_cast<size_t>(tokenCount_ - 1)].type == tt_OpAssign &&
                              tokens_[static_cast<size_t>(tokenCount_ - 2)].type == tt_Variable;
      if (!assignment) {
        fail("$Undefined can only be assigned to a name");
        break;
      }
      // The marker goes directly on the value stack and has no token there. ExprPrecedence answers
      // 1 for it, which reduces the waiting name and = at once.
      ExprValue marker;
      marker.type = kExprSetUndefined;
      push(marker);
      // The marker is already stacked, so reading goes on behind it; reading it again would stack
      // it twice.
      restart = p;
    }
    if (OperandMissingAfter(previous_.type, current_.type)) {
      fail("An operator has no operand after it");
      break;
    }
    const int32_t relation = ExprPrecedence(errors_, tokens_[static_cast<size_t>(tokenCount_ - 1)].type, current_.type);
    if (relation == 0 || relation == 2) {
      ExprToken shifted = current_;
      // The ( remembers how many values lie below its contents. In 2 + f(3, 4) it is shifted with
      // one value stacked and keeps 1; at the call three values are there, so f is given 3 - 1 = 2
      // arguments.
      if (shifted.type == tt_LParen) shifted.lexeme = static_cast<int32_t>(values_.size());
      // -1 stands until a name follows directly.
      if (shifted.type == tt_OpUnary && shifted.lexeme == '&') shifted.integer = -1;
      ExprToken& top = tokens_[static_cast<size_t>(tokenCount_ - 1)];
      // The name is reduced to its value before the & is, and its index would be lost by then. It
      // is therefore noted in the operator's token while the name is being shifted.
      if (top.type == tt_OpUnary && top.lexeme == '&' && shifted.type == tt_Variable) top.integer = shifted.integer;
      if (!tokenPush(shifted)) break;
    } else if (relation == 1) {
      // A reduction does not use up the incoming token. The position and both remembered tokens go
      // back one step, so the next round reads the same token with the same predecessor and
      // compares it with the new top.
      p = restart;
      current_ = previous_;
      previous_ = before;
      reduce();
    } else {
      errors_.push_back("Expression error");
      break;
    }
    if (failed_) break;
  }
  // An evaluation that broke off leaves the result's type and text untouched. Errors met during
  // reductions do not prevent a result, so callers must look at the error list.
  if (normal && !failed_) {
    if (terminator != nullptr) *terminator = current_;
    if (values_.size() == 1) {
      result = values_.front();
    } else if (values_.empty() && current_.type == tt_EndStmt) {
      // Nothing before a ; or @ counts as an empty string, while nothing before a comma falls
      // through to the error.
      result = ExprValue::String("");
    } else {
      errors_.push_back("Pgm error-temp stack not empty");
      result = values_.empty() ? ExprValue{} : values_.front();
    }
  }
  position = ExprMissingValueSeen ? -p : p;
}

// Pops tokens until the one below would have shifted the last one popped (relation 0); tokens tied
// by relation 2 come off together. For a(1) = 5 the 1 and the 5 have been reduced already, so =,
// ), ( and a are popped, which gives n = 4.
void Evaluation::reduce() {
  int32_t n = 0;
  size_t base = values_.size();
  ExprToken popped;
  for (;;) {
    popped = tokenPop();
    ++n;
    if (popped.type == tt_LParen) base = static_cast<size_t>(popped.lexeme);
    if (tokenCount_ <= 1) break;  // the bottom marker stays
    // The question is asked about tokens already accepted, so its messages are thrown away.
    std::vector<std::string> silent;
    if (ExprPrecedence(silent, tokens_[static_cast<size_t>(tokenCount_ - 1)].type, popped.type) == 0) break;
  }
  // Keeps the count of values above base from going below zero.
  if (base > values_.size()) base = values_.size();
  reducePhrase(popped, n, base);
}

void Evaluation::reducePhrase(const ExprToken& leftmost, int32_t n, size_t base) {
  SymbolTable& table = TheSymbolTable();
  switch (leftmost.type) {
    case tt_IntConst: push(ExprValue::Integer(leftmost.integer)); return;
    case tt_RealConst: push(ExprValue::Real(leftmost.real)); return;
    case tt_TimeConst: push(ExprValue::Time(leftmost.time)); return;
    case tt_StringConst: {
      std::string text;
      // The lexer leaves escapes in the text and marks the token with E. Here the backslash is
      // dropped and the character after it kept as it is, so \" gives a quote and \n gives the
      // letter n.
      if (leftmost.lexeme == 'E') {
        for (size_t i = 0; i < leftmost.text.size(); ++i) {
          if (leftmost.text[i] == '\\' && i + 1 < leftmost.text.size()) ++i;
          text += leftmost.text[i];
        }
      } else {
        text = leftmost.text;
      }
      // The limit applies to the text after the escapes are resolved: 99 characters pass, 100 are
      // cut to 99.
      if (text.size() >= 100) {
        errors_.push_back("String in script is " + std::to_string(text.size()) + " characters; truncated to 99");
        text.resize(99);
      }
      push(ExprValue::String(std::move(text)));
      return;
    }
    case tt_Variable: {
      const int32_t index = leftmost.integer;
      if (index < 0 || index >= table.count) {
        push(ExprValue{});
        return;
      }
      // Two tokens are a name and its =. The value is pushed back as the value of the assignment,
      // which is what lets a = b = 3 set b first and then a.
      if (n == 2) {
        ExprValue value = pop();
        if (value.type == kExprSetUndefined) SymbolDelete(index);
        else SymbolValueSet(index, value);
        push(std::move(value));
        return;
      }
      const SymbolRecord& record = table.records[index];
      if (record.block) {
        errors_.push_back("Whole array used as a value");
        push(ExprValue{});
        return;
      }
      ExprValue value = record.value;
      // A variable without a value carries its name, so that a refusal can say which.
      if (value.type == kExprUndefined) value.text = record.name;
      push(std::move(value));
      return;
    }
    case tt_ArrayRef:
      // Three tokens, the name with its brackets, read an element; a fourth, the =, makes it an
      // assignment.
      arrayReference(leftmost, base, n == 4);
      return;
    // The values inside brackets already lie in order on the value stack, so there is nothing to
    // compute.
    case tt_LParen: case tt_Comma: return;
    case tt_OpAnd: case tt_OpOr: case tt_OpRel: case tt_OpAdd: case tt_OpMul: binary(leftmost); return;
    case tt_OpUnary: unary(leftmost); return;
    case tt_Function: {
      const int32_t given = static_cast<int32_t>(values_.size() - base);
      ExprFunctionCall(leftmost.lexeme, values_, given, errors_);
      // The function writes its result to the stack without going through push, so the test for a
      // missing value is repeated here.
      if (!values_.empty() && values_.back().type == kExprReal && values_.back().real == NO_VALUE)
        ExprMissingValueSeen = true;
      return;
    }
    default: errors_.push_back("Program error-expression reduction"); return;
  }
}

void Evaluation::arrayReference(const ExprToken& name, size_t base, bool assignment) {
  ExprValue stored;
  // The assigned value lies above the subscripts and must come off before they are counted.
  if (assignment) stored = pop();
  if (base > values_.size()) base = values_.size();
  const int32_t k = static_cast<int32_t>(values_.size() - base);
  std::vector<ExprValue> subscripts(values_.begin() + static_cast<std::ptrdiff_t>(base), values_.end());
  values_.resize(base);
  const ExprValue undefined;
  // Each way out of this method pushes exactly one value in place of the phrase. A refused
  // assignment still yields the assigned value, a refused reading an undefined one.
  const ExprValue& outcome = assignment ? stored : undefined;
  const int32_t index = name.integer;
  if (index < 0 || index >= TheSymbolTable().count) {
    push(outcome);
    return;
  }
  // The first assignment to an element creates the array. The value assigned fixes the element
  // type, and the number of subscripts written fixes how many later references must give.
  if (SymbolBlock(index) == nullptr) {
    if (!assignment) {
      errors_.push_back("Array reference undefined");
      push(outcome);
      return;
    }
    // The range test relies on the storable types being numbered without a gap from kExprInteger
    // to kExprString.
    if (stored.type < kExprInteger || stored.type > kExprString) {
      errors_.push_back("Array element type mismatch");
      push(outcome);
      return;
    }
    // Must come before the loop below, whose arrays have just kArrayMaxSubscripts places.
    if (k > kArrayMaxSubscripts) {
      errors_.push_back("Array too large");
      push(outcome);
      return;
    }
    std::array<int32_t, kArrayMaxSubscripts> given{}, low{}, high{};
    for (int32_t s = 0; s < k; ++s) {
      const ExprValue& v = subscripts[static_cast<size_t>(s)];
      // A subscript that is not an integer counts as 1, as it does further down, where the message
      // for it is given.
      given[static_cast<size_t>(s)] = v.type == kExprInteger ? v.integer : 1;
      low[static_cast<size_t>(s)] = -1;
    }
    const ArrayCreateResult created = SymbolArrayCreate(index, k, given.data(), low.data(), high.data(), stored.type);
    if (created != ArrayCreateResult::Ok) {
      errors_.push_back(created == ArrayCreateResult::MemoryFull
                            ? "Array not made: the arrays of the equations would take more than " +
                                  std::to_string(kSymbolArraysMaxBytes >> 20) + " MB"
                            : "Array too large");
      push(outcome);
      return;
    }
    TheSymbolTable().records[index].value.type = stored.type;
  }
  const SymbolArrayBlock& block = *SymbolBlock(index);
  if (block.subscriptCount() != k) {
    errors_.push_back("Array has " + std::to_string(block.subscriptCount()) + "subscripts; your array reference has " +
                      std::to_string(k));
    push(outcome);
    return;
  }
  // The option changes just the subscript numbers in the messages: the first is called 1 when the
  // bit is set and 0 otherwise. The offset does not depend on it.
  const int32_t first = (TheSymbolTable().SymbolOptions & 16) != 0 ? 1 : 0;
  std::array<int32_t, kArrayMaxSubscripts> values{};
  for (int32_t s = 0; s < k; ++s) {
    const ExprValue& v = subscripts[static_cast<size_t>(s)];
    const std::string number = std::to_string(s + first);
    int32_t value = 1;
    if (v.type == kExprInteger) value = v.integer;
    else errors_.push_back("Subscript " + number + "is not an integer; assumed 1");
    const int32_t lo = block.low[static_cast<size_t>(s)], hi = block.high[static_cast<size_t>(s)];
    // A value outside the bounds becomes the lower bound, not the nearest one: with bounds 1 to 5
    // both 0 and 7 end as 1. The reference is still carried out, but the error is on record.
    if (value < lo || value > hi) {
      errors_.push_back("Subscript " + number + " (value " + std::to_string(value) + ") not in range " +
                        std::to_string(lo) + "- " + std::to_string(hi) + "; assumed " + std::to_string(lo));
      value = lo;
    }
    values[static_cast<size_t>(s)] = value;
  }
  const int32_t offset = SymbolSubscriptOffset(k, values.data(), block);
  if (assignment) {
    if (SymbolElementSet(index, offset, stored) != ElementSetResult::Ok) errors_.push_back("Array element type mismatch");
    push(stored);
  } else {
    ExprValue element;
    SymbolElementGet(index, offset, element);
    push(std::move(element));
  }
}

// Classifies the top two values without popping them. Codes 0 to 3 are the integer and real pairs,
// 4 two booleans, 5 integer with time, 6 time with integer, 7 two times, 8 two strings. Negative
// codes are refusals that have already been reported. The table is indexed by the type numbers,
// left operand first, so both orders must match.
int32_t Evaluation::operandsCheck() {
  static constexpr int8_t kCodes[7][7] = {
      {-2, -2, -2, -2, -2, -2, -2}, {-2, 0, 1, -1, 5, -1, -1}, {-2, 2, 3, -1, -1, -1, -1}, {-2, -1, -1, 4, -1, -1, -1},
      {-2, 6, -1, -1, 7, -1, -1},   {-2, -1, -1, -1, -1, 8, -1}, {-2, -1, -1, -1, -1, -1, 9}};
  if (values_.size() < 2) {
    errors_.push_back("Missing operand(s) for binary operator");
    return -3;
  }
  const ExprValue& left = values_[values_.size() - 2];
  const ExprValue& right = values_.back();
  const int32_t code = (left.type == kExprUndefined || right.type == kExprUndefined) ? -2
                       : (left.type < 0 || left.type > 6 || right.type < 0 || right.type > 6)
                           ? -1
                           : kCodes[left.type][right.type];
  if (code == -2) {
    // If both operands are undefined, the left one is named.
    const ExprValue& undefined = left.type == kExprUndefined ? left : right;
    errors_.push_back(undefined.text.empty() ? std::string("Undefined variable")
                                             : ExprUndefinedVariableText(undefined.text));
  }
  if (code == -1) errors_.push_back("Incompatible operand types");
  return code;
}

void Evaluation::binary(const ExprToken& op) {
  const int32_t code = operandsCheck();
  if (code < 0) {
    // A refusal must still leave one value, so that the phrases around this one find their
    // operand. The left operand remains, or false for a relation, which keeps a surrounding && or
    // || on booleans.
    if (values_.empty()) push(ExprValue{});
    if (values_.size() >= 2) values_.pop_back();
    if (op.type == tt_OpRel) values_.back() = ExprValue::Boolean(false);
    return;
  }
  ExprValue right = pop();
  // The result is written over the left operand in place; nothing is pushed while this reference
  // is in use.
  ExprValue& left = values_.back();
  const auto realOf = [](const ExprValue& v) { return v.type == kExprInteger ? double(v.integer) : v.real; };
  if (op.type == tt_OpRel) {
    const char rel = static_cast<char>(op.lexeme);
    int compare = 0;  // -1, 0, 1
    bool allowed = true;
    if (code == 0) compare = left.integer < right.integer ? -1 : left.integer > right.integer ? 1 : 0;
    else if (code >= 1 && code <= 3) {
      const double a = realOf(left), b = realOf(right);
      compare = a < b ? -1 : a > b ? 1 : 0;
      if (!(a == a) || !(b == b)) compare = 2;  // unordered: only != holds
    } else if (code == 4) {
      allowed = rel == '=' || rel == 'N';
      compare = left.boolean == right.boolean ? 0 : 1;
    } else if (code == 7) {
      compare = ExprTimeLess(left.time, right.time) ? -1 : ExprTimeLess(right.time, left.time) ? 1 : 0;
    } else {
      // Strings end up here as well, so even == between two strings is refused.
      allowed = false;
    }
    if (!allowed) {
      errors_.push_back("Cannot use this relational operator with this combination of data types");
      left = ExprValue::Boolean(false);
      return;
    }
    bool answer = false;
    switch (rel) {
      case '<': answer = compare == -1; break;
      case 'L': answer = compare == -1 || compare == 0; break;
      case 'N': answer = compare != 0; break;
      case '=': answer = compare == 0; break;
      case 'G': answer = compare == 1 || compare == 0; break;
      case '>': answer = compare == 1; break;
      default: break;
    }
    left = ExprValue::Boolean(answer);
    return;
  }
  if (op.type == tt_OpAnd || op.type == tt_OpOr) {
    // On a refusal the left operand stays as the result.
    if (left.type != kExprBoolean || code != 4) {
      errors_.push_back(op.type == tt_OpAnd ? "Logical AND on non-boolean" : "Logical OR on non-boolean");
      return;
    }
    left.boolean = op.type == tt_OpAnd ? (left.boolean && right.boolean) : (left.boolean || right.boolean);
    return;
  }
  const char symbol = static_cast<char>(op.lexeme);
  if (code <= 3) {
    if (symbol == '/') {
      // The right operand is the integer one for codes 0 and 2 and the real one for 1 and 3.
      // kMessages is in the same order.
      const bool zero = (code == 0 || code == 2) ? right.integer == 0 : right.real == 0.0;
      if (zero) {
        static const char* kMessages[4] = {
            "Integer/integer divide by 0 attempted", "Integer/real divide by 0 attempted",
            "Real/integer divide by 0 attempted", "Real/real divide by 0 attempted"};
        errors_.push_back(kMessages[code]);
        return;
      }
    }
    if (code == 0) {
      // In 64 bits none of these results overflows. 2147483647 + 1 wraps to -2147483648, and
      // -2147483648 / -1 also comes out as -2147483648 instead of trapping. Division drops the
      // fraction, so -7 / 2 is -3.
      const int64_t a = left.integer, b = right.integer;
      int64_t r = 0;
      switch (symbol) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        default: r = a / b; break;
      }
      left.integer = Wrap32(r);
      return;
    }
    const double a = realOf(left), b = realOf(right);
    double r = 0.0;
    switch (symbol) {
      case '+': r = a + b; break;
      case '-': r = a - b; break;
      case '*': r = a * b; break;
      default: r = a / b; break;
    }
    left = ExprValue::Real(r);
    return;
  }
  if (symbol == '*' || symbol == '/') {
    errors_.push_back("Cannot use this arithmetic operator with this combination of data types");
    return;
  }
  if (code == 5 && symbol == '+') {
    ExprTime moved = right.time;
    // A negative integer becomes a large unsigned one, and the wrapping addition then moves the
    // time back by that many seconds. The milliseconds stay as they were.
    moved.seconds += static_cast<uint32_t>(left.integer);
    left = ExprValue::Time(moved);
  } else if (code == 6) {
    if (symbol == '+') left.time.seconds += static_cast<uint32_t>(right.integer);
    else left.time.seconds -= static_cast<uint32_t>(right.integer);
  } else if (code == 7 && symbol == '-') {
    // The difference is rounded to whole seconds, halves away from zero. First both parts get the
    // same sign: 10.200 - 7.900 gives s = 3 and ms = -700, which becomes 2 and 300 and rounds to
    // 2. With 7.200 - 10.900 the parts are -3 and -700, which round to -4.
    int64_t ms = static_cast<int64_t>(left.time.milliseconds) - right.time.milliseconds;
    int64_t s = static_cast<int64_t>(left.time.seconds) - static_cast<int64_t>(right.time.seconds);
    if (ms < 0 && s > 0) {
      ms += 1000;
      s -= 1;
    } else if (ms > 0 && s < 0) {
      ms -= 1000;
      s += 1;
    }
    if (s < 0 || ms < 0) {
      if (ms <= -500) s -= 1;
    } else if (ms >= 500) {
      s += 1;
    }
    left = ExprValue::Integer(Wrap32(s));
  } else if (code == 8 && symbol == '+') {
    // Taken before the cut, so that the message gives the full length: 60 and 60 characters report
    // 120 and leave 99.
    const size_t total = left.text.size() + right.text.size();
    left.text += right.text;
    if (total >= 100) {
      errors_.push_back("Result string length " + std::to_string(total) + " is too long; truncated to 99");
      left.text.resize(99);
    }
  }
}

void Evaluation::unary(const ExprToken& op) {
  if (values_.empty()) {
    errors_.push_back("Missing operand for unary operator");
    push(ExprValue{});
    return;
  }
  ExprValue& top = values_.back();
  switch (op.lexeme) {
    case '-':
      // Negating -2147483648 wraps back to the same value.
      if (top.type == kExprInteger) top.integer = Wrap32(-static_cast<int64_t>(top.integer));
      else if (top.type == kExprReal) top.real = -top.real;
      else errors_.push_back("Unary negation of non-numeric type");
      return;
    case '!':
      if (top.type == kExprBoolean) top.boolean = !top.boolean;
      else errors_.push_back("Unary not of non-boolean");
      return;
    default:
      if (op.integer < 0) {
        errors_.push_back("Operator & must be followed by a name");
        return;
      }
      // The value of the name was stacked when the name was reduced. It is replaced by a pointer
      // that holds the symbol's index.
      top = ExprValue{};
      top.type = kExprPointer;
      top.integer = op.integer;
      return;
  }
}

}  // namespace

int32_t ExprPrecedence(std::vector<std::string>& errors, int32_t top, int32_t incoming) {
  // The marker is on the value stack before this is asked, so the answer is to reduce whatever the
  // top token is.
  if (incoming == tt_Undefined) return 1;
  const int32_t row = PrecedenceClass(top), column = PrecedenceClass(incoming);
  if (row < 0 || column < 0) {
    errors.push_back("Illegal operator type for precedence");
    return 3;
  }
  return kPrecedence[row][column];
}

std::string ExprUndefinedVariableText(std::string_view name) {
  return "Undefined variable \"" + std::string(name) + "\": nothing has given it a value";
}

void ExprReduce(std::string_view text, int32_t& position, ExprValue& result, std::vector<std::string>& errors,
                ExprToken* terminator) {
  Evaluation(text, errors).run(position, result, terminator);
}

double ExprEvaluateNumeric(std::string_view text, int32_t& position, ExprToken* terminator,
                           std::vector<std::string>& errors) {
  ExprValue value;
  ExprReduce(text, position, value, errors, terminator);
  // A number can come back along with errors: 10 / 0 reports the division and returns 10. Callers
  // must therefore test the error list and not the returned value.
  if (value.type == kExprInteger) return value.integer;
  if (value.type == kExprReal) return value.real;
  errors.push_back(value.type == kExprUndefined ? "Expression contains one or more undefined variables"
                                                : "Expression must be numeric (integer or real)");
  return 0.0;
}

}  // namespace brunvel
