// Report texts of fit parameters: paths with their backslashes doubled, a
// value as report text (a power of ten in superscript in rich-text reports),
// and a parameter's name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/records/parameter_table.h"
#include "core/data/text/fixed_text.h"

// The text with every backslash doubled, cut to n characters.
std::string ESCAPEBACKSLASHES(const int32_t& n, std::string_view text);
// The whole text with every backslash doubled, as a report line shows a
// name or path.
inline std::string BackslashesDoubled(std::string_view text) {
  return ESCAPEBACKSLASHES(static_cast<int32_t>(2 * text.size()), text);
}

// value as report text, left in the 40-character field: "[none]" for
// NO_VALUE; fixed point (width.digits) when width < digits + 7, else one digit
// before the point and an exponent, which in a plain-text report becomes
// "e" and the exponent after the mantissa without its trailing zeros, and in
// a rich-text report (XF_OPARREPT's TYPE 0) a superscript power of ten; an
// exponent 0 is dropped.
void PARAMETERVALUETEXT(brunvel::FixedText<40>& field, const double& value, const int32_t& width,
                        const int32_t& digits);
// The same for an explicit kind of report, without trailing blanks.
std::string ParameterValueText(double value, int32_t width, int32_t digits, bool richText);

// The name of a parameter record as the report shows it ("Temperature (deg K)
// for run 2", "Load concentration (mol/L) of monomer, run 2 [SB]", ...), from
// the model's species and parameter names; cut to width characters.
std::string PARAMETERNAMETEXT(const int32_t& width, const PARAMETERDATATYPE& record);
