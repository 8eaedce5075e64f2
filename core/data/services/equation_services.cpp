// The table through which the core reaches the user equations, and the roads
// that report an empty entry.
#include "core/data/services/equation_services.h"

#include <algorithm>
#include <cstring>

#include "core/data/services/log_services.h"

namespace brunvel {

// Forwards the core's equation calls to the entries of one process-wide table. Each wrapper tests
// its own entry, so a partly filled table serves the calls it has entries for. An empty entry
// leaves a trace line, except in the two queries CoreEqnSymbolReal and CoreEqnSymbolsMakeUp, whose
// false or empty result tells the caller instead.
EquationServices& equationServices() {
  static EquationServices services;
  return services;
}

namespace {

void Missing(const char* name) {
  CoreTrace(std::string("Equation service ") + name + " is not installed");
}

}  // namespace

void CoreEqnSymbolsClear() {
  if (auto& f = equationServices().symbolsClear) f();
  else Missing("EqnSymbolsClear");
}

void CoreEqnSymbolDeclareArray(std::string_view name, int32_t n, const int32_t* low, const int32_t* high,
                               int32_t elementType) {
  if (auto& f = equationServices().symbolDeclareArray) f(name, n, low, high, elementType);
  else Missing("EqnSymbolDeclareArray");
}

void CoreEqnSymbolSetReal(std::string_view name, double value) {
  if (auto& f = equationServices().symbolSetReal) f(name, value);
  else Missing("EqnSymbolSetReal");
}

std::string CoreEqnSymbolNameForParam(int32_t type, int32_t id, int32_t calcType, int32_t concUnits,
                                      std::string_view symbol) {
  if (auto& f = equationServices().symbolNameForParam) return f(type, id, calcType, concUnits, symbol);
  Missing("EqnSymbolNameForParam");
  // A placeholder, so that the caller still has a non-empty name to show.
  return "???";
}

void CoreEqnParamsPublish(int32_t count, PARAMETERDATATYPE* params, int32_t nRuns) {
  if (auto& f = equationServices().paramsPublish) f(count, params, nRuns);
  else Missing("EqnParamsPublish");
}

void CoreEqnParamsRetrieve(int32_t count, PARAMETERDATATYPE* params) {
  if (auto& f = equationServices().paramsRetrieve) f(count, params);
  else Missing("EqnParamsRetrieve");
}

int32_t CoreEqnValueOf(std::string_view text, int32_t checkEquation, int32_t& position, EqnValueRecord& record,
                       char* messageArea, int32_t messageLength) {
  if (auto& f = equationServices().valueOf) return f(text, checkEquation, position, record, messageArea, messageLength);
  Missing("EqnValueOf");
  record.type = 0;
  if (messageArea != nullptr && messageLength > 0) {
    static constexpr char kText[] = "Equation services are not installed";
    // The terminating zero is not counted, and a short area cuts the text: a messageLength of 10
    // keeps "Equation s".
    const size_t kept = std::min(sizeof kText - 1, static_cast<size_t>(messageLength));
    // Blanks go in first because the area is blank-padded and gets no terminating zero.
    std::memset(messageArea, ' ', static_cast<size_t>(messageLength));
    std::memcpy(messageArea, kText, kept);
  }
  // The position is left as the caller passed it; only the record's type and the message area have
  // been written.
  return 2;
}

bool CoreEqnSymbolReal(std::string_view name, int32_t n, const int32_t* subscripts, double& value) {
  auto& f = equationServices().symbolReal;
  // With an empty entry the call is skipped and value keeps what the caller had in it.
  return f && f(name, n, subscripts, value);
}

std::optional<uint64_t> CoreEqnSymbolsMakeUp() {
  if (auto& f = equationServices().symbolsMakeUp) return f();
  return std::nullopt;
}

void CoreEqnSymbolsDump(char* buffer, int32_t capacity, int32_t skipBuiltins) {
  if (auto& f = equationServices().symbolsDump) {
    f(buffer, capacity, skipBuiltins);
    return;
  }
  Missing("EqnSymbolsDump");
  // Two zero bytes stand for an empty listing; a buffer without room for both is left untouched.
  if (buffer != nullptr && capacity >= 2) buffer[0] = buffer[1] = '\0';
}

}  // namespace brunvel
