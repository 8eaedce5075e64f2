// The kinetic calculator's results for the interface: the concentration time
// course in the output unit, the unit's label and factors, one plot legend per
// species, the single-point working arrays of the reaction calculator, and the
// guard that lets one caller at a time use them.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace EQUILIBRATEMODULE {

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxSpecies;

// One legend line of the calculator's plot.
struct CalcLegendEntry {
  std::array<char16_t, 32> text{};  // species name, NUL-terminated
  int32_t font = 0;
  int32_t textColour = 0;
  int32_t backColour = 0xFFFFFF;
  int32_t alignment = 17;  // 0x10 × horizontal + vertical code
  int32_t x = 10;          // offset from the plot's origin, pixels
  int32_t y = 10;
  int32_t identifier = -1;  // species index − 1 for a calculator curve
  int32_t sampleOffset = 0;
  int32_t penStyle = -1;  // −1: no line sample
  int32_t colour = 0;
  int32_t sampleLength = 0;
};

inline constexpr int32_t kMaxCourseStored = 10000;

// The kinetic calculator's results and working point.
struct CalculatorRecords {
  // Time course: times (s) and concentrations (time point, species) in the
  // output unit; CONCTCOUNT valid points, at most 10000 and at most the
  // allocated length.
  brunvel::AllocatableArray<double, 1> CONCTIMES;
  brunvel::AllocatableArray<double, 2> CONCVALUES;
  int32_t CONCTCOUNT = 0;
  int32_t CONCTNSPECIES = 0;

  // Output unit: "g/L", "mol/L", "scanUn" or "???", and the factor that takes
  // each species' concentration in g/L to it.
  brunvel::FixedText<10> CONCUNITLABEL;
  FixedArray<double, Dim1(kMaxSpecies)> CONCUNITFACTOR;

  FixedArray<CalcLegendEntry, Dim1(kMaxSpecies)> CALCLEGENDS;
  int32_t NCALCLEGENDS = 0;

  // The single point the reaction calculator and CONCT step: radial indices 0
  // and 1 by species, g/L (index 1 is the point handed to the kinetics step, so
  // the kinetics step sees it as a slab of stride 2).
  FixedArray<double, Dim{0, 1}, Dim1(kMaxSpecies)> KINCALCCONC;
  std::array<double, 2> KINCALCTOTAL{};
  double KINCALCOUT = 0.0;
  FixedArray<double, Dim1(kMaxSpecies)> KINCALCPREV;
};
inline constinit CalculatorRecords theCalculatorRecords{};
inline const bool theCalculatorRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theCalculatorRecords); });
inline auto& CONCTIMES = theCalculatorRecords.CONCTIMES;
inline auto& CONCVALUES = theCalculatorRecords.CONCVALUES;
inline auto& CONCTCOUNT = theCalculatorRecords.CONCTCOUNT;
inline auto& CONCTNSPECIES = theCalculatorRecords.CONCTNSPECIES;
inline auto& CONCUNITLABEL = theCalculatorRecords.CONCUNITLABEL;
inline auto& CONCUNITFACTOR = theCalculatorRecords.CONCUNITFACTOR;
inline auto& CALCLEGENDS = theCalculatorRecords.CALCLEGENDS;
inline auto& NCALCLEGENDS = theCalculatorRecords.NCALCLEGENDS;
inline auto& KINCALCCONC = theCalculatorRecords.KINCALCCONC;
inline auto& KINCALCTOTAL = theCalculatorRecords.KINCALCTOTAL;
inline auto& KINCALCOUT = theCalculatorRecords.KINCALCOUT;
inline auto& KINCALCPREV = theCalculatorRecords.KINCALCPREV;

// Allocation location codes of the time course (allocation, release).
inline constexpr int32_t kConcTimesAllocCode = 121;
inline constexpr int32_t kConcTimesReleaseCode = 2318;
inline constexpr int32_t kConcValuesAllocCode = 122;
inline constexpr int32_t kConcValuesReleaseCode = 2319;

// Replace CONCTIMES by max(0, n) entries and CONCVALUES by max(0, points) ×
// max(0, species); failures go to the allocation check, after which the
// array is unallocated.
void CONCTIMESALLOC(const int32_t& n);
void CONCVALUESALLOC(const int32_t& points, const int32_t& species);

// A copy of the time course for the interface: count valid points of
// nSpecies species; values(k, s) = values[(k − 1) + (s − 1)·count]; and the
// legend entries of the curves.
struct ConcTimeCourseCopy {
  int32_t count = 0;
  int32_t nSpecies = 0;
  std::vector<double> times;
  std::vector<double> values;
  std::vector<CalcLegendEntry> legends;
};

// Copies the valid points and the legends. False (copy untouched) while a
// calculation holds the calculator data.
bool CONCTIMECOURSEEXPORT(ConcTimeCourseCopy& copy);

// Output unit by code: 0 g/L, 1 mol/L (1/MOLARMASS), 2 scan units (the
// extinction coefficient of the run's first wavelength), other "???" with
// factors 0. The second argument is not read.
void CONCUNITFACTORSET(const int32_t& run, const int32_t& spare, const int32_t& code);

// The extinction coefficient of species s at the first wavelength of run, 0
// when the runs have not sized the table.
double FirstWavelengthExtinction(int32_t s, int32_t run);

// Fields 2..12 of an entry to their defaults; the text is kept.
void CALCLEGENDDEFAULTS(CalcLegendEntry& entry);

// The species name read as Windows-1252, cut to 31 characters and a NUL.
std::array<char16_t, 32> LegendText(std::string_view name);

// One legend per species in columns of seven, colour and pen style from the
// calculated-curve styles; NCALCLEGENDS = NSPECIES.
void CalcLegendsSet();

// The guard of everything above, KINETICANALYTICMODEL's changes by CONCT and
// report unit 2. The fit thread takes it for the whole reaction calculator;
// the interface only tries, and is refused while a job holds it.
std::mutex& CalculatorDataMutex();

}  // namespace EQUILIBRATEMODULE
