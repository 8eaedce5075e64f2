// Text trace of the nonlinear-equation solver: each line built with the
// Fortran formatter and written whole to the caller's unit.
#include "core/nleq/nleq_trace.h"

#include <algorithm>
#include <cmath>

#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace NLEQ {

using brunvel::FortranWrite;

namespace {

// The Jacobian text of the record, trimmed; blank once it has been shown.
std::string JacobianText(NleqTraceState& state) {
  // An empty text leaves the column blank on the later trial lines of an iteration, until
  // NLEQTRACEJAC stores a new record.
  if (state.jacKind < 0) return {};
  std::string text = state.jacKind == 0 ? "N" : "B";
  // Code 0 prints the reciprocal condition estimate; the other codes print mu, the regularisation
  // factor, after a marking letter. That letter makes the text 12 characters instead of 11.
  switch (state.condCode) {
    case 0:
      text += "(" + FortranWrite("(ES8.1)", state.rcond);
      break;
    case 1:
      text += "i(" + FortranWrite("(ES8.1)", state.mu);
      break;
    default:
      text += "s(" + FortranWrite("(ES8.1)", state.mu);
      break;
  }
  text += ")";
  // Reading the text uses it up, so a trial line must fetch it exactly once.
  state.jacKind = -1;
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Two blanks, I4, a blank, the Jacobian text right-justified in 11 columns
// (its first 11 characters when longer), a blank and the step letter.
std::string DoglegPrefix(NleqTraceState& state, int32_t iteration, char letter) {
  std::string jac = JacobianText(state);
  // A 12-character text loses its closing bracket here, which keeps the prefix at 20 columns.
  if (jac.size() > 11) jac.resize(11);
  return FortranWrite("(2X,I4)", iteration) + " " + std::string(11 - jac.size(), ' ') + jac + " " + letter;
}

std::string LambdaText(bool shown, double lambda) {
  // Eight blanks hold the column when the step has no lambda.
  return shown ? FortranWrite("(F8.4)", lambda) : std::string(8, ' ');
}

}  // namespace

std::string NleqValueText(double value) {
  // Both formats are 13 wide, so the columns hold either way. The absolute value sends large
  // negatives to the shorter form too, while a NaN fails the comparison and takes the first-choice
  // ES13.6.
  return " " + FortranWrite(std::fabs(value) >= 1e100 ? "(ES13.5)" : "(ES13.6)", value) + " ";
}

void NLEQTRACELINE(const NleqTraceState& state, std::string_view text) { UNITTABLE::UnitWrite(state.unit, text); }

// Call this for each new or updated Jacobian before its first trial line; it makes the text
// available again.
void NLEQTRACEJAC(NleqTraceState& state, int32_t kind, int32_t condCode, double rcond, double mu) {
  state.jacKind = kind;
  state.condCode = condCode;
  state.rcond = static_cast<float>(rcond);
  state.mu = static_cast<float>(mu);
}

void NLEQTRACELS(NleqTraceState& state, int32_t iteration, int32_t mode, double lambda, double ftarg, double fpnorm,
                 double fmax) {
  // A negative mode writes the header and then falls into the next test, which adds the start
  // line, so one call produces both.
  if (mode < 0) {
    NLEQTRACELINE(state, FortranWrite("(A4,1X,A11,1X,A8,2X,A13,1X,A13,1X,A13)", "Iter", "Jac", "Lambda", "Ftarg",
                                      "Fnorm", "Largest |f|"));
  }
  if (mode <= 0) {
    NLEQTRACELINE(state, FortranWrite("(2X,I4,36X,1X,ES13.6,1X,ES13.6)", iteration, fpnorm, fmax));
    return;
  }
  // The leading piece is widened to 19 columns so that a 12-character
  // Jacobian text is never cut: 2 blanks, I4, a blank, the text left-justified in 12.
  std::string jac = JacobianText(state);
  // The min keeps the unsigned subtraction from wrapping round to a huge count should the text
  // ever exceed 12 characters.
  std::string line =
      FortranWrite("(2X,I4)", iteration) + " " + jac + std::string(12 - std::min<size_t>(jac.size(), 12), ' ');
  const float lambda4 = static_cast<float>(lambda);
  // F8.4 would show little or nothing of a tiny lambda, so 0.00005 is printed as 5.0E-05. Both
  // forms take eight columns, and the test uses the single-precision value that is printed.
  line += FortranWrite(std::fabs(lambda4) > 1e-4F ? "(1X,F8.4)" : "(1X,ES8.1)", lambda4) + " ";
  line += NleqValueText(ftarg) + NleqValueText(fpnorm) + NleqValueText(fmax);
  NLEQTRACELINE(state, line);
}

void NLEQTRACEDDL(NleqTraceState& state, int32_t iteration, int32_t mode, double lambda, double gamma, double eta,
                  double delta0, double deltan, double fpnorm, double fmax) {
  // As in the line-search writer, a negative mode goes on to the start line after the header.
  if (mode < 0) {
    NLEQTRACELINE(state, FortranWrite("(2X,A4,1X,A11,3X,5(A8,1X),2(1X,A13))", "Iter", "Jac", "Lambda", "Gamma", "Eta",
                                      "Dlt0", "Dltn", "Fnorm", "Largest |f|"));
  }
  if (mode <= 0) {
    NLEQTRACELINE(state, FortranWrite("(2X,I4,59X,A,A)", iteration, NleqValueText(fpnorm), NleqValueText(fmax)));
    return;
  }
  // Each record holds one piece more than the one before; the eighth is the row.
  const std::string pieces[8] = {DoglegPrefix(state, iteration, "CNPW"[std::clamp(mode, 1, 4) - 1]),
                                 LambdaText(mode == 4, lambda),
                                 FortranWrite("(G11.4)", gamma),
                                 FortranWrite("(G11.4)", eta),
                                 FortranWrite("(G11.4)", delta0),
                                 FortranWrite("(G11.4)", deltan),
                                 NleqValueText(fpnorm),
                                 NleqValueText(fmax)};
  // The row grows to 20 + 8 + 4·11 + 2·15 = 102 columns. The prefix is built once, before the
  // loop, so the Jacobian text appears in all eight records although fetching it clears the
  // record.
  std::string line;
  for (const std::string& piece : pieces) {
    line += piece;
    NLEQTRACELINE(state, line);
  }
}

void NLEQTRACESDL(NleqTraceState& state, int32_t iteration, int32_t mode, double lambda, double delta0, double deltan,
                  double fpnorm, double fmax) {
  if (mode < 0) {
    NLEQTRACELINE(state, FortranWrite("(2X,A4,1X,A11,3X,3(A8,1X),2(1X,A13))", "Iter", "Jac", "Lambda", "Dlt0", "Dltn",
                                      "Fnorm", "Largest |f|"));
  }
  if (mode <= 0) {
    NLEQTRACELINE(state, FortranWrite("(2X,I4,41X,A,A)", iteration, NleqValueText(fpnorm), NleqValueText(fmax)));
    return;
  }
  // The clamp keeps the index inside the letters for larger modes. Type 3 is W here but P in the
  // double dogleg, so the two writers' mode numbers are not interchangeable.
  const std::string prefix = DoglegPrefix(state, iteration, "CNW"[std::clamp(mode, 1, 3) - 1]);
  // A trial takes one record here, of 20 + 8 + 2·9 + 2·15 = 76 columns.
  NLEQTRACELINE(state, FortranWrite("(2A,2(1X,F8.4),2A)", prefix, LambdaText(mode == 3, lambda), delta0, deltan,
                                    NleqValueText(fpnorm), NleqValueText(fmax)));
}

void NLEQTRACECHKJAC(const NleqTraceState& state, int32_t i, int32_t j, double supplied, double estimated) {
  // Gives the number a double-precision D exponent. Searching from the end finds the exponent
  // letter, and a text without one, such as a NaN, passes unchanged.
  const auto dForm = [](double value) {
    std::string text = FortranWrite("(E20.13)", value);
    const size_t e = text.rfind('E');
    if (e != std::string::npos) text[e] = 'D';
    return text;
  };
  // Fills the record with blanks to exactly 80 characters; resize would also cut a longer one, but
  // these two lines need only 45 and 60.
  const auto padded = [](std::string text) {
    text.resize(80, ' ');
    return text;
  };
  NLEQTRACELINE(state, padded(FortranWrite("(A,I4,A,I4,A)", "Chkjac  possible error in Jacobian(", i, ",", j, ")")));
  NLEQTRACELINE(state, padded("       " + dForm(supplied) + " Estimated = " + dForm(estimated)));
}

}  // namespace NLEQ
