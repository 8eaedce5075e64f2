// Reads one little-endian field of a stored record at a byte offset, so tests
// can pin where each field of a file layout lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "files/byte_codec.h"

namespace brunvel::testing {

template <class T>
T StoredAt(const std::vector<uint8_t>& bytes, size_t at) {
  brunvel::ByteReader in(std::span<const uint8_t>(bytes).subspan(at));
  return in.get<T>();
}

}  // namespace brunvel::testing
