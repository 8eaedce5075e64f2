// COMMON_SPECIES (the species properties, per run where they depend on the
// solvent) and COMMON_CONCENTRATIONL (loading concentrations and the
// concentration of every species at every radial grid point of every run).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/records/model_records.h"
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

inline PerSpecies MOLARMASS;                        // molar mass
inline brunvel::AllocatableArray<double, 3> EXTCOEFF;  // extinction coefficients, sized when the runs are read
inline PerSpeciesAndRun DIFF0;                      // diffusion coefficient in each run
inline PerSpecies SED0;                             // sedimentation coefficient
inline PerSpecies PARSPVOL;                         // partial specific volume
inline PerSpeciesAndRun DENSINCR;                   // density increment in each run
inline PerSpecies KS;                               // first-order concentration dependence of s
inline PerSpecies KS2;                              // second-order concentration dependence of s
inline PerSpecies BM1, CM1;                         // non-ideality coefficients
inline int32_t NSPECIES;                            // copied from MODEL
inline int32_t NCOMPONENTS;                         // copied from MODEL's NCOMP
inline FixedArray<int32_t, Dim1(kMaxComponents)> COMPONENTISSPECIES;  // species of each component
inline FixedArray<int32_t, Dim1(kMaxSpecies)> COMPONENTOFSPECIES;     // component a species stands for, 0 none
// Upper limit of ln γ of each species in the virial non-ideality, when switched on.
inline brunvel::Logical LNGAMMALIMITON;
inline PerSpecies LNGAMMALIMIT;
inline FixedArray<int32_t, Dim1(kMaxSpecies)> SCONCDEPENDENTUSED;     // s depends on concentration
inline FixedArray<int32_t, Dim1(kMaxSpecies)> DCONCDEPENDENTUSED;     // D depends on concentration
// DCONCDEPENDENTUSED(1) of the form with cross terms between species.
inline constexpr int32_t kDConcCrossTerms = 4;
inline int32_t DCONCDEPENDENTANY;                                      // some species' D depends on concentration
// The control file forces concentration-dependent s or D whatever the model's coefficients.
inline brunvel::Logical SCONCFORCE, DCONCFORCE;
// The component's loading concentration is a constant ratio to the first's.
inline FixedArray<brunvel::Logical, Dim1(kMaxComponents)> LOADCONCCONSTANTRATIO;
// The species' names as the user gave them: the same record as the model's
// names, which the control-data hand-over fills; a second copy would keep
// the names of whatever ran before.
inline auto& SPECIESNAME = MODELINFO::MODEL.SPECIESNAME;


// Read by the Lamm-equation routines; set before the runs of a fit are
// simulated and only read while they run.
using brunvel::Dim1;

// Cross-species hydrodynamic and second-virial coefficients (row: the species
// whose coefficient is computed, column: the species whose concentration acts).
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxSpecies)> KSMATRIX;
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxSpecies)> BM1MATRIX;
inline Logical KSMATRIXUSED, BM1MATRIXUSED;         // the matrix replaces the per-species terms
inline FixedArray<double, Dim1(kMaxSpecies)> VOLFRAC;  // volume fraction per unit concentration
inline FixedArray<double, Dim1(6)> VFC;              // coefficients of the volume-fraction polynomial
inline int32_t NONIDEALSAMPLES;                     // non-ideality sample listings still to write
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> VBAR;  // partial specific volume
inline FixedArray<double, Dim1(kMaxSpecies)> EPSMAX;  // 1 − "Min s/so" (huge when blank)
inline FixedArray<double, Dim1(kMaxSpecies)> ETAMIN;  // 1 − "Max D/Do" (−huge when blank)
inline Logical EPSMAXUSED, ETAMINUSED;              // some species has the limit
inline Logical COMPRESSIBILITYUSED;                 // s is corrected for the pressure in the cell
inline Logical PRESSUREVISCOSITYUSED;               // pressure-dependent viscosity corrects s and D
// Pressure-corrected s and D at infinite dilution (radial point, species, run).
inline brunvel::AllocatableArray<double, 3> SPRESSURE, DPRESSURE;
inline double DISOFORCED;                           // forced D of an isodesmic model, 0 when off

}  // namespace COMMON_SPECIES

namespace COMMON_CONCENTRATIONL {

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxRuns;
using brunvel::kMaxSpecies;

inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONCLOAD;      // loading concentration
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONCLOADPREV;  // the previous ones
inline FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONCINIT;      // initial (equilibrated)
// (radius 0..10001, species, run); about 246 MB that cost nothing until a
// simulation touches them.
inline FixedArray<double, Dim{0, brunvel::kMaxRadialIndex}, Dim1(kMaxSpecies), Dim1(kMaxRuns)> CONC;
inline FixedArray<double, Dim1(kMaxRuns)> CTOT;                             // total of each run

}  // namespace COMMON_CONCENTRATIONL
