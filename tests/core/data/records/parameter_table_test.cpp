// Sizing, copying, identifiers, the index over type, cell and index with the
// loading-concentration ratios, and the physical value of a parameter.
#include "core/data/records/parameter_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"

namespace brunvel {
namespace {

using namespace COMMON_PARAMETERS;

// Builds small parameter tables and checks what is derived from them. A record is identified by
// its type and by an ID of cell times 1000 plus index. TableOf fills the global PARAMTABLE;
// PARAMINDEX_BUILD then derives PARAMINDEX and the ratio entries of SPECIESLOADCONC, so a test
// that changes a record or setting builds again before it looks. PARAMETER_FIND and
// PARAMVECTOR_VALUE are called straight after filling, without a build. The table and the model,
// run and fit settings are global, so the fixtures set the ones they rely on.
PARAMETERDATATYPE Record(int32_t type, int32_t id, double value) {
  PARAMETERDATATYPE record{};
  record.PTYPE = type;
  record.ID = id;
  record.VALUE = value;
  record.BESTVALUE0 = value;
  return record;
}

// Allocates the table for the given records and marks them all in use.
void TableOf(const std::vector<PARAMETERDATATYPE>& records) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_EQ(PARAMETERS_ALLOCATE(static_cast<int32_t>(records.size())), 0);
  for (size_t r = 0; r < records.size(); ++r) PARAMTABLE(static_cast<int64_t>(r + 1)) = records[r];
  // Lookups stop at NPARAMTABLE, so records past this count would not be found however large the
  // table is.
  NPARAMTABLE = static_cast<int32_t>(records.size());
}

TEST(ParameterTable, AllocateSizesEveryArrayAndStartsThemEmpty) {
  ALLOCFAILURE_CLEAR();  // a failure provoked by an earlier test is not this one's
  // The first allocation is dirtied, then replaced by a larger one, to show that a second call
  // needs no deallocation and leaves no old values.
  ASSERT_EQ(PARAMETERS_ALLOCATE(2), 0);
  PARAMTABLE(1).VALUE = 9.0;
  PARAMTABLE(2).BRIEFNAME = "junk";
  PARAMNAME(1) = "junk";
  ASSERT_EQ(PARAMETERS_ALLOCATE(3), 0);
  EXPECT_EQ(PARAMTABLE.size(), 3);
  EXPECT_EQ(PARAMLIMITS.extent(1), 3);
  EXPECT_EQ(PARAMLIMITS.extent(2), 2);
  EXPECT_EQ(PARAMS.extent(1), 3);
  // Three parameters give four vertices: PARAMS has one column per vertex, and FUNCVALUE and ITER
  // one entry each.
  EXPECT_EQ(PARAMS.extent(2), 4);
  EXPECT_EQ(FUNCVALUE.size(), 4);
  EXPECT_EQ(ITER.size(), 4);
  EXPECT_EQ(PARAMTABLE(1).VALUE, 0.0);
  EXPECT_TRUE(PARAMTABLE(2).BRIEFNAME.blank());
  EXPECT_TRUE(PARAMNAME(1).blank());

  // A negative count is treated as zero: the table is allocated but empty, and the one remaining
  // vertex is kept.
  for (int32_t n : {0, -5}) {
    ASSERT_EQ(PARAMETERS_ALLOCATE(n), 0);
    EXPECT_TRUE(PARAMTABLE.allocated());
    EXPECT_EQ(PARAMTABLE.size(), 0);
    EXPECT_EQ(PARAMS.extent(2), 1) << "one vertex";
    EXPECT_EQ(FUNCVALUE.size(), 1);
    EXPECT_EQ(ITER.size(), 1);
  }
  PARAMETERS_DEALLOCATE();
  EXPECT_FALSE(PARAMTABLE.allocated());
  EXPECT_FALSE(ITER.allocated());
  EXPECT_EQ(ALLOCFAILURE_ANY(), 0);
}

TEST(ParameterTable, CopyMovesWholeRecordsOnlyIntoRoomThatExists) {
  AllocatableArray<PARAMETERDATATYPE, 1> src;
  AllocatableArray<PARAMETERDATATYPE, 1> dst;
  ASSERT_EQ(src.allocate(4), 0);
  for (int32_t r = 1; r <= 4; ++r) {
    // Type, value, symbol and nested initial guess all encode the record number, so a partly
    // copied or shifted record shows up.
    src(r) = Record(r, 1000 + r, 10.0 * r);
    src(r).SYMBOL = "s" + std::to_string(r);
    src(r).FINITIALGUESS.VALUE = 0.01 * r;
  }
  struct Case {
    int32_t first, last, dstfirst, dstlast;
    bool copies;
  };
  // The source has 4 records and the destination 5. Copying 1..4 to 2..5 just fits. The refused
  // cases start the source at 0, reverse it, start the destination at 0, offer two slots for three
  // records, read source record 5, and end at destination 6.
  for (const Case& c : {Case{2, 3, 1, 2, true}, Case{1, 4, 2, 5, true}, Case{0, 2, 1, 3, false},
                        Case{3, 2, 1, 3, false}, Case{1, 2, 0, 3, false}, Case{1, 3, 1, 2, false},
                        Case{3, 5, 1, 3, false}, Case{1, 2, 5, 6, false}}) {
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last << " -> " << c.dstfirst << ".." << c.dstlast);
    // A new destination for each case starts with zeroed records, so a PTYPE of 0 means nothing
    // was copied.
    dst.deallocate();
    ASSERT_EQ(dst.allocate(5), 0);
    PARAMETERS_COPY(src, c.first, c.last, dst, c.dstfirst, c.dstlast);
    for (int32_t k = 0; k <= c.last - c.first && c.dstfirst + k <= 5; ++k) {
      // The case with destination start 0 is inspected from record 1, as index 0 does not exist.
      const PARAMETERDATATYPE& copied = dst(std::max(c.dstfirst, 1) + k);
      if (c.copies) {
        EXPECT_EQ(copied.PTYPE, c.first + k);
        EXPECT_EQ(copied.VALUE, 10.0 * (c.first + k));
        EXPECT_TRUE(copied.SYMBOL == "s" + std::to_string(c.first + k));
        EXPECT_EQ(copied.FINITIALGUESS.VALUE, 0.01 * (c.first + k));
      } else {
        EXPECT_EQ(copied.PTYPE, 0);
      }
    }
  }
}

TEST(ParameterTable, IdentifiersJoinAndSplitCellAndIndex) {
  EXPECT_EQ(PARAMID_MAKE(0, 17), 17);
  // 32 * 1000 + 96 = 32096; splitting it gives cell 32 and index 96 back.
  EXPECT_EQ(PARAMID_MAKE(32, 96), 32096);
  int32_t cell = -1;
  int32_t index = -1;
  const PARAMETERDATATYPE record = Record(1, 32096, 0.0);
  PARAMID_SPLIT(record, cell, index);
  EXPECT_EQ(cell, 32);
  EXPECT_EQ(index, 96);
  EXPECT_EQ(PARAMID_CELL(record), 32);
  EXPECT_EQ(PARAMID_INDEX(record), 96);
  // An ID below 1000 has cell 0, meaning it carries an index only.
  EXPECT_EQ(PARAMID_CELL(Record(1, 17, 0.0)), 0);
}

class ParamIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    RUNINFO::NRUNS = 2;
    COMMON_SPECIES::NCOMPONENTS = 2;
    // Component 2 is species 3, so mixing up component and species numbers would give a wrong
    // result in these tests.
    COMMON_SPECIES::COMPONENTISSPECIES(1) = 1;
    COMMON_SPECIES::COMPONENTISSPECIES(2) = 3;
    COMMON_SPECIES::LOADCONCCONSTANTRATIO(2) = 0;
    FITINFO::EQUILCALCULATOR = 0;
    FITINFO::EQUILIBRIUMFIT = 0;
    // -1 marks every entry as unwritten; an entry still at -1 after a build was left alone.
    SPECIESLOADCONC.fill(-1.0);
  }
  // Loading concentrations: species 1 (component 1) in runs 1 and 2, and the
  // ratio of species 3 (component 2) in runs 1 and 2.
  static std::vector<PARAMETERDATATYPE> LoadingTable() {
    std::vector<PARAMETERDATATYPE> table{Record(7, 1001, 2.0), Record(7, 2001, 4.0), Record(7, 1003, 0.5),
                                         Record(7, 2003, 0.25)};
    // Records 3 and 4 are the ones treated as ratios to the first component.
    table[2].CALCTYPE = 3;
    table[3].CALCTYPE = 3;
    return table;
  }
};

TEST_F(ParamIndex, LaterRecordWinsTheIndexEarlierWinsTheLookup) {
  // Records 1 and 3 share type 3 and ID 5, so the index ends at 3 while the lookup finds 1. Type
  // 82, cell 33 (33001), index 97 (1097) and index 0 (1000) are out of range, leaving two entries.
  TableOf({Record(3, 5, 1.0), Record(1, 1002, 2.0), Record(3, 5, 3.0), Record(82, 1, 4.0), Record(2, 33001, 5.0),
           Record(2, 1097, 6.0), Record(2, 1000, 7.0)});
  PARAMINDEX_BUILD();
  EXPECT_EQ(PARAMINDEX(3, 0, 5), 3);
  EXPECT_EQ(PARAMINDEX(1, 1, 2), 2);
  int32_t found = -1;
  EXPECT_EQ(PARAMETER_FIND(3, 5, found), 1.0);
  EXPECT_EQ(found, 1);
  // A miss returns 0.0 and sets the record number to 0, which tells it from a stored value of
  // zero.
  EXPECT_EQ(PARAMETER_FIND(3, 6, found), 0.0);
  EXPECT_EQ(found, 0);
  int64_t entered = 0;
  for (int32_t value : PARAMINDEX) entered += value != 0;
  EXPECT_EQ(entered, 2) << "types, cells and indices outside their ranges are not entered";
}

TEST_F(ParamIndex, LookupStopsAtTheRecordsInUse) {
  TableOf({Record(3, 5, 1.0), Record(3, 6, 2.0)});
  // Record 2 is still in the allocated table but is now past the count in use.
  NPARAMTABLE = 1;
  int32_t found = -1;
  PARAMETER_FIND(3, 6, found);
  EXPECT_EQ(found, 0);
}

TEST_F(ParamIndex, RatioComponentsTakeTheFirstComponentTimesTheRatio) {
  TableOf(LoadingTable());
  PARAMINDEX_BUILD();
  // Run 1 takes record 1 times record 3, and run 2 takes record 2 times record 4; both products
  // are 1.0.
  EXPECT_EQ(SPECIESLOADCONC(3, 1), 2.0 * 0.5);
  EXPECT_EQ(SPECIESLOADCONC(3, 2), 4.0 * 0.25);
  EXPECT_EQ(SPECIESLOADCONC(1, 1), -1.0) << "components that are not ratios are left alone";

  COMMON_SPECIES::LOADCONCCONSTANTRATIO(2) = 1;
  PARAMINDEX_BUILD();
  // Run 2 keeps its own first-component value 4.0 but takes the ratio 0.5 of record 3, giving 2.0.
  EXPECT_EQ(SPECIESLOADCONC(3, 2), 4.0 * 0.5) << "a constant ratio comes from cell 1 in every run";

  // FIT takes precedence over the constant-ratio setting, which is still on: run 2 gets 0.25 with
  // no multiplication.
  PARAMTABLE(4).FIT = 1;
  PARAMINDEX_BUILD();
  EXPECT_EQ(SPECIESLOADCONC(3, 2), 0.25) << "a fitted ratio record gives its own value";
}

TEST_F(ParamIndex, EquilibriumJobsSkipTheRatios) {
  TableOf(LoadingTable());
  // Each flag is raised alone and lowered again, so either one by itself must skip the ratios.
  for (int32_t* flag : {&FITINFO::EQUILIBRIUMFIT, &FITINFO::EQUILCALCULATOR}) {
    *flag = 1;
    PARAMINDEX_BUILD();
    EXPECT_EQ(SPECIESLOADCONC(3, 1), -1.0);
    EXPECT_EQ(PARAMINDEX(7, 1, 3), 3) << "the index is still built";
    *flag = 0;
  }
}

TEST(ParameterTable, ComponentSpeciesIsZeroOutsideTheComponents) {
  COMMON_SPECIES::NCOMPONENTS = 2;
  COMMON_SPECIES::COMPONENTISSPECIES(2) = 7;
  // Component 3 has a stored species, but NCOMPONENTS is 2, so the stale 9 must not be returned.
  COMMON_SPECIES::COMPONENTISSPECIES(3) = 9;
  EXPECT_EQ(COMPONENT_SPECIES(2), 7);
  EXPECT_EQ(COMPONENT_SPECIES(3), 0);
  EXPECT_EQ(COMPONENT_SPECIES(0), 0);
}

class ParamVectorValue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Record 1 is converted; record 2 is a linear divisor, record 3 a log one;
    // records 4 and 5 give species 1 and 96 their molar masses.
    TableOf({Record(20, 1, 0.0), Record(20, 2, 4.0), Record(20, 3, std::log(8.0)), Record(kParamMolarMass, 1, 2001.0),
             Record(kParamMolarMass, 96, 2096.0)});
    // Each divisor has three distinct sources. Record 2 is 3 in x_, 4 in VALUE and 5 in INITVALUE;
    // record 3 is 2, 8 and 10 once the logs are undone. The result shows which one was used.
    PARAMTABLE(2).INITVALUE = 5.0;
    PARAMTABLE(3).USELOG = 1;
    PARAMTABLE(3).INITVALUE = 10.0;
    MODELINFO::MODEL.PARPERSPECIES = 0;
  }

  double Value(int32_t convert, bool useinit, bool uselog1 = false) {
    // Both settings are rewritten on each call, so one case cannot affect the next; by default
    // record 1 is not a log record.
    PARAMTABLE(1).PARAMCONVERT = convert;
    PARAMTABLE(1).USELOG = uselog1;
    return PARAMVECTOR_VALUE(ArrayView<const double, 1>(x_.data(), 3), 1, 2, 1, useinit);
  }

  std::vector<double> x_{6.0, 3.0, std::log(2.0)};
};

TEST_F(ParamVectorValue, ConversionCodesDivideOrMultiply) {
  struct Case {
    int32_t convert;
    bool useinit;
    double expected;
  };
  // Zero and negative codes convert nothing. Codes 2 and 3 divide by that entry of x_, 4413 +
  // record divides by a table value, and 8826 + species by a molar mass. 13239 + record and 17652
  // + species multiply instead. For example, 4416 is record 3, so 6 / 8. With initial values,
  // INITVALUE is used as it is, without exp, even for the log record.
  for (const Case& c : {
           Case{0, false, 6.0}, Case{-4, false, 6.0},
           Case{2, false, 6.0 / 3.0}, Case{2, true, 6.0 / 5.0},
           Case{3, false, 6.0 / 2.0}, Case{3, true, 6.0 / 10.0},          // log record: exp(x(3))
           Case{4415, false, 6.0 / 4.0}, Case{4415, true, 6.0 / 5.0},
           Case{4416, false, 6.0 / 8.0}, Case{4416, true, 6.0 / 10.0},    // exp(VALUE) of a log record
           Case{8827, false, 6.0 / 2001.0}, Case{8922, false, 6.0 / 2096.0},
           Case{13241, false, 6.0 * 4.0}, Case{13242, false, 6.0 * 8.0}, Case{13242, true, 6.0 * 10.0},
           Case{17653, false, 6.0 * 2001.0}, Case{17748, false, 6.0 * 2096.0},
           Case{9000, false, 0.0}, Case{17749, false, 0.0},
           Case{4419, false, 0.0},                                        // a record the table does not hold
       }) {
    // The tolerance is relative, so cases expecting 0.0 must return exactly zero.
    EXPECT_NEAR(Value(c.convert, c.useinit), c.expected, 1e-12 * std::abs(c.expected))
        << "code " << c.convert << (c.useinit ? " with initial values" : "");
  }
}

TEST_F(ParamVectorValue, LogRecordsAndMolecularParameterScales) {
  EXPECT_NEAR(Value(0, false, true), std::exp(6.0), 1e-9);
  PARAMTABLE(1).USELOG = 1;
  // Record 1 is marked as a log record here, yet its raw 6.0 comes back because the log conversion
  // was not requested.
  EXPECT_EQ(PARAMVECTOR_VALUE(ArrayView<const double, 1>(x_.data(), 3), 1, 2, 0, 0), 6.0) << "logwanted off";

  MODELINFO::MODEL.PARPERSPECIES = 3;
  // Record 1 has type 20, which first matches slot 2: 6 / 1e-13 = 6e13. The scale 7.0 in slot 3
  // has the same type and must be ignored.
  MODELINFO::MODEL.PTYPE(1) = 2;
  MODELINFO::MODEL.PTYPE(2) = 20;
  MODELINFO::MODEL.PTYPE(3) = 20;
  MODELINFO::MODEL.MOLPARSCALE(2) = 1e-13;
  MODELINFO::MODEL.MOLPARSCALE(3) = 7.0;
  EXPECT_NEAR(Value(0, false), 6.0e13, 1e-3) << "divided by the scale of the first slot of its type";
  // Only slot 1, of type 2, remains in range, so nothing matches and the value is unscaled.
  MODELINFO::MODEL.PARPERSPECIES = 1;
  EXPECT_EQ(Value(0, false), 6.0) << "slots beyond the model's count do not count";
}

// A loading concentration in mol/L shown in g/L is multiplied by the molar
// mass that the Svedberg relation gives from the species' own parameters.
TEST(SpeciesMolarMass, SvedbergMassConvertsALoadingConcentration) {
  // Species 1: s = 4.4 S, D = 5.9e-7 cm2/s, vbar = 0.735 mL/g; run 1 at 293.15 K, rho 0.9982 g/mL.
  TableOf({Record(kParamSedimentation, 1, 4.4e-13), Record(kParamDiffusion, 1, 5.9e-7),
           Record(kParamPartialSpecificVolume, 1, 0.735), Record(kParamTemperature, 1001, 293.15),
           Record(kParamDensity, 1001, 0.9982), Record(kParamLoadingConcentration, 1001, 2e-6)});
  MODELINFO::MODEL.PARPERSPECIES = 0;

  // M = sRT / (D(1 - vbar * rho)) with R in erg/(mol K), to match s in seconds and D in cm2/s. The
  // buoyancy term is 1 - 0.733677 = 0.266323, and the mass about 68,250 g/mol.
  const double expected = 4.4e-13 * 8.314472e7 * 293.15 / (5.9e-7 * (1 - 0.735 * 0.9982));
  EXPECT_NEAR(SPECIESMOLARMASS(1, 1), expected, 1e-12 * expected);
  // 17652 + 1 multiplies by the mass of species 1. The table has no molar mass record, so the mass
  // must come from the relation: 2e-6 mol/L becomes about 0.1365 g/L.
  PARAMTABLE(6).PARAMCONVERT = 17652 + 1;
  const double x[] = {0, 0, 0, 0, 0, 2e-6};
  EXPECT_NEAR(PARAMVECTOR_VALUE(ArrayView<const double, 1>(x, 6), 6, 1, 0, 0), 2e-6 * expected, 1e-12 * expected);
}

}  // namespace
}  // namespace brunvel
