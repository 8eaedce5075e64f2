// Dense LU factorisation with partial pivoting and its solve, for the small
// Newton systems of the equilibrium solvers (order up to the component count).
//
// A is n × n, column by column with leading dimension n. After LUDECOMPOSE it
// holds U on and above the diagonal and the negated elimination multipliers
// below it; IPVT(k) is the row exchanged with row k at step k, and IPVT(n) the
// sign of the permutation (+1 / −1). A zero pivot does not stop the
// factorisation: it shows as DET = 0, and callers test DET before solving.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMSOLVERS {

// Factors A in place; DET receives the determinant of A as passed in. n ≥ 1.
void LUDECOMPOSE(const int32_t& n, double* A, int32_t* IPVT, double& DET);
// Solves A·x = B with the factors of LUDECOMPOSE; B is overwritten by x.
void LUBACKSUBST(const int32_t& n, const double* A, const int32_t* IPVT, double* B);

}  // namespace EQUILIBRIUMSOLVERS
