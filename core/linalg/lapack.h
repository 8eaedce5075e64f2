// The LAPACK routines the core calls, declared once with the Fortran calling
// convention of the system library (every argument by address, 32-bit
// integers; a text argument's length follows the other arguments).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Solves A·X = B for a tridiagonal A of order n by Gaussian elimination with
// partial pivoting. dl (n−1), d (n) and du (n−1) hold the sub-, main and
// super-diagonal and are overwritten; b (ldb × nrhs) receives the solution.
// info: 0 solved, −i argument i illegal, i > 0 U(i,i) is exactly zero (the
// solution was not computed).
void dgtsv_(const int32_t* n, const int32_t* nrhs, double* dl, double* d, double* du, double* b, const int32_t* ldb,
            int32_t* info);

// Solves A·X = B for a symmetric positive-definite A of order n by Cholesky
// factorisation; uplo "U" uses the upper triangle. a (lda × n) receives the
// factor, b (ldb × nrhs) the solution. info: 0 solved, −i argument i illegal,
// i > 0 the leading minor of order i is not positive definite. The last
// argument is the length of uplo.
void dposv_(const char* uplo, const int32_t* n, const int32_t* nrhs, double* a, const int32_t* lda, double* b,
            const int32_t* ldb, int32_t* info, size_t uploLength);
}
