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

// Minimum-norm solution of a possibly rank-deficient least-squares problem
// min ‖A·X − B‖ by a complete orthogonal factorisation with column pivoting.
// a (lda × n) is overwritten; b (ldb × nrhs, ldb ≥ max(m, n)) receives X in
// its first n rows. jpvt: 0 marks a free column (on return the permutation);
// rcond decides the effective rank, returned in rank. lwork = −1 asks for the
// best workspace size in work[0]. info: 0 solved, −i argument i illegal.
void dgelsy_(const int32_t* m, const int32_t* n, const int32_t* nrhs, double* a, const int32_t* lda, double* b,
             const int32_t* ldb, int32_t* jpvt, const double* rcond, int32_t* rank, double* work,
             const int32_t* lwork, int32_t* info);

// ---- Used by the nonlinear-equation solver (core/nleq/). Matrices are by
// columns; text arguments take their lengths after the other arguments.

// Machine parameters; cmach "P" gives the relative precision ε·base.
double dlamch_(const char* cmach, size_t cmachLength);

// QR factorisation A = Q·R of an m × n matrix: R on and above the diagonal,
// the Householder vectors below it with their scalar factors in tau.
void dgeqrf_(const int32_t* m, const int32_t* n, double* a, const int32_t* lda, double* tau, double* work,
             const int32_t* lwork, int32_t* info);

// Applies Q (or Qᵀ, trans "T") of dgeqrf's factors to C from the side "L"/"R".
void dormqr_(const char* side, const char* trans, const int32_t* m, const int32_t* n, const int32_t* k, const double* a,
             const int32_t* lda, const double* tau, double* c, const int32_t* ldc, double* work, const int32_t* lwork,
             int32_t* info, size_t sideLength, size_t transLength);

// Forms the explicit Q of dgeqrf's factors in a.
void dorgqr_(const int32_t* m, const int32_t* n, const int32_t* k, double* a, const int32_t* lda, const double* tau,
             double* work, const int32_t* lwork, int32_t* info);

// Reciprocal condition number of a triangular matrix in the norm "1" or "I".
void dtrcon_(const char* norm, const char* uplo, const char* diag, const int32_t* n, const double* a,
             const int32_t* lda, double* rcond, double* work, int32_t* iwork, int32_t* info, size_t normLength,
             size_t uploLength, size_t diagLength);

// A norm ("M", "1", "I", "F") of a trapezoidal or triangular matrix.
double dlantr_(const char* norm, const char* uplo, const char* diag, const int32_t* m, const int32_t* n,
               const double* a, const int32_t* lda, double* work, size_t normLength, size_t uploLength,
               size_t diagLength);

// A plane rotation with c·f + s·g = r and −s·f + c·g = 0.
void dlartg_(const double* f, const double* g, double* c, double* s, double* r);

// BLAS: y := α·op(A)·x + β·y.
void dgemv_(const char* trans, const int32_t* m, const int32_t* n, const double* alpha, const double* a,
            const int32_t* lda, const double* x, const int32_t* incx, const double* beta, double* y,
            const int32_t* incy, size_t transLength);

// BLAS: x := op(A)·x and x := op(A)⁻¹·x for a triangular A.
void dtrmv_(const char* uplo, const char* trans, const char* diag, const int32_t* n, const double* a,
            const int32_t* lda, double* x, const int32_t* incx, size_t uploLength, size_t transLength,
            size_t diagLength);
void dtrsv_(const char* uplo, const char* trans, const char* diag, const int32_t* n, const double* a,
            const int32_t* lda, double* x, const int32_t* incx, size_t uploLength, size_t transLength,
            size_t diagLength);

// BLAS level 1: Euclidean norm, dot product, plane rotation, y := α·x + y.
double dnrm2_(const int32_t* n, const double* x, const int32_t* incx);
double ddot_(const int32_t* n, const double* x, const int32_t* incx, const double* y, const int32_t* incy);
void drot_(const int32_t* n, double* x, const int32_t* incx, double* y, const int32_t* incy, const double* c,
           const double* s);
void daxpy_(const int32_t* n, const double* alpha, const double* x, const int32_t* incx, double* y,
            const int32_t* incy);

// The error handler LAPACK and BLAS call on an illegal argument: the name of
// the routine (nameLength characters, not terminated) and the argument's
// number. Ours is in core/nleq/xerbla.cpp; it does not return.
void xerbla_(const char* name, const int32_t* info, size_t nameLength);
}
