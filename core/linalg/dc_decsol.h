// The iteration matrices of the implicit integrators and the linear solves
// with them, for every structure case IJOB of Jacobian and mass matrix:
//
//   IJOB  Jacobian      mass       storage of E        decomposition
//    1    full          identity   full N x N          DEC
//    2    band          identity   band                DECB
//    3    full          band       full                DEC
//    4    band          band       band                DECB
//    5    full          full       full                DEC
//    6    band          full       (not provided: every routine returns at once)
//    7    full->Hessenberg identity upper Hessenberg   DECH, LB = 1
//    8-10 (not provided: every routine returns at once)
//   11-15 as 1-5 for a second-order system whose first M1 equations read
//         y'(i) = y(i + M2); E is the reduced NM1 x NM1 matrix, NM1 = N - M1
//   any other value takes the path of case 1.
//
// Real matrix E1 = FAC1*M - J; complex matrix E2 = gamma*M - J with
// gamma = ALPHN + i*BETAN, held as real and imaginary arrays. Band storage:
// Jacobian element (i, j) at FJAC(i - j + MUJAC + 1, j), mass element at
// FMAS(i - j + MUMAS + 1, j), E element at E(i - j + MDIAG, j) with fill-in
// rows 1..MLE above.
//
// Cases 11-15 need M2 >= 1; where a routine would divide M1 by a smaller M2
// it refuses the call and changes nothing.
#pragma once

#include <cstdint>

#include "core/data/numerics/ode_callbacks.h"

namespace DC_DECSOL {

// The band and offset integers of the structure cases. The integrator that
// chose IJOB sets them once per integration (brunvel::SetBandIntegers), in
// the copy of the integrating thread, before the first call of any routine
// here.
inline thread_local int32_t MLE = 0;     // lower bandwidth of band E (= MLJAC)
inline thread_local int32_t MUE = 0;     // upper bandwidth of band E (= MUJAC)
inline thread_local int32_t MBJAC = 0;   // stored rows of the band Jacobian
inline thread_local int32_t MBB = 0;     // stored rows of the band mass matrix
inline thread_local int32_t MDIAG = 0;   // row of band E holding the diagonal
inline thread_local int32_t MDIFF = 0;   // band-mass row i lands in band-E row i + MDIFF
inline thread_local int32_t MBDIAG = 0;  // row of the band mass matrix holding the diagonal

void DECOMR(const int32_t& N, double* FJAC, const int32_t& LDJAC, const double* FMAS, const int32_t& LDMAS,
            const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
            const double& FAC1, double* E1, const int32_t& LDE1, int32_t* IP1, int32_t& IER, const int32_t& IJOB,
            int32_t& CALHES, int32_t* IPHES);

void DECOMC(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const double* FMAS, const int32_t& LDMAS,
            const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
            const double& ALPHN, const double& BETAN, double* E2R, double* E2I, const int32_t& LDE1, int32_t* IP2,
            int32_t& IER, const int32_t& IJOB);

void SLVSEU(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double* E, const int32_t& LDE,
            const int32_t* IP, const int32_t* IPHES, double* DEL, const int32_t& IJOB);

void SLVRAR(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double* E1, const int32_t& LDE1,
            double* Z1, const double* F1, const int32_t* IP1, const int32_t* IPHES, int32_t& IER, const int32_t& IJOB);

void SLVRAI(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& ALPHN, const double& BETAN, const double* E2R,
            const double* E2I, const int32_t& LDE1, double* Z2, double* Z3, const double* F2, const double* F3,
            double* CONT, const int32_t* IP2, const int32_t* IPHES, int32_t& IER, const int32_t& IJOB);

void SLVRAD(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double& ALPHN, const double& BETAN,
            const double* E1, const double* E2R, const double* E2I, const int32_t& LDE1, double* Z1, double* Z2,
            double* Z3, const double* F1, const double* F2, const double* F3, double* CONT, const int32_t* IP1,
            const int32_t* IP2, const int32_t* IPHES, int32_t& IER, const int32_t& IJOB);

void ESTRAD(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const double& H,
            const double& DD1, const double& DD2, const double& DD3, brunvel::FcnRoutine FCN, int32_t& NFCN,
            const double* Y0, const double* Y, const int32_t& IJOB, const double& X, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double* E1, const int32_t& LDE1, const double* Z1,
            const double* Z2, const double* Z3, double* CONT, double* F1, double* F2, const int32_t* IP1,
            const int32_t* IPHES, const double* SCAL, double& ERR, const int32_t& FIRST, const int32_t& REJECT,
            const double& FAC1, double* RPAR, int32_t* IPAR);

void SLVROD(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const int32_t& M1,
            const int32_t& M2, const int32_t& NM1, const double& FAC1, const double* E, const int32_t& LDE,
            const int32_t* IP, const double* DY, double* AK, const double* FX, const double* YNEW, const double& HD,
            const int32_t& IJOB, const int32_t& STAGE1);

void ESTRAV(const int32_t& N, const double* FJAC, const int32_t& LDJAC, const int32_t& MLJAC, const int32_t& MUJAC,
            const double* FMAS, const int32_t& LDMAS, const int32_t& MLMAS, const int32_t& MUMAS, const double& H,
            const double* DD, brunvel::FcnRoutine FCN, int32_t& NFCN, const double* Y0, const double* Y,
            const int32_t& IJOB, const double& X, const int32_t& M1, const int32_t& M2, const int32_t& NM1,
            const int32_t& NS, const int32_t& NNS, const double* E1, const int32_t& LDE1, const double* ZZ,
            double* CONT, double* FF, const int32_t* IP1, const int32_t* IPHES, const double* SCAL, double& ERR,
            const int32_t& FIRST, const int32_t& REJECT, const double& FAC1, double* RPAR, int32_t* IPAR);

}  // namespace DC_DECSOL

namespace brunvel {

// Sets the calling thread's band and offset integers from the bandwidths of
// Jacobian and mass matrix.
void SetBandIntegers(int32_t MLJAC, int32_t MUJAC, int32_t MLMAS, int32_t MUMAS);

}  // namespace brunvel
