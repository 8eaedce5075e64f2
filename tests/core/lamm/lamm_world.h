// A small simulated run for the Lamm routines: the records they read set to
// plain values for a few species and points, a uniform grid, and a context
// with identity-free correction tables. Every test starts from the same state.
#pragma once

#include <cmath>
#include <memory>

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/lamm/lamm_data.h"

namespace brunvel::testing {

class LammWorld {
 public:
  // n points from rm to rb on one uniform grid per species (grids 1..3), runs 1..2.
  LammWorld(int32_t n, double rm = 6.0, double rb = 7.2) : ctx(std::make_unique<LammContext>()) {
    CLAVERIEINFO::NRADII = n;
    COMMON_SPECIES::NSPECIES = 2;
    for (int32_t k = 1; k <= 3; ++k) {
      COMMON_SPECIES::SED0(k) = 0.0;
      COMMON_SPECIES::KS(k) = COMMON_SPECIES::KS2(k) = COMMON_SPECIES::BM1(k) = COMMON_SPECIES::CM1(k) = 0.0;
      COMMON_SPECIES::VOLFRAC(k) = 0.0;
      COMMON_SPECIES::SCONCDEPENDENTUSED(k) = COMMON_SPECIES::DCONCDEPENDENTUSED(k) = 0;
      COMMON_SPECIES::EPSMAX(k) = 1.7976931348623157e308;
      COMMON_SPECIES::ETAMIN(k) = -1.7976931348623157e308;
      SELFASSOCINFO::SPECIESSELFASSN(k) = 0;
      for (int32_t j = 1; j <= 2; ++j) {
        COMMON_SPECIES::DIFF0(k, j) = 0.0;
        COMMON_SPECIES::VBAR(k, j) = 0.0;
        for (int32_t i = 0; i <= n + 1; ++i) CLAVERIEINFO::CM(i, k, j) = 0.0;
      }
      for (int32_t m = 1; m <= 3; ++m) COMMON_SPECIES::KSMATRIX(k, m) = COMMON_SPECIES::BM1MATRIX(k, m) = 0.0;
    }
    for (int32_t v = 1; v <= 5; ++v) COMMON_SPECIES::VFC(v) = 0.0;
    COMMON_SPECIES::KSMATRIXUSED = COMMON_SPECIES::BM1MATRIXUSED = 0;
    COMMON_SPECIES::EPSMAXUSED = COMMON_SPECIES::ETAMINUSED = 0;
    COMMON_SPECIES::COMPRESSIBILITYUSED = COMMON_SPECIES::PRESSUREVISCOSITYUSED = 0;
    COMMON_SPECIES::DISOFORCED = 0.0;
    COMMON_SPECIES::NONIDEALSAMPLES = 0;
    KINETICS::KINETICANALYTICMODEL(1) = 0;
    SELFASSOCINFO::NSELFASSN = 0;
    for (int32_t p = 1; p <= 2; ++p) {
      for (int32_t j = 1; j <= 2; ++j) {
        SELFASSOCINFO::CONCTOTALNMER(p, j) = 0.0;
        SELFASSOCINFO::SWEIGHTED(p, j) = SELFASSOCINFO::DWEIGHTED(p, j) = -1.0;
      }
    }
    FITINFO::DEVELOPEROPTIONS.fill(0);
    FITINFO::GNLOG = 0;
    CLAVERIEINFO::DEBUGOUTPUTENABLED.fill(0);
    CLAVERIEINFO::CLAVMSGSHOWN.fill(0);
    CLAVERIEINFO::DUMPWRITTEN.fill(1);
    RUNINFO::OMEGASQ(1) = RUNINFO::OMEGASQ(2) = 1.0;

    grid.allocate(n, 3, 2);
    for (int32_t j = 1; j <= 2; ++j) {
      for (int32_t g = 1; g <= 3; ++g) {
        for (int32_t i = 1; i <= n; ++i) grid(i, g, j) = rm + (i - 1) * (rb - rm) / (n - 1);
      }
    }
    ctx->r = &grid;
    ctx->run = 1;
  }

  double radius(int32_t i) const { return grid(i, 1, 1); }

  std::unique_ptr<LammContext> ctx;
  AllocatableArray<double, 3> grid;
};

}  // namespace brunvel::testing
