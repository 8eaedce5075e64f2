// Least-squares solve of one multi-wavelength scan into species concentrations (DGELSY).
#include "core/analysis/deconvolve_scan.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/deconvolution_arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/linalg/lapack.h"

namespace DECONVOLUTION {
namespace {

using brunvel::FortranItem;

// Writes records to the listing unit without the blanks that would end a line.
void ListingWrite(const std::string& records) {
  std::string out;
  size_t start = 0;
  // The bound is <= so that the piece after the last newline is handled too, even when it is
  // empty; text ending in a newline keeps it.
  while (start <= records.size()) {
    const size_t found = records.find('\n', start);
    const size_t end = found == std::string::npos ? records.size() : found;
    std::string_view line(records.data() + start, end - start);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (start > 0) out += '\n';
    out += line;
    start = end + 1;
  }
  UNITTABLE::UnitWrite(DECONVDEBUGUNIT, out);
}

// The matrix side of one solve. Row i stands for the i-th usable wavelength, not for wavelength
// number i, and nRadii counts the leading radii handed to the solver, at most nPoints.
struct Problem {
  int32_t nSpecies = 0;
  int32_t nWlUsed = 0;
  int32_t nPoints = 0;
  int32_t nRadii = 0;
  std::vector<double> a;  // (nWlUsed, nSpecies), by columns
};

// Indices are 1-based and the storage is column-major, as LAPACK expects: with nWlUsed = 5, A(p,
// 2, 3) is element 2 * 5 + 1 = 11. p.a must already be sized, since nothing here checks the
// indices.
double& A(Problem& p, int32_t row, int32_t species) {
  return p.a[static_cast<size_t>(species - 1) * static_cast<size_t>(p.nWlUsed) + static_cast<size_t>(row - 1)];
}

// Returns the 1-based wavelength numbers in ascending order. An empty result, also given when the
// coefficient table is unallocated or too small, makes DECONVOLVESCAN stop with TooFewWavelengths.
std::vector<int32_t> UsableColumns(int32_t nSpecies) {
  const auto& ext = COMMON_SPECIES::EXTCOEFF;
  std::vector<int32_t> usable;
  if (!ext.allocated() || ext.extent(1) < nSpecies) return usable;
  const int64_t columns = std::min<int64_t>({RUNINFO::NWAVELENGTHS(1), ext.extent(2), DECONVABSORB.extent(2)});
  for (int32_t w = 1; w <= columns; ++w) {
    bool present = true;
    for (int32_t k = 1; k <= nSpecies && present; ++k) {
      const double v = ext(k, w, 1);
      // NaN compares unequal to every number, so the marker test alone would let it through.
      present = v != NO_VALUE && !std::isnan(v);
    }
    if (present) usable.push_back(w);
  }
  return usable;
}

// Must run before the solve, because it prints b from DECONVRHS, which the solver overwrites.
void MatrixListing(int32_t scan, Problem& p, int32_t r) {
  ListingWrite(brunvel::FortranWrite("(/,'iScan = ',I0,' nRadii w/data = ',I0,' iRadius = ',I0,5X,'A ',I0,' x ',I0,"
                                     "'   b ',I0,' x 1')",
                                     scan + 1, p.nRadii, r, p.nWlUsed, p.nSpecies, p.nWlUsed));
  std::vector<FortranItem> items{FortranItem("i")};
  for (int32_t k = 1; k <= p.nSpecies; ++k) {
    items.emplace_back(k);
    items.emplace_back(COMMON_SPECIES::SPECIESNAME(k));
  }
  items.emplace_back(0);
  items.emplace_back("col of b");
  ListingWrite(brunvel::FortranWriteItems("(A5,2X,9999(I2,1X,A9,2X))", items));
  for (int32_t i = 1; i <= p.nWlUsed; ++i) {
    std::vector<FortranItem> row{FortranItem(i)};
    for (int32_t k = 1; k <= p.nSpecies; ++k) row.emplace_back(A(p, i, k));
    row.emplace_back(DECONVRHS(i, r));
    ListingWrite(brunvel::FortranWriteItems("(I5,2X,9999ES14.6)", row));
  }
}

// Runs after the solve: the first nSpecies rows of DECONVRHS column r then hold the
// concentrations, while p.a and DECONVRHSSAVE still hold the unfactored matrix and the original b,
// so Ax and the residuals can be formed.
void SolutionListing(int32_t scan, Problem& p, int32_t r, int32_t info, int32_t rank,
                     const std::vector<int32_t>& jpvt) {
  ListingWrite(brunvel::FortranWrite("(/,'Solution for iScan = ',I0,' iRadius = ',I0,':')", scan + 1, r));
  std::vector<FortranItem> items{FortranItem(info), FortranItem(rank), FortranItem(kDeconvRcond)};
  for (int32_t k = 0; k < p.nSpecies; ++k) items.emplace_back(jpvt[static_cast<size_t>(k)]);
  ListingWrite(brunvel::FortranWriteItems("('info = ',I0,'  rank = ',I0,'  rcond = ',ES23.16,'  jpvt = ',99I3)", items));
  ListingWrite(brunvel::FortranWrite("(A5,2X,4A14)", "i", "Ax", "b", "b-Ax", "(b-Ax)^2"));
  double sum = 0.0;
  for (int32_t i = 1; i <= p.nWlUsed; ++i) {
    double ax = 0.0;
    for (int32_t k = 1; k <= p.nSpecies; ++k) ax += A(p, i, k) * DECONVRHS(k, r);
    const double b = DECONVRHSSAVE(i, r);
    const double residual = b - ax;
    sum += residual * residual;
    ListingWrite(brunvel::FortranWrite("(I5,2X,4ES14.6)", i, ax, b, residual, residual * residual));
  }
  ListingWrite(brunvel::FortranWrite("('norm2 = ',ES14.6)", sum));
}

// Every point of the scan becomes NO_VALUE for every species.
void ScanUnset(int32_t scan, int32_t nSpecies) {
  if (!DECONVCONC.allocated()) return;
  // nSpecies may arrive here outside 1..10: the extent caps a large one, and the loop does nothing
  // for zero or less.
  const int64_t species = std::min<int64_t>(nSpecies, DECONVCONC.extent(3));
  for (int32_t k = 1; k <= species; ++k)
    for (int32_t p = 1; p <= DECONVNPOINTS; ++p) DECONVCONC(p, scan + 1, k) = NO_VALUE;
}

}  // namespace

ScanSolve DECONVOLVESCAN(int32_t scan, int32_t radiusStep, int32_t debug) {
  Problem p;
  p.nSpecies = COMMON_SPECIES::NSPECIES;
  p.nPoints = DECONVNPOINTS;
  if (p.nSpecies < 1 || p.nSpecies > kDeconvMaxSpecies) {
    ScanUnset(scan, p.nSpecies);
    return ScanSolve::TooFewWavelengths;
  }
  const std::vector<int32_t> usable = UsableColumns(p.nSpecies);
  p.nWlUsed = static_cast<int32_t>(usable.size());
  // Fewer rows than unknowns would leave the system underdetermined. The test also ensures that
  // DECONVRHS has the nSpecies rows the solution needs.
  if (p.nWlUsed < p.nSpecies) {
    ScanUnset(scan, p.nSpecies);
    return ScanSolve::TooFewWavelengths;
  }
  if (DECONVRHS_ALLOCATE(p.nWlUsed, p.nPoints) != 0) {
    DECONVRHS_FREE();
    ScanUnset(scan, p.nSpecies);
    return ScanSolve::NoMemory;
  }
  p.a.assign(static_cast<size_t>(p.nWlUsed) * static_cast<size_t>(p.nSpecies), 0.0);
  p.nRadii = p.nPoints;
  // Narrowed to float because the absorbances are float; compared as a double, the marker might
  // not match.
  const float noValue = static_cast<float>(NO_VALUE);
  // A radius where a used wavelength has no value inside its range gets no
  // concentration: its right-hand side would be the marker, not data.
  std::vector<bool> gap(static_cast<size_t>(p.nPoints) + 1, false);
  for (int32_t i = 1; i <= p.nWlUsed; ++i) {
    const int32_t w = usable[static_cast<size_t>(i - 1)];
    for (int32_t k = 1; k <= p.nSpecies; ++k) A(p, i, k) = COMMON_SPECIES::EXTCOEFF(k, w, 1);
    // Trailing markers only shorten the column, while a marker before last is a gap. With six
    // points and markers at 2, 5 and 6, last becomes 4 and radius 2 is flagged.
    int32_t last = p.nPoints;
    while (last > 0 && DECONVABSORB(last, w) == noValue) --last;
    for (int32_t q = 1; q <= p.nPoints; ++q) {
      DECONVRHS(i, q) = q <= last ? double{DECONVABSORB(q, w)} : NO_VALUE;
      if (q <= last && DECONVABSORB(q, w) == noValue) {
        gap[static_cast<size_t>(q)] = true;
        // Zero gives the solver an ordinary number. Each radius is its own right-hand side, so the
        // others are unaffected, and this radius's result is replaced by NO_VALUE below.
        DECONVRHS(i, q) = 0.0;
      }
    }
    // The solver takes one contiguous block of columns, so the shortest wavelength column sets the
    // limit for all.
    p.nRadii = std::min(p.nRadii, last);
  }

  const int32_t step = std::max(radiusStep, 1);
  // DGELSY overwrites its matrix with the factorisation, so it works on a copy and p.a stays valid
  // for SolutionListing.
  std::vector<double> aSolved = p.a;
  if (debug >= 0) {
    for (int32_t r = 1; r <= p.nRadii; r += step) MatrixListing(scan, p, r);
    std::copy(DECONVRHS.begin(), DECONVRHS.end(), DECONVRHSSAVE.begin());
  }

  // Zeros leave every column free to be pivoted; on return jpvt holds the order chosen.
  std::vector<int32_t> jpvt(static_cast<size_t>(p.nSpecies), 0);
  int32_t rank = 0;
  int32_t info = 0;
  const int32_t lda = p.nWlUsed;
  const int32_t ldb = p.nWlUsed;
  double workSize = 0.0;
  // An lwork of -1 makes the first call a size query: it puts the optimal workspace length in
  // workSize and solves nothing.
  int32_t lwork = -1;
  dgelsy_(&p.nWlUsed, &p.nSpecies, &p.nRadii, aSolved.data(), &lda, DECONVRHS.data(), &ldb, jpvt.data(),
          &kDeconvRcond, &rank, &workSize, &lwork, &info);
  if (info == 0) {
    lwork = std::max(static_cast<int32_t>(workSize), 1);
    std::vector<double> work(static_cast<size_t>(lwork));
    dgelsy_(&p.nWlUsed, &p.nSpecies, &p.nRadii, aSolved.data(), &lda, DECONVRHS.data(), &ldb, jpvt.data(),
            &kDeconvRcond, &rank, work.data(), &lwork, &info);
  }
  if (debug >= 0)
    for (int32_t r = 1; r <= p.nRadii; r += step) SolutionListing(scan, p, r, info, rank, jpvt);

  if (info != 0) {
    ScanUnset(scan, p.nSpecies);
  } else {
    for (int32_t k = 1; k <= p.nSpecies; ++k) {
      // DGELSY returns the solution in place of b, so row k now means species k rather than a
      // wavelength.
      for (int32_t q = 1; q <= p.nRadii; ++q)
        DECONVCONC(q, scan + 1, k) = gap[static_cast<size_t>(q)] ? NO_VALUE : DECONVRHS(k, q);
      for (int32_t q = p.nRadii + 1; q <= p.nPoints; ++q) DECONVCONC(q, scan + 1, k) = NO_VALUE;
    }
  }
  DECONVRHS_FREE();
  return info == 0 ? ScanSolve::Solved : ScanSolve::SolverFailed;
}

void DECONVDEBUG_OPEN(std::string_view path, int32_t length, int32_t& status) {
  DECONVDEBUGUNIT = kDeconvListingUnit;
  // Clamping keeps the length within the path: for a 7-character path, 20 gives all 7 and -1 gives
  // an empty name.
  const std::string_view name = path.substr(0, static_cast<size_t>(std::clamp<int64_t>(length, 0, path.size())));
  status = UNITTABLE::UNIT_OPEN(DECONVDEBUGUNIT, name, "Deconvolution solution listing", "WRITE", "REPLACE", "REWIND");
  if (status != 0)
    brunvel::CoreMessageShow(brunvel::PromptIcon::Error,
                             "File = " + std::string(name) + "  Unit = " + std::to_string(DECONVDEBUGUNIT) +
                                 "  I/O status = " + std::to_string(status),
                             "Error opening debug output file");
}

void DECONVDEBUG_CLOSE() { UNITTABLE::UNIT_CLOSE(DECONVDEBUGUNIT); }

}  // namespace DECONVOLUTION
