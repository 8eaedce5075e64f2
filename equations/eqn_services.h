// The equation services: the symbol table's set-up, fit parameters published
// as named reals and taken back, one equation evaluated with its error box,
// and the listing of the table. Each call holds the table's lock for its
// work, never while a box is shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/values/eqn_value_record.h"
#include "core/data/records/parameter_table.h"
#include "equations/expr_lexer.h"
#include "equations/expr_value.h"

namespace brunvel {

void EqnSymbolsClear();
// Makes name an array of elementType with the given inclusive bounds, every
// element unset; an existing symbol of that name loses its array and value.
void EqnSymbolDeclareArray(std::string_view name, int32_t n, const int32_t* low, const int32_t* high,
                           int32_t elementType);
// Stores a real under a name that may carry subscripts (kf(3), d(2, 4)).
void EqnSymbolSetReal(std::string_view name, double x);
void EqnParamsPublish(int32_t count, PARAMETERDATATYPE* params, int32_t nRuns);
void EqnParamsRetrieve(int32_t count, PARAMETERDATATYPE* params);

// What the fit appends to an equation before evaluating it: "+0.0" makes an
// integer result real, "@" ends the text. The error box quotes the equation
// without it, as the user wrote it.
inline constexpr std::string_view kEquationEnding = "+0.0@";

// The error box's text for a refused statement: the statement quoted (a long
// one broken into lines the box can show, its middle left out past a few
// lines) and the reasons, each on its own line.
std::string EquationErrorText(std::string_view statement, const std::string& reasons);

// While one lives on a thread, equation errors on that thread are not asked
// about in a box: the message area carries them, and the caller tells the
// user itself (a script line names its own failure).
class EquationBoxesQuiet {
 public:
  EquationBoxesQuiet();
  ~EquationBoxesQuiet();
  EquationBoxesQuiet(const EquationBoxesQuiet&) = delete;
  EquationBoxesQuiet& operator=(const EquationBoxesQuiet&) = delete;

 private:
  bool was_;
};

// Evaluates text (ending with ";" or "@") from the 1-based position; with
// checkEquation the result must be real. On errors shows the error box with
// OK and Cancel, once per kind of error in a job (the messages with their
// numbers masked; a job is a fit, or outside a job the span between two
// clearings of the symbols; the others answer as OK without a box, and their
// text tells the kind's count so far and its first statements); messageArea
// receives the text (empty when none). Returns 1 without error or for OK, 2 for Cancel. The caller must not
// hold SymbolTableMutex(): the lock is released while the box shows.
int32_t EqnEvaluateText(std::string_view text, int32_t checkEquation, int32_t& position, ExprValue& result,
                        ExprToken& terminator, std::string& messageArea);
// EqnEvaluateText for the core: the value into record, the box text into a
// blank-padded area of messageLength characters.
int32_t EqnValueOf(std::string_view text, int32_t checkEquation, int32_t& position, EqnValueRecord& record,
                   char* messageArea, int32_t messageLength);
// The real held by a plain variable (n = 0) or by the element of a real array
// that n subscripts within its bounds choose: what EqnValueOf gives for the
// text "name(s1, s2)@", read without building and parsing that text. False,
// with nothing changed, for anything else (a name the evaluator would not read
// as one identifier, a function, an unknown symbol, another type, a subscript
// count or value the array refuses): those references go to EqnValueOf.
bool EqnSymbolReal(std::string_view name, int32_t n, const int32_t* subscripts, double& value);
// The table's generation (see SymbolTable), read under its lock: equal
// readings mean that no symbol was defined or moved and no array's storage
// made or dropped in between.
uint64_t EqnSymbolsMakeUp();
// Lists the symbols into buffer, one terminated line each, ended by an empty
// line; lines that do not fit are left out.
void EqnSymbolsDump(char* buffer, int32_t capacity, int32_t skipBuiltins);

}  // namespace brunvel
