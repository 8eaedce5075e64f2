// The fuzz entry of the cell data file reader, shared by the libFuzzer
// executable and the test that runs it over corrupted files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brunvel {

// Parses the bytes as a cell data file, as a load for the fit and as a load
// for the preprocessor (intensities transformed, deleted points removed);
// returns 0. Any bytes must give a reader code, never a crash or an overrun.
int CellDataFileFuzzOne(const uint8_t* data, size_t size);

}  // namespace brunvel
