// The kinetic calculator's result arrays, output unit and plot legends.
#include "core/kinetics/calculator_data.h"

#include <algorithm>

#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/text/conc_unit_label.h"

namespace EQUILIBRATEMODULE {

namespace {

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Releases the array before allocating it anew, so the old contents are lost. Negative extents
// count as 0, and separate codes tell a failed release from a failed allocation.
template <class Array, class... Extent>
void Replace(Array& array, int32_t releaseCode, int32_t allocCode, Extent... extents) {
  if (array.allocated()) ALLOCSTATUS_CHECK(array.deallocate(), releaseCode);
  ALLOCSTATUS_CHECK(array.allocate(static_cast<int64_t>(std::max<int32_t>(0, extents))...), allocCode);
}

}  // namespace

double FirstWavelengthExtinction(int32_t s, int32_t run) {
  const auto& e = COMMON_SPECIES::EXTCOEFF;
  // An unallocated table, an empty wavelength dimension or an index outside the bounds gives 0.0
  // instead of a read past the array.
  if (!e.allocated() || s < e.lbound(1) || s > e.ubound(1) || e.extent(2) < 1 || run < e.lbound(3) || run > e.ubound(3))
    return 0.0;
  return e(s, e.lbound(2), run);
}

void CONCTIMESALLOC(const int32_t& n) { Replace(CONCTIMES, kConcTimesReleaseCode, kConcTimesAllocCode, n); }

void CONCVALUESALLOC(const int32_t& points, const int32_t& species) {
  Replace(CONCVALUES, kConcValuesReleaseCode, kConcValuesAllocCode, points, species);
}

bool CONCTIMECOURSEEXPORT(ConcTimeCourseCopy& copy) {
  // Only tries the lock, so the caller never waits for a calculation; on false, copy is left
  // untouched and the call can be repeated.
  std::unique_lock lock(CalculatorDataMutex(), std::try_to_lock);
  if (!lock.owns_lock()) return false;
  ConcTimeCourseCopy out;
  const int64_t stored = CONCTIMES.allocated() ? CONCTIMES.size() : 0;
  const int64_t rows = CONCVALUES.allocated() ? CONCVALUES.extent(1) : 0;
  const int64_t columns = CONCVALUES.allocated() ? CONCVALUES.extent(2) : 0;
  // The count is held to what both arrays really contain: a count of 50 with 40 times and 30 rows
  // gives 30. Unallocated arrays give 0, which leaves the copies below empty.
  out.count = static_cast<int32_t>(std::clamp<int64_t>(CONCTCOUNT, 0, std::min(stored, rows)));
  out.nSpecies = static_cast<int32_t>(std::clamp<int64_t>(CONCTNSPECIES, 0, columns));
  out.times.assign(CONCTIMES.begin(), CONCTIMES.begin() + out.count);
  out.values.reserve(static_cast<size_t>(out.count) * static_cast<size_t>(out.nSpecies));
  // Values are laid out species by species: point k of species s lands at index (s - 1) * count +
  // k - 1, so with 10 points, point 3 of species 2 is at 12.
  for (int32_t s = 1; s <= out.nSpecies; ++s)
    for (int32_t k = 1; k <= out.count; ++k) out.values.push_back(CONCVALUES(k, s));
  const int32_t legends = std::clamp<int32_t>(NCALCLEGENDS, 0, brunvel::kMaxSpecies);
  for (int32_t s = 1; s <= legends; ++s) out.legends.push_back(CALCLEGENDS(s));
  // Handed over only when complete, so the caller never sees a partly filled copy.
  copy = std::move(out);
  return true;
}

// Sets one factor per species for the output unit: 1 for code 0, the reciprocal molar mass for
// code 1, the run's first-wavelength extinction for code 2. Molar masses must therefore be set
// before code 1 is used.
void CONCUNITFACTORSET(const int32_t& run, const int32_t& /*spare*/, const int32_t& code) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) = 1.0;
  CONCUNITLABEL = brunvel::ConcUnitLabel(code);
  switch (code) {
    case 0:
      break;
    case 1:
      for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) = 1.0 / COMMON_SPECIES::MOLARMASS(s);
      break;
    case 2:
      for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) = FirstWavelengthExtinction(s, run);
      break;
    // An unknown code zeroes the factors rather than leaving the 1.0 set above.
    default:
      for (int32_t s = 1; s <= n; ++s) CONCUNITFACTOR(s) = 0.0;
  }
}

void CALCLEGENDDEFAULTS(CalcLegendEntry& entry) {
  // The text is saved across the reset, so every other field returns to its initial value.
  const std::array<char16_t, 32> text = entry.text;
  entry = CalcLegendEntry{};
  entry.text = text;
}

std::array<char16_t, 32> LegendText(std::string_view name) {
  std::array<char16_t, 32> text{};
  // At most 31 characters are copied; the zero-filled array thus always keeps a terminating zero.
  const size_t n = std::min<size_t>(name.size(), text.size() - 1);
  for (size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // Bytes 0x80 to 0x9F go through the table, so 0x80 becomes 0x20AC; all others have the same
    // code in UTF-16.
    text[i] = byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte);
  }
  return text;
}

void CalcLegendsSet() {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  for (int32_t s = 1; s <= n; ++s) {
    CalcLegendEntry& entry = CALCLEGENDS(s);
    CALCLEGENDDEFAULTS(entry);
    int32_t colour = 0, style = 0, width = 0;
    // Curves are numbered from 0 where the pane draws them: the legend names
    // each species in the colour and style its curve has.
    brunvel::CalcCurveStyleSet(s - 1, colour, style, width);
    entry.text = LegendText(COMMON_SPECIES::SPECIESNAME(s).trimmed());
    entry.identifier = s - 1;
    entry.textColour = 0;
    // Seven entries fill a column before the next begins 200 further right: species 7 sits at (0,
    // 108), species 8 at (200, 0).
    entry.x = ((s - 1) / 7) * 200;
    entry.y = ((s - 1) % 7) * 18;
    entry.sampleOffset = 120;
    entry.penStyle = style;
    entry.colour = colour;
    entry.sampleLength = 40;
  }
  NCALCLEGENDS = n;
}

std::mutex& CalculatorDataMutex() {
  // Built on the first call, which C++ makes safe between threads; every caller gets the same
  // mutex.
  static std::mutex mutex;
  return mutex;
}

}  // namespace EQUILIBRATEMODULE
