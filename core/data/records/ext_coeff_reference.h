// Each species' extinction coefficient at the reference wavelength of a
// multi-wavelength simulation; exists only when the fit's array set-up made it.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"

namespace COMMON_SPECIES {

struct EXTCOEFFREFTYPE {
  double VALUE = 0.0;
  int32_t WAVELENGTH = 0;  // tenths of a nanometre
};

struct ExtCoeffReferenceRecords {
  brunvel::AllocatableArray<EXTCOEFFREFTYPE, 1> EXTCOEFFREF;  // (species)
};
inline constinit ExtCoeffReferenceRecords theExtCoeffReferenceRecords{};
inline const bool theExtCoeffReferenceRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theExtCoeffReferenceRecords); });
// The module's names, each a field of theExtCoeffReferenceRecords.
inline auto& EXTCOEFFREF = theExtCoeffReferenceRecords.EXTCOEFFREF;

}  // namespace COMMON_SPECIES
