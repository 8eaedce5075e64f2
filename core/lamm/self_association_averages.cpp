// n-mer averages of the sedimentation and diffusion coefficients.
#include "core/lamm/self_association_averages.h"

#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"

void SELFASSNAVERAGES(const int32_t& assoc, const int32_t& run, const int32_t& species, const int32_t& nMers,
                      const double& cRef, const double* cNmer, double& sOwn, double& sCommon, double& dOwn,
                      double& dCommon) {
  const double ks = COMMON_SPECIES::KS(species);
  const double ks2 = COMMON_SPECIES::KS2(species);
  const double bm1 = COMMON_SPECIES::BM1(species);
  const double cm1 = COMMON_SPECIES::CM1(species);
  const double c = cRef;
  const double hc = 1.0 + ks * c + ks2 * c * c;
  const double tc = 1.0 + 2.0 * bm1 * c + 1.5 * cm1 * c * c;

  double w0 = 0.0, w1 = 0.0, u1 = 0.0, u2 = 0.0, u3 = 0.0, u4 = 0.0;
  for (int32_t n = 1; n <= nMers; ++n) {
    const double cn = cNmer[n - 1];
    const double hn = 1.0 + ks * cn + ks2 * cn * cn;
    const double tn = 1.0 + 2.0 * bm1 * cn + 1.5 * cm1 * cn * cn;
    const double sn = SELFASSOCINFO::SNMER(n, assoc, run);
    const double dn = SELFASSOCINFO::DNMER(n, assoc, run);
    w0 += cn;
    w1 += n * cn;
    u1 += sn * cn / hn;
    u2 += sn * cn / hc;
    u3 += n * dn * cn * tn / hn;
    u4 += n * dn * cn * tc / hc;
  }
  sOwn = w0 != 0.0 ? u1 / w0 : 0.0;
  sCommon = w0 != 0.0 ? u2 / w0 : 0.0;
  dOwn = w1 != 0.0 ? u3 / w1 : 0.0;
  dCommon = w1 != 0.0 ? u4 / w1 : 0.0;
}
