// The solver's trace layouts and the LAPACK argument-error handler.
#include "core/nleq/nleq_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "core/linalg/lapack.h"
#include "core/nleq/xerbla.h"
#include "tests/core/nleq/nleq_fixture.h"
#include "tests/support/scoped_table.h"

namespace NLEQ {
namespace {

using testing::NleqCall;
using testing::TraceCapture;

using testing::Rosenbrock;

TEST(NleqTrace, ValueTextsSwitchToFiveDecimalsFrom1e100) {
  EXPECT_EQ(NleqValueText(1.5e120), "   1.50000+120 ");  // a three-digit exponent drops the E
  EXPECT_EQ(NleqValueText(1.5e-3), "  1.500000E-03 ");
}

TEST(NleqTrace, LineSearchHeaderAndLambdaForms) {
  TraceCapture capture("nleq_trace_ls.txt");
  NleqTraceState state;
  state.unit = TraceCapture::kUnit;
  NLEQTRACELS(state, 0, -1, 0.0, 0.0, 2.5, 3.0);
  NLEQTRACEJAC(state, 0, 0, 1.2e-3, 0.0);
  NLEQTRACELS(state, 1, 1, 0.5, 1.0, 1.5e-3, 2.0);
  NLEQTRACELS(state, 1, 1, 5e-5, 1.0, 1.5e120, 2.0);
  const std::vector<std::string> lines = capture.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Iter         Jac   Lambda          Ftarg         Fnorm   Largest |f|");
  EXPECT_EQ(lines[1], "     0" + std::string(38, ' ') + "2.500000E+00  3.000000E+00");
  EXPECT_EQ(lines[2], "     1 N( 1.2E-03)    0.5000   1.000000E+00   1.500000E-03   2.000000E+00 ");
  EXPECT_EQ(lines[3], "     1" + std::string(13, ' ') + "  5.0E-05   1.000000E+00    1.50000+120   2.000000E+00 ");
}

TEST(NleqTrace, DoubleDoglegWritesEachTrialAsEightGrowingRecords) {
  TraceCapture capture("nleq_trace_ddl.txt");
  NleqCall call(2);
  call.x0 = {-1.2, 1.0};
  call.outopt[0] = 1;
  call.Solve(Rosenbrock, [](double* a, int32_t lda, const double* x, int32_t) {
    a[0] = -20.0 * x[0];
    a[1] = -1.0;
    a[lda] = 10.0;
    a[lda + 1] = 0.0;
  });
  ASSERT_EQ(call.termcd, 1);
  const std::vector<std::string> lines = capture.Lines();
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], "  Iter         Jac     Lambda    Gamma      Eta     Dlt0     Dltn          Fnorm   Largest |f|");
  EXPECT_EQ(lines[1].substr(0, 65), "     0" + std::string(59, ' '));
  EXPECT_EQ(lines[1].size(), 65u + 30u);
  EXPECT_EQ(lines[2].size(), 20u);
  EXPECT_EQ(lines[2].substr(0, 8), "     1 N");
  for (size_t k = 3; k <= 9; ++k) EXPECT_EQ(lines[k].substr(0, lines[k - 1].size()), lines[k - 1]) << k;
  EXPECT_EQ(lines[9].size(), 20u + 8u + 4u * 11u + 30u);
  EXPECT_EQ(lines.size() % 8, 2u);
  // Only the first trial of an iteration carries the Jacobian text.
  if (lines.size() > 10 && lines[10].substr(0, 6) == lines[2].substr(0, 6)) {
    EXPECT_EQ(lines[10].substr(6, 12), std::string(12, ' '));
  }
}

TEST(NleqTrace, BroydenMarksUpdatedFactorsAndASingularFactorShowsMu) {
  {
    TraceCapture capture("nleq_trace_broyden.txt");
    NleqCall call(2);
    call.x0 = {-1.2, 1.0};
    call.method = 1;
    call.global = 3;
    call.jacflg = 0;
    call.outopt[0] = 1;
    call.Solve(Rosenbrock);
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[2].find(" N("), std::string::npos);
    bool updated = false;
    for (const std::string& line : lines) updated = updated || line.find(" B(") != std::string::npos;
    EXPECT_TRUE(updated);
  }
  {
    // At x1 = 0 the first Jacobian column is zero, so R(1,1) is exactly zero.
    TraceCapture capture("nleq_trace_singular.txt");
    NleqCall call(2);
    call.x0 = {0.0, 0.0};
    call.global = 3;
    call.itnlim = 1;
    call.outopt[0] = 1;
    call.Solve(
        [](double* x, double* f, int32_t, int32_t) {
          f[0] = x[0] * x[0] + x[1] - 2.0;
          f[1] = x[1] - 1.0 + 0.5 * x[0] * x[0];
        },
        [](double* a, int32_t lda, const double* x, int32_t) {
          a[0] = 2.0 * x[0];
          a[1] = x[0];
          a[lda] = 1.0;
          a[lda + 1] = 1.0;
        });
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[2].find("Ns("), std::string::npos) << lines[2];
    EXPECT_TRUE(std::isfinite(call.xp[1]));
    EXPECT_LT(std::fabs(call.fp[0]) + std::fabs(call.fp[1]), 3.0);  // the regularised step decreased f
  }
}

TEST(NleqTrace, NothingIsWrittenWithTheTraceSwitchOff) {
  TraceCapture capture("nleq_trace_off.txt");
  NleqCall call(2);
  call.x0 = {-1.2, 1.0};
  call.jacflg = 0;
  call.Solve(Rosenbrock);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(Xerbla, MessageText) {
  EXPECT_EQ(XerblaMessage("DORMQR", 4),
            "\nOn entry to DORMQR parameter number  4 had an illegal value.\n\n"
            "When you click OK, Brunvel will exit.\n\n"
            "Please report this program error to Brunvel's developers.");
  EXPECT_NE(XerblaMessage("DGEMV", 123).find("On entry to DGEMV  parameter number ** had"), std::string::npos);
}

TEST(Xerbla, AnIllegalLapackArgumentReachesOurHandler) {
  const brunvel::testing::ScopedTable<brunvel::PromptServices> table(brunvel::promptServices());
  std::vector<brunvel::PromptRequest> shown;
  brunvel::promptServices().message = [&shown](const brunvel::PromptRequest& request) {
    shown.push_back(request);
    return brunvel::PromptAnswer::Ok;
  };
  int ends = 0;
  XerblaEndHook() = [&ends] { ++ends; };
  const int32_t n = 2;
  const int32_t lwork = 0;
  double a[4] = {1.0, 2.0, 3.0, 4.0};
  double tau[2];
  double work[1];
  int32_t info = 0;
  dgeqrf_(&n, &n, a, &n, tau, work, &lwork, &info);
  XerblaEndHook() = nullptr;
  EXPECT_EQ(info, -7);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.substr(0, 40), "\nOn entry to DGEQRF parameter number  7 ");
  EXPECT_EQ(shown[0].caption, kXerblaCaption);
  EXPECT_EQ(shown[0].buttons, brunvel::PromptButtons::Ok);
}

// Outside the death-test macro, whose arguments cannot hold the braces of a list.
void SolveWithTooLittleQrWork() {
  brunvel::promptServices() = {};
  NleqCall call(3);
  call.x0 = {-1.2, 1.0, 0.0};
  call.qrwsiz = 2;
  call.jacflg = 0;
  call.Solve([](double* x, double* f, int32_t, int32_t) {
    f[0] = x[0] - 1.0;
    f[1] = x[1] * x[1] - 1.0;
    f[2] = x[2] + x[0];
  });
}

TEST(XerblaDeathTest, ASolveWithTooLittleQrWorkEndsTheProgram) {
  EXPECT_EXIT(SolveWithTooLittleQrWork(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

}  // namespace
}  // namespace NLEQ
