// The nonlinear-equation solver's optional text trace (header, start line and
// a line per trial step of each global strategy) and the messages of its
// Jacobian check, written to a unit of the unit table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace NLEQ {

// The unit the trace goes to, set by the caller on its own thread before a
// traced solve. The solver never opens or closes it.
inline thread_local int32_t NLEQTRACEUNIT = 0;

// Trace state of one solve: the unit and the Jacobian record of the current
// iteration (kind 0 new, 1 Broyden-updated, -1 already shown; condition code
// 0, 1 or 2; the reciprocal condition estimate and μ in single precision).
struct NleqTraceState {
  int32_t unit = 0;
  int32_t jacKind = -1;
  int32_t condCode = 0;
  float rcond = 0.0F;
  float mu = 0.0F;
};

void NLEQTRACEJAC(NleqTraceState& state, int32_t kind, int32_t condCode, double rcond, double mu);

// mode -1: header and start line (value1 = fnorm, value2 = the largest |f_i|);
// 0: the start line alone; a positive mode writes a trial line.
void NLEQTRACELS(NleqTraceState& state, int32_t iteration, int32_t mode, double lambda, double ftarg, double fpnorm,
                 double fmax);
// For the dogleg writers a positive mode is the step type (1 C, 2 N, 3 P, 4 W
// for the double dogleg; 1 C, 2 N, 3 W for the single dogleg). At the start
// line fpnorm and fmax carry fnorm and the largest |f_i|.
void NLEQTRACEDDL(NleqTraceState& state, int32_t iteration, int32_t mode, double lambda, double gamma, double eta,
                  double delta0, double deltan, double fpnorm, double fmax);
void NLEQTRACESDL(NleqTraceState& state, int32_t iteration, int32_t mode, double lambda, double delta0, double deltan,
                  double fpnorm, double fmax);

// The two lines of one discrepancy of the Jacobian check (row i, column j).
void NLEQTRACECHKJAC(const NleqTraceState& state, int32_t i, int32_t j, double supplied, double estimated);

// Writes one record to the trace unit.
void NLEQTRACELINE(const NleqTraceState& state, std::string_view text);

// The 15-column value text: a blank, ES13.6 (ES13.5 from 1e100 on), a blank.
std::string NleqValueText(double value);

}  // namespace NLEQ
