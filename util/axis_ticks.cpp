// Axis ticks: the step is the largest of 1, 2, 5 x 10^(e-1) that still gives at
// least ten steps over the range (e = decimal exponent of the range); labels go on
// every n-th tick, with n nudged so that labels land on multiples of 10^e.
#include "util/axis_ticks.h"

#include <cmath>
#include <cstdlib>

#include "core/data/text/number_text.h"

namespace {

// The "%.<digits>g" text of a value, whatever the process locale.
std::string GeneralText(double value, int significantDigits) {
  return brunvel::FormatNumberC(value, brunvel::NumberStyle::General, significantDigits);
}

// The plain decimal form: twenty decimals, trailing zeros and a trailing point cut.
std::string FixedText(double value) {
  std::string text = brunvel::FormatNumberC(value, brunvel::NumberStyle::Fixed, 20);
  const auto lastDigit = text.find_last_not_of('0');
  text.erase(lastDigit + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// True when a label spacing is a round value: it divides 10^exponent (decade)
// when the reference spacing is below the decade, or is a multiple of it
// otherwise.
bool RoundSpacing(double spacing, double decade, double reference) {
  return decade > reference ? std::fabs(decade - std::round(decade / spacing) * spacing) < decade * 1e-6
                            : std::fabs(spacing - std::round(spacing / decade) * decade) < spacing * 1e-6;
}

}  // namespace

double TickStepNice(double minimum, double maximum, int& exponent) {
  const double range = maximum - minimum;
  const int e = range > 0 ? static_cast<int>(std::floor(std::log10(range))) : 0;
  exponent = e;
  const double mantissa = range / std::pow(10.0, e);
  const double factor = mantissa > 5 ? 5 : (mantissa > 2 ? 2 : 1);
  return factor * std::pow(10.0, e - 1);
}

double FloorToMultiple(double a, double b) { return std::floor(a / b) * b; }

void AxisLabelStepAdjust(int exponent, double firstTick, double step, int& labelInterval, int& firstLabelOffset) {
  const double decade = std::pow(10.0, exponent);
  // Steps from the first tick to the first multiple of the decade at or above it.
  const double steps = std::round((std::ceil(firstTick / decade) * decade - firstTick) / step);
  const int stepsToRound = std::isfinite(steps) && std::fabs(steps) < 1e9 ? static_cast<int>(steps) : 0;
  firstLabelOffset = labelInterval - stepsToRound;
  if (firstLabelOffset < 0) firstLabelOffset = 0;

  const double labelSpacing = labelInterval * step;
  if (decade == labelSpacing) return;
  // Candidates in the order interval, interval - 1, interval + 1, ... interval +- 5.
  for (int n = 0; n <= 10; ++n) {
    const int change = (n % 2 == 1) ? -(n + 1) / 2 : n / 2;
    const int candidate = labelInterval + change;
    if (candidate == 0) continue;
    if (RoundSpacing(candidate * step, decade, labelSpacing)) {
      labelInterval += change;
      firstLabelOffset += change;
      return;
    }
  }
}

int LabelIntervalForRoom(double tickPixels, double labelPixels, double step, int exponent) {
  tickPixels = std::fabs(tickPixels);
  if (!(tickPixels > 0) || !(step > 0)) return 1;
  const double decade = std::pow(10.0, exponent);
  for (int n = 1; n <= 1000; ++n)
    if (n * tickPixels >= labelPixels && RoundSpacing(n * step, decade, n * step)) return n;
  return 1;
}

std::string AxisLabelText(double value, double scale, double tolerance, int significantDigits) {
  if (tolerance > std::fabs(value)) return "0";
  const double v = value * scale;
  const std::string general = GeneralText(v, significantDigits);
  const auto e = general.find('e');
  if (e == std::string::npos) return general;
  const int n = std::atoi(general.c_str() + e + 1);
  const std::string mantissa = general.substr(0, e);
  if (n == 0) return mantissa;
  const std::string exponentForm = mantissa + "e" + std::to_string(n);
  std::string fixedForm = FixedText(v);
  return exponentForm.size() < fixedForm.size() ? exponentForm : fixedForm;
}

std::string AxisLabelTextAlt(double value, double scale, double tolerance, int significantDigits) {
  if (tolerance > std::fabs(value)) return "0 ";
  return GeneralText(value * scale, significantDigits);
}
