// Report texts of parameter values and names.
#include "core/fit/report/parameter_texts.h"

#include <algorithm>
#include <cstdlib>

#include "core/data/records/control_handover_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/windows_1252.h"

namespace {

using brunvel::FortranWrite;
using brunvel::Windows1252FromUtf8;

// Turns parameter values and parameter records into the texts a report shows. Values go through
// ParameterValueText, which picks fixed or exponent notation from the field width and shapes the
// exponent for rich or plain text. Names go through PARAMETERNAMETEXT, which splits the record's
// ID into run and index, words the name by type and cuts it to the width last. The helpers read
// the current model and run records, so the same record can be named differently once those
// change.
std::string Number(int32_t value) { return std::to_string(value); }

// A number outside the model's table gives an empty name, so callers can pass an index taken from
// an ID unchecked.
std::string SpeciesName(int32_t species) {
  if (species < 1 || species > brunvel::kMaxSpecies) return {};
  return MODELINFO::MODEL.SPECIESNAME(species).trimmed();
}

// The mantissa without the trailing zeros of its fraction, and without its
// point when nothing is left after it.
std::string WithoutTrailingZeros(std::string mantissa) {
  // Without a point the zeros are part of the number and must stay. With one, "1.500" becomes
  // "1.5" and "2.000" becomes "2"; the point itself stops the stripping.
  if (mantissa.find('.') == std::string::npos) return mantissa;
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  return mantissa;
}

// The run a synthetic-boundary fraction is named for: its own, or for a
// fraction that all runs share (identifier without a run) the first
// synthetic-boundary run, whose values the fit's set-up gave it.
int32_t SyntheticBoundaryRun(int32_t run) {
  if (run > 0) return run;
  for (int32_t r = 1; r <= std::min(RUNINFO::NRUNS.load(), brunvel::kMaxRuns); ++r)
    if (RUNINFO::SBSTART(r) != 0) return r;
  // With no synthetic-boundary run among the runs, the name falls back to run 1.
  return 1;
}

std::string LoadConcentrationName(const PARAMETERDATATYPE& record, int32_t run, int32_t index) {
  const std::string units = record.CONCUNITS == 1 ? "mol/L" : record.CONCUNITS == 0 ? "g/L" : "";
  std::string text = "Load concentration ";
  // Calculation type 3 names a ratio to species 1 instead of a concentration.
  if (record.CALCTYPE == 3) {
    text += units + " ratio " + SpeciesName(index) + "/" + SpeciesName(1);
  } else {
    text += "(" + units + ") of " + SpeciesName(index);
  }
  if (run > 0) {
    text += ", run " + Number(run);
    // The range test guards the SBSTART lookup, as the run number comes from the ID.
    if (run <= brunvel::kMaxRuns && RUNINFO::SBSTART(run) != 0) text += " [SB]";
  }
  return text;
}

// A per-species parameter: the model's name of its type and the species.
std::string SpeciesParameterName(const PARAMETERDATATYPE& record, int32_t run, int32_t index) {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  std::string typeName;
  // The first slot whose type matches supplies the name.
  for (int32_t slot = 1; slot <= std::clamp(model.PARPERSPECIES, 0, brunvel::kMaxSpeciesParameters); ++slot) {
    if (model.PTYPE(slot) == record.PTYPE) {
      typeName = model.SPECIESPARAMETERNAME(slot).trimmed();
      break;
    }
  }
  std::string text = typeName + " of " + SpeciesName(index);
  // Only type 6 names its run here; run 0 means the value is shared by all runs.
  if (record.PTYPE == 6) text += run == 0 ? " in all runs" : " in run " + Number(run);
  return text;
}

}  // namespace

std::string ESCAPEBACKSLASHES(const int32_t& n, std::string_view text) {
  std::string result;
  result.reserve(text.size() * 2);
  for (const char c : text) {
    result += c;
    if (c == '\\') result += '\\';
  }
  // The limit n counts characters after doubling, and a negative n gives an empty text.
  result.resize(std::min(result.size(), static_cast<size_t>(std::max(n, 0))));
  return result;
}

std::string ParameterValueText(double value, int32_t width, int32_t digits, bool richText) {
  if (value == NO_VALUE) return "[none]";
  // Exponent form needs digits + 7 places: sign, leading digit, point and a four-character
  // exponent besides the digits. With 4 digits, width 11 gives ES11.4 and width 10 falls back to
  // F10.4.
  const bool fixed = width < digits + 7;
  const std::string format = (fixed ? "(F" : "(ES") + Number(width) + "." + Number(digits) + ")";
  std::string text = std::string(brunvel::BlanksTrimmed(FortranWrite(format, value)));
  const size_t e = text.find('E');
  if (fixed || e == std::string::npos) return text;
  const std::string mantissa = text.substr(0, e);
  // Reading the exponent as a number drops its plus sign and leading zeros. 1500 in ES12.4 is
  // "1.5000E+03": plain text gives "1.5e3", while rich text keeps "1.5000" and raises the 3.
  const int exponent = std::atoi(text.c_str() + e + 1);
  const std::string shown = richText ? mantissa : WithoutTrailingZeros(mantissa);
  if (exponent == 0) return shown;
  return richText ? shown + "\\.10\\^" + std::to_string(exponent) + "\\-" : shown + "e" + std::to_string(exponent);
}

void PARAMETERVALUETEXT(brunvel::FixedText<40>& field, const double& value, const int32_t& width,
                        const int32_t& digits) {
  // Report type 0 selects the rich text form.
  field = ParameterValueText(value, width, digits, DATAXFERCONTROL::XF_OPARREPT.TYPE == 0);
}

std::string PARAMETERNAMETEXT(const int32_t& width, const PARAMETERDATATYPE& record) {
  // The ID holds run * 1000 + index: 2003 is run 2, index 3, and 5 is run 0, index 5.
  const int32_t run = record.ID / 1000;
  const int32_t index = record.ID % 1000;
  std::string text;
  switch (record.PTYPE) {
    case 1:
      text = "Temperature (deg K) for run " + Number(run);
      break;
    case 2:
      text = "Viscosity ratio for run " + Number(run);
      break;
    case 3:
      // Converted so that the superscript three is a single byte, which the width cut below cannot
      // split.
      text = Windows1252FromUtf8("Density (g/cm³) for run ") + Number(run);
      break;
    case 7:
      text = LoadConcentrationName(record, run, index);
      break;
    case 9:
      text = "\\iy\\n\\_offset\\- for run " + Number(run);
      break;
    case 10:
      text = "\\ik\\n\\_f\\- for reaction " + Number(index);
      break;
    case 11:
      text = "\\ik\\n\\_r\\- for reaction " + Number(index);
      break;
    case 12:
      text = "\\iK\\n\\_eq\\- for reaction " + Number(index);
      break;
    case 16:
      text = "\\ir\\n\\_meniscus\\- for run " + Number(run);
      break;
    case 17:
      text = "\\ir\\n\\_base\\- for run " + Number(run);
      break;
    case 41:
      text = "Compressibility (1/Ba) for run " + Number(run);
      break;
    case 42:
      text = "Synthetic boundary " + SpeciesName(index) + "/" + SpeciesName(1) + " for run " +
             Number(SyntheticBoundaryRun(run));
      break;
    default:
      text = SpeciesParameterName(record, run, index);
      break;
  }
  // The width counts the markup codes as well as the visible characters, and a negative width
  // gives an empty text.
  text.resize(std::min(text.size(), static_cast<size_t>(std::max(width, 0))));
  return text;
}
