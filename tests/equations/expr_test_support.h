// A fixture for the expression language's tests: a fresh symbol table, UTC as
// the local time zone and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "equations/expr_evaluator.h"
#include "equations/symbol_table.h"

namespace brunvel::testing {

// 2024-03-01 06:00:00 UTC.
inline constexpr int64_t kFixedNow = 1709272800;

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    savedClock_ = ExprClock();
    ExprClock() = [this] { return now; };
    SymbolTableReinitialise();
  }
  void TearDown() override {
    ExprClock() = savedClock_;
    SymbolTableReinitialise();
  }

  struct Outcome {
    ExprValue value;
    std::vector<std::string> errors;
    int32_t position = 0;
  };
  Outcome Eval(const std::string& text, int32_t start = 0) {
    Outcome outcome;
    outcome.position = start;
    ExprReduce(text, outcome.position, outcome.value, outcome.errors);
    return outcome;
  }

  int64_t now = kFixedNow;

 private:
  std::function<int64_t()> savedClock_;
};

}  // namespace brunvel::testing
