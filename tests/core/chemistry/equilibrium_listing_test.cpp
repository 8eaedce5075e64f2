// The equilibrium calculator's status rows and the debug listing, as text.
#include "core/chemistry/equilibrium_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/chemistry/equilibrium_calc.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/unit_table.h"
#include "tests/core/chemistry/equilibrium_models.h"

namespace {

using namespace EQUILIBRIUMSOLVERS;
using namespace equilibrium_test;

// Reads row n of the page buffer, where SHOWRESULTS puts its table rows, as opposed to the Main
// buffer that holds the failure text.
std::string Row(int32_t n) { return FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, n); }

// Adds to the A + B ⇌ AB model the names that the headings and the conservation matrix print. AB
// gets component 0 because it is formed from the two components and is not one itself. TablesBuild
// comes last, once the model is complete.
void NamedHetero() {
  HeteroModel(1e6);
  MODELINFO::MODEL.SPECIESNAME(1) = "A";
  MODELINFO::MODEL.SPECIESNAME(2) = "B";
  MODELINFO::MODEL.SPECIESNAME(3) = "AB";
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 2;
  COMMON_SPECIES::COMPONENTOFSPECIES(3) = 0;
  TablesBuild();
}

TEST(EquilibriumListing, CalculatorStatusTable) {
  FITSTATUS::NSTATUSPAGES = FITSTATUS::kMaxStatusPages;
  NamedHetero();
  for (int32_t s = 1; s <= 3; ++s) {
    EQCONCIN(s, 1) = s == 3 ? 0.0 : 1e-5;
    EQCONCOUT(s, 1) = EQCONCIN(s, 1);
  }
  // Starting from -1 means that a 0 afterwards can only have been set by the call.
  int32_t status = -1;
  // The third argument asks for homogeneous mode and the fourth turns on the status table; the
  // listing header further down prints the same two as h and d.
  EQUILIBRIUMCALC(1, 20000000, 1, 1, nullptr, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Row(1), "Iter \t(A), mol/L\t(B), mol/L\t(AB), mol/L\tcalculated K1\td(A)\td(B)");
  EXPECT_EQ(Row(2), "init\t 1.00000000E-05\t 1.00000000E-05\t 0.00000000E+00");
  EXPECT_EQ(COMMON_PARAMETERS::REPORTORDER(1), 1);
  EXPECT_EQ(COMMON_PARAMETERS::REPORTORDER(5), 5);
  EXPECT_EQ(COMMON_PARAMETERS::REPORTORDER(6), 0);
  const std::string first = Row(3);
  EXPECT_EQ(first.substr(0, 5), "   1\t");
  // Six tabs separate the iteration number from three concentrations, one calculated constant and
  // two component changes.
  EXPECT_EQ(std::count(first.begin(), first.end(), '\t'), 3 + 1 + 2);
}

TEST(EquilibriumListing, RowOfAnIterationAndTheLastRow) {
  FITSTATUS::NSTATUSPAGES = FITSTATUS::kMaxStatusPages;
  ThreeComponentModel(1.0, 1.0);
  // Lowering the counts after the model is built keeps both reactions but limits the row to three
  // concentrations and two changes, so the product species 4 and 5 drop out of the quotients.
  COMMON_SPECIES::NSPECIES = 3;  // 3 species, 2 reactions, 2 components
  COMMON_SPECIES::NCOMPONENTS = 2;
  double in[3] = {1, 2, 3}, out[3] = {0.5, 0.0, 2.0}, factor[3] = {1, 1, 1};
  EquilibriumSlot slot{in, out, factor, in, 1, 0, 1};
  const double dx[2] = {1e-3, -2e-3};
  const brunvel::Logical display = 1;
  const int32_t nred = 1;
  const int32_t seven = 7;
  // Iteration 7 goes to row 9, below the heading and the init row. With B = 0 left out, the
  // quotients are 0.5^-1 = 2 for reaction 1 and 2^-2 = 0.25 for reaction 2, where C has the
  // exponent -2.
  SHOWRESULTS(slot, display, seven, dx, nred);
  // Reaction 1 (A + B ⇌ AB) has a reactant at zero, left out; reaction 2 has
  // species 4 and 5 beyond the three listed, none taking part here.
  EXPECT_EQ(Row(9),
            "   7\t 5.00000000E-01\t 0.00000000E+00\t 2.00000000E+00\t 2.00000000E+00\t 2.50000000E-01"
            "\t 1.00000000E-03\t-2.00000000E-03");
  const int32_t late = 30;
  // Iteration 30 would need row 32 by the same count, but it is written to row 26.
  SHOWRESULTS(slot, display, late, dx, nred);
  EXPECT_EQ(Row(26).substr(0, 4), "  30");
}

TEST(EquilibriumListing, ListingBlockOfAnIteration) {
  // The process id in the name keeps test processes that run side by side from sharing a file.
  const std::string path = ::testing::TempDir() + "equilibrium_listing_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "N-R statistics"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(1) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(1) = 1;
  NamedHetero();
  double in[3] = {0.5, 1, 0}, out[3] = {0.25, 0.5, 0.125}, factor[3] = {1, 1, 2};
  // The fifth value, 0, is printed as homogeneous = F, and the sixth, 42, becomes the tag t42.
  EquilibriumSlot slot{in, out, factor, in, 0, 42, 1};
  const double dx[2] = {0.5, -0.5};
  const brunvel::Logical display = 0;
  const int32_t iter = 3, nred = 2;
  // The calculated K is 0.125 / (0.25·0.5) = 1. Totals weight each concentration by its factor: Cc
  // is 0.25 + 2·0.125 = 0.5 for A and 0.5 + 2·0.125 = 0.75 for B. Less the targets 0.5 and 1 this
  // leaves 0 and -0.25. These inputs are exact in binary, so the text can be compared digit for
  // digit.
  SHOWRESULTS(slot, display, iter, dx, nred);
  // The unit is closed before the file is read, so that buffered lines are in it.
  UNITTABLE::UNIT_CLOSE(31);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(1) = 0;
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(),
            "t42 iter = 3 homogeneous = F Step redns = 2\n"
            "t42 concEq =   2.5000000000000000E-01   5.0000000000000000E-01   1.2500000000000000E-01\n"
            "t42 Calc Ks =   1.0000000000000000E+00\n"
            "t42 Comp chg =   5.0000000000000000E-01  -5.0000000000000000E-01\n"
            "t42 Cc     =   5.0000000000000000E-01   7.5000000000000000E-01\n"
            "  Xc0    =   5.0000000000000000E-01   1.0000000000000000E+00\n"
            "  Xc-Xc0 =   0.0000000000000000E+00  -2.5000000000000000E-01\n");
  std::remove(path.c_str());
}

std::string ListingOf(const std::function<void()>& work) {
  const std::string path = ::testing::TempDir() + "equilibrium_calc_listing_" + std::to_string(getpid()) + ".txt";
  // This is EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(UNITTABLE::UNIT_OPEN(31, path, "N-R statistics"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(1) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(1) = 1;
  // The work has to run between opening and closing the unit, as the listing goes to unit 31 only
  // while the debug switch is on.
  work();
  UNITTABLE::UNIT_CLOSE(31);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(1) = 0;
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::remove(path.c_str());
  return text.str();
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(EquilibriumListing, CalculationListingFromHeaderToConvergence) {
  NamedHetero();
  EQTRACETAG = 9;
  for (int32_t s = 1; s <= 3; ++s) EQCONCIN(s, 1) = EQCONCOUT(s, 1) = s == 3 ? 0.0 : 1e-5;
  int32_t status = -1;
  const std::string text = ListingOf([&] { EQUILIBRIUMCALC(1, 20000000, 1, 0, nullptr, status); });
  // The tag is global, so it is put back before the ASSERT, which would leave the test early on
  // failure.
  EQTRACETAG = 0;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "t9 EquilibriumCalc: from = 20000000  nRxns=1  nSpecies=3  nComponents=2  h=T  d=F");
  EXPECT_NE(text.find("t9Conservation matrix\nt9CompA        B        AB       \nt9   1  1.       0.       1.     \n"),
            std::string::npos);
  EXPECT_NE(text.find("t9 Iteration 1\n"), std::string::npos);
  EXPECT_NE(text.find("t9Keq(1) =    1.0000000000000000E+06 calc =    "), std::string::npos);
  EXPECT_GE(Count(text, " Iteration "), 6u);
  EXPECT_EQ(Count(text, "-------------------- Converged"), 1u);
  // Every line but the two untagged totals lines of each block carries the tag.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.substr(0, 2) != "  ") {
      EXPECT_EQ(line.substr(0, 2), "t9") << line;
    }
}

TEST(EquilibriumListing, StartAtEquilibriumStillEvaluatesSixTimes) {
  NamedHetero();
  // B follows from the law: 5e-6 / (1e6·1e-5) = 5e-7.
  const double ab = 5e-6, a = 1e-5, b = ab / (1e6 * a);
  EQCONCIN(1, 1) = EQCONCOUT(1, 1) = a;
  EQCONCIN(2, 1) = EQCONCOUT(2, 1) = b;
  // AB is recomputed from the rounded A and B rather than taken from ab, so the start meets the
  // law as closely as doubles allow.
  EQCONCIN(3, 1) = EQCONCOUT(3, 1) = 1e6 * a * b;
  int32_t status = -1;
  const std::string text = ListingOf([&] { EQUILIBRIUMCALC(1, 20000000, 1, 0, nullptr, status); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Count(text, " Iteration "), 6u);
}

}  // namespace
