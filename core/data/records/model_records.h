// The reaction model in the form the numerical core computes with (MODEL, the
// core counterpart of the interface's model record) and the model module
// MODELINFO that holds it with the texts of the model's constraints.
// MODEL is replaced as a whole for each job by the interface's control-file
// service.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/text/fixed_text.h"
#include "core/data/numerics/fraction.h"
#include "core/data/services/record_families.h"

namespace MODELINFO {

using brunvel::AllocatableArray;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;
using brunvel::kMaxComponents;
using brunvel::kMaxReactions;
using brunvel::kMaxSpecies;
using brunvel::kMaxSpeciesParameters;
using brunvel::Logical;

// One equilibrium expression of the model, in exact fractions: reaction and
// species it belongs to, and the exponents the equilibrium solvers apply.
struct EQEXPRESSIONTYPE {
  int32_t IRXN;                                   // reaction number
  int32_t ISPECIES;                               // species number
  FRACTION P;
  FixedArray<FRACTION, Dim1(kMaxReactions)> R;    // one entry per reaction
  FixedArray<FRACTION, Dim1(kMaxSpecies)> Q;      // one entry per species
};
static_assert(sizeof(EQEXPRESSIONTYPE) == 4 + 4 + 8 + 8 * (kMaxReactions + kMaxSpecies), "no padding");

// The equilibrium expressions of a model.
struct EQINFOTYPE {
  FixedArray<FRACTION, Dim1(kMaxComponents), Dim1(kMaxSpecies)> CON;  // amount of component in species
  FixedArray<EQEXPRESSIONTYPE, Dim1(kMaxReactions)> EEX;               // one per reaction
  FixedArray<EQEXPRESSIONTYPE, Dim1(kMaxSpecies), Dim1(kMaxComponents)> J;  // one per species and component
};

struct MODELDATATYPE {
  int32_t NRXNS;            // reactions, 0..95
  int32_t NSPECIES;         // species, 1..96
  int32_t NCOMP;            // components, 1..12
  int32_t NINTERMEDIATES;   // intermediate species
  int32_t NCONSTRAINTS;     // constraints
  int32_t PARPERSPECIES;    // molecular parameters per species, 1..8
  int32_t LASTMODYR, LASTMODMON, LASTMODDAY, LASTMODHR, LASTMODMIN, LASTMODSEC;  // last stored
  FixedText<101> MODELNAME;
  FixedArray<FixedText<40>, Dim1(kMaxSpeciesParameters)> SPECIESPARAMETERNAME;
  FixedArray<FixedText<6>, Dim1(kMaxSpeciesParameters)> SPECIESPARAMETERBRIEFNAME;
  FixedArray<FixedText<8>, Dim1(kMaxSpeciesParameters)> SPECIESPARAMETERSYMBOL;
  FixedArray<FixedText<25>, Dim1(kMaxSpecies)> SPECIESNAME;
  FixedArray<FixedText<40>, Dim1(kMaxReactions)> RXNNAME;
  brunvel::Logical1 KINETICMODEL;                                     // the model has reaction kinetics
  FixedArray<int32_t, Dim1(kMaxReactions), Dim1(kMaxSpecies)> STOICH;  // (reaction, species)
  int32_t NRXNGROUPS;                                                 // reaction groups
  FixedArray<int32_t, Dim1(kMaxReactions)> RXNGROUP;                  // group of each reaction
  FixedArray<int32_t, Dim1(kMaxSpecies)> RXNGROUPSPECIES;             // group of each species
  FixedArray<int32_t, Dim1(kMaxSpeciesParameters)> PTYPE;             // parameter type code of each slot
  FixedArray<int32_t, Dim1(kMaxSpeciesParameters), Dim1(kMaxSpecies)> PARAMISCALCULATED;
  FixedArray<double, Dim1(kMaxSpeciesParameters), Dim1(kMaxSpecies)> PARAMDEFAULT;
  FixedArray<double, Dim1(kMaxSpeciesParameters)> MOLPARSCALE;        // divides a parameter's value
  FixedArray<int32_t, Dim1(kMaxReactions)> KINETICANALYTICMODEL;
  FixedArray<int32_t, Dim1(3), Dim1(kMaxReactions)> KINETICPARSOURCE;  // (constant, reaction)
  Logical ALLOWMENISCUSFIT;
  Logical ALLOWBASEFIT;
  int32_t NSELFASSN;                                                  // infinite self-associations, 0..2
  FixedArray<int32_t, Dim1(brunvel::kMaxSelfAssociations)> SELFASSNRXN;
  FixedArray<int32_t, Dim1(brunvel::kMaxSelfAssociations)> SELFASSNSPECIES;
  EQINFOTYPE EQINFO;
};

// A text of any length with its own allocation; length 0 when empty.
struct DLSTRING_T {
  AllocatableArray<char, 1> TEXT;
  int64_t length() const { return TEXT.allocated() ? TEXT.size() : 0; }
};

struct ModelRecords {
  MODELDATATYPE MODEL;
  // One text per model constraint, "left = right".
  AllocatableArray<DLSTRING_T, 1> MODELSTRINGS;
};
inline constinit ModelRecords theModelRecords{};
inline const bool theModelRecordsJoined = brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob,
                                                                    [] { brunvel::RecordsToInitial(theModelRecords); });
// The module's names, each a field of theModelRecords.
inline auto& MODEL = theModelRecords.MODEL;
inline auto& MODELSTRINGS = theModelRecords.MODELSTRINGS;

}  // namespace MODELINFO
