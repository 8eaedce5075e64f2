// The Levenberg-Marquardt log "<base>_LMLog<nnn>.txt" on unit 43: one block
// per minimisation, appended, and the termination line, which also goes to the
// general fit log.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace brunvel {

// The outcome text of a Levenberg-Marquardt termination code. Code -1 is
// shared by a failed work allocation and a stop asked by the residual
// function; stopAsked tells them apart.
std::string LmOutcomeText(int32_t info, bool stopAsked = false);

// "Levenberg-Marquardt termination with info=..." for the code and counts.
std::string LmTerminationLine(int32_t info, int32_t iterations, int32_t evaluations, bool stopAsked = false);

class LmLog {
 public:
  // Opens and heads the log when LMLOG is set: the output header lines, an
  // empty line and the title with the fit's label and the date and time.
  void open();
  // Writes the termination line to the general log (GNLOG) and to this log
  // when it was opened here, then closes it.
  void finish(int32_t info, int32_t iterations, int32_t evaluations, bool stopAsked);

  bool on() const { return open_; }
  void start(std::span<const double> x, double f);
  void direction(int32_t iteration, double par, std::span<const double> step);
  void trialPoint(std::span<const double> point);
  void trialValue(double f);
  void step(int32_t iteration, double ratio, bool good, std::span<const double> point, double f);
  void xtolStop(double delta, double xtol, double xnorm, double fOld, double fTrial);

 private:
  bool open_ = false;
};

}  // namespace brunvel
