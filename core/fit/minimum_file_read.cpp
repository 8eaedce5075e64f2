// Reading minimum files back into the observed-data arrays with Monte Carlo noise.
#include "core/fit/minimum_file_read.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/number_text.h"
#include "core/fit/report/minimum_file_name.h"

namespace FITDATA {

namespace {

// Columns of a data line: three skipped, the point index in the next five,
// then groups of radius (10), observed, calculated and deviation (15 each).
constexpr size_t kIndexStart = 3;
constexpr size_t kIndexWidth = 5;
constexpr size_t kGroupStart = 8;
constexpr size_t kGroupWidth = 55;
constexpr size_t kCalcOffset = 25;
constexpr size_t kFieldWidth = 15;

// A separator line: its first seven characters (blank-padded) are blanks or '#'.
bool IsSeparator(std::string_view line) {
  for (size_t i = 0; i < 7 && i < line.size(); ++i)
    if (line[i] != ' ' && line[i] != '#') return false;
  return true;
}

bool Holds(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

int32_t Occurrences(std::string_view line, std::string_view word) {
  int32_t count = 0;
  for (size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + word.size())) ++count;
  return count;
}

// What the brief form writes in place of a wavelength's heading.
constexpr std::string_view kBriefMark = "residuals have been omitted";

// A field of a formatted read: blanks read as 0, and an exponent may stand
// without its letter ("1.5-100"), as the writer gives three-digit exponents.
std::optional<double> RealField(std::string_view line, size_t start) {
  if (start >= line.size()) return 0.0;
  std::string field(brunvel::BlanksTrimmed(line.substr(start, kFieldWidth)));
  if (field.empty()) return 0.0;
  for (char& c : field)
    if (c == 'D' || c == 'd') c = 'E';
  for (size_t i = 1; i < field.size(); ++i) {
    const char before = field[i - 1];
    if ((field[i] == '+' || field[i] == '-') && before != 'E' && before != 'e') {
      field.insert(i, 1, 'E');
      break;
    }
  }
  return brunvel::ParseDoubleC(field);
}

std::optional<long long> IndexField(std::string_view line) {
  if (line.size() <= kIndexStart) return std::nullopt;
  return brunvel::ParseIntegerC(line.substr(kIndexStart, kIndexWidth));
}

// The observed table of the fit's kind, (point, wavelength, pair or scan, run).
brunvel::AllocatableArray<double, 4>& Target() {
  return FITINFO::EQUILIBRIUMFIT != 0 ? SCANDATA::SCANSEQ : SCANDATA::OBS;
}

class RunReader {
 public:
  RunReader(const std::string& path, size_t limit) : limit_(limit) {
    int error = 0;
    brunvel::RegularFileOpen(file_, path, error);
  }

  bool opened() const { return file_.is_open(); }

  // The next line; false at the end of the file or on a line beyond the limit.
  bool next(std::string& line) {
    if (!std::getline(file_, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > limit_) {
      tooLong_ = true;
      return false;
    }
    return true;
  }
  bool tooLong() const { return tooLong_; }

 private:
  std::ifstream file_;
  size_t limit_;
  bool tooLong_ = false;
};

// Shows the offending line under the caption "Error n reading minimum file",
// n the check: the multi-wavelength mark and the line after it (1, 2);
// between two wavelengths the separator, its mark, the heading's separator and
// its "Radius" (3 to 6).
void MismatchShow(int number, const std::string& line) {
  brunvel::CoreMessageShow(brunvel::PromptIcon::Error, line,
                           "Error " + std::to_string(number) + " reading minimum file");
}

std::string ShortestNumber(double value) { return brunvel::FormatNumberShortestC(value); }

// The listing of debug output 11 for one wavelength of a run after its noise.
void ListingWrite(int32_t iFit, int32_t run, int32_t w, int32_t n, int32_t lo, int32_t hi, double sigma, double noise,
                  const std::vector<double>& lastDeviates) {
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  auto& values = Target();
  const double nm = SCANDATA::WAVELENGTHS.allocated() ? SCANDATA::WAVELENGTHS(w, run) / 10.0 : 0.0;
  std::string text = brunvel::FortranWrite(
      "(A,I0,A,I0,A,F0.1,5X,A,A,A,A)", equilibrium ? "Equilibrium scans for fit " : "Difference curves for fit ", iFit,
      " run ", run, " Wavelength ", nm, "Monte Carlo std dev=", ShortestNumber(sigma),
      "  Noise std dev=", ShortestNumber(noise));
  for (int32_t s = 1; s <= n; ++s) {
    text += std::string("\n") + (equilibrium ? "Scan " : "Scan pair ") + std::to_string(s) + "     " +
            (equilibrium ? "Noise added this scan=" : "Noise=") +
            ShortestNumber(noise * lastDeviates[static_cast<size_t>(s - 1)]);
    text += std::string("\n      ") + (equilibrium ? "Scan+noise" : "delta-c+noise");
    for (int32_t k = lo; k <= hi; ++k) text += '\n' + brunvel::FortranWrite("(I4,2X,ES13.6)", k, values(k, w, s, run));
  }
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(11), text);
}

MinimumFileReadResult Failure(int32_t status, int32_t run, const std::string& path, const std::string& what) {
  MinimumFileReadResult result;
  result.status = status;
  result.run = run;
  result.path = path;
  result.message = "The Monte Carlo data of run " + std::to_string(run) + " cannot be made: its minimum file " + what +
                   ".\nFile = " + path;
  return result;
}

}  // namespace

MinimumFileReadResult MINIMUMFILE_READ(const int32_t& iFit) {
  if (SCANDATA::OBS.allocated()) SCANDATA::OBS.fill(-1e50);
  if (SCANDATA::SCANSEQ.allocated()) SCANDATA::SCANSEQ.fill(-2e50);
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  auto& values = Target();
  const double sigma = FITINFO::MONTECARLOSTDDEV;
  const double noise = equilibrium ? sigma : sigma * 1.4142135623730951;
  const bool listing = CLAVERIEINFO::DEBUGOUTPUTENABLED(11) != 0;

  for (int32_t run = 1; run <= RUNINFO::NRUNS.load(); ++run) {
    const std::string path = MINFILENAME(run);
    const int32_t n = equilibrium ? RUNINFO::NSCANS(run) : RUNINFO::NSCANS(run) / 2;
    RunReader file(path, MinimumFileLineLimit(n));
    if (!file.opened()) return Failure(kMinimumFileMissing, run, path, "cannot be opened");
    const auto ended = [&] {
      return file.tooLong() ? Failure(kMinimumFileBadLine, run, path, "holds a line that is too long")
                            : Failure(kMinimumFileShort, run, path, "ends early");
    };

    std::string line;
    do {
      if (!file.next(line)) return ended();
    } while (!IsSeparator(line));

    const bool multi = RUNINFO::ISMULTIWL(run) != 0;
    if (Holds(line, "MWL") || multi) {
      if (Holds(line, "MWL") != multi) MismatchShow(1, line);
      if (!file.next(line)) return ended();
      if (!IsSeparator(line)) MismatchShow(2, line);
    }
    // A brief file, or a full one listing only some pairs, has no curves to give.
    if (Holds(line, kBriefMark) || (Holds(line, "Radius") && Occurrences(line, "Radius") < n))
      return Failure(kMinimumFileIncomplete, run, path, "does not list every pair or scan of the run");

    int32_t lo = std::numeric_limits<int32_t>::max();
    int32_t hi = std::numeric_limits<int32_t>::min();
    for (int32_t s = 1; s <= n; ++s) {
      lo = std::min(lo, RUNINFO::NSTART(s, run));
      hi = std::max(hi, RUNINFO::NCUTOFF(s, run));
    }
    const int32_t nwl = RUNINFO::NWL(run);
    const bool fits = values.allocated() && run <= values.extent(4) && n <= values.extent(3) &&
                      nwl <= values.extent(2) &&
                      (hi < lo || (lo >= 1 && hi <= std::min<int64_t>(values.extent(1), SCANDATA::MAXRADII)));
    if (!fits) return Failure(kMinimumFileOutsideRun, run, path, "does not fit the run's data arrays");

    for (int32_t w = 1; w <= nwl; ++w) {
      for (int32_t count = 0; hi >= lo && count <= hi - lo; ++count) {
        if (!file.next(line)) return ended();
        // The writer lists every point once, in order: a point out of turn
        // would leave another unread, holding no data.
        const std::optional<long long> k = IndexField(line);
        if (!k || *k != lo + count)
          return Failure(kMinimumFileBadLine, run, path, "holds a line without a point of the run: \"" + line + "\"");
        for (int32_t s = 1; s <= n; ++s) {
          const std::optional<double> calc =
              RealField(line, kGroupStart + kGroupWidth * static_cast<size_t>(s - 1) + kCalcOffset);
          if (!calc)
            return Failure(kMinimumFileBadLine, run, path, "holds a value that cannot be read: \"" + line + "\"");
          values(static_cast<int32_t>(*k), w, s, run) = *calc;
        }
      }
      if (w < nwl) {
        if (!file.next(line)) return ended();
        if (!IsSeparator(line)) MismatchShow(3, line);
        if (!Holds(line, "MWL")) MismatchShow(4, line);
        if (!file.next(line)) return ended();
        if (!IsSeparator(line)) MismatchShow(5, line);
        if (!Holds(line, "Radius")) MismatchShow(6, line);
      }
    }

    std::vector<double> z(static_cast<size_t>(std::max(n, 0)));
    for (int32_t w = 1; w <= nwl; ++w) {
      for (int32_t k = lo; k <= hi; ++k) {
        for (double& deviate : z) {
          float x = 0.0f;
          GAUSSIANDEVIATE(x);
          deviate = x;
        }
        for (int32_t s = 1; s <= n; ++s) values(k, w, s, run) += noise * z[static_cast<size_t>(s - 1)];
      }
      if (listing && hi >= lo) ListingWrite(iFit, run, w, n, lo, hi, sigma, noise, z);
    }
  }
  return {};
}

}  // namespace FITDATA
