// The plot tips' texts of the dc/dt screen.
#include "screens/dcdt/dcdt_plot_tips.h"

#include <cmath>

#include <fmt/printf.h>

namespace brunvel {

// Formats the values under the cursor as tip text for the left and right plots; the caller
// supplies them already in plot units.
std::string LeftPlotTipText(double sSvedberg, double dcdt) {
  return fmt::sprintf("s*=%lg  dc/dt=%lg", sSvedberg, dcdt);
}

std::string RightPlotTipText(bool logAxis, bool base10, bool flotation, double x, double y, int scan) {
  // The log axis shows x and also s* recovered from it: with base10 and x = 1, s* is 10.
  std::string text = logAxis ? fmt::sprintf("%s(%ss*)=%lg   s*=%lg   s*·g(s*)=%lg", base10 ? "log10" : "ln",
                                            flotation ? "-" : "", x, base10 ? std::pow(10.0, x) : std::exp(x), y)
                             : fmt::sprintf("s*=%lg   g(s*)=%lg", x, y);
  if (scan != 0) text += fmt::sprintf("\nScan %d", scan);
  return text;
}

}  // namespace brunvel
