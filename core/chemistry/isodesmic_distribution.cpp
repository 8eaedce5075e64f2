// Closed-form isodesmic monomer (a series for small x avoids the cancellation
// of 1 + x − √(1 + 2x)), the i-mer distribution, and the correction that puts
// the rounding and truncation remainder where it changes the least.
#include "core/chemistry/isodesmic_distribution.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/values/core_capacities.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/text/fortran_format.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

inline constexpr int32_t kDivergenceCode = 5;

// The text ends in one NUL character, and SelfAssociationEquilibrium cuts the message there before
// showing it on the status line.
void DivergenceTextWrite(brunvel::SELFASSNSTATUS& err, double x) {
  std::string message = brunvel::FortranWrite(
      "(A, I0, A, ES13.6, A, A, I0, A, I0, A, I0, A, I0, A, A, I0, A, F8.3, A, A, F10.3, A, A)", "Error ",
      kDivergenceCode, ": isodesmic equilibrium diverges with x = Kc =", x, "\n", "run ", err.run, " scan ", err.scan,
      " ISA = ", err.selfAssociation, " iWL = ", err.wavelengthIndex, "\n", "iRadius = ", err.radialIndex, " (",
      err.radius, " cm)", " sim time =", err.time, " sec", std::string_view("\0", 1));
  err.text = message;
}

}  // namespace

// Solves for the monomer first, builds each i-mer from the one before, then moves the difference
// from the total into or out of the high degrees. With K = 1 and CTOTAL = 2, x = 4 and C1 = (5 −
// 3)/4 = 0.5, which gives back 0.5/(1 − 0.5)² = 2.
void QUADROOTSOLVE(const int32_t& MASSUNITS, const double& CTOTAL, double& C1, int32_t& NMERS, double* CNMER,
                   double& CTOTALOUT, brunvel::SELFASSNSTATUS& ERR) {
  ERR.code = 0;
  CTOTALOUT = CTOTAL;
  const double K = MASSUNITS != 0 ? KINETICS::KEQ(1) / COMMON_SPECIES::MOLARMASS(1) : KINETICS::KEQ(1);
  const double x = 2.0 * K * CTOTAL;
  // The series also covers K = 0 or CTOTAL = 0, where x = 0 would make the closed form divide by
  // zero; it then gives C1 = CTOTAL.
  if (x >= kIsodesmicSeriesLimit)
    C1 = (1.0 + x - std::sqrt(1.0 + 2.0 * x)) / (K * x);
  else
    C1 = 2.0 * CTOTAL * (0.5 - 0.5 * x + 0.625 * x * x - 0.875 * x * x * x + 1.3125 * x * x * x * x);
  if (K * C1 >= 1.0) {
    ERR.value = K * C1;
    ERR.code = kDivergenceCode;
    // The range test comes first because the run number indexes CLAVMSGSHOWN; a run outside the
    // range gets the text written every time.
    const bool shownRun = ERR.run >= 1 && ERR.run <= brunvel::kMaxRuns;
    if (!shownRun || CLAVERIEINFO::CLAVMSGSHOWN(ERR.run) == 0) DivergenceTextWrite(ERR, x);
  }
  // Written as a negated conjunction so that a NaN monomer fails it too. The distribution is still
  // filled afterwards, starting from C1 = CTOTAL.
  if (!(C1 >= 0.0 && C1 <= CTOTAL && K * C1 < 1.0)) {
    ERR.code = 1;
    C1 = CTOTAL;
  }
  const int32_t M = SELFASSOCINFO::MAXNMERS(1);
  if (M < 1 || M > brunvel::kMaxNmers) {
    ERR.code = 1;
    NMERS = 0;
    return;
  }
  const bool molar = MASSUNITS == 0;
  CNMER[0] = C1;
  double D = C1;
  for (int32_t i = 2; i <= M; ++i) {
    if (molar) {
      CNMER[i - 1] = K * CNMER[i - 2] * C1;
      D += i * CNMER[i - 1];
    } else {
      CNMER[i - 1] = i * K * CNMER[i - 2] * C1 / (i - 1);
      D += CNMER[i - 1];
    }
  }
  // In molar units a degree holds its share divided by its degree, so that the
  // monomer-unit total is kept exactly.
  const double R = CTOTALOUT - D;
  if (R != 0.0) {
    // h is the highest degree that is not zero, since high powers can underflow. A positive
    // remainder goes to the first empty degree above it, or is added to degree M when none is
    // empty.
    int32_t h = M;
    while (h >= 1 && CNMER[h - 1] == 0.0) --h;
    if (R > 0.0) {
      const int32_t degree = h < M ? h + 1 : M;
      const double share = molar ? R / degree : R;
      if (h < M)
        CNMER[degree - 1] = share;
      else
        CNMER[M - 1] += share;
    } else {
      double excess = -R;
      // An excess is taken from the highest degree downwards, at most what each holds, so no
      // concentration turns negative and the monomer is touched last.
      for (int32_t i = h; i >= 1 && excess > 0.0; --i) {
        const double weight = molar ? i : 1.0;
        const double taken = std::min(excess, weight * CNMER[i - 1]);
        CNMER[i - 1] -= taken / weight;
        excess -= taken;
      }
    }
  }
  NMERS = M;
}

}  // namespace EQUILIBRIUMSOLVERS
