// Sedimentation and diffusion coefficients of one species at one radial point
// as they are at the concentrations present: a base value (infinite dilution,
// pressure-corrected, or an isodesmic n-mer average) divided by a factor q of
// the species' concentration-dependence law (mode codes 1..6; any other code
// means no dependence). With c_k the concentrations at the point, c the
// working concentration and sums over all species k:
//   code 1: q_s = 1 + Ks_i·c                    q_D = (1 + Ks_i·c) / (1 + 2·BM1_i·c)
//   code 2: q_s = 1 + ΣKs_k·c_k                 q_D = (1 + ΣKs_k·c_k) / (1 + 2·ΣBM1_k·c_k)
//   code 3: q_s = 1 + ΣKs_k·c_k + ΣKs2_k·c_k²   q_D = q_s / (1 + 2·ΣBM1_k·c_k + 1.5·ΣCM1_k·c_k²)
//   code 4: q_s = 1 + ΣKSMATRIX(i,k)·c_k        q_D = 1
//   code 5: q_s = 1                             q_D = (1 + ΣKs_k·c_k + ΣKs2_k·c_k²) / (1 + Σ_n VFC_n·Σ_k (volFrac_k·c_k)^n)
//   code 6: q_s = 1 + ΣKSMATRIX(i,k)·c_k        q_D = q_s / (1 + 2·ΣBM1MATRIX(i,k)·c_k)
// s is further scaled by 1 − 0.001·ΣVBAR_k·c_k when the dynamic density
// correction (developer option 19) is on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/lamm/lamm_data.h"

namespace SEDCOEFFMOD {
inline std::atomic<int64_t> SEDCOEFFCALLS{0};  // calls since program start, not reset at a job's start
// s of `species` at radial index `radialIndex` of `run`; totals are the
// totals of the point (all species, or each self-association's).
double SEDCOEFF(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                const std::array<double, 2>& totals, brunvel::LammContext& ctx);
}  // namespace SEDCOEFFMOD

namespace DIFFCOEFFMOD {
inline std::atomic<int64_t> DIFFCOEFFCALLS{0};  // calls since program start, not reset at a job's start
// D of `species` at radial index `radialIndex` of `run`.
double DIFFCOEFF(const int32_t& run, const int32_t& species, const int32_t& radialIndex,
                 const std::array<double, 2>& totals, brunvel::LammContext& ctx);
}  // namespace DIFFCOEFFMOD
