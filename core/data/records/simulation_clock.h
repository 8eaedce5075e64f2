// The calling thread's simulated time and time step (s), written by the run
// simulation before each step and by the concentration time course; the
// kinetics only print them in their traces.
#pragma once

namespace CLAVERIEINFO {

inline thread_local double CLAVTIME = 0.0;
inline thread_local double CLAVDT = 0.0;

}  // namespace CLAVERIEINFO
