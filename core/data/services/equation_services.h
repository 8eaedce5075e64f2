// The table through which the core reaches the user equations: the symbol
// table's set-up, the fit parameters published and taken back, the equations
// evaluated and the table listed. The services library fills it at start-up;
// a call while it is empty fails with a trace line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/values/eqn_value_record.h"
#include "core/data/records/parameter_table.h"

namespace brunvel {

struct EquationServices {
  std::function<void()> symbolsClear;
  // name, subscripts, inclusive bounds, element type (2 real)
  std::function<void(std::string_view, int32_t, const int32_t*, const int32_t*, int32_t)> symbolDeclareArray;
  std::function<void(std::string_view, double)> symbolSetReal;
  // type, id, calculation type, concentration units, the parameter's symbol
  std::function<std::string(int32_t, int32_t, int32_t, int32_t, std::string_view)> symbolNameForParam;
  std::function<void(int32_t, PARAMETERDATATYPE*, int32_t)> paramsPublish;
  std::function<void(int32_t, PARAMETERDATATYPE*)> paramsRetrieve;
  // text, checkEquation, 1-based position (in/out), result, blank-padded
  // message area and its length; returns 1 (no error or OK) or 2 (Cancel)
  std::function<int32_t(std::string_view, int32_t, int32_t&, EqnValueRecord&, char*, int32_t)> valueOf;
  // name, subscript count, subscripts, the value: true when the name is a
  // plain variable holding a real or names an element of a real array within
  // its bounds, the value read directly; false when only valueOf can answer
  std::function<bool(std::string_view, int32_t, const int32_t*, double&)> symbolReal;
  // buffer, capacity, skipBuiltins
  std::function<void(char*, int32_t, int32_t)> symbolsDump;
  // A count that changes whenever the table's make-up changes (a symbol
  // defined or moved, an array's storage made or dropped) and never when a
  // value is stored
  std::function<uint64_t()> symbolsMakeUp;
};

// The process-wide table; written only while no job runs (start-up, tests).
EquationServices& equationServices();

// The core's roads to the table. With nothing installed each writes a trace
// line; CoreEqnValueOf then answers 2, so a fit stops rather than going on
// with values no equation computed, and the others do nothing.
void CoreEqnSymbolsClear();
void CoreEqnSymbolDeclareArray(std::string_view name, int32_t n, const int32_t* low, const int32_t* high,
                               int32_t elementType);
void CoreEqnSymbolSetReal(std::string_view name, double value);
std::string CoreEqnSymbolNameForParam(int32_t type, int32_t id, int32_t calcType, int32_t concUnits,
                                      std::string_view symbol);
void CoreEqnParamsPublish(int32_t count, PARAMETERDATATYPE* params, int32_t nRuns);
void CoreEqnParamsRetrieve(int32_t count, PARAMETERDATATYPE* params);
int32_t CoreEqnValueOf(std::string_view text, int32_t checkEquation, int32_t& position, EqnValueRecord& record,
                       char* messageArea, int32_t messageLength);
void CoreEqnSymbolsDump(char* buffer, int32_t capacity, int32_t skipBuiltins);
// False, and no trace, when nothing is installed: the caller asks CoreEqnValueOf.
bool CoreEqnSymbolReal(std::string_view name, int32_t n, const int32_t* subscripts, double& value);
// The table's make-up count (symbolsMakeUp); none, and no trace, when nothing
// is installed.
std::optional<uint64_t> CoreEqnSymbolsMakeUp();

}  // namespace brunvel
