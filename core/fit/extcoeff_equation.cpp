// Evaluates one extinction-coefficient equation over the wavelengths of its run.
#include "core/fit/extcoeff_equation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/records/control_handover_records.h"
#include "core/data/values/eqn_value_record.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace {

constexpr int32_t kTextLength = 200;
constexpr int32_t kRealType = 2;

// One e(run, species) in the text: [begin, end) from its "e" to past its ")".
struct Reference {
  size_t begin, end;
  int32_t run, species;
};

// The integer a free-format read takes from the start of the text (0 when none).
int32_t LeadingInteger(std::string_view text) {
  const std::string copy(text);
  return static_cast<int32_t>(std::strtol(copy.c_str(), nullptr, 10));
}

std::vector<Reference> References(std::string_view text) {
  std::vector<Reference> refs;
  for (size_t at = text.find("e("); at != std::string_view::npos; at = text.find("e(", at + 2)) {
    // "e(" ending a longer name (Kde(1,2)) is that name's, not a coefficient.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0 || text[at - 1] == '_')) continue;
    const size_t comma = text.find(',', at + 2);
    const size_t close = text.find(')', at + 2);
    if (comma == std::string_view::npos || close == std::string_view::npos || comma > close) {
      refs.push_back({at, close == std::string_view::npos ? text.size() : close + 1, 0, 0});
      continue;
    }
    refs.push_back({at, close + 1, LeadingInteger(text.substr(at + 2, comma - at - 2)),
                    LeadingInteger(text.substr(comma + 1, close - comma - 1))});
  }
  return refs;
}

// The reference names a run and species of the fit that the coefficient table holds.
bool Known(const Reference& ref) {
  const auto& e = COMMON_SPECIES::EXTCOEFF;
  return ref.run >= 1 && ref.run <= RUNINFO::NRUNS && ref.species >= 1 && ref.species <= COMMON_SPECIES::NSPECIES &&
         e.allocated() && ref.species <= e.ubound(1) && ref.run <= e.ubound(3) &&
         RUNINFO::NWL(ref.run) <= e.ubound(2);
}

bool Inside(const Reference& ref, int32_t wavelength) { return Known(ref) && wavelength <= RUNINFO::NWL(ref.run); }

int32_t Evaluate(const std::string& text, EqnValueRecord& result) {
  int32_t position = 1;
  char message[kTextLength];
  return brunvel::CoreEqnValueOf(text, 1, position, result, message, kTextLength);
}

}  // namespace

int32_t EXTCOEFF_EQUATION_EVALUATE(std::string_view text) {
  const std::vector<Reference> refs = References(text);
  const size_t equals = text.find('=');
  if (refs.empty() || equals == std::string_view::npos || refs.front().begin > equals) return 1;
  const Reference& left = refs.front();
  EqnValueRecord result;
  if (!Known(left)) {
    // Let the evaluator report the reference it cannot resolve.
    return Evaluate("z=" + std::string(text.substr(left.begin, left.end - left.begin)) + "@", result);
  }
  const std::string rhs = std::string(brunvel::TrailingBlanksTrimmed(text.substr(equals + 1)));
  const size_t offset = equals + 1;
  int32_t answer = 1;
  for (int32_t w = 1; w <= RUNINFO::NWL(left.run); ++w) {
    std::string work = rhs;
    for (size_t k = refs.size(); k-- > 1;) {
      const Reference& ref = refs[k];
      if (ref.begin < offset || !Inside(ref, w)) continue;
      const std::string value = std::string(brunvel::TrailingBlanksTrimmed(
          brunvel::FortranWrite("(ES23.16)", COMMON_SPECIES::EXTCOEFF(ref.species, w, ref.run))));
      work.replace(ref.begin - offset, std::min(ref.end, offset + rhs.size()) - ref.begin, value);
    }
    if (Evaluate("z=" + work + "@", result) == 2) answer = 2;
    COMMON_SPECIES::EXTCOEFF(left.species, w, left.run) = result.type == kRealType ? result.real() : NO_VALUE;
    if (answer == 2) break;
  }
  SIMULATEDOUTPUT::EXTCOEFFDERIVED(left.species, left.run) = -1;
  return answer;
}
