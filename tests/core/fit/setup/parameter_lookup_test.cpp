// Parameter look-ups: the model slot of a type, the fit-progress column order,
// display labels, log limits and the equations of derived parameters.
#include "core/fit/setup/parameter_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/model_records.h"
#include "core/data/services/equation_services.h"
#include "tests/support/scoped_table.h"

namespace {

using COMMON_PARAMETERS::NPARAMS;
using COMMON_PARAMETERS::NPARAMTABLE;
using COMMON_PARAMETERS::PARAMTABLE;
using COMMON_PARAMETERS::REPORTORDER;

PARAMETERDATATYPE Record(int32_t type, int32_t id, const char* brief = "") {
  PARAMETERDATATYPE record{};
  record.PTYPE = type;
  record.ID = id;
  record.BRIEFNAME = brief;
  return record;
}

// Clean-up happens after each test, so the next one finds no table, names or equations. The PTYPE
// slots may keep old values, because PARPERSPECIES at 0 puts them out of use.
class ParameterLookup : public ::testing::Test {
 protected:
  void TearDown() override {
    PARAMETERS_DEALLOCATE();
    NPARAMTABLE = 0;
    NPARAMS = 0;
    MODELINFO::MODEL.PARPERSPECIES = 0;
    MODELINFO::MODEL.SPECIESNAME(1).clear();
    MODELINFO::MODEL.SPECIESNAME(2).clear();
    std::memset(DATAXFERCONTROL::XF_EQUATIONS.data(), 0, DATAXFERCONTROL::kEquationsLength);
  }
  static void TableOf(const std::vector<PARAMETERDATATYPE>& records, int32_t fitted) {
    ASSERT_EQ(PARAMETERS_ALLOCATE(static_cast<int32_t>(records.size())), 0);
    for (size_t r = 0; r < records.size(); ++r) PARAMTABLE(static_cast<int64_t>(r + 1)) = records[r];
    NPARAMTABLE = static_cast<int32_t>(records.size());
    NPARAMS = fitted;
  }
  static std::vector<int16_t> Order() {
    std::vector<int16_t> order;
    // The order has two more entries than there are fitted parameters, since two columns of the
    // progress report are not parameters.
    for (int32_t k = 1; k <= NPARAMS + 2; ++k) order.push_back(REPORTORDER(k));
    return order;
  }
};

// A type held by two slots gives the first, so 30 gives 2. An absent type gives 0, as does type
// 20, whose slot 4 lies beyond the three in use.
TEST_F(ParameterLookup, PositionOfATypeAmongTheModelsSlots) {
  MODELINFO::MODEL.PARPERSPECIES = 3;
  MODELINFO::MODEL.PTYPE(1) = 4;
  MODELINFO::MODEL.PTYPE(2) = 30;
  MODELINFO::MODEL.PTYPE(3) = 30;
  MODELINFO::MODEL.PTYPE(4) = 20;  // beyond the slots in use
  EXPECT_EQ(FITTEDPARAM_POSITION(4), 1);
  EXPECT_EQ(FITTEDPARAM_POSITION(30), 2);
  EXPECT_EQ(FITTEDPARAM_POSITION(20), 0);
  EXPECT_EQ(FITTEDPARAM_POSITION(99), 0);
}

TEST_F(ParameterLookup, ReportOrderByCategoryThenIdentifierThenNumber) {
  // kf of reaction 1, s of species 1, M of species 2: M, s, kf.
  TableOf({Record(10, 1), Record(30, 1), Record(4, 2)}, 3);
  PARAMETERREPORTORDER();
  // Parameter k has column k + 1, and the column after the parameters, here 5, comes second. M, s
  // and kf are records 3, 2 and 1, hence 4, 3, 2.
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 5, 4, 3, 2}));

  // One category: identifier 2 before 1001; equal keys by number; unknown types last;
  // held records are not ordered.
  TableOf({Record(16, 1001), Record(99, 1), Record(16, 2), Record(16, 2), Record(4, 1)}, 4);
  PARAMETERREPORTORDER();
  // Records 3 and 4 tie on identifier 2 and keep their order as columns 4 and 5; then come 1001
  // and the unknown type. The held M would lead if it were ordered.
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 6, 4, 5, 2, 3}));

  TableOf({Record(4, 1)}, 0);
  PARAMETERREPORTORDER();
  EXPECT_EQ(Order(), (std::vector<int16_t>{1, 2}));
}

TEST_F(ParameterLookup, LabelsByType) {
  MODELINFO::MODEL.SPECIESNAME(1) = "Monomer";
  MODELINFO::MODEL.SPECIESNAME(2) = "A";
  struct Case {
    PARAMETERDATATYPE record;
    int32_t ratioFlag;
    const char* label;
  };
  PARAMETERDATATYPE ratio = Record(7, 1002, "r");
  ratio.CALCTYPE = 3;
  // An identifier splits into thousands and remainder: 12002 gives "12" and species 2, so
  // "eps12(A)". The six-character limit cuts "abcde12" to "abcde1". The ratio flag drops the
  // number from "Lc02(A)", and a remainder of 150 finds no name, leaving the brackets empty.
  const std::vector<Case> cases = {
      {Record(16, 3001, "Men"), 0, "Men03"},
      {Record(9, 1001, "m"), 0, "m01"},
      {Record(17, 12001, "abcde"), 0, "abcde1"},  // six characters at most
      {Record(6, 12002, "eps"), 0, "eps12(A)"},
      {Record(10, 2, "kf"), 0, "kf(2)"},
      {Record(12, -1, "K"), 0, "K"},
      {Record(11, 0, "kr"), 0, "kr()"},
      {Record(4, 1, "M"), 0, "M(Monomer)"},
      {Record(7, 2002, "Lc"), 0, "Lc02(A)"},
      {Record(7, 2002, "Lc"), 1, "Lc(A)"},
      {Record(7, 2, "Lc"), 0, "Lc(A)"},
      {ratio, 1, "r(A/Monomer)"},
      {Record(30, 150, "s"), 0, "s()"},
  };
  for (const Case& c : cases) {
    // The old text shows that the label is replaced completely, including where the new one is
    // shorter.
    brunvel::FixedText<61> label("junk");
    PARAMETERLABEL(label, c.record, c.ratioFlag);
    EXPECT_EQ(label.trimmed(), c.label);
  }
}

TEST_F(ParameterLookup, LimitLog) {
  EXPECT_EQ(LIMITLOG(1.0), 0.0);
  EXPECT_DOUBLE_EQ(LIMITLOG(std::exp(2.5)), 2.5);
  // Zero and negative limits give the lowest finite double, not minus infinity or NaN, so the
  // result can still be compared as a bound.
  EXPECT_EQ(LIMITLOG(0.0), -1.7976931348623157e308);
  EXPECT_EQ(LIMITLOG(-3.0), -std::numeric_limits<double>::max());
}

TEST_F(ParameterLookup, DerivedEquationsGoToTheFirstRecordWithTheirSymbol) {
  brunvel::testing::ScopedTable keep(brunvel::equationServices());
  // The replacement builds names such as "K(1)", cutting the symbol at its first blank. Types
  // other than 12 get an "x" at the end.
  brunvel::equationServices().symbolNameForParam = [](int32_t type, int32_t id, int32_t, int32_t,
                                                      std::string_view symbol) {
    return std::string(symbol.substr(0, symbol.find(' '))) + "(" + std::to_string(id % 1000) + ")" +
           (type == 12 ? "" : "x");
  };
  auto k1 = Record(12, 1);
  k1.SYMBOL = "K";
  auto k1again = k1;
  auto k2 = Record(12, 2);
  k2.SYMBOL = "K";
  TableOf({Record(4, 1), k1, k2, k1again}, 1);
  // Equations are separated by zero bytes and numbered from 1, so "K(2)  = K(1)*2" is 3 and "K(1)
  // = 3" is 4. The zeros are appended as characters because a literal would be cut at the first
  // one. "K(2) = 9", behind an empty entry, must not replace number 3.
  const std::string buffer = std::string("M(1)x = 5") + '\0' + "no equals sign" + '\0' + "K(2)  = K(1)*2" + '\0' +
                             "K(1) = 3" + '\0' + '\0' + "K(2) = 9" + '\0';
  std::memcpy(DATAXFERCONTROL::XF_EQUATIONS.data(), buffer.data(), buffer.size());
  DERIVEDEQN_ASSIGN();
  EXPECT_EQ(PARAMTABLE(1).DERIVEDEQN, 0) << "fitted records are not derived";
  EXPECT_EQ(PARAMTABLE(2).DERIVEDEQN, 4);
  EXPECT_EQ(PARAMTABLE(3).DERIVEDEQN, 3) << "trailing blanks of the left side do not count";
  EXPECT_EQ(PARAMTABLE(4).DERIVEDEQN, 0) << "a second record with the same symbol is left alone";
}

}  // namespace
