// The infinite self-association page's texts without widgets: how a stored
// coefficient (an exact fraction) is shown, how typed coefficients and the
// maximum n-mer count are read back, and the messages that refuse them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/data/numerics/fraction.h"

namespace brunvel {

inline constexpr int32_t kMinNMers = 10;
inline constexpr int32_t kMaxNMers = 1000;

// The numerator and denominator boxes: both as integers when the denominator
// is at most 100, else the value as a decimal and an empty denominator.
struct CoefficientTexts {
  std::string numerator;
  std::string denominator;
};
CoefficientTexts CoefficientShow(const FRACTION& value);

// A coefficient read back: the reduced fraction, or the message that refuses
// it; a warning when a value with more than seven decimals was cut to hundredths.
struct CoefficientReading {
  std::optional<FRACTION> value;
  std::string error;
  std::string warning;
};
// k: the coefficient's number (a0..a3). A numerator with any of ".DdEe" is a
// decimal and is converted exactly from its digits (the denominator box is
// then ignored); otherwise numerator and denominator are whole numbers.
CoefficientReading CoefficientRead(int k, const std::string& numerator, const std::string& denominator);

// The maximum n-mer count typed, or the message that refuses it.
struct NMersReading {
  std::optional<int32_t> value;
  std::string error;
};
NMersReading MaxNMersRead(const std::string& text);

}  // namespace brunvel
