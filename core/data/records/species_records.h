// COMMON_SPECIES (the species properties, per run where they depend on the
// solvent) and COMMON_CONCENTRATIONL (loading concentrations and the
// concentration of every species at every radial grid point of every run).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/numerics/zero_storage.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/model_records.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace COMMON_SPECIES {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::Logical;
using brunvel::kMaxComponents;
using brunvel::kMaxRuns;
using brunvel::kMaxSpecies;

using PerSpecies = FixedArray<double, Dim1(kMaxSpecies)>;
using PerSpeciesAndRun = FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)>;

// DCONCDEPENDENTUSED(1) of the form with cross terms between species.
inline constexpr int32_t kDConcCrossTerms = 4;
// The species' names as the user gave them: the same record as the model's
// names, which the control-data hand-over fills; a second copy would keep
// the names of whatever ran before.
inline auto& SPECIESNAME = MODELINFO::MODEL.SPECIESNAME;

struct SpeciesRecords {
  PerSpecies MOLARMASS;                        // molar mass
  brunvel::AllocatableArray<double, 3> EXTCOEFF;  // extinction coefficients, sized when the runs are read
  PerSpeciesAndRun DIFF0;                      // diffusion coefficient in each run
  PerSpecies SED0;                             // sedimentation coefficient
  PerSpecies PARSPVOL;                         // partial specific volume
  PerSpeciesAndRun DENSINCR;                   // density increment in each run
  PerSpecies KS;                               // first-order concentration dependence of s
  PerSpecies KS2;                              // second-order concentration dependence of s
  PerSpecies BM1, CM1;                         // non-ideality coefficients
  int32_t NSPECIES;                            // copied from MODEL
  int32_t NCOMPONENTS;                         // copied from MODEL's NCOMP
  FixedArray<int32_t, Dim1(kMaxComponents)> COMPONENTISSPECIES;  // species of each component
  FixedArray<int32_t, Dim1(kMaxSpecies)> COMPONENTOFSPECIES;     // component a species stands for, 0 none
  // Upper limit of ln γ of each species in the virial non-ideality, when switched on.
  brunvel::Logical LNGAMMALIMITON;
  PerSpecies LNGAMMALIMIT;
  FixedArray<int32_t, Dim1(kMaxSpecies)> SCONCDEPENDENTUSED;     // s depends on concentration
  FixedArray<int32_t, Dim1(kMaxSpecies)> DCONCDEPENDENTUSED;     // D depends on concentration
  int32_t DCONCDEPENDENTANY;                                      // some species' D depends on concentration
  // The control file forces concentration-dependent s or D whatever the model's coefficients.
  brunvel::Logical SCONCFORCE, DCONCFORCE;
  // The component's loading concentration is a constant ratio to the first's.
  FixedArray<brunvel::Logical, Dim1(kMaxComponents)> LOADCONCCONSTANTRATIO;
  // Read by the Lamm-equation routines; set before the runs of a fit are
  // simulated and only read while they run.
  // Cross-species hydrodynamic and second-virial coefficients (row: the species
  // whose coefficient is computed, column: the species whose concentration acts).
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxSpecies)> KSMATRIX;
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxSpecies)> BM1MATRIX;
  Logical KSMATRIXUSED, BM1MATRIXUSED;         // the matrix replaces the per-species terms
  FixedArray<double, Dim1(kMaxSpecies)> VOLFRAC;  // volume fraction per unit concentration
  FixedArray<double, Dim1(6)> VFC;              // coefficients of the volume-fraction polynomial
  int32_t NONIDEALSAMPLES;                     // non-ideality sample listings still to write
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> VBAR;  // partial specific volume
  FixedArray<double, Dim1(kMaxSpecies)> EPSMAX;  // 1 − "Min s/so" (huge when blank)
  FixedArray<double, Dim1(kMaxSpecies)> ETAMIN;  // 1 − "Max D/Do" (−huge when blank)
  Logical EPSMAXUSED, ETAMINUSED;              // some species has the limit
  Logical COMPRESSIBILITYUSED;                 // s is corrected for the pressure in the cell
  Logical PRESSUREVISCOSITYUSED;               // pressure-dependent viscosity corrects s and D
  // Pressure-corrected s and D at infinite dilution (radial point, species, run).
  brunvel::AllocatableArray<double, 3> SPRESSURE, DPRESSURE;
  double DISOFORCED;                           // forced D of an isodesmic model, 0 when off
};
inline constinit SpeciesRecords theSpeciesRecords{};
inline const bool theSpeciesRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theSpeciesRecords); });
// The module's names, each a field of theSpeciesRecords.
inline auto& MOLARMASS = theSpeciesRecords.MOLARMASS;
inline auto& EXTCOEFF = theSpeciesRecords.EXTCOEFF;
inline auto& DIFF0 = theSpeciesRecords.DIFF0;
inline auto& SED0 = theSpeciesRecords.SED0;
inline auto& PARSPVOL = theSpeciesRecords.PARSPVOL;
inline auto& DENSINCR = theSpeciesRecords.DENSINCR;
inline auto& KS = theSpeciesRecords.KS;
inline auto& KS2 = theSpeciesRecords.KS2;
inline auto& BM1 = theSpeciesRecords.BM1;
inline auto& CM1 = theSpeciesRecords.CM1;
inline auto& NSPECIES = theSpeciesRecords.NSPECIES;
inline auto& NCOMPONENTS = theSpeciesRecords.NCOMPONENTS;
inline auto& COMPONENTISSPECIES = theSpeciesRecords.COMPONENTISSPECIES;
inline auto& COMPONENTOFSPECIES = theSpeciesRecords.COMPONENTOFSPECIES;
inline auto& LNGAMMALIMITON = theSpeciesRecords.LNGAMMALIMITON;
inline auto& LNGAMMALIMIT = theSpeciesRecords.LNGAMMALIMIT;
inline auto& SCONCDEPENDENTUSED = theSpeciesRecords.SCONCDEPENDENTUSED;
inline auto& DCONCDEPENDENTUSED = theSpeciesRecords.DCONCDEPENDENTUSED;
inline auto& DCONCDEPENDENTANY = theSpeciesRecords.DCONCDEPENDENTANY;
inline auto& SCONCFORCE = theSpeciesRecords.SCONCFORCE;
inline auto& DCONCFORCE = theSpeciesRecords.DCONCFORCE;
inline auto& LOADCONCCONSTANTRATIO = theSpeciesRecords.LOADCONCCONSTANTRATIO;
inline auto& KSMATRIX = theSpeciesRecords.KSMATRIX;
inline auto& BM1MATRIX = theSpeciesRecords.BM1MATRIX;
inline auto& KSMATRIXUSED = theSpeciesRecords.KSMATRIXUSED;
inline auto& BM1MATRIXUSED = theSpeciesRecords.BM1MATRIXUSED;
inline auto& VOLFRAC = theSpeciesRecords.VOLFRAC;
inline auto& VFC = theSpeciesRecords.VFC;
inline auto& NONIDEALSAMPLES = theSpeciesRecords.NONIDEALSAMPLES;
inline auto& VBAR = theSpeciesRecords.VBAR;
inline auto& EPSMAX = theSpeciesRecords.EPSMAX;
inline auto& ETAMIN = theSpeciesRecords.ETAMIN;
inline auto& EPSMAXUSED = theSpeciesRecords.EPSMAXUSED;
inline auto& ETAMINUSED = theSpeciesRecords.ETAMINUSED;
inline auto& COMPRESSIBILITYUSED = theSpeciesRecords.COMPRESSIBILITYUSED;
inline auto& PRESSUREVISCOSITYUSED = theSpeciesRecords.PRESSUREVISCOSITYUSED;
inline auto& SPRESSURE = theSpeciesRecords.SPRESSURE;
inline auto& DPRESSURE = theSpeciesRecords.DPRESSURE;
inline auto& DISOFORCED = theSpeciesRecords.DISOFORCED;

}  // namespace COMMON_SPECIES

namespace COMMON_CONCENTRATIONL {

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxRuns;
using brunvel::kMaxSpecies;

// (radius 0..10001, species, run); about 246 MB that cost nothing until a
// simulation touches them. A family of its own: its reset hands the pages back
// instead of writing zeros over them.
inline FixedArray<double, Dim{0, brunvel::kMaxRadialIndex}, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONC;
inline const bool theConcentrationGridJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::StorageZeroWithoutTouching(CONC); });

struct ConcentrationRecords {
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONCLOAD;      // loading concentration
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONCLOADPREV;  // the previous ones
  FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONCINIT;      // initial (equilibrated)
  FixedArray<double, Dim1(kMaxRuns)> CTOT;                             // total of each run
};
inline constinit ConcentrationRecords theConcentrationRecords{};
inline const bool theConcentrationRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theConcentrationRecords); });
// The module's names, each a field of theConcentrationRecords.
inline auto& CONCLOAD = theConcentrationRecords.CONCLOAD;
inline auto& CONCLOADPREV = theConcentrationRecords.CONCLOADPREV;
inline auto& CONCINIT = theConcentrationRecords.CONCINIT;
inline auto& CTOT = theConcentrationRecords.CTOT;

}  // namespace COMMON_CONCENTRATIONL
