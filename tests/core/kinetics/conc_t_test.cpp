// The kinetic calculator end to end on A ⇌ A* against the closed form and a
// golden report, and the bounds and guards of the time course.
#include "core/kinetics/conc_t.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/data/records/run_model_arrays.h"
#include "core/data/services/unit_table.h"
#include "core/kinetics/equilibration_report.h"
#include "core/kinetics/reaction_calc.h"
#include "tests/core/kinetics/calculator_fixture.h"
#include "tests/support/scripted_answerer.h"

namespace {

using namespace EQUILIBRATEMODULE;
using namespace calculator_test;
using COMMON_CONCENTRATIONL::CONCINIT;
using COMMON_CONCENTRATIONL::CONCLOAD;

// The calculator's report for A ⇌ A* (kf 0.8/s, kr 0.3/s) from 3.0 and 0.5
// g/L (molar mass 20000, so the molar rates are kf·0.9545/20000 at rest),
// ten points up to EQUILTIME, with the constraint "K1*K1 = K1". Its
// layout follows the report's description column by column; the numbers
// are checked independently by the course test below.
constexpr const char* kGoldenReport = R"(
Model: Isomerization                                                                                        
  Rxn  1 A <-> A*                 kf =  8.0000000E-01   kr =  3.0000000E-01   Keq =  2.6666667E+00
  Molar mass of A: 2.00000E+04   A*: 2.00000E+04

   1 Conservation of A: (A) (A*)

                                                     Left side                Right side
Constraint 1 K1*K1 = K1                 7.1111111111111125E+00    2.6666666666666670E+00

Kinetics methods with/without analytical soln: initial = Analytical soln/Kinetic integrator (Bulirsch-Stoer)

     Time,_sec               (A),_g/L              (A*),_g/L                   Total g/L                   Total A                
 0.0000000000000000E+00 3.0000000000000000E+00 5.0000000000000000E-01    3.5000000000000000E+00    3.5000000000000000E+00
 1.0000000000000001E-05 2.9999775001237494E+00 5.0002249987625047E-01    3.5000000000000000E+00    3.5000000000000000E+00
 6.5034491262423646E-05 2.9998536776285225E+00 5.0014632237147749E-01    3.5000000000000000E+00    3.5000000000000000E+00
 4.2294850537622571E-04 2.9990485871993071E+00 5.0095141280069311E-01    3.5000000000000000E+00    3.5000000000000000E+00
 2.7506240877345290E-03 2.9938204492086569E+00 5.0617955079134302E-01    3.5000000000000000E+00    3.5000000000000000E+00
 1.7888543819998323E-02 2.9601441917159197E+00 5.3985580828408031E-01    3.5000000000000000E+00    3.5000000000000000E+00
 1.1633723467591633E-01 2.7542978156412299E+00 7.4570218435876989E-01    3.5000000000000000E+00    3.5000000000000000E+00
 7.5659328720254093E-01 1.8444575595903625E+00 1.6555424404096373E+00    3.5000000000000000E+00    3.5000000000000000E+00
 4.9204659525782031E+00 9.6366903907786627E-01 2.5363309609221334E+00    3.4999999999999996E+00    3.4999999999999996E+00
 3.2000000000000014E+01 9.5454545454611761E-01 2.5454545454538819E+00    3.4999999999999996E+00    3.4999999999999996E+00

Equilibrium constants calculated from final concentrations above:
   K(1) =  2.6666666666641188E+00
Calculated constraint 1: K1*K1 =  7.1111111110975449E+00  K1 =  2.6666666666641188E+00
Rxn                                  Foward rate     Reverse rate      Net rate
  1 A <-> A*                       3.8181818E-05    3.8181818E-05    3.6476378E-17
)";

// Lines equal in length and text; numbers equal to a relative 1e-9 (the
// integrator's last digits may differ between builds).
void ExpectSameReport(const std::string& actual, const std::string& expected) {
  const auto a = Lines(actual), e = Lines(expected);
  ASSERT_EQ(a.size(), e.size()) << actual;
  for (size_t i = 0; i < e.size(); ++i) {
    EXPECT_EQ(a[i].size(), e[i].size()) << "line " << i + 1 << ":\n" << a[i] << "\n" << e[i];
    std::istringstream as(a[i]), es(e[i]);
    std::string at, et;
    while (es >> et) {
      ASSERT_TRUE(as >> at) << "line " << i + 1;
      char* end = nullptr;
      const double ev = std::strtod(et.c_str(), &end);
      if (*end == '\0' && et.find_first_of("0123456789") != std::string::npos && std::isdigit(et.back())) {
        const double av = std::strtod(at.c_str(), nullptr);
        EXPECT_NEAR(av, ev, 1e-9 * std::max(std::fabs(ev), 1e-3)) << "line " << i + 1;
      } else {
        EXPECT_EQ(at, et) << "line " << i + 1;
      }
    }
  }
}

void Constraint(const char* text) {
  ASSERT_EQ(MODELINFO_ALLOCATE(1), 0);
  std::array<char, 1000> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%s", text);
  ASSERT_EQ(MODELINFO_SET(1, buffer.data()), 0);
  MODELINFO::MODEL.NCONSTRAINTS = 1;
}

class ConcT : public CalculatorTest {};

TEST_F(ConcT, CalculatorCourseFollowsTheIsomerRelaxation) {
  const double kf = 0.8, kr = 0.3, A0 = 3.0, B0 = 0.5;  // g/L, equal molar masses
  IsomerCalculatorModel(kf, kr);
  Constraint("K1*K1 = K1");
  FITINFO::KINETICCALCULATOR = 1;
  CONCLOAD(1, 1) = A0;
  CONCLOAD(2, 1) = B0;
  const auto models = KINETICS::KINETICANALYTICMODEL;
  int32_t status = -1;
  REACTIONCALC(1, 1, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 1);
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit));
  for (int32_t g = 1; g <= 5; ++g) EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(g), models(g));

  // The doubling search stops at the first step that changes nothing to 1e-8:
  // the deviation 2.05·exp(−1.1 t) is below that once t > 17.4 s, first
  // reached after the steps 1 + 1 + 2 + 4 + 8 + 16, so EQUILTIME = 32 s.
  EXPECT_EQ(KINETICS::EQUILTIME, 32.0);
  ASSERT_EQ(CONCTCOUNT, 10);
  EXPECT_EQ(CONCTIMES(1), 0.0);
  EXPECT_EQ(CONCTIMES(2), 1e-5);
  EXPECT_NEAR(CONCTIMES(10), 32.0, 1e-12);
  const double ratio = CONCTIMES(3) / CONCTIMES(2);
  const double total = A0 + B0;
  const double Aeq = kr / (kf + kr) * total;
  for (int32_t k = 1; k <= 10; ++k) {
    const double t = CONCTIMES(k);
    if (k >= 3) {
      EXPECT_NEAR(t / CONCTIMES(k - 1), ratio, 1e-12 * ratio) << k;
    }
    EXPECT_NEAR(CONCVALUES(k, 1), Aeq + (A0 - Aeq) * std::exp(-(kf + kr) * t), 1e-8 * total) << k;
    EXPECT_NEAR(CONCVALUES(k, 1) + CONCVALUES(k, 2), total, 1e-14 * total) << k;  // the component total
  }
  // The equilibration after the course ends at the ratio kf/kr.
  EXPECT_NEAR(CONCINIT(2, 1) / CONCINIT(1, 1), kf / kr, 1e-7);
  EXPECT_NEAR(CONCINIT(1, 1) + CONCINIT(2, 1), total, 1e-14);
  EXPECT_EQ(CONCUNITLABEL.trimmed(), "g/L");
  EXPECT_EQ(NCALCLEGENDS, 2);
  EXPECT_EQ(CALCLEGENDS(2).text[1], u'*');
  EXPECT_EQ(CALCLEGENDS(2).identifier, 1);
  ExpectSameReport(Report(), kGoldenReport);
}

// 2A ⇌ A2 from pure monomer c0 (mol/L): with x the dimer, dx/dt =
// kf (c0 − 2x)² − kr x = 4 kf (x − x1)(x − x2), x1 < x2 its roots, so
// (x − x1)/(x − x2) = (x1/x2) exp(−4 kf (x2 − x1) t); x1 is the equilibrium,
// where K (c0 − 2x1)² = x1.
double DimerFromMonomer(double kf, double kr, double c0, double t) {
  const double b = 4.0 * kf * c0 + kr;
  const double root = std::sqrt(b * b - 16.0 * kf * kf * c0 * c0);
  const double x1 = (b - root) / (8.0 * kf), x2 = (b + root) / (8.0 * kf);
  const double q = x1 / x2 * std::exp(-4.0 * kf * (x2 - x1) * t);
  return (x1 - q * x2) / (1.0 - q);
}

TEST_F(ConcT, DimerisationFollowsTheQuadraticRateLawToItsEquilibrium) {
  // K = 1e5 L/mol from 1e-5 mol/L of monomer: 2K·A² + A − c0 = 0 gives
  // A = 5e-6 and A2 = 2.5e-6 mol/L. The integrator at the program's own
  // defaults (accuracy 1e-6, smallest step 1e-10 s, 10000 steps), and the
  // closed form of the scheme.
  const double kf = 1000.0, kr = 0.01, c0 = 1e-5, M = 14300.0;
  for (const int32_t model : {0, 3}) {
    SCOPED_TRACE(model == 0 ? "integrated" : "closed form");
    SetUp();
    DimerCalculatorModel(kf, kr, M, model);
    COMMON_SPECIES::SPECIESNAME(2) = "B";  // 2A = B: the dimer's name does not say it holds A
    auto& akin = KINETICS::AKIN;
    akin.KINTACCURACY = 1e-6;
    akin.MINKINTSTEP = 1e-10;
    akin.MAXKINTSTEPS = 10000;
    akin.EQUILMAXCHG = 1e-13;
    akin.STEPCHGLIMIT = 0.01;
    FITINFO::KINETICCALCULATOR = 1;
    KINETICS::CONCTNPOINTS = 40;
    CONCLOAD(1, 1) = c0 * M;
    CONCLOAD(2, 1) = 0.0;
    brunvel::testing::ScriptedAnswerer answerer;
    brunvel::testing::ScopedCorePrompt scoped(answerer);
    int32_t status = -1;
    REACTIONCALC(1, 1, 1, status);  // the course in mol/L
    EXPECT_EQ(status, kReactionCalcOk);
    EXPECT_TRUE(answerer.messages().empty());
    ASSERT_EQ(CONCTCOUNT, 40);
    for (int32_t k = 1; k <= CONCTCOUNT; ++k) {
      const double t = CONCTIMES(k), x = DimerFromMonomer(kf, kr, c0, t);
      EXPECT_NEAR(CONCVALUES(k, 2), x, 1e-5 * c0) << "at " << t << " s";
      EXPECT_NEAR(CONCVALUES(k, 1) + 2.0 * CONCVALUES(k, 2), c0, 1e-12 * c0) << "at " << t << " s";
    }
    // The report counts B's two A in the conservation of A, and its total of
    // A in mol/L stays c0 in every row.
    const auto lines = Lines(Report());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   1 Conservation of A: (A) 2(B)"), lines.end()) << Report();
    const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("     Time,_sec"); });
    ASSERT_NE(head, lines.end());
    EXPECT_NE(head->find("Total A"), std::string::npos);
    for (int32_t k = 1; k <= CONCTCOUNT; ++k) {
      const std::string& row = *(head + k);
      EXPECT_NEAR(std::stod(row.substr(row.find_last_of(' ') + 1)), c0, 1e-12 * c0) << row;
    }
    // The course ends at rest, and the equilibration after it at the law of mass action.
    EXPECT_NEAR(CONCVALUES(CONCTCOUNT, 1), 5e-6, 1e-5 * c0);
    EXPECT_NEAR(CONCINIT(1, 1) / M, 5e-6, 1e-9 * c0);
    EXPECT_NEAR(CONCINIT(2, 1) / (2.0 * M), 2.5e-6, 1e-9 * c0);
  }
}

// The report's closing lines for 2A = B (Keq 1e5 L/mol, kf 1000 L/(mol·s))
// from 1e-5 mol/L of A, whatever unit the course is shown in: the molar
// equilibrium solves 2·Keq·A² + A − c0 = 0, where the quotient B/A² is Keq and
// the forward rate kf·A² equals the reverse rate kr·B.
TEST_F(ConcT, FinalQuotientAndRatesAreMolarInEveryOutputUnit) {
  const double keq = 1e5, kf = 1000.0, kr = kf / keq, c0 = 1e-5, M = 14300.0;
  const double a = (-1.0 + std::sqrt(1.0 + 8.0 * keq * c0)) / (4.0 * keq), b = (c0 - a) / 2.0;
  for (const int32_t units : {0, 1}) {
    SCOPED_TRACE(units == 0 ? "course in g/L" : "course in mol/L");
    SetUp();
    DimerCalculatorModel(kf, kr, M);
    FITINFO::KINETICCALCULATOR = 1;
    KINETICS::CONCTNPOINTS = 40;
    CONCLOAD(1, 1) = c0 * M;
    CONCLOAD(2, 1) = 0.0;
    int32_t status = -1;
    REACTIONCALC(1, 1, units, status);
    ASSERT_EQ(status, kReactionCalcOk);
    const auto lines = Lines(Report());
    const auto starting = [&lines](const char* head) {
      return std::find_if(lines.begin(), lines.end(), [head](const std::string& l) { return l.starts_with(head); });
    };
    const auto quotient = starting("   K(1) = ");
    ASSERT_NE(quotient, lines.end()) << Report();
    EXPECT_NEAR(std::stod(quotient->substr(10)), keq, 1e-4 * keq) << *quotient;
    const auto rates = starting("Rxn ");
    ASSERT_TRUE(rates != lines.end() && rates + 1 != lines.end()) << Report();
    std::istringstream row((rates + 1)->substr(34));
    double forward = 0.0, reverse = 0.0, net = 1.0;
    ASSERT_TRUE(row >> forward >> reverse >> net) << *(rates + 1);
    EXPECT_NEAR(forward, kf * a * a, 1e-4 * kf * a * a);
    EXPECT_NEAR(reverse, kr * b, 1e-4 * kr * b);
    EXPECT_NEAR(net, 0.0, 1e-4 * kr * b);
  }
}

// The report's "Total g/L" is the sum of the species' g/L in each row. Mass
// is conserved by 2A = B only when B weighs two A: then the column holds the
// loading in every row. With both molar masses at 1e4 the reaction turns 2e4
// g of A into 1e4 g of B, so the column falls, at rest, to M(a + b) with the
// molar equilibrium a + 2b = c0, 2·Keq·a² + a − c0 = 0.
TEST_F(ConcT, TotalGramsPerLitreIsTheSumOfTheSpeciesAndHoldsWhenTheMassesBalance) {
  const double keq = 1e5, kf = 1000.0, kr = kf / keq, M = 1e4, loading = 0.1;  // g/L of A
  const double c0 = loading / M;
  const double a = (-1.0 + std::sqrt(1.0 + 8.0 * keq * c0)) / (4.0 * keq), b = (c0 - a) / 2.0;
  for (const double massOfB : {2.0 * M, M}) {
    SCOPED_TRACE(massOfB);
    SetUp();
    DimerCalculatorModel(kf, kr, M);
    COMMON_SPECIES::MOLARMASS(2) = massOfB;
    FITINFO::KINETICCALCULATOR = 1;
    KINETICS::CONCTNPOINTS = 30;
    CONCLOAD(1, 1) = loading;
    CONCLOAD(2, 1) = 0.0;
    int32_t status = -1;
    REACTIONCALC(1, 1, 0, status);  // the course in g/L
    ASSERT_EQ(status, kReactionCalcOk);
    const auto lines = Lines(Report());
    const auto head =
        std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("     Time,_sec"); });
    ASSERT_NE(head, lines.end()) << Report();
    double total = 0.0;
    for (int32_t k = 1; k <= CONCTCOUNT; ++k) {
      std::istringstream row(*(head + k));
      double t = 0.0, gA = 0.0, gB = 0.0;
      ASSERT_TRUE(row >> t >> gA >> gB >> total) << *(head + k);
      EXPECT_NEAR(total, gA + gB, 1e-12 * loading) << *(head + k);
      if (massOfB == 2.0 * M) EXPECT_NEAR(total, loading, 1e-9 * loading) << *(head + k);
    }
    EXPECT_NEAR(total, M * a + massOfB * b, 1e-4 * loading);
  }
}

TEST_F(ConcT, PromotedFirstStepSearchesTheTimeByHalving) {
  // The closed form (model 1) is promoted to equilibrium on the first step,
  // so single kinetic steps from the start find the time: 864000/2^15 s
  // takes the deviation to 2.05·exp(−29) (unchanged), 864000/2^16 s leaves
  // 2.05·exp(−14.5) ≈ 1e-6 (changed).
  IsomerCalculatorModel(0.8, 0.3, 1);
  CONCLOAD(1, 1) = CONCINIT(1, 1) = 3.0;
  CONCLOAD(2, 1) = CONCINIT(2, 1) = 0.5;
  CONCUNITFACTORSET(1, 0, 1);
  ASSERT_TRUE(CONCTRANGEREQUEST(10, 0.0f, 50.0f));
  EXPECT_EQ(KINETICS::EQUILTIME, 864000.0 / 32768.0);
  EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(1), 1);
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit));
  ASSERT_EQ(CONCTCOUNT, 10);
  EXPECT_NEAR(CONCTIMES(10), 0.5 * KINETICS::EQUILTIME, 1e-12);
  // mol/L output: each value is the g/L course over the molar mass.
  const double Aeq = 0.3 / 1.1 * 3.5;
  const double t = CONCTIMES(10);
  EXPECT_NEAR(CONCVALUES(10, 1), (Aeq + (3.0 - Aeq) * std::exp(-1.1 * t)) / 2e4, 1e-12 / 2e4);
}

TEST_F(ConcT, SearchesEndBoundedWithFiniteGrids) {
  struct Case {
    const char* name;
    double kf, kr, A0, B0;
    int32_t model, method;
    float pc1;
    double lowest, highest;  // EQUILTIME
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"already at rest", 0.8, 0.4, 1.0, 2.0, 0, 2, 100.0f, 0.0, 0.0},
      {"tiny range", 0.8, 0.3, 3.0, 0.5, 0, 2, 1e-9f, 32.0, 32.0},
      {"rate constant not a number", nan, 0.3, 3.0, 0.5, 1, 2, 100.0f, 1e20, 1e20},
  };
  for (const Case& c : cases) {
    IsomerCalculatorModel(c.kf, c.kr, c.model);
    KINETICS::AKIN.INITIALEQUILKINMETH(1) = c.method;
    CONCINIT(1, 1) = c.A0;
    CONCINIT(2, 1) = c.B0;
    CONCUNITFACTORSET(1, 0, 0);
    ASSERT_TRUE(CONCTRANGEREQUEST(10, 0.0f, c.pc1)) << c.name;
    EXPECT_GE(KINETICS::EQUILTIME, c.lowest) << c.name;
    EXPECT_LE(KINETICS::EQUILTIME, c.highest) << c.name;
    ASSERT_EQ(CONCTCOUNT, 10) << c.name;
    for (int32_t k = 2; k <= 10; ++k) {
      EXPECT_TRUE(std::isfinite(CONCTIMES(k))) << c.name;
      EXPECT_GT(CONCTIMES(k), CONCTIMES(k - 1)) << c.name;
    }
    EXPECT_GE(CONCTIMES(10), 2e-5 * (1 - 1e-12)) << c.name;
    EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit)) << c.name;
  }
  // A model at equilibrium in every step, whatever its length: the halving
  // search ends below 1e-9 s.
  AssociationCalculatorModel(2e4, 0.05);
  KINETICS::AKIN.INITIALEQUILKINMETH(1) = 3;
  for (int32_t s = 1; s <= 3; ++s) CONCINIT(s, 1) = 1.0;
  CONCUNITFACTORSET(1, 0, 0);
  ASSERT_TRUE(CONCTRANGEREQUEST(10, 0.0f, 100.0f));
  EXPECT_LT(KINETICS::EQUILTIME, 1e-9);
  EXPECT_GT(KINETICS::EQUILTIME, 0.5e-9);
  EXPECT_NEAR(CONCTIMES(10), 2e-5, 1e-18);
}

TEST_F(ConcT, AllocationFailureLeavesModelsAndClosesTheReport) {
  IsomerCalculatorModel(0.8, 0.3, 3);
  COMMON_SPECIES::NSPECIES = brunvel::kMaxSpecies;  // the course would need over a terabyte
  CONCUNITFACTORSET(1, 0, 0);
  ASSERT_TRUE(CONCTRANGEREQUEST(INT32_MAX, 0.0f, 100.0f));
  EXPECT_EQ(ALLOCFAILURE_ANY(), 1);
  EXPECT_EQ(CONCTCOUNT, 0);
  EXPECT_EQ(KINETICS::KINETICANALYTICMODEL(1), 3);
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit));
}

TEST_F(ConcT, CopiesOutliveTheNextCourseAndBusyDataRefuses) {
  IsomerCalculatorModel(0.8, 0.3);
  CONCINIT(1, 1) = 3.0;
  CONCINIT(2, 1) = 0.5;
  CONCUNITFACTORSET(1, 0, 0);
  ASSERT_TRUE(CONCTRANGEREQUEST(10, 0.0f, 100.0f));
  CONCTNSPECIES = 2;
  CalcLegendsSet();  // the plot's legends leave with the course
  ConcTimeCourseCopy copy;
  ASSERT_TRUE(CONCTIMECOURSEEXPORT(copy));
  ASSERT_EQ(copy.count, 10);
  ASSERT_EQ(copy.nSpecies, 2);
  ASSERT_EQ(copy.legends.size(), 2u);
  EXPECT_EQ(copy.legends[1].identifier, 1);
  const double last = copy.values[9 + 10];  // species 2 at point 10
  EXPECT_EQ(last, CONCVALUES(10, 2));
  ASSERT_TRUE(CONCTRANGEREQUEST(40, 0.0f, 10.0f));
  EXPECT_EQ(CONCTCOUNT, 40);
  EXPECT_EQ(copy.times.size(), 10u);
  EXPECT_EQ(copy.values[9 + 10], last);
  EXPECT_NEAR(copy.times[9], 32.0, 1e-12);

  // While another thread holds the calculator data, requests are refused at once.
  std::mutex step;
  std::unique_lock hold(step);
  std::thread holder([&] {
    const std::lock_guard data(CalculatorDataMutex());
    const std::lock_guard wait(step);
  });
  while (CalculatorDataMutex().try_lock()) {
    CalculatorDataMutex().unlock();
    std::this_thread::yield();
  }
  EXPECT_FALSE(CONCTRANGEREQUEST(10, 0.0f, 100.0f));
  EXPECT_FALSE(CONCTIMECOURSEEXPORT(copy));
  EXPECT_EQ(CONCTCOUNT, 40);
  hold.unlock();
  holder.join();
}

// The range the plot window asked for last is the one the calculator's next run draws.
TEST_F(ConcT, TheLastRangeAskedForIsTheNextRunsCourse) {
  IsomerCalculatorModel(0.8, 0.3);
  FITINFO::KINETICCALCULATOR = 1;
  CONCLOAD(1, 1) = CONCINIT(1, 1) = 3.0;
  CONCLOAD(2, 1) = CONCINIT(2, 1) = 0.5;
  CONCUNITFACTORSET(1, 0, 1);
  ASSERT_TRUE(CONCTRANGEREQUEST(25, 0.0f, 40.0f));
  int32_t status = -1;
  REACTIONCALC(1, 1, 0, status);
  ASSERT_EQ(CONCTCOUNT, 25);
  EXPECT_NEAR(CONCTIMES(25), 0.4 * KINETICS::EQUILTIME, 1e-6 * KINETICS::EQUILTIME);  // a single-precision percent
}

TEST_F(ConcT, TwoPointCourseWidensToAStep) {
  IsomerCalculatorModel(0.8, 0.3);
  FITINFO::KINETICCALCULATOR = 1;
  KINETICS::CONCTNPOINTS = 2;
  CONCLOAD(1, 1) = 3.0;
  CONCLOAD(2, 1) = 0.5;
  int32_t status = -1;
  REACTIONCALC(1, 1, 0, status);
  ASSERT_EQ(CONCTCOUNT, 4);
  EXPECT_EQ(CONCTIMES(1), 0.0);
  EXPECT_EQ(CONCTIMES(2), 0.008);
  EXPECT_EQ(CONCTIMES(3), 0.008);
  EXPECT_EQ(CONCTIMES(4), 1e-5);
  EXPECT_EQ(CONCVALUES(2, 1), 3.0);
  EXPECT_EQ(CONCVALUES(3, 1), CONCVALUES(4, 1));
  EXPECT_LT(CONCVALUES(4, 1), 3.0);
}

}  // namespace
