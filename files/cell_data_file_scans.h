// The bytes of one scan of a cell data file's raw section: the single-
// wavelength scan block, and the zstd frame that holds a scan's bytes in a
// compressed file. Decoders check every count against the run limits and
// never read past the bytes they are given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/byte_codec.h"
#include "files/cell_data_file_format.h"
#include "files/cell_scan_data.h"

namespace brunvel {

// The most points one scan (or one wavelength column of a scan) may hold.
inline constexpr int kCellFileMaxPoints = 10000;
// The most wavelength columns a run may hold.
inline constexpr int kCellFileMaxColumns = 2500;
// The largest scan the run limits allow: parameters, the three radius words,
// and every column with its header, count, radii and signals. No compressed
// scan may claim more.
inline constexpr uint64_t kCellFileMaxScanBytes =
    36 + 6 + uint64_t{kCellFileMaxColumns} * (16 + 4 + 8 * uint64_t{kCellFileMaxPoints});

// One single-wavelength scan as stored: its parameters, the time offset of
// its column header, the first radius, the radius offsets from it in units of
// 0.0001 cm and the signals, with standard deviations when the run keeps them.
// params.nPoints is the stored count of the lists.
struct SingleWavelengthScanBlock {
  CentrifugeParams params;
  float timeOffset = 0.0f;
  float r0 = 0.0f;
  std::vector<uint16_t> radiusD;
  std::vector<float> y;
  std::vector<float> yStdDev;  // empty when the run keeps none
};

// Writes the block; the column header is written when columnHeader is set
// (every current file), the standard deviations when the block holds them.
// False, writing nothing, when the lists disagree with each other or with
// params.nPoints, or hold more than kCellFileMaxPoints points.
bool SingleWavelengthScanPut(ByteWriter& out, const SingleWavelengthScanBlock& scan, bool columnHeader);
// Reads a block of a file of the given format version (whose parameters may
// be of the older layout); withStdDev says whether the run stores standard
// deviations. False for a point count outside 0..kCellFileMaxPoints or a
// short input.
bool SingleWavelengthScanGet(ByteReader& in, int32_t fileFormatVersion, bool columnHeader, bool withStdDev,
                             SingleWavelengthScanBlock& scan);

// One wavelength column of a multi-wavelength scan as stored. The signals are
// kept as their four stored bytes: float32 values, or int32 counts (bit for
// bit, as ScanPoint::SignalCount reads them) when the index flags have
// RawSignalInteger. radii is filled only in the layout that carries them.
struct MultiWavelengthColumnBlock {
  float timeOffset = 0.0f;
  std::vector<float> radii;
  std::vector<float> signals;
};

// One multi-wavelength scan as stored: parameters, the radius words (0.001 cm,
// 0.0001 cm, 0.001 cm) and one block per wavelength column of the file.
struct MultiWavelengthScanBlock {
  CentrifugeParams params;
  uint16_t radius0 = 0;
  uint16_t rStep = 0;
  uint16_t radius1 = 0;
  std::vector<MultiWavelengthColumnBlock> columns;
};

// withRadii: the layout of the Beckman Optima format (MWLFormat 3), where
// every column carries its radii before its signals, whether the signals are
// reals or integer counts; every other format stores signals only. The writer
// and the reader use this one layout, so a run of integer counts reads back
// as written. Put returns false, writing nothing, when there are more than
// kCellFileMaxColumns columns, a column holds more than kCellFileMaxPoints
// points, or its radii do not match its signals in that layout (or are
// present in the other).
bool MultiWavelengthScanPut(ByteWriter& out, const MultiWavelengthScanBlock& scan, bool columnHeader, bool withRadii);
// Reads a scan of columnCount columns (the wavelength count of the raw
// header) of a file of the given format version: before version 16 the scan
// stores no radius1 (read as 0), before version 14 its parameters have the
// older layout. False for a column count or point count beyond the limits,
// or a short input.
bool MultiWavelengthScanGet(ByteReader& in, int32_t fileFormatVersion, int columnCount, bool columnHeader,
                            bool withRadii, MultiWavelengthScanBlock& scan);

// Reads the head of the raw section of a file of the given format version,
// with the reader over the whole file and positioned at the section, and
// converts it to the current form:
// - versions 1-13 hold only the scan count: the one wavelength is 10 x the
//   CellInfo wavelength (nm) rounded, and the table is left empty, since the
//   scans follow the head;
// - versions 14-16 hold, at the next offset divisible by 4, nTimes + 1 uint32
//   offsets (lengths 0: no compression); version 17 holds 12-byte entries of
//   uint32 fields, whose offsets are made non-decreasing by adding multiples
//   of 2^32; versions 18 and 19 hold 24-byte entries;
// - before version 16 the wavelengths are in nm and are multiplied by 10;
//   before version 18 there are no column headers (columnHeaderFlag 0).
// The table then has nTimes + 1 entries, every offset non-decreasing from the
// end of the table to the end of the file and every length within
// kCellFileMaxScanBytes. Returns kCellReadOk, kCellReadIncomplete on a short
// input, or kCellReadCorrupt for a negative scan count, more than
// kCellFileMaxColumns wavelengths, a wavelength beyond the unit's range or a
// table that breaks those rules.
int RawSectionHeadRead(ByteReader& in, int32_t fileFormatVersion, float cellInfoWaveLengthNm, RawHeader& header,
                       std::vector<ScanTableEntry>& table);

// Compresses a scan's bytes into one zstd frame at the given level. False,
// with the library's reason in error, when compression fails: such a frame is
// never written.
bool ScanFrameCompress(std::span<const uint8_t> scanBytes, int level, std::vector<uint8_t>& frame, std::string& error);

// Decompresses a scan's frame. The input must be exactly one frame that
// declares uncompressedLength bytes of content and yields exactly that many;
// anything else (a damaged frame, another length, bytes after the frame, a
// length beyond kCellFileMaxScanBytes) is
// refused with a reason in error and leaves scanBytes empty.
bool ScanFrameDecompress(std::span<const uint8_t> frame, uint64_t uncompressedLength, std::vector<uint8_t>& scanBytes,
                         std::string& error);

}  // namespace brunvel
