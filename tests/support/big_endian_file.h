// A binary file built big-endian field by field, as the centrifuge's
// multi-wavelength detectors write their scans; for tests of the readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brunvel::testing {

// U8, U16 and U32 fill fields at fixed offsets and return the object for chaining, while the
// Append methods add data after the bytes already there.
class BigEndianFile {
 public:
  explicit BigEndianFile(size_t headerBytes) : bytes_(headerBytes, 0) {}
  BigEndianFile& U8(size_t at, uint8_t v) {
    // at() throws when an offset lies past the end, so a misplaced field cannot lengthen the file.
    bytes_.at(at) = v;
    return *this;
  }
  // The high byte goes first: 0x1234 is stored as 0x12, 0x34.
  BigEndianFile& U16(size_t at, uint16_t v) { return U8(at, static_cast<uint8_t>(v >> 8)).U8(at + 1, v & 0xFF); }
  BigEndianFile& U32(size_t at, uint32_t v) {
    return U16(at, static_cast<uint16_t>(v >> 16)).U16(at + 2, static_cast<uint16_t>(v & 0xFFFF));
  }
  void Append16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(v & 0xFF);
  }
  void Append32(uint32_t v) {
    Append16(static_cast<uint16_t>(v >> 16));
    Append16(static_cast<uint16_t>(v & 0xFFFF));
  }
  // n must not exceed the current size, or the unsigned subtraction wraps.
  void Truncate(size_t n) { bytes_.resize(bytes_.size() - n); }
  std::string Write(const TempDir& dir, const std::string& name) const {
    const std::string path = (dir / name).string();
    // The temporary stream closes with this statement, so the bytes are written out before the
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
    return path;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace brunvel::testing
