// Binary multi-wavelength scan files: intensities from absorbances (rounding,
// saturation, the reference level), the header byte by byte, and the noise
// predicted from the same draws.
#include "core/claverie/writers/mwl_binary_scan_write.h"

#include <bit>
#include <cmath>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/sim_info_record.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"

namespace brunvel {
namespace {

// Puts bytes together with the most significant first, so 0x0A 0xF0 gives 2800. The cast to
// uint8_t matters where char is signed, since a byte of 0x80 or more would otherwise fill the
// higher bits with ones. The result has 32 bits, so width must not exceed 4.
uint32_t BigEndianAt(const std::string& bytes, size_t at, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return v;
}

// One value of the given kind for one absorbance at reference 10000.
int64_t Intensity(int kind, double absorbance, double reference = 10000.0) {
  std::string out;
  // Kind 2 leaves all three flags at zero, which selects the 32-bit integer; kind 1 sets both
  // isShort and isSigned.
  const int32_t isShort = kind <= 1, isFloat = kind == 3, isSigned = kind == 1;
  MWLINTENSITYWRITE(isShort, isFloat, isSigned, 0, 1, out, 1, 1, &absorbance, reference);
  if (kind == 0) return BigEndianAt(out, 0, 2);
  // Narrowing to the signed type of the same width brings back the sign that the unsigned assembly
  // lost.
  if (kind == 1) return static_cast<int16_t>(BigEndianAt(out, 0, 2));
  if (kind == 2) return static_cast<int32_t>(BigEndianAt(out, 0, 4));
  return std::llround(std::bit_cast<float>(BigEndianAt(out, 0, 4)));
}

TEST(MwlIntensity, AbsorbanceToIntensityPerValueType) {
  // kinds: 0 unsigned 16, 1 signed 16, 2 int32, 3 float
  struct Case {
    int kind;
    double absorbance;
    int64_t expected;
  };
  // The expected value is reference / 10^absorbance, rounded and then held within the type's
  // range. Absorbance -0.6 gives 39810.7: 39811 fits an unsigned 16-bit value and an int32, but a
  // signed 16-bit value stops at 32767. Absorbance -6 gives 1e10, which stops at the int32
  // maximum.
  for (const Case c : {Case{0, 0.3010, 5000}, Case{2, 0.3010, 5000}, Case{1, 2.0, 100}, Case{2, -0.5, 31623},
                       Case{2, -0.6, 39811}, Case{0, -0.6, 39811}, Case{1, -0.6, 32767}, Case{0, -1.0, 65535},
                       Case{0, 9.0, 0}, Case{2, -6.0, 2147483647}, Case{3, 1.0, 1000}}) {
    EXPECT_EQ(Intensity(c.kind, c.absorbance), c.expected) << c.kind << " " << c.absorbance;
  }
  // Rounding halves to even would give 2 here and 4 on the next line.
  EXPECT_EQ(Intensity(2, 0.0, 2.5), 3);  // halves away from zero
  EXPECT_EQ(Intensity(0, 0.0, 4.5), 5);
}

TEST(MwlIntensity, ReferenceFillIgnoresAbsorbances) {
  std::string out;
  // With the fill flag set, the absorbance pointer may be null. Two floats make the 8 bytes, and
  // the check at offset 4 reads the second, so the fill must reach past the first value.
  MWLINTENSITYWRITE(0, 1, 0, 1, 2, out, 1, 1, nullptr, 10000.0);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(std::bit_cast<float>(BigEndianAt(out, 4, 4)), 10000.0f);
}

class MwlBinScanWrite : public SimOutputTest {
 protected:
  void SetUp() override {
    SimOutputTest::SetUp();
    // The header record is global, so each test starts from a default one and then chooses 16-bit
    // signed values for two wavelengths.
    SIMOUTPUTHEADER = SimInfoRecord{};
    SIMOUTPUTHEADER.dataLength = 2;
    SIMOUTPUTHEADER.dataType = 1;
    RUNINFO::NWAVELENGTHS(1) = 2;
    RunWavelengthsSet({2800, 2805});
    // With no noise the intensities are exact and can be compared for equality; the noise test
    // sets its own deviations.
    CLAVERIEINFO::NOISEYSTDDEV(1) = CLAVERIEINFO::NOISEYSTDDEV(2) = 0.0;
    for (int32_t i = 1; i <= 8; ++i) SIMULATEDOUTPUT::SIMSTARTDATETIME(i) = 0;
    SIMULATEDOUTPUT::SIMSTARTDATETIME(1) = 2026;
    SIMULATEDOUTPUT::SIMSTARTDATETIME(2) = 12;
    SIMULATEDOUTPUT::SIMSTARTDATETIME(3) = 14;
    SIMULATEDOUTPUT::SIMSTARTDATETIME(5) = 22;
    SIMULATEDOUTPUT::SIMSTARTDATETIME(6) = 30;
    SIMULATEDOUTPUT::SIMSTARTDATETIME(7) = 5;
    SIMULATEDOUTPUT::SIMDESCRIPTION = "simulated";
    // absorbance 0 at wavelength 1, 1 at wavelength 2
    Grid(3, 0.5, 2, 7, [](double, int32_t k, int32_t, int32_t) { return k - 1.0; });
  }
  void TearDown() override {
    SIMOUTPUTHEADER = SimInfoRecord{};
    SimOutputTest::TearDown();
  }
};

TEST_F(MwlBinScanWrite, HeaderFieldsAndBlocksOfASampleFile) {
  // The fractions in 20.55, 40000.9 and 1234.9 are deliberate: the header checks below show that
  // they are cut off, not rounded.
  MWLBINSCANWRITE(7, 0, 20.55, 1.0e7, 40000.9, 1234.9);
  const std::string b = Contents(dir_ / "A00007.mws");
  // The parts are 115 fixed bytes, two 2-byte wavelengths, two 2-byte zeros, and two blocks of
  // three 2-byte intensities, 135 bytes in all. Every offset below depends on this layout.
  ASSERT_EQ(b.size(), 115u + 2 * 2 + 2 * 2 + 2 * 3 * 2);
  EXPECT_EQ(b.substr(0, 4), std::string("\x07\x07\x08\x07", 4));
  EXPECT_EQ(BigEndianAt(b, 4, 2), 0x0102u);
  EXPECT_EQ(BigEndianAt(b, 6, 1), 2u);
  EXPECT_EQ(BigEndianAt(b, 7, 1), 1u);
  EXPECT_EQ(BigEndianAt(b, 8, 1), 0u);
  // The same six bytes appear twice: day 14, month 12, year 2026 - 1900 = 126 (0x7e), then 22, 30
  // and 5 from slots 5 to 7 of the start time.
  for (size_t at : {9u, 15u}) EXPECT_EQ(b.substr(at, 6), std::string("\x0e\x0c\x7e\x16\x1e\x05", 6)) << at;
  EXPECT_EQ(BigEndianAt(b, 21, 2), 123u);
  EXPECT_EQ(BigEndianAt(b, 23, 2), 1u);
  EXPECT_EQ(BigEndianAt(b, 25, 1), 1u);
  EXPECT_EQ(b[26], 'A');
  EXPECT_EQ(BigEndianAt(b, 27, 2), 7u);
  // The description always fills 64 bytes: 9 letters and 55 blanks.
  EXPECT_EQ(b.substr(29, 64), "simulated" + std::string(55, ' '));
  EXPECT_EQ(BigEndianAt(b, 93, 2), 40000u);
  EXPECT_EQ(BigEndianAt(b, 95, 2), 40000u);
  // Temperature is in tenths of a degree, so 205.5 becomes 205.
  EXPECT_EQ(BigEndianAt(b, 97, 2), 205u);
  EXPECT_EQ(BigEndianAt(b, 99, 4), 1234u * 1000u + 900u);  // 1e7 x 1234.9 / 1e4
  EXPECT_EQ(BigEndianAt(b, 103, 4), 1234u);
  EXPECT_EQ(BigEndianAt(b, 107, 2), 3u);
  EXPECT_EQ(BigEndianAt(b, 109, 2), 6000u);
  EXPECT_EQ(BigEndianAt(b, 111, 2), 7000u);
  EXPECT_EQ(BigEndianAt(b, 113, 2), 2u);
  // Radii are in thousandths of a centimetre: the three grid points run from 6.0 to 7.0 cm.
  EXPECT_EQ(BigEndianAt(b, 115, 2), 2800u);
  EXPECT_EQ(BigEndianAt(b, 117, 2), 2805u);
  EXPECT_EQ(BigEndianAt(b, 119, 2), 0u);  // one zero per wavelength
  EXPECT_EQ(BigEndianAt(b, 121, 2), 0u);
  // Intensities are stored wavelength by wavelength, so the second block starts 3 x 2 bytes after
  // the first, at 129.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(BigEndianAt(b, 123 + 2 * i, 2), 10000u);  // absorbance 0
    EXPECT_EQ(BigEndianAt(b, 129 + 2 * i, 2), 1000u);   // absorbance 1
  }
}

TEST_F(MwlBinScanWrite, ReferenceFileHoldsTheConfiguredIntensityEverywhere) {
  SIMOUTPUTHEADER.dataLength = 4;
  SIMOUTPUTHEADER.dataType = 3;
  // For float data the integer header field carries the bit pattern of the float, not its numeric
  // value; storing 20000 as a plain integer would give another level.
  SIMOUTPUTHEADER.referenceIntensity = std::bit_cast<int32_t>(20000.0f);
  RUNINFO::NWAVELENGTHS(1) = 1;
  MWLBINSCANWRITE(7, 1, 20.0, 1.0e7, 40000.0, 100.0);
  const std::string b = Contents(dir_ / "B00007.mws");
  ASSERT_EQ(b.size(), 117u + 4 + 3 * 4);  // header and one wavelength, one zero, one block
  EXPECT_EQ(b[26], 'B');
  // The zero entry takes the width of the data, 4 bytes here against 2 in the 16-bit file, so the
  // intensities begin at 121.
  EXPECT_EQ(std::bit_cast<float>(BigEndianAt(b, 117, 4)), 0.0f);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::bit_cast<float>(BigEndianAt(b, 121 + 4 * i, 4)), 20000.0f);
}

// The sample's noise comes draw by draw, wavelength by wavelength; 32-bit
// integers, default reference 10000.
TEST_F(MwlBinScanWrite, SampleNoiseIsPredictedFromTheSameDraws) {
  SIMOUTPUTHEADER.dataLength = 4;
  SIMOUTPUTHEADER.dataType = 2;
  CLAVERIEINFO::NOISEYSTDDEV(1) = 0.01;
  CLAVERIEINFO::NOISEYSTDDEV(2) = 0.02;
  SeedUniformRandom(11);
  MWLBINSCANWRITE(7, 0, 20.0, 1.0e7, 40000.0, 100.0);
  const std::string b = Contents(dir_ / "A00007.mws");
  // Seeding again restarts the same sequence. The loops below must draw in the writer's order,
  // points within wavelengths, or the values after the first difference no longer match.
  SeedUniformRandom(11);
  for (int32_t k = 1; k <= 2; ++k) {
    for (size_t i = 0; i < 3; ++i) {
      float g = 0.0f;
      GAUSSIANDEVIATE(g);
      // The noise is added to the absorbance before the conversion, not to the intensity.
      const double a = (k - 1.0) + g * CLAVERIEINFO::NOISEYSTDDEV(k);
      // Data start after 115 fixed bytes, 4 bytes of wavelengths and 8 bytes of zeros, at 127; the
      // first point of wavelength 2 is therefore at 127 + 3 x 4 = 139.
      const size_t at = 115 + 4 + 8 + (static_cast<size_t>(k - 1) * 3 + i) * 4;
      EXPECT_EQ(static_cast<int32_t>(BigEndianAt(b, at, 4)), std::llround(10000.0 / std::pow(10.0, a))) << k << i;
    }
  }
}

TEST_F(MwlBinScanWrite, UnwritableFolderIsAFitStatusErrorAndAStop) {
  // An ordinary file stands where the output folder should be, so no file can be opened beneath
  // it. The temporary stream closes at the end of the statement, which puts the "x" on disk before
  // the writer runs.
  std::ofstream(dir_ / "plain") << "x";
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = (dir_ / "plain").string();
  MWLBINSCANWRITE(7, 0, 20.0, 1.0e7, 40000.0, 100.0);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1);
  EXPECT_NE(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).find((dir_ / "plain" / "A00007.mws").string()),
            std::string::npos);
  EXPECT_EQ(Contents(dir_ / "plain"), "x");
}

}  // namespace
}  // namespace brunvel
