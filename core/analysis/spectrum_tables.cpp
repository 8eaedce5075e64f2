// Spectrum look-up, the reading of a run's spectrum files and the check of what they gave.
#include "core/analysis/spectrum_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/ext_coeff_reference.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/text_formats.h"

namespace SPECTRUMTABLES {
namespace {

using Table = std::array<KEYEDVALUE, kSpectrumEntries>;

// Sixteen decimals give 17 significant digits, enough to identify a double exactly in the trace.
std::string Wide(double v) { return brunvel::FortranWrite("(ES23.16)", v); }

// The path held in a fixed field, up to its terminator or trailing blanks.
std::string FieldPath(std::string_view field) {
  // Room for 260 characters and the terminator, the same size as the path fields passed in.
  std::array<char, 261> buffer{};
  TEXTFORMATS::FSTRING_TO_CSTRING(buffer.data(), field, static_cast<int32_t>(buffer.size()));
  return std::string(buffer.data());
}

// Reads a spectrum file; returns the reader's code (0 read, with n records).
int32_t SpectrumRead(const std::string& path, Table& table, int32_t& n) {
  // A missing reader service gives -2. On any non-zero code n stays 0, so callers can go on to
  // sort and look up an empty table; on success the count is clamped so that later spans stay
  // inside the array.
  const auto& read = brunvel::runDataServices().spectrumFileRead;
  n = 0;
  if (!read) return -2;
  int32_t lowest = 0;
  int32_t count = 0;
  const int32_t code = read(path, count, table, lowest);
  if (code == 0) n = std::clamp(count, 0, kSpectrumEntries);
  return code;
}

// Sorts only the n records just read. The table is reused from file to file, and the entries
// behind n may belong to an earlier one.
void SortFirst(Table& table, int32_t n) {
  KEYINDEX_QUICKSORT(std::span<KEYEDVALUE>(table.data(), static_cast<size_t>(n)));
}

// The number of wavelength columns that can be read for the run: its own count, cut to the array's
// extent, or 0 when the array is not there or has no such run. A loop up to this number may index
// WAVELENGTHS without further checks.
int32_t Columns(int32_t run) {
  const auto& wl = SCANDATA::WAVELENGTHS;
  if (!wl.allocated() || run > wl.extent(2)) return 0;
  return static_cast<int32_t>(std::min<int64_t>(RUNINFO::NWAVELENGTHS(run), wl.extent(1)));
}

// Column and run are tested only against their upper ends, because the callers count both from 1.
bool ExtCoeffRoom(int32_t species, int32_t column, int32_t run) {
  const auto& e = COMMON_SPECIES::EXTCOEFF;
  return e.allocated() && species >= 1 && species <= e.extent(1) && column <= e.extent(2) && run <= e.extent(3);
}

// The failure trace of a species or noise file.
void ReadFailureTrace(int32_t code, int32_t species, const std::string& path, std::string_view field,
                      const KEYEDVALUE& first) {
  // Shows the path as passed to the reader beside the raw field up to its first null, so a
  // difference made by trimming is visible. The first record shows whether the reader got as far
  // as replacing the marker that SlotRead put there.
  brunvel::CoreTrace("\nCellDataRead_ExtCoeff error%code=" + std::to_string(code) +
                     " iSpecies=" + std::to_string(species) + " nSpecies=" + std::to_string(COMMON_SPECIES::NSPECIES) +
                     " path=\"" + path + "\" ecPath=\"" + std::string(field.substr(0, field.find('\0'))) + "\" e(1)=(" +
                     Wide(first.VALUE) + std::to_string(first.KEY) + ")");
}

// The standard-deviation file of a type-4 run, sorted, into WLSTDDEV; a
// failed or empty file leaves every column 0.0 and is a failure of species -1.
void StdDevRead(int32_t run, Table& table, std::array<int32_t, 4>& status) {
  const RUNINFO::CELLWEIGHTTYPE& weight = RUNINFO::cellWeight(run);
  // Without a type-4 weight or a file name, WLSTDDEV and the status stay as they are.
  if (weight.type != 4 || weight.stdDevFile[0] == '\0') return;
  const std::string path(weight.stdDevFile, std::find(weight.stdDevFile, weight.stdDevFile + 260, '\0'));
  int32_t n = 0;
  const int32_t code = SpectrumRead(path, table, n);
  status[3] = code;
  // A failure is recorded but does not stop the routine: n is 0, so the store below writes 0.0 to
  // each column and old deviations cannot linger. The slots read afterwards put their own code in
  // word 4, and a failing slot replaces all four words.
  if (code != 0) status = {2, run, kStdDevFileSpecies, code};
  SortFirst(table, n);
  SPECTRUM_STORE(run, n, 0, table, 3);
}

// Reads one slot's file and stores it; false (status set) on a failure.
bool SlotRead(int32_t run, int32_t slot, std::span<char> field, int32_t target, Table& table,
              std::array<int32_t, 4>& status) {
  const std::string path = FieldPath(std::string_view(field.data(), field.size()));
  // A recognisable marker in the first record, so that the failure trace tells an untouched table
  // from a partly read one.
  table[0] = {123456.0, 789};
  int32_t n = 0;
  const int32_t code = SpectrumRead(path, table, n);
  status[3] = code;
  if (code != 0) {
    status = {2, run, slot, code};
    ReadFailureTrace(code, slot, path, std::string_view(field.data(), field.size()), table[0]);
    return false;
  }
  SortFirst(table, n);
  SPECTRUM_STORE(run, n, slot, table, target);
  auto& ref = COMMON_SPECIES::EXTCOEFFREF;
  // The coefficient at the species' reference wavelength is taken here, while the sorted table
  // still holds this species' file. Slot 0 is the noise spectrum and has no reference entry.
  if (slot >= 1 && ref.allocated() && slot <= ref.extent(1))
    ref(slot).VALUE = SPECTRUM_VALUEAT(table, n, ref(slot).WAVELENGTH);
  return true;
}

// A wavelength of run r's table as the user reads it ("270.0 nm").
std::string WavelengthWords(int32_t column, int32_t run) {
  const auto& wl = SCANDATA::WAVELENGTHS;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f nm", wl(column, run) / 10.0);
  return text;
}

// One missing or unusable value: what the user is told, and its trace line.
struct UnusableValue {
  std::string words;
  std::string trace;
};

// Traces every missing coefficient and unusable standard deviation of run r
// and shows them in one box: first in words (species, wavelength, file), then
// the trace lines of the first entries.
void Check(int32_t run) {
  std::vector<UnusableValue> bad;
  const int32_t columns = Columns(run);
  for (int32_t k = 1; k <= COMMON_SPECIES::NSPECIES; ++k) {
    // A path that begins with '[' is not read as a file, so its coefficients are not checked as
    // file values either.
    if (RUNINFO::EXTCOEFFPATH(k, run)[0] == '[') continue;
    for (int32_t l = 1; l <= columns; ++l) {
      // A coefficient without room in the array becomes NaN and is reported as unusable instead of
      // being read out of bounds.
      const double v = ExtCoeffRoom(k, l, run) ? COMMON_SPECIES::EXTCOEFF(k, l, run) : NAN;
      // Exactly 0.0 is what the look-up gives outside a file's wavelength range, so it counts as
      // missing. The limits -1 and 100 themselves pass, as do small negative values.
      if (v == 0.0 || v < -1.0 || v > 100.0 || std::isnan(v)) {
        bad.push_back({"Species " + COMMON_SPECIES::SPECIESNAME(k).trimmed() +
                           " has no usable extinction coefficient at " + WavelengthWords(l, run) +
                           " in its spectrum file " + FieldPath(RUNINFO::EXTCOEFFPATH(k, run).view()) + ".",
                       "CellDataRead_ExtCoeff badCount=" + std::to_string(bad.size() + 1) +
                           " iSpecies=" + std::to_string(k) + " iWL=" + std::to_string(l) +
                           " extCoeff(iSpecies, iWL, " + std::to_string(run) + ")=" + Wide(v)});
      }
    }
  }
  const RUNINFO::CELLWEIGHTTYPE& weight = RUNINFO::cellWeight(run);
  const auto& sd = SCANDATA::WLSTDDEV;
  if (weight.type == 4 && sd.allocated() && run <= sd.extent(2)) {
    const std::string path(weight.stdDevFile, std::find(weight.stdDevFile, weight.stdDevFile + 260, '\0'));
    for (int32_t l = 1; l <= std::min<int64_t>(columns, sd.extent(1)); ++l) {
      const double v = sd(l, run);
      // Written as a negation so that NaN is caught together with zero and negative values.
      if (!(v > 0.0))
        bad.push_back({"There is no usable standard deviation at " + WavelengthWords(l, run) +
                           " in the standard-deviation file " + path + ".",
                       "CellDataRead_StdDev badCount=" + std::to_string(bad.size() + 1) + " iWL=" + std::to_string(l) +
                           " stdDev(iWL, " + std::to_string(run) + ")=" + Wide(v)});
    }
  }
  if (bad.empty()) return;
  // The trace gets every entry, the box only the first few. With seven bad values the box holds
  // five descriptions and five trace lines, each group followed by "...", and still states the
  // total of 7.
  const size_t shown = std::min(bad.size(), static_cast<size_t>(kCheckBoxEntries));
  std::string words, traces;
  for (size_t i = 0; i < bad.size(); ++i) {
    brunvel::CoreTrace("\n" + bad[i].trace);
    if (i >= shown) continue;
    words += bad[i].words + "\n";
    traces += "\n" + bad[i].trace;
  }
  const std::string more = bad.size() > shown ? "\n..." : "";
  brunvel::CoreMessageShow(brunvel::PromptIcon::Error,
                           words + more + "\n" + std::to_string(bad.size()) + " missing or unusable values in run " +
                               std::to_string(run) + ":" + traces + more,
                           "Error, missing extinction coeff");
}

}  // namespace

// Scans for the first key not below the wavelength, so the records must be sorted; among equal
// keys the first one wins. An empty table ends at once with 0.0.
double SPECTRUM_VALUEAT(std::span<const KEYEDVALUE> table, int32_t n, int32_t wavelength) {
  const int32_t count = std::clamp<int64_t>(n, 0, static_cast<int64_t>(table.size()));
  int32_t i = 0;
  while (i < count && table[static_cast<size_t>(i)].KEY < wavelength) ++i;
  if (i == count) return 0.0;
  const KEYEDVALUE& hi = table[static_cast<size_t>(i)];
  if (hi.KEY == wavelength) return hi.VALUE;
  if (i == 0) return 0.0;
  const KEYEDVALUE& lo = table[static_cast<size_t>(i - 1)];
  // The tests above leave lo.KEY < wavelength < hi.KEY, so the divisor is positive. With 0.4 at
  // 2600 and 0.8 at 2700, wavelength 2625 gives f = 0.25 and the value 0.5.
  const double f = static_cast<double>(wavelength - lo.KEY) / static_cast<double>(hi.KEY - lo.KEY);
  return (1.0 - f) * lo.VALUE + f * hi.VALUE;
}

// Looks the table up once per column and drops the value silently where the target array has no
// room. NOISEYSTDDEV has no run index, so a store for another run overwrites it.
void SPECTRUM_STORE(int32_t run, int32_t n, int32_t species, std::span<const KEYEDVALUE> table, int32_t target) {
  const int32_t columns = Columns(run);
  for (int32_t l = 1; l <= columns; ++l) {
    const double v = SPECTRUM_VALUEAT(table, n, SCANDATA::WAVELENGTHS(l, run));
    if (target == 1 && l <= CLAVERIEINFO::NOISEYSTDDEV.size()) {
      CLAVERIEINFO::NOISEYSTDDEV(l) = v;
    } else if (target == 2 && ExtCoeffRoom(species, l, run)) {
      COMMON_SPECIES::EXTCOEFF(species, l, run) = v;
    } else if (target == 3 && SCANDATA::WLSTDDEV.allocated() && l <= SCANDATA::WLSTDDEV.extent(1) &&
               run <= SCANDATA::WLSTDDEV.extent(2)) {
      SCANDATA::WLSTDDEV(l, run) = v;
    }
  }
}

// Terminates the path fields, reads the standard deviations and then the slots, checks the result
// and resamples last. Words 2 and 3 of the status are written only on a failure, so they mean
// nothing while word 1 is 0.
void DECONVOLVESPECTRA(int32_t run, std::array<int32_t, 4>& status, int32_t noCheck) {
  status[0] = 0;
  status[3] = 0;
  if (run < 1 || run > brunvel::kMaxRuns) return;
  const int32_t nSpecies = std::min(COMMON_SPECIES::NSPECIES, brunvel::kMaxSpecies);
  auto table = std::make_unique<Table>();
  // The noise path is shared by the runs, so it is terminated only with run 1; the coefficient
  // paths belong to a run and are terminated each time.
  if (run == 1) TEXTFORMATS::FSTRING_TERMINATE(std::span<char>(RUNINFO::NOISESPECTRUMPATH.data(), 261), 260);
  for (int32_t k = 1; k <= nSpecies; ++k)
    TEXTFORMATS::FSTRING_TERMINATE(std::span<char>(RUNINFO::EXTCOEFFPATH(k, run).data(), 261), 260);
  const bool simulation = FITINFO::SIMULATION != 0;
  auto& ref = COMMON_SPECIES::EXTCOEFFREF;
  if (simulation && ref.allocated() && SCANDATA::WAVELENGTHS.allocated() && SCANDATA::WAVELENGTHS.size() > 0) {
    // Integer division cuts the first wavelength down to a whole nanometre: 2806 becomes 2800.
    // This has to precede the slot loop, because SlotRead evaluates each species at this
    // reference.
    const int32_t reference = SCANDATA::WAVELENGTHS(1, 1) / 10 * 10;
    for (auto& entry : ref) entry.WAVELENGTH = reference;
  }
  StdDevRead(run, *table, status);
  for (int32_t slot = 0; slot <= nSpecies; ++slot) {
    if (slot == 0) {
      if (!simulation) continue;
      // A simulation without a noise file uses the one constant deviation for each column.
      if (FieldPath(RUNINFO::NOISESPECTRUMPATH.view()).empty()) {
        for (int32_t l = 1; l <= std::min<int64_t>(RUNINFO::NWAVELENGTHS(run), CLAVERIEINFO::NOISEYSTDDEV.size()); ++l)
          CLAVERIEINFO::NOISEYSTDDEV(l) = DATAXFERCONTROL::XF_NOISESTDDEV;
        continue;
      }
    }
    auto& field = slot == 0 ? RUNINFO::NOISESPECTRUMPATH : RUNINFO::EXTCOEFFPATH(slot, run);
    if (field[0] == '[') continue;
    // The first failing slot ends the loop, so later species keep the coefficients they had. The
    // check below still runs and judges whatever the arrays then hold.
    if (!SlotRead(run, slot, std::span<char>(field.data(), 261), slot == 0 ? 1 : 2, *table, status)) break;
  }
  // The check comes before the resampling, because it pairs coefficient columns with WAVELENGTHS,
  // and that pairing is gone once the columns stand for whole nanometres.
  if (noCheck == 0) Check(run);
  if (simulation && FITINFO::SIMULATIONWRITESSCANS != 0 && RUNINFO::ISMULTIWL(1) == 3) EXTCOEFF_NMRESAMPLE();
}

// Finds the whole nanometres among run 1's wavelengths, computes a coefficient for each in a
// buffer and then overwrites the leading columns. WAVELENGTHS itself keeps its original entries.
void EXTCOEFF_NMRESAMPLE() {
  const auto& wl = SCANDATA::WAVELENGTHS;
  auto& ext = COMMON_SPECIES::EXTCOEFF;
  if (!wl.allocated() || !ext.allocated() || wl.extent(2) < 1) return;
  const int32_t nSpecies = static_cast<int32_t>(std::min<int64_t>(COMMON_SPECIES::NSPECIES, ext.extent(1)));
  const int64_t columns = std::min(wl.extent(1), ext.extent(2));
  std::vector<int32_t> whole;   // u(j): whole nanometres in tenths
  std::vector<int32_t> column;  // c(j): the first column of each
  for (int32_t c = 1; c <= columns; ++c) {
    const int32_t u = wl(c, 1) / 10 * 10;
    // Compares only with the last entry, so wavelengths of the same nanometre must be adjacent.
    // 2801, 2804, 2812 give 2800 from column 1 and 2810 from column 3.
    if (whole.empty() || whole.back() != u) {
      whole.push_back(u);
      column.push_back(c);
    }
  }
  const size_t m = whole.size();
  const auto& ref = COMMON_SPECIES::EXTCOEFFREF;
  // The results are buffered because a new column may land on the left neighbour that the next
  // interpolation still needs.
  std::vector<double> rows(static_cast<size_t>(std::max(nSpecies, 0)) * m);
  for (int32_t k = 1; k <= nSpecies; ++k) {
    for (size_t j = 0; j < m; ++j) {
      const int32_t c = column[j];
      const int32_t w = wl(c, 1);
      double value = ext(k, c, 1);
      // The first whole nanometre usually lies below column 1, which has no left neighbour.
      // DECONVOLVESPECTRA sets the reference wavelength to this same nanometre, so the reference
      // value fits here.
      if (j == 0 && ref.allocated() && k <= ref.extent(1)) {
        value = ref(k).VALUE;
      } else if (whole[j] != w && c > 1) {
        const int32_t x = wl(c - 1, 1);
        // Weights the two columns around the whole nanometre. For 2810 between 2804 and 2812, f is
        // 0.75, giving a quarter of the left value and three quarters of the right one.
        const double f = static_cast<float>(whole[j] - x) / static_cast<float>(w - x);
        value = (1.0 - f) * ext(k, c - 1, 1) + f * ext(k, c, 1);
      }
      rows[static_cast<size_t>(k - 1) * m + j] = value;
    }
  }
  RUNINFO::NWAVELENGTHS(1) = static_cast<int32_t>(m);
  for (int32_t k = 1; k <= nSpecies; ++k)
    for (size_t j = 0; j < m; ++j) ext(k, static_cast<int32_t>(j) + 1, 1) = rows[static_cast<size_t>(k - 1) * m + j];
}

}  // namespace SPECTRUMTABLES
