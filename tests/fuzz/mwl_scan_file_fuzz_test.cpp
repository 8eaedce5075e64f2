// The binary multi-wavelength scan-file reader's fuzz entry over mutated scan
// files of each form. The program writes no such files: the seeds are laid
// out as the detectors write them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/big_endian_file.h"

namespace brunvel {
namespace {

std::string Bytes(const testing::BigEndianFile& file) {
  testing::TempDir dir;
  std::ifstream in(file.Write(dir, "seed"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(MwlScanFileFuzz, MutatedScanFilesNeverBreakTheReader) {
  testing::BigEndianFile set(26);  // a set file: two wavelengths of three points
  set.U8(0, 3).U8(1, 1).U16(2, 17).U16(4, 50000).U16(6, 49990).U16(18, 3).U16(20, 5800).U16(22, 10).U16(24, 2);
  for (uint16_t v : {280, 230, 100, 0, 300, 400, 500, 0}) set.Append16(v);
  testing::BigEndianFile mw(100);  // an MW file with 32-bit counts
  mw.U16(80, 3000).U16(92, 3).U16(94, 5900).U16(96, 6100).U16(98, 2);
  for (uint16_t v : {2800, 2300}) mw.Append16(v);
  for (uint32_t v : {1, 0, 3, 4, 5, 6}) mw.Append32(v);
  testing::BigEndianFile v12(115);  // the v1.2 form with dark values
  v12.U8(4, 1).U8(5, 2).U8(6, 4).U8(7, 2).U16(93, 3000).U16(107, 3).U16(109, 6000).U16(111, 6200).U16(113, 2);
  for (uint16_t v : {2800, 2300}) v12.Append16(v);
  for (uint32_t v : {10, 20, 1100, 1200, 1300, 1400, 1500, 1600}) v12.Append32(v);
  testing::FuzzOverSeeds("mwl_scan_file", {Bytes(set), Bytes(mw), Bytes(v12)}, MwlScanFileFuzzOne, 400);
}

}  // namespace
}  // namespace brunvel
