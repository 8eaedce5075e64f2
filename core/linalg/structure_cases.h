// The structure cases IJOB of the Jacobian and mass matrix (see dc_decsol.h)
// as the solves and the error estimates ask about them.
#pragma once

#include <cstdint>

namespace DC_DECSOL {

// Cases 11-15: second-order problems whose first M1 components are eliminated.
inline bool SecondOrderCase(int32_t IJOB) { return IJOB >= 11 && IJOB <= 15; }
// The Jacobian is stored as a band.
inline bool BandJacobian(int32_t IJOB) { return IJOB == 2 || IJOB == 4 || IJOB == 12 || IJOB == 14; }
// Cases 6 and 8-10 have no solve or estimate of their own.
inline bool NotProvided(int32_t IJOB) { return IJOB == 6 || (IJOB >= 8 && IJOB <= 10); }
// A second-order case cannot divide M1 by a block length below 1.
inline bool Refused(int32_t IJOB, int32_t M2) { return SecondOrderCase(IJOB) && M2 < 1; }

}  // namespace DC_DECSOL
