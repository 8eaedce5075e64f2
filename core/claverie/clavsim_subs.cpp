// The total amount in the cell and the scan-pair concentration differences.
#include "core/claverie/clavsim_subs.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace CLAVSIM_SUBS {

namespace {

// Integrates the concentrations over the radial grid to a total amount, and keeps differences
// between scans half a run apart. TOTALMASS can also list the amounts of four grid intervals on
// debug output 14, with the title line asked for by a call with no species. DCDTSAVE works on CM
// as it stands, so it has to be called while CM holds the scan named.
bool ListingOn() { return CLAVERIEINFO::DEBUGOUTPUTENABLED(14) != 0; }

void ListingWrite(const std::string& line) { UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(14), line); }

// The interval amounts listed: 1, n/2, n − 2 and n − 1.
std::array<int32_t, 4> ListedIntervals(int32_t n) { return {1, n / 2, n - 2, n - 1}; }

}  // namespace

double TOTALMASS(const int32_t& n, const int32_t& nSpecies, const double* conc, const double* r, double time) {
  if (nSpecies == 0) {
    if (ListingOn()) {
      std::string line = brunvel::FortranWrite("(A12,3X)", "t");
      for (const int32_t i : ListedIntervals(n)) {
        std::string title = "mass at iR=" + std::to_string(i);
        title.resize(25, ' ');
        line += title;
      }
      ListingWrite(line);
    }
    return 0.0;
  }
  // A negative time turns the listing off for that call. From 3 points on, all four listed
  // intervals lie within 1 to n - 1; for n = 3 they are 1, 1, 1 and 2.
  const bool listing = ListingOn() && time >= 0.0 && n >= 3;
  thread_local std::vector<double> amounts;
  if (listing) amounts.assign(static_cast<size_t>(n), 0.0);
  double total = 0.0;
  for (int32_t k = 1; k <= nSpecies; ++k) {
    const double* c = conc + (k - 1) * kColumnStride;
    for (int32_t i = 1; i <= n - 1; ++i) {
      const double a = (r[i] - r[i - 1]) * (r[i - 1] * c[i] + r[i] * c[i + 1]) / 2.0;
      total += a;
      // Summed over the species, so a listed interval shows the amount of all of them together.
      if (listing) amounts[static_cast<size_t>(i)] += a;
    }
  }
  if (listing) {
    std::string line = brunvel::FortranWrite("(F12.3)", time);
    for (const int32_t i : ListedIntervals(n))
      line += brunvel::FortranWrite("(ES25.16)", amounts[static_cast<size_t>(i)]);
    ListingWrite(line);
  }
  return total;
}

void DCDTSAVE(const int32_t& run, const int32_t& iScan) {
  const auto& list = SCANDATA::DCDTINMIN;
  auto& save = SCANDATA::DCDTSAVECONC;
  const int32_t h = RUNINFO::NSCANS(run) / 2;
  const int32_t s = iScan;
  // Gives both scans of a pair the same number: with 20 scans h is 10, so scans 3 and 13 both have
  // p = 3. Entry -1 selects the middle pair, here 5, and entry -2 the last, here 10.
  const int32_t p = s > h ? s - h : s;
  int32_t slot = 0;
  for (int32_t j = 1; j <= std::min(list.COUNT, 8); ++j) {
    const int32_t e = list.ENTRIES(j);
    if (e == p || (e == -1 && p == h / 2) || (e == -2 && p == h)) {
      slot = j;
      break;
    }
  }
  if (slot == 0 || !save.allocated()) return;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  if (slot > save.extent(2) || nSpecies > save.extent(3) || run > save.extent(4)) return;
  const int32_t points = static_cast<int32_t>(std::min<int64_t>(CLAVERIEINFO::NRADII, save.extent(1)));
  for (int32_t k = 1; k <= nSpecies; ++k) {
    for (int32_t i = 1; i <= points; ++i) {
      // The first scan of a pair overwrites the slot and the second is subtracted from it, leaving
      // earlier minus later. The scans must therefore come in rising order.
      if (s <= h) {
        save(i, slot, k, run) = CLAVERIEINFO::CM(i, k, run);
      } else {
        save(i, slot, k, run) -= CLAVERIEINFO::CM(i, k, run);
      }
    }
  }
}

}  // namespace CLAVSIM_SUBS
