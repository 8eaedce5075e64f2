// The equation services: the symbol table's set-up, fit parameters published
// as named reals and taken back, one equation evaluated with its error box,
// and the listing of the table.
#include "equations/eqn_services.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/refusal_ledger.h"
#include "core/data/text/blank_trim.h"
#include "equations/eqn_symbol_names.h"
#include "equations/expr_evaluator.h"
#include "equations/symbol_table.h"
#include "util/box_list.h"

namespace brunvel {

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

thread_local bool equationBoxesQuiet = false;

// The statement as the user wrote it: without the ending callers append.
std::string_view StatementOf(std::string_view text) {
  if (text.size() >= kEquationEnding.size() && text.substr(text.size() - kEquationEnding.size()) == kEquationEnding)
    return text.substr(0, text.size() - kEquationEnding.size());
  return text.substr(0, text.empty() ? 0 : text.size() - 1);
}

// The messages once each, in order: a retried equation repeats its first reasons.
std::vector<std::string> Distinct(const std::vector<std::string>& messages) {
  std::vector<std::string> kept;
  for (const std::string& message : messages)
    if (std::find(kept.begin(), kept.end(), message) == kept.end()) kept.push_back(message);
  return kept;
}

// A parameter's symbol split as the table keeps it: base name and subscripts.
struct ParamSymbol {
  bool made = false;
  int32_t type = 0, id = 0;
  std::array<char, 8> symbol{};  // what the name was made from
  std::string base;
  int32_t n = 0;
  std::array<int32_t, kEqnMaxSubscripts> subscripts{};
  int32_t place = -1;  // where base was last found in the table
  // The real element the name chooses, while the table's generation is
  // `generation`; null when the name is no element of a real array.
  double* element = nullptr;
  uint64_t generation = 0;
};

// The symbols of the parameters the latest publication named, by position.
// A fit publishes and takes back the same parameters for every run of every
// evaluation, so each name is made and split once and reused while the
// parameter's type, identifier and symbol stay the same. Used under the
// table's lock.
std::vector<ParamSymbol>& ParamSymbols() {
  static std::vector<ParamSymbol> symbols;
  return symbols;
}

ParamSymbol& ParamSymbolOf(int32_t k, const PARAMETERDATATYPE& p) {
  std::vector<ParamSymbol>& symbols = ParamSymbols();
  if (symbols.size() <= static_cast<size_t>(k)) symbols.resize(static_cast<size_t>(k) + 1);
  ParamSymbol& s = symbols[static_cast<size_t>(k)];
  if (!s.made || s.type != p.PTYPE || s.id != p.ID || std::memcmp(s.symbol.data(), p.SYMBOL.data(), 8) != 0) {
    s.type = p.PTYPE;
    s.id = p.ID;
    std::memcpy(s.symbol.data(), p.SYMBOL.data(), 8);
    const std::string name = EqnSymbolNameForParam(p.PTYPE, p.ID, p.CALCTYPE, p.CONCUNITS, p.SYMBOL.data(), 8);
    s.n = EqnSubscriptsParse(name, s.base, s.subscripts.data());
    s.place = -1;
    s.element = nullptr;
    s.made = true;
  }
  return s;
}

// The table index of the symbol's base name, -1 when there is none; the
// place found last time is taken while it still holds the name.
int32_t ParamSymbolFind(ParamSymbol& s) {
  const SymbolTable& table = TheSymbolTable();
  if (s.place < 0 || s.place >= table.count || table.records[s.place].name != s.base) s.place = SymbolFind(s.base);
  return s.place;
}

// The element of a real array that the parameter's name chooses, looked up
// again only when the table's storage changed; null for anything else.
double* ParamElement(ParamSymbol& s) {
  const SymbolTable& table = TheSymbolTable();
  if (s.element != nullptr && s.generation == table.generation) return s.element;
  s.element = nullptr;
  s.generation = table.generation;
  const int32_t index = ParamSymbolFind(s);
  SymbolArrayBlock* block = SymbolBlock(index);
  if (s.n == 0 || block == nullptr || block->elementType != kExprReal || block->subscriptCount() != s.n) return nullptr;
  std::array<int32_t, kEqnMaxSubscripts> subscripts = s.subscripts;
  s.element = &block->reals[static_cast<size_t>(SymbolSubscriptOffset(s.n, subscripts.data(), *block))];
  return s.element;
}

// Stores x in symbol index: its plain value without subscripts, else the
// element the n subscripts choose (a subscript outside the array's bounds
// is moved to its low bound), the array made first when the symbol has none.
void RealStore(int32_t index, int32_t n, int32_t* subscripts, double x) {
  if (index < 0) return;
  if (n == 0) {
    SymbolValueSet(index, ExprValue::Real(x));
    return;
  }
  std::array<int32_t, kEqnMaxSubscripts> low, high;
  low.fill(-1);
  high.fill(0);
  if (SymbolBlock(index) == nullptr) {
    if (SymbolArrayCreate(index, n, subscripts, low.data(), high.data(), kExprReal) != ArrayCreateResult::Ok) return;
  }
  const SymbolArrayBlock& block = *SymbolBlock(index);
  if (block.subscriptCount() != n) return;  // a name with the wrong number of subscripts stores nothing
  SymbolElementSet(index, SymbolSubscriptOffset(n, subscripts, block), ExprValue::Real(x));
}

// Which kinds of refusal the user has been asked about in the current job.
// A control file with hundreds of bad statements, each evaluated again at
// every step of a fit, must not open a box per statement and evaluation, nor
// per value a message names ("Subscript 1 (value 757) not in range ..."):
// each kind of refusal (the evaluator's messages with their numbers masked)
// is asked about once per job; the others go on as if OK had been pressed and
// reach the caller's message area (the fit's log) with the count of the kind
// and its first statements. Outside a job the span runs from one clearing of
// the symbol table to the next (the control screen's derivation of a file).
RefusalLedger& EquationRefusals() {
  static RefusalLedger ledger;
  return ledger;
}

}  // namespace

void EqnSymbolsClear() {
  Lock lock(SymbolTableMutex());
  SymbolTableReinitialise();
  EquationRefusals().ForgetOutsideJob();
}

void EqnSymbolDeclareArray(std::string_view name, int32_t n, const int32_t* low, const int32_t* high,
                           int32_t elementType) {
  Lock lock(SymbolTableMutex());
  if (n < 0 || n > kArrayMaxSubscripts) return;
  const int32_t existing = SymbolFind(name);
  if (existing >= 0) SymbolValueSet(existing, ExprValue{});
  ExprValue value;
  value.type = elementType;
  const int32_t index = SymbolDefine(name, value, kSymbolKindOrdinary);
  if (index < 0) return;
  TheSymbolTable().records[index].value.type = elementType;
  std::array<int32_t, kArrayMaxSubscripts> lows{}, highs{};
  std::copy_n(low, n, lows.begin());
  std::copy_n(high, n, highs.begin());
  SymbolArrayCreate(index, n, nullptr, lows.data(), highs.data(), elementType);
}

void EqnSymbolSetReal(std::string_view name, double x) {
  Lock lock(SymbolTableMutex());
  std::string base;
  int32_t subscripts[kEqnMaxSubscripts];
  const int32_t n = EqnSubscriptsParse(name, base, subscripts);
  RealStore(SymbolDefine(base, ExprValue{}, kSymbolKindOrdinary), n, subscripts, x);
}

void EqnParamsPublish(int32_t count, PARAMETERDATATYPE* params, int32_t nRuns) {
  Lock lock(SymbolTableMutex());
  for (int32_t k = 0; k < count; ++k) {
    const PARAMETERDATATYPE& p = params[k];
    if (p.PTYPE == 15) {
      // A density increment holds for every run, whatever run its identifier names.
      for (int32_t run = 1; run <= nRuns; ++run) {
        int32_t subscripts[2] = {run, p.ID % 1000};
        RealStore(SymbolDefine("d", ExprValue{}, kSymbolKindOrdinary), 2, subscripts, p.VALUE);
      }
    } else {
      ParamSymbol& symbol = ParamSymbolOf(k, p);
      // Most parameters name an element of a real array that exists: store
      // straight into it, as SymbolElementSet would.
      if (double* element = ParamElement(symbol)) {
        *element = p.VALUE;
        TheSymbolTable().records[symbol.place].value.type = kExprReal;
        continue;
      }
      if (ParamSymbolFind(symbol) < 0) symbol.place = SymbolDefine(symbol.base, ExprValue{}, kSymbolKindOrdinary);
      std::array<int32_t, kEqnMaxSubscripts> subscripts = symbol.subscripts;
      RealStore(symbol.place, symbol.n, subscripts.data(), p.VALUE);
    }
  }
}

void EqnParamsRetrieve(int32_t count, PARAMETERDATATYPE* params) {
  Lock lock(SymbolTableMutex());
  for (int32_t k = 0; k < count; ++k) {
    PARAMETERDATATYPE& p = params[k];
    ParamSymbol& symbol = ParamSymbolOf(k, p);
    const int32_t n = symbol.n;
    const double* element = ParamElement(symbol);
    const int32_t index = element != nullptr ? symbol.place : ParamSymbolFind(symbol);
    if (index < 0 || TheSymbolTable().records[index].value.type != kExprReal) continue;
    if (element != nullptr) {
      if (*element != p.VALUE) p.VALUE = *element;
      continue;
    }
    double x = 0.0;
    if (const SymbolArrayBlock* block = SymbolBlock(index)) {
      if (block->subscriptCount() != n) continue;  // the subscripts choose no element
      std::array<int32_t, kEqnMaxSubscripts> subscripts = symbol.subscripts;
      ExprValue element;
      SymbolElementGet(index, SymbolSubscriptOffset(n, subscripts.data(), *block), element);
      if (element.type != kExprReal) continue;
      x = element.real;
    } else {
      x = TheSymbolTable().records[index].value.real;
    }
    if (x != p.VALUE) p.VALUE = x;
  }
}

EquationBoxesQuiet::EquationBoxesQuiet() : was_(equationBoxesQuiet) { equationBoxesQuiet = true; }
EquationBoxesQuiet::~EquationBoxesQuiet() { equationBoxesQuiet = was_; }

std::string EquationErrorText(std::string_view statement, const std::string& reasons) {
  return "There is an error in the equation\n\n\"" + BoxQuotedText(statement) + '"' + reasons;
}

int32_t EqnEvaluateText(std::string_view text, int32_t checkEquation, int32_t& position, ExprValue& result,
                        ExprToken& terminator, std::string& messageArea) {
  std::vector<std::string> errors;
  int32_t end = position - 1;
  const size_t equals = text.find('=');
  {
    Lock lock(SymbolTableMutex());
    ExprReduce(text, end, result, errors, &terminator);
    // An equation already refused is not tried again: its retry would only
    // repeat the reasons.
    if (checkEquation != 0 && result.type != kExprReal && errors.empty()) {
      if (result.type == kExprUndefined && !result.text.empty()) {
        // The value assigned came from a variable that has none: name it.
        errors.push_back(ExprUndefinedVariableText(result.text));
      } else if (equals != std::string_view::npos) {
        // target = target + 0.0 turns an integer target into a real.
        const std::string retry =
            std::string(text.substr(0, equals + 1)) + std::string(text.substr(0, equals)) + "+0.0@";
        std::vector<std::string> more;
        int32_t start = 0;
        ExprReduce(retry, start, result, more);
        errors.insert(errors.end(), more.begin(), more.end());
      } else {
        errors.push_back("The equation is missing an \"=\" sign");
      }
    }
  }
  int32_t answer = 1;
  messageArea.clear();
  if (!errors.empty()) {
    const std::string_view statement = StatementOf(text);
    std::string messages;
    for (const std::string& message : Distinct(errors)) messages += "\n" + message;
    std::string box = EquationErrorText(statement, messages);
    messageArea = box;
    // Asked once per kind of refusal in a job; the rest reach the message area (the fit's log).
    const RefusalLedger::Tally tally = EquationRefusals().Meet(RefusalKind(messages), statement);
    if (equationBoxesQuiet) {
      // The caller tells the user of this one equation.
    } else if (tally.count == 1) {
      answer = CoreAsk(std::move(box), PromptButtons::OkCancel, PromptIcon::Error) == PromptAnswer::Cancel ? 2 : 1;
    } else {
      messageArea += "\n(" + std::to_string(tally.count) + " equations with this kind of error in this job; the first:";
      for (const std::string& first : tally.first) messageArea += "\n\"" + first + '"';
      messageArea += ")";
    }
  }
  if (end < 0) {
    // A missing value took part: the result and the equation's target are
    // exactly the missing-value marker.
    result = ExprValue::Real(NO_VALUE);
    if (equals != std::string_view::npos) EqnSymbolSetReal(WhitespaceTrimmed(text.substr(0, equals)), NO_VALUE);
    end = -end;
  }
  position = end + 1;
  return answer;
}

int32_t EqnValueOf(std::string_view text, int32_t checkEquation, int32_t& position, EqnValueRecord& record,
                   char* messageArea, int32_t messageLength) {
  ExprValue result;
  ExprToken terminator;
  std::string message;
  const int32_t answer = EqnEvaluateText(text, checkEquation, position, result, terminator, message);
  if (messageArea != nullptr && messageLength > 0) {
    std::memset(messageArea, ' ', static_cast<size_t>(messageLength));
    std::memcpy(messageArea, message.data(), std::min(message.size(), static_cast<size_t>(messageLength)));
  }
  record.type = result.type;
  switch (result.type) {
    case kExprInteger: case kExprPointer: std::memcpy(record.value, &result.integer, sizeof result.integer); break;
    case kExprReal: std::memcpy(record.value, &result.real, sizeof result.real); break;
    case kExprBoolean: record.value[0] = result.boolean ? 1 : 0; break;
    case kExprTime:
      std::memcpy(record.value, &result.time.milliseconds, 4);
      std::memcpy(record.value + 4, &result.time.seconds, 4);
      break;
    case kExprString: {
      const size_t kept = std::min<size_t>(result.text.size(), 99);
      std::memcpy(record.value, result.text.data(), kept);
      record.value[kept] = '\0';
      break;
    }
    default: break;
  }
  return answer;
}

namespace {

// The evaluator's rule for a name: a letter or "_", then letters, digits and "_".
bool PlainName(std::string_view name) {
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !(letter(name[0]) || name[0] == '_')) return false;
  return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

}  // namespace

uint64_t EqnSymbolsMakeUp() {
  Lock lock(SymbolTableMutex());
  return TheSymbolTable().generation;
}

bool EqnSymbolReal(std::string_view name, int32_t n, const int32_t* subscripts, double& value) {
  // A very long name would be cut where the evaluator's text is made: leave it to that road.
  if (name.size() > 100 || !PlainName(name) || n < 0 || n > kArrayMaxSubscripts) return false;
  Lock lock(SymbolTableMutex());
  const int32_t index = SymbolFind(name);
  if (index < 0) return false;
  const SymbolRecord& record = TheSymbolTable().records[index];
  if (record.kind != kSymbolKindOrdinary) return false;
  const SymbolArrayBlock* block = record.block.get();
  if (n == 0) {
    if (block != nullptr || record.value.type != kExprReal) return false;
    value = record.value.real;
    return true;
  }
  if (block == nullptr || block->elementType != kExprReal || block->subscriptCount() != n) return false;
  std::array<int32_t, kArrayMaxSubscripts> chosen{};
  for (int32_t k = 0; k < n; ++k) {
    if (subscripts[k] < block->low[static_cast<size_t>(k)] || subscripts[k] > block->high[static_cast<size_t>(k)])
      return false;
    chosen[static_cast<size_t>(k)] = subscripts[k];
  }
  value = block->reals[static_cast<size_t>(SymbolSubscriptOffset(n, chosen.data(), *block))];
  return true;
}

namespace {

// Writes lines into a buffer of terminated texts, leaving out those that do
// not fit with room for the closing empty text.
class DumpWriter {
 public:
  DumpWriter(char* buffer, int32_t capacity) : buffer_(buffer), capacity_(capacity > 0 ? size_t(capacity) : 0) {}
  void line(const std::string& text) {
    if (used_ + text.size() + 1 >= capacity_) return;
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
    buffer_[used_++] = '\0';
  }
  void end() {
    if (used_ < capacity_) buffer_[used_] = '\0';
  }

 private:
  char* buffer_;
  size_t capacity_;
  size_t used_ = 0;
};

std::string Heading(int32_t index, const std::string& name) {
  char head[32];
  std::snprintf(head, sizeof head, "%3d ", static_cast<int>(index));
  std::string text = head;
  if (name.size() < 10) text += std::string(10 - name.size(), ' ');
  return text + name;
}

}  // namespace

void EqnSymbolsDump(char* buffer, int32_t capacity, int32_t skipBuiltins) {
  if (buffer == nullptr || capacity <= 0) return;
  Lock lock(SymbolTableMutex());
  const SymbolTable& table = TheSymbolTable();
  DumpWriter out(buffer, capacity);
  for (int32_t index = skipBuiltins != 0 ? table.SymbolBuiltinCount : 0; index < table.count; ++index) {
    const SymbolRecord& record = table.records[index];
    const SymbolArrayBlock* block = record.block.get();
    if (block == nullptr) {
      out.line(Heading(index, record.name) + " " + ExprValueToText(record.value, true));
      continue;
    }
    const int32_t n = block->subscriptCount();
    std::string header = Heading(index, record.name);
    for (int32_t k = 0; k < n; ++k)
      header += (k == 0 ? "(" : ",") + std::to_string(block->low[k]) + ":" + std::to_string(block->high[k]);
    header += ")";
    const int64_t count = block->elementCount();
    if (count > 0 || skipBuiltins == 0) out.line(header);
    std::vector<int32_t> subscripts(block->low.begin(), block->low.end());
    for (int64_t offset = 0; offset < count; ++offset) {
      ExprValue element;
      SymbolElementGet(index, static_cast<int32_t>(offset), element);
      if (!(element.type == kExprReal && element.real == NO_VALUE)) {
        std::string text = "  ";
        for (int32_t k = 0; k < n; ++k) text += (k > 0 ? ", " : "") + std::to_string(subscripts[size_t(k)]);
        out.line(text + " " + ExprValueToText(element, true));
      }
      for (int32_t k = n - 1; k >= 0; --k) {  // the last subscript varies fastest
        if (++subscripts[size_t(k)] <= block->high[size_t(k)]) break;
        subscripts[size_t(k)] = block->low[size_t(k)];
      }
    }
  }
  out.end();
}

}  // namespace brunvel
