// The per-wavelength tables of a multi-wavelength run read from spectrum
// files: each species' extinction coefficient at the run's wavelength
// columns, the run's standard deviation by wavelength and, in a simulation,
// the noise by wavelength and the coefficients at the reference wavelength.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/data/numerics/sorting.h"

namespace SPECTRUMTABLES {

inline constexpr int32_t kSpectrumEntries = 2500;
// Species word of the status when the standard-deviation file failed.
inline constexpr int32_t kStdDevFileSpecies = -1;
// Missing entries shown in the check's box; the trace lists them all.
inline constexpr int32_t kCheckBoxEntries = 5;

// VALUE at wavelength w (tenths of a nm) of the first n records, sorted by
// KEY: the value of an equal key, the linear interpolation between the
// neighbours, 0.0 below the first or above the last key.
double SPECTRUM_VALUEAT(std::span<const KEYEDVALUE> table, int32_t n, int32_t wavelength);

// Stores SPECTRUM_VALUEAT at every wavelength column of run r: target 1
// NOISEYSTDDEV, 2 EXTCOEFF of species k, 3 WLSTDDEV; others store nothing.
void SPECTRUM_STORE(int32_t run, int32_t n, int32_t species, std::span<const KEYEDVALUE> table, int32_t target);

// Prepares run r's tables from its spectrum files. status: word 1 0 or 2 (a
// file failed), words 2 and 3 run and species of the failure (0 the noise
// spectrum, -1 the standard-deviation file), word 4 the reader's last code.
// With noCheck 0 the run's coefficients (zero, below -1, above 100 or NaN)
// and standard deviations (not above 0) are checked and reported in one box.
void DECONVOLVESPECTRA(int32_t run, std::array<int32_t, 4>& status, int32_t noCheck);

// Resamples run 1's coefficients onto whole nanometres for scan files that
// carry whole-nanometre wavelengths; NWAVELENGTHS(1) becomes the new count.
void EXTCOEFF_NMRESAMPLE();

}  // namespace SPECTRUMTABLES
