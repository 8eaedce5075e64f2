// The interface of an external Lamm-equation solver: the five fixed-layout
// records it receives, and the registrable entry LammSolve through which the
// velocity-run branch of developer option 25 calls it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "core/data/values/core_capacities.h"

namespace CLAVSIM_SUBS {

struct LAMMGRIDTYPE {
  int32_t NRADII;
  int32_t padding;
  double RM;  // cm
  double RB;  // cm
};

struct LAMMTIMESTYPE {
  int32_t NSCANS;
  int32_t padding;
  double SCANTIME[brunvel::kMaxScans];  // s
  double STARTTIME;                     // s: SBTIME of a synthetic-boundary run, else 0
};

struct LAMMKINETICSTYPE {
  int32_t NRXNS;
  int32_t padding;
  double KF[brunvel::kMaxReactions];
  double KR[brunvel::kMaxReactions];
  int32_t STOICH[brunvel::kMaxReactions][brunvel::kMaxSpecies];  // (species, reaction), species fastest
};

struct LAMMSPECIESTYPE {
  int32_t NSPECIES;
  int32_t padding;
  double MOLARMASS[brunvel::kMaxSpecies];
  double SED0[brunvel::kMaxSpecies];
  double DENSINCR[brunvel::kMaxSpecies];
  double CONCSTART[brunvel::kMaxSpecies];  // at the last grid point; unset for a synthetic-boundary run
  double BM1MATRIX[brunvel::kMaxSpecies][brunvel::kMaxSpecies];
  double KSMATRIX[brunvel::kMaxSpecies][brunvel::kMaxSpecies];
};

struct LAMMRUNTYPE {
  double RPM;
  double TEMPERATURE;  // °C
};

static_assert(std::is_standard_layout_v<LAMMGRIDTYPE> && sizeof(LAMMGRIDTYPE) == 24);
static_assert(offsetof(LAMMGRIDTYPE, NRADII) == 0 && offsetof(LAMMGRIDTYPE, RM) == 8 && offsetof(LAMMGRIDTYPE, RB) == 16);
static_assert(std::is_standard_layout_v<LAMMTIMESTYPE> && sizeof(LAMMTIMESTYPE) == 78424);
static_assert(offsetof(LAMMTIMESTYPE, NSCANS) == 0 && offsetof(LAMMTIMESTYPE, SCANTIME) == 8 &&
              sizeof(LAMMTIMESTYPE::SCANTIME) == 78408 && offsetof(LAMMTIMESTYPE, STARTTIME) == 78416);
static_assert(std::is_standard_layout_v<LAMMKINETICSTYPE> && sizeof(LAMMKINETICSTYPE) == 38008);
static_assert(offsetof(LAMMKINETICSTYPE, NRXNS) == 0 && offsetof(LAMMKINETICSTYPE, KF) == 8 &&
              sizeof(LAMMKINETICSTYPE::KF) == 760 && offsetof(LAMMKINETICSTYPE, KR) == 768 &&
              sizeof(LAMMKINETICSTYPE::KR) == 760 && offsetof(LAMMKINETICSTYPE, STOICH) == 1528 &&
              sizeof(LAMMKINETICSTYPE::STOICH) == 36480);
static_assert(std::is_standard_layout_v<LAMMSPECIESTYPE> && sizeof(LAMMSPECIESTYPE) == 150536);
static_assert(offsetof(LAMMSPECIESTYPE, NSPECIES) == 0 && offsetof(LAMMSPECIESTYPE, MOLARMASS) == 8 &&
              offsetof(LAMMSPECIESTYPE, SED0) == 776 && offsetof(LAMMSPECIESTYPE, DENSINCR) == 1544 &&
              offsetof(LAMMSPECIESTYPE, CONCSTART) == 2312 && offsetof(LAMMSPECIESTYPE, BM1MATRIX) == 3080 &&
              sizeof(LAMMSPECIESTYPE::BM1MATRIX) == 73728 && offsetof(LAMMSPECIESTYPE, KSMATRIX) == 76808 &&
              sizeof(LAMMSPECIESTYPE::KSMATRIX) == 73728);
static_assert(std::is_standard_layout_v<LAMMRUNTYPE> && sizeof(LAMMRUNTYPE) == 16);
static_assert(offsetof(LAMMRUNTYPE, RPM) == 0 && offsetof(LAMMRUNTYPE, TEMPERATURE) == 8);

// The solver: the records, the address of a pointer to the run's first grid
// radius, the address of a pointer to LAMMCONC(1, 1, 1) (point fastest, then
// species, then scan; every element to be set), a message buffer and its
// length (a message ends with a NUL). Returns 0, −99 for a stop at the user's
// request, or an error code.
using LammSolveEntry =
    std::function<int32_t(const LAMMGRIDTYPE*, const LAMMTIMESTYPE*, const LAMMKINETICSTYPE*, const LAMMSPECIESTYPE*,
                          const LAMMRUNTYPE*, double* const* radii, double* const* conc, char* message, int32_t length)>;

// The registered solver; until one is registered the entry fills LAMMCONC
// with zeros and fails with "No external Lamm solver is available".
LammSolveEntry& LammSolve();

}  // namespace CLAVSIM_SUBS
