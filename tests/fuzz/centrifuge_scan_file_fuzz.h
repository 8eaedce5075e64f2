// The fuzz entry of the centrifuge's text scan-file reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brunvel {

// Reads the bytes as an absorbance scan file into a fresh run; whatever the
// code, the run holds at most one scan, no scan holds more points than a scan
// file may give and every point read has a radius within 1..100 cm; a read
// without a refusal leaves one wavelength. Aborts otherwise; returns 0.
int CentrifugeScanFileFuzzOne(const uint8_t* data, size_t size);

}  // namespace brunvel
