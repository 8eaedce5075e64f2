// The fuzz entry of the synthetic-boundary concentrations-file reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brunvel {

// Reads the bytes as a concentrations file; a good read must give arrays of
// the sizes it reports with strictly increasing radii. Returns 0.
int SbConcFileFuzzOne(const uint8_t* data, size_t size);

}  // namespace brunvel
