// A stand-in for the equation services in the core's tests: symbols in a map
// keyed by their text ("s(1)", "d(2, 1)"), parameters published under
// SYMBOL(index), SYMBOL(run) or SYMBOL(run, index), equations run by the test's
// own functions, and every text the core evaluates recorded.
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/equation_services.h"
#include "tests/support/scoped_table.h"

namespace brunvel::testing {

class FakeEquations {
 public:
  using Equation = std::function<double(std::map<std::string, double>&)>;

  FakeEquations() : saved_(equationServices()) {
    EquationServices& t = equationServices();
    t.paramsPublish = [this](int32_t count, PARAMETERDATATYPE* p, int32_t runs) {
      for (int32_t i = 0; i < count; ++i)
        for (const std::string& key : Keys(p[i], runs)) symbols[key] = p[i].VALUE;
    };
    t.paramsRetrieve = [this](int32_t count, PARAMETERDATATYPE* p) {
      for (int32_t i = 0; i < count; ++i) {
        const auto found = symbols.find(Keys(p[i], 1).front());
        if (found != symbols.end()) p[i].VALUE = found->second;
      }
    };
    t.valueOf = [this](std::string_view text, int32_t, int32_t&, EqnValueRecord& record, char* message,
                       int32_t length) { return ValueOf(std::string(text), record, message, length); };
  }

  std::map<std::string, double> symbols;
  std::map<std::string, Equation> equations;  // by text without "+0.0@"
  std::map<std::string, int32_t> failing;     // text -> answer (1 OK, 2 Cancel) of its error box
  std::vector<std::string> evaluated;         // every text given to the evaluator

  // The key a parameter is published under; a density increment (type 15)
  // of every run.
  static std::vector<std::string> Keys(const PARAMETERDATATYPE& p, int32_t runs) {
    std::string symbol(p.SYMBOL.view().substr(0, 8));
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    const int32_t cell = p.ID / 1000, index = p.ID % 1000;
    if (p.PTYPE == 15) {
      std::vector<std::string> keys;
      for (int32_t r = 1; r <= std::max(runs, 1); ++r)
        keys.push_back(symbol + "(" + std::to_string(r) + ", " + std::to_string(index) + ")");
      return keys;
    }
    if (cell == 0) return {symbol + "(" + std::to_string(index) + ")"};
    if (p.PTYPE == 6) return {symbol + "(" + std::to_string(cell) + ", " + std::to_string(index) + ")"};
    return {symbol + "(" + std::to_string(cell) + ")"};
  }

 private:
  int32_t ValueOf(std::string text, EqnValueRecord& record, char* message, int32_t length) {
    evaluated.push_back(text);
    std::memset(message, ' ', static_cast<size_t>(length));
    if (!text.empty() && text.back() == '@') text.pop_back();
    record.type = 0;
    const auto fail = failing.find(text);
    if (fail != failing.end()) {
      const std::string box = "bad equation";
      std::memcpy(message, box.c_str(), box.size() + 1);
      return fail->second;
    }
    double value = 0.0;
    const std::string suffix = "+0.0";
    if (text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0) {
      const auto eq = equations.find(text.substr(0, text.size() - suffix.size()));
      if (eq == equations.end()) return 1;
      value = eq->second(symbols);
    } else if (text.rfind("z=", 0) == 0) {
      // "z=a*b" with two numbers: the extinction work texts of the tests.
      const std::string rhs = text.substr(2);
      const size_t star = rhs.find('*');
      if (star == std::string::npos) return 1;
      value = std::strtod(rhs.substr(0, star).c_str(), nullptr) * std::strtod(rhs.substr(star + 1).c_str(), nullptr);
    } else {
      const auto found = symbols.find(text);
      if (found == symbols.end()) return 1;
      value = found->second;
    }
    record.type = 2;
    std::memcpy(record.value, &value, sizeof value);
    return 1;
  }

  ScopedTable<EquationServices> saved_;
};

}  // namespace brunvel::testing
