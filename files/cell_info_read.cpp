// CellInfoRead: the per-cell record of a cell data file of any format version,
// converted into the current record, with the bad-scan lists that follow it.
#include <algorithm>
#include <cstring>

#include "core/data/numerics/physical_constants.h"
#include "files/cell_data_file_format.h"
#include "files/cell_data_file_sections.h"
#include "files/cell_info.h"

namespace brunvel {

namespace {

// Stored record sizes by format version.
constexpr size_t kV1Bytes = 40;
constexpr size_t kV2Bytes = 292;
constexpr size_t kV3Bytes = 356;
constexpr size_t kV4Bytes = 508;
// The last field taken from this record ends at byte 934. The rest is not decoded but still has to
// be consumed, so that the reader ends up behind the record.
constexpr size_t kV5Bytes = 1336;
constexpr size_t kV7Bytes = 978;
constexpr size_t kV13Bytes = 2480;
constexpr size_t kV14Bytes = 2078;
// 32 words hold 1024 bits, so these layouts can mark scans 0 to 1023 only. The other 275 words of
// scansToPlot keep the zeros of the caller's reset.
constexpr int kOldScansToPlotWords = 32;

// Reads fields of an old layout at their offsets within the record's bytes.
class OffsetReader {
 public:
  explicit OffsetReader(std::span<const uint8_t> bytes) : in_(bytes) {}
  // The type of the member decides how many bytes are read, whole arrays included, so changing a
  // type in CellInfo changes how old files decode. The position is left behind the field, and the
  // group readers below continue from there.
  template <class T>
  void operator()(size_t offset, T& field) {
    in_.seek(offset);
    in_.field(field);
  }
  void scansToPlot(size_t offset, CellInfo& info) {
    in_.seek(offset);
    for (int k = 0; k < kOldScansToPlotWords; ++k) in_.field(info.scansToPlot[k]);
  }
  // xFitRange0, xFitRange1, viscRatio, density and psv follow each other in every layout.
  void fitRangeToPsv(size_t offset, CellInfo& info) {
    (*this)(offset, info.xFitRange0);
    in_.field(info.xFitRange1);
    in_.field(info.viscRatio);
    in_.field(info.density);
    in_.field(info.psv);
  }
  // Only the first field is positioned. The other six follow it without gaps, 28 bytes in all, so
  // the order of these lines is the stored order.
  void plotScales(size_t offset, CellInfo& info) {
    (*this)(offset, info.plotScaleXmin);
    in_.field(info.plotScaleXmax);
    in_.field(info.plotScaleYmin);
    in_.field(info.plotScaleYmax);
    in_.field(info.xGridType);
    in_.field(info.yGridType);
    in_.field(info.showScansPlotted);
  }

 private:
  ByteReader in_;
};

// Slot 0 keeps what the file gave. Slots 1 to 19 become -1, the mark for a position not chosen
// yet, because the reset left them at 0, which would pass for a radius.
void PositionsUnsetFrom1(float (&positions)[CellInfo::kMaxSpeeds]) {
  std::fill(std::begin(positions) + 1, std::end(positions), -1.0f);
}

// These are the same fallbacks that SolventValueDefaultsFill uses for viscosity ratio, density and
// partial specific volume.
void SolventDefaults(CellInfo& info) {
  info.viscRatio = 1.0f;
  info.density = static_cast<float>(kWaterDensity);
  info.psv = 0.725f;
}

// Versions 1 and 2 knew one speed stage: they begin with its positions, the
// fit range, the cell number and the scan count, and hold no solvent values.
void SingleStageHeadRead(OffsetReader& at, CellInfo& info) {
  at(0, info.xMeniscus[0]);
  at(4, info.xJitterAdjust[0]);
  at(8, info.xFringeLocate[0]);
  // The cell base comes last of the four positions here, at 12, whereas later layouts store it
  // directly after the meniscus.
  at(12, info.xCellBase[0]);
  at(16, info.xFitRange0);
  at(20, info.xFitRange1);
  at(24, info.cellNum);
  at(26, info.numScansTaken);
  for (auto* positions : {&info.xMeniscus, &info.xCellBase, &info.xJitterAdjust, &info.xFringeLocate}) {
    PositionsUnsetFrom1(*positions);
  }
  SolventDefaults(info);
}

void ReadV1(std::span<const uint8_t> bytes, CellInfo& info) {
  OffsetReader at(bytes);
  SingleStageHeadRead(at, info);
  // This layout stores the scans to plot as a range instead of bits. A range of 2 to 10 with step
  // 4 becomes bits 2, 6 and 10.
  int16_t first = 0, last = 0, step = 0;
  at(28, first);
  at(30, last);
  at(32, step);
  at(34, info.unused1);
  at(36, info.dataType);
  info.scan0Number = -1;
  info.showScansPlotted = 1;
  CellInfoScansToPlotFromRange(info, first, last, step);
}

void ReadV2(std::span<const uint8_t> bytes, CellInfo& info) {
  OffsetReader at(bytes);
  SingleStageHeadRead(at, info);
  at(28, info.scan0Number);
  at(30, info.unused1);
  at.scansToPlot(32, info);
  at.plotScales(160, info);
  at(288, info.dataType);
  // The layout has no stage count, and the reset left it at 0, so the single stage is entered by
  // hand.
  info.nSpeeds = 1;
}

void ReadV3(std::span<const uint8_t> bytes, CellInfo& info) {
  OffsetReader at(bytes);
  at(0, info.xMeniscus);
  at(80, info.xCellBase);
  // Meniscus and base already have 20 slots of 4 bytes, which puts this field at 2 x 80 = 160, but
  // the two adjustments still have one slot each. Their remaining slots are set to -1 at the end.
  at(160, info.xJitterAdjust[0]);
  at(164, info.xFringeLocate[0]);
  at.fitRangeToPsv(168, info);
  at(188, info.cellNum);
  at(190, info.numScansTaken);
  at(192, info.scan0Number);
  at(194, info.unused1);
  at.scansToPlot(196, info);
  at.plotScales(324, info);
  at(352, info.dataType);
  PositionsUnsetFrom1(info.xJitterAdjust);
  PositionsUnsetFrom1(info.xFringeLocate);
}

// Differs from version 3 only in storing all 20 slots of both adjustments. That adds 2 x 19 x 4 =
// 152 bytes, so each later offset is 152 higher: the fit range moves from 168 to 320 and the
// record grows from 356 to 508 bytes.
void ReadV4(std::span<const uint8_t> bytes, CellInfo& info) {
  OffsetReader at(bytes);
  at(0, info.xMeniscus);
  at(80, info.xCellBase);
  at(160, info.xJitterAdjust);
  at(240, info.xFringeLocate);
  at.fitRangeToPsv(320, info);
  at(340, info.cellNum);
  at(342, info.numScansTaken);
  at(344, info.scan0Number);
  at(346, info.unused1);
  at.scansToPlot(348, info);
  at.plotScales(476, info);
  at(504, info.dataType);
}

void ReadV5(std::span<const uint8_t> bytes, int32_t version, CellInfo& info) {
  OffsetReader at(bytes);
  at(0, info.nSpeeds);
  // Bytes 1 to 123 are skipped, so scanAtSpeed and speedForScans keep the zeros of the reset.
  at(124, info.xMeniscus);
  at(204, info.xCellBase);
  at(284, info.xJitterAdjust);
  at(364, info.xFringeLocate);
  at.fitRangeToPsv(444, info);
  at(464, info.cellNum);
  at(466, info.numScansTaken);
  at(468, info.scan0Number);
  at(version == 5 ? 470 : 471, info.unused1);
  at.scansToPlot(472, info);
  at.plotScales(600, info);
  at(628, info.dataType);
  // A version 5 record leaves simInfoLength at the 0 of the reset, which CellScanData2::SimInfoGet
  // takes as no simulation information.
  if (version == 6) at(630, info.simInfoLength);
  at(632, info.scanFilePath);
  at(932, info.nBadScans);
}

// The layout of versions 7 to 18: the current fields from nSpeeds on, without
// flotation and the reserved words, with scansToPlotWords words of scans to plot.
void ReadV7Layout(ByteReader& in, int scansToPlotWords, CellInfo& info) {
  // There are no offsets here: the order of the calls, the member types and the pads are the
  // layout. With 32 words of scans to plot it takes 978 bytes, with 307 words 275 x 4 = 1100 more,
  // which gives 2078.
  in.field(info.nSpeeds);
  in.pad(1);
  in.field(info.scanAtSpeed);
  // scanAtSpeed ends at byte 42, and the pad brings the 4-byte speeds to 44.
  in.pad(2);
  in.field(info.speedForScans);
  in.field(info.xMeniscus);
  in.field(info.xCellBase);
  in.field(info.xJitterAdjust);
  in.field(info.xFringeLocate);
  in.field(info.xFitRange0);
  in.field(info.xFitRange1);
  in.field(info.viscRatio);
  in.field(info.density);
  in.field(info.psv);
  in.field(info.cellNum);
  in.field(info.channel);
  in.field(info.numScansTaken);
  in.field(info.scan0Number);
  in.field(info.flags);
  in.field(info.unused1);
  in.field(info.nDataScans);
  in.field(info.nBlankScans);
  in.field(info.blanksToAverage);
  in.pad(1);
  in.field(info.speedRpm);
  in.field(info.tempDegC);
  in.field(info.waveLengthNm);
  in.field(info.waveLengthNum);
  in.field(info.nDeletedScanPoints);
  in.field(info.unused3);
  in.field(info.developerValues);
  for (int k = 0; k < scansToPlotWords; ++k) in.field(info.scansToPlot[k]);
  in.field(info.plotScaleXmin);
  in.field(info.plotScaleXmax);
  in.field(info.plotScaleYmin);
  in.field(info.plotScaleYmax);
  in.field(info.xGridType);
  in.field(info.yGridType);
  in.field(info.showScansPlotted);
  in.field(info.dataType);
  in.field(info.inputCellInfoVersion);
  in.field(info.simInfoLength);
  in.field(info.scanFilePath);
  in.field(info.nBadScans);
}

// The path of a version 13-18 record is copied as one terminated text of at
// most 299 characters; the bytes after its terminator are not kept.
void ScanFilePathTerminate(CellInfo& info) {
  // Stopping at 299 keeps the last byte free for the terminator even when all 300 stored bytes are
  // non-zero.
  const size_t length = strnlen(info.scanFilePath, sizeof info.scanFilePath - 1);
  std::memset(info.scanFilePath + length, 0, sizeof info.scanFilePath - length);
}

// Adds count int16 scan indices to the set; false for a short input.
int BadScansAdd(ByteReader& in, int count, std::set<int16_t>& badScans) {
  // The count comes from a signed 16-bit field of the file, so it can be negative. The result is a
  // reader code, not a truth value.
  if (count < 0) return kCellReadCorrupt;
  // The list goes into a set of its own first, so one that ends early adds nothing to the caller's
  // set. Entries already present are merged.
  std::set<int16_t> read;
  if (!BadScanListGet(in, count, read)) return kCellReadIncomplete;
  badScans.insert(read.begin(), read.end());
  return kCellReadOk;
}

}  // namespace

int CellInfoRead(int32_t fileFormatVersion, ByteReader& in, CellInfo& info, CellFileIndex& index,
                 StructureHeader& versionFound) {
  const int version = fileFormatVersion;
  index.sectionOffset[static_cast<int>(CellFileSection::cellInfo)] = static_cast<int64_t>(in.offset());
  // Versions 1 to 6 and 13 to 17 keep this header, with -1 for the two values the record does not
  // give. The branches below replace it for the others.
  versionFound = StructureHeader{version, -1, -1};

  // The tests run upwards and each relies on the ones before it. A version above 18 keeps this
  // default.
  size_t recordBytes = CellInfo::kDiskBytes;
  if (version == 1)
    recordBytes = kV1Bytes;
  else if (version == 2)
    recordBytes = kV2Bytes;
  else if (version == 3)
    recordBytes = kV3Bytes;
  else if (version == 4)
    recordBytes = kV4Bytes;
  else if (version <= 6)
    recordBytes = kV5Bytes;
  else if (version <= 12)
    recordBytes = kV7Bytes;
  else if (version == 13)
    recordBytes = kV13Bytes;
  else if (version <= 18)
    recordBytes = kV14Bytes;
  // Taking the record as one block moves the reader behind it however little the decoder uses: a
  // version 13 record has 2480 bytes, of which 2078 are decoded. The bad-scan list is then read
  // from the right place. A short file stops here, before info is changed.
  const auto bytes = in.raw(recordBytes);
  if (!in.ok()) return kCellReadIncomplete;

  const bool listAfterRecord = version >= 7 && version <= 18;
  if (version <= 6) {
    switch (version) {
      case 1:
        ReadV1(bytes, info);
        break;
      case 2:
        ReadV2(bytes, info);
        break;
      case 3:
        ReadV3(bytes, info);
        break;
      case 4:
        ReadV4(bytes, info);
        break;
      default:
        ReadV5(bytes, version, info);
        break;
    }
    info.channel = 0;
    info.flags = 0;
    info.inputCellInfoVersion = static_cast<uint8_t>(version);
  } else if (version <= 18) {
    ByteReader record(bytes);
    ReadV7Layout(record, version <= 12 ? kOldScansToPlotWords : CellInfo::kScansToPlotWords, info);
    if (version <= 13) info.channel = 0;
    if (version == 13) info.unused3 = 0;
    if (version >= 13) ScanFilePathTerminate(info);
    if (version <= 12) versionFound = StructureHeader{12, -1, 548};
    if (version == 18) versionFound = StructureHeader{14, 2096, -1};
  } else {
    // The result needs no test, because the block is known to have the full 2350 bytes.
    CellInfoFromDiskImage(bytes, info);
    versionFound = StructureHeader{info.vn, CellInfo::kReadLength, info.vnRequired};
  }
  if (listAfterRecord) {
    // This list directly follows the record, so it must be read before the section below. Version
    // 18 has both, each read with the same count and merged into one set.
    const int code = BadScansAdd(in, info.nBadScans, info.badScanSet);
    if (code != kCellReadOk) return code;
  }

  // The length of the current structure is reported whatever was consumed, even for the 40 bytes
  // of version 1.
  info.length = CellInfo::kReadLength;
  index.sectionLength[static_cast<int>(CellFileSection::cellInfo)] = CellInfo::kReadLength;
  if (version >= 18) {
    info.inputCellInfoVersion = static_cast<uint8_t>(version);
    // The start is noted before reading but entered in the index only after success, so a failed
    // read leaves the index without a place for this section. Three entries give a length of 6
    // bytes.
    const size_t listAt = in.offset();
    const int code = BadScansAdd(in, info.nBadScans, info.badScanSet);
    if (code != kCellReadOk) return code;
    index.sectionOffset[static_cast<int>(CellFileSection::badScanList)] = static_cast<int64_t>(listAt);
    index.sectionLength[static_cast<int>(CellFileSection::badScanList)] = static_cast<int64_t>(in.offset() - listAt);
  }
  // Runs last because it works on the converted fields. Versions 1 to 6 store no developerValues,
  // for example, so the 0 left by the reset becomes 1 here.
  CellInfoNormalise(info);
  return kCellReadOk;
}

}  // namespace brunvel
