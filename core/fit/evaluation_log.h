// The per-evaluation trace of the fit objective in the text log (unit 9) and
// the XML log (unit 5): one record per run and evaluation, and the listing of
// the equation symbols; module GOODNESSOFFIT_LOGGING.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace GOODNESSOFFIT_LOGGING {

// The five species quantities in the order the log names them: first those
// the species-quantity code leaves to be calculated, then the given ones,
// each group in the order M, s, d, D, F. Entries are 0..4 (bit numbers).
std::array<int32_t, 5> MsdDFOrder(int32_t code);
inline constexpr std::string_view kMsdDFLetters = "MsdDF";

// "Calculated D and F from M, s and d for run 2" and the species heading
// after it (equilibrium fits show molar mass, density increment and T only).
std::string CalculatedLine(int32_t code, int32_t run);
std::string SpeciesHeading(bool equilibrium);

// The record of one run of the current evaluation (GNLOG: text lines;
// XMLLOG: one FunctionEval element), written whole under XMLWRITER::XmlLogLock() so the
// records of runs simulated in parallel never interleave. x holds the n
// parameter values; totals are the evaluation's sums so far (including this
// run); now is the date and time text; elapsed the seconds since the fit
// started. startMark is the processor-time start of the run's step, which the
// record does not show. Reads only shared data.
void GOODNESSOFFIT_LOGOUTPUT(const int32_t& run, const int32_t& n, const double* x, const int32_t& count,
                             const double& totalResidual, const double& totalSumWts, const double& residual,
                             const double& sumWts, const double& loopSec, const double& loopSec1,
                             const double& loopSec2, const double& loopSec3, const double& startMark,
                             std::string_view now, const int32_t& elapsed);

// Every symbol of the equation services with its value, under the title.
void SYMBOLS_LOGOUTPUT(std::string_view title);

}  // namespace GOODNESSOFFIT_LOGGING
