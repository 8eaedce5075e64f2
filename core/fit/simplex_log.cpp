// The simplex log.
#include "core/fit/simplex_log.h"

#include <algorithm>
#include <string>

#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/minimiser_records.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// Writes the progress of a minimisation to one text unit. The open call sets open_ only when SXLOG
// is on, and the writing methods return at once without it, so callers need no test of their own.
// Listings read the shared PARAMS and FUNCVALUE, whereas step and newPoint print the point they
// are given, which need not be in the simplex.
std::string E15(double v) { return FortranWrite("(ES15.7)", v); }

std::string Numbers(std::span<const double> values) {
  std::string text;
  for (double v : values) text += E15(v);
  return text;
}

void Write(const std::string& line) { UNITTABLE::UnitWrite(MINIMISERS::kSimplexLogUnit, line); }

}  // namespace

void SimplexLog::open() {
  if (FITINFO::SXLOG == 0) return;
  UNITTABLE::UNIT_OPEN(MINIMISERS::kSimplexLogUnit, OUTPUTFILEPATH("_SimplexLog", false, ".txt"), "Simplex details",
                       "WRITE", "UNKNOWN", "APPEND");
  open_ = true;
  // At most two lines are taken, even from a longer output header.
  const int32_t lines = std::min(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2);
  if (lines <= 0) Write("");
  for (int32_t i = 1; i <= lines; ++i) Write(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  Write("SimplexLog.txt for the fit starting " + CORETEXTS::DATETIME_TEXT().str());
}

void SimplexLog::close() {
  if (!open_) return;
  UNITTABLE::UNIT_CLOSE(MINIMISERS::kSimplexLogUnit);
  open_ = false;
}

void SimplexLog::SIMPLEXLIST(std::string_view tag, int32_t vertices, int32_t iteration) {
  using namespace COMMON_PARAMETERS;
  if (!open_) return;
  const int32_t n = vertices - 1;
  const char first = tag.empty() ? ' ' : tag.front();
  for (int32_t j = 1; j <= vertices; ++j) {
    // The prefix is 1 + 4 + 3 + 6 = 14 characters wide, which the 14 blanks of a continuation line
    // match.
    std::string block = std::string(1, first) + FortranWrite("(I4,I3)", iteration, j) + std::string(6, ' ');
    for (int32_t k = 1; k <= n + 1; ++k) {
      // The criterion value is the last number and wraps like the others: n = 7 puts it alone on a
      // second line.
      if (k > 1 && (k - 1) % 7 == 0) block += "\n" + std::string(14, ' ');
      block += E15(k <= n ? PARAMS(k, j) : FUNCVALUE(j));
    }
    Write(block);
  }
}

void SimplexLog::step(std::string_view kind, std::string_view word, std::span<const double> point, double value) {
  if (!open_) return;
  // Cutting and padding to 8 characters keeps the points of one kind of step aligned.
  std::string padded(word.substr(0, 8));
  padded.resize(8, ' ');
  Write(std::string(kind) + padded + ": P**:" + Numbers(point) + "  y**=" + E15(value));
}

void SimplexLog::newPoint(int32_t j, std::span<const double> point, double value) {
  if (!open_) return;
  Write("New point " + FortranWrite("(I2)", j) + ":  " + Numbers(point) + "  y**=" + E15(value));
}

}  // namespace brunvel
