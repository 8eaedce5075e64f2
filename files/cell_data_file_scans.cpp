#include "files/cell_data_file_scans.h"

#include <zstd.h>

#include <cmath>

#include "files/cell_data_file_format.h"

namespace brunvel {

bool SingleWavelengthScanPut(ByteWriter& out, const SingleWavelengthScanBlock& scan, bool columnHeader) {
  const size_t n = scan.radiusD.size();
  if (n > size_t{kCellFileMaxPoints} || scan.params.nPoints != static_cast<int16_t>(n) || scan.y.size() != n ||
      (!scan.yStdDev.empty() && scan.yStdDev.size() != n)) {
    return false;
  }
  CentrifugeParamsPut(out, scan.params);
  if (columnHeader) ColumnHeaderPut(out, scan.timeOffset);
  out.field(scan.r0);
  out.fields(std::span<const uint16_t>(scan.radiusD));
  out.fields(std::span<const float>(scan.y));
  out.fields(std::span<const float>(scan.yStdDev));
  return true;
}

bool SingleWavelengthScanGet(ByteReader& in, int32_t fileFormatVersion, bool columnHeader, bool withStdDev,
                             SingleWavelengthScanBlock& scan) {
  scan.radiusD.clear();
  scan.y.clear();
  scan.yStdDev.clear();
  if (!CentrifugeParamsRead(in, fileFormatVersion, scan.params)) return false;
  scan.timeOffset = 0.0f;
  if (columnHeader && !ColumnHeaderGet(in, scan.timeOffset)) return false;
  in.field(scan.r0);
  const int n = scan.params.nPoints;
  // The count is checked against the limit and against the bytes left before
  // any list is sized from it.
  const size_t bytesPerPoint = withStdDev ? 10 : 6;
  if (!in.ok() || n < 0 || n > kCellFileMaxPoints || in.remaining() / bytesPerPoint < static_cast<size_t>(n)) {
    return false;
  }
  scan.radiusD.resize(n);
  scan.y.resize(n);
  in.fields(std::span<uint16_t>(scan.radiusD));
  in.fields(std::span<float>(scan.y));
  if (withStdDev) {
    scan.yStdDev.resize(n);
    in.fields(std::span<float>(scan.yStdDev));
  }
  return in.ok();
}

bool MultiWavelengthScanPut(ByteWriter& out, const MultiWavelengthScanBlock& scan, bool columnHeader, bool withRadii) {
  if (scan.columns.size() > size_t{kCellFileMaxColumns}) return false;
  for (const auto& column : scan.columns) {
    if (column.signals.size() > size_t{kCellFileMaxPoints}) return false;
    if (column.radii.size() != (withRadii ? column.signals.size() : 0)) return false;
  }
  CentrifugeParamsPut(out, scan.params);
  out.field(scan.radius0);
  out.field(scan.rStep);
  out.field(scan.radius1);
  for (const auto& column : scan.columns) {
    if (columnHeader) ColumnHeaderPut(out, column.timeOffset);
    out.field(static_cast<int32_t>(column.signals.size()));
    out.fields(std::span<const float>(column.radii));
    out.fields(std::span<const float>(column.signals));
  }
  return true;
}

bool MultiWavelengthScanGet(ByteReader& in, int32_t fileFormatVersion, int columnCount, bool columnHeader,
                            bool withRadii, MultiWavelengthScanBlock& scan) {
  scan.columns.clear();
  if (columnCount < 0 || columnCount > kCellFileMaxColumns) return false;
  if (!CentrifugeParamsRead(in, fileFormatVersion, scan.params)) return false;
  in.field(scan.radius0);
  in.field(scan.rStep);
  scan.radius1 = 0;
  if (fileFormatVersion >= 16) in.field(scan.radius1);
  const size_t bytesPerPoint = withRadii ? 8 : 4;
  for (int c = 0; c < columnCount && in.ok(); ++c) {
    MultiWavelengthColumnBlock column;
    if (columnHeader) ColumnHeaderGet(in, column.timeOffset);
    const auto n = in.get<int32_t>();
    // Checked against the limit and the bytes left before anything is sized from it.
    if (!in.ok() || n < 0 || n > kCellFileMaxPoints || in.remaining() / bytesPerPoint < static_cast<size_t>(n)) {
      scan.columns.clear();
      return false;
    }
    if (withRadii) {
      column.radii.resize(n);
      in.fields(std::span<float>(column.radii));
    }
    column.signals.resize(n);
    in.fields(std::span<float>(column.signals));
    scan.columns.push_back(std::move(column));
  }
  if (!in.ok()) scan.columns.clear();
  return in.ok();
}

int RawSectionHeadRead(ByteReader& in, int32_t fileFormatVersion, float cellInfoWaveLengthNm, RawHeader& header,
                       std::vector<ScanTableEntry>& table) {
  header = RawHeader{};
  table.clear();
  if (fileFormatVersion <= 13) {
    in.get<int16_t>();
    header.nTimes = in.get<int16_t>();
    if (!in.ok()) return kCellReadIncomplete;
    if (header.nTimes < 0) return kCellReadCorrupt;
    const double tenths = std::round(10.0 * static_cast<double>(cellInfoWaveLengthNm));
    if (!(tenths >= 0.0 && tenths <= 65535.0)) return kCellReadCorrupt;
    header.columnHeaderFlag = 0;
    header.wavelengths = {static_cast<uint16_t>(tenths)};
    return kCellReadOk;
  }
  ByteReader count = in;
  count.pad(4);
  if (count.get<uint16_t>() > kCellFileMaxColumns) return kCellReadCorrupt;
  if (!RawHeaderGet(in, header)) return kCellReadIncomplete;
  if (header.nTimes < 0) return kCellReadCorrupt;
  if (fileFormatVersion < 18) header.columnHeaderFlag = 0;
  if (fileFormatVersion < 16) {
    for (auto& wavelength : header.wavelengths) {
      if (wavelength > 6553) return kCellReadCorrupt;
      wavelength = static_cast<uint16_t>(wavelength * 10);
    }
  }
  const size_t entries = static_cast<size_t>(header.nTimes) + 1;
  const size_t entryBytes = fileFormatVersion <= 16 ? 4 : fileFormatVersion == 17 ? 12 : kScanTableEntryBytes;
  if (fileFormatVersion <= 16) in.pad((4 - in.offset() % 4) % 4);
  if (in.remaining() / entryBytes < entries) return kCellReadIncomplete;
  table.resize(entries);
  int64_t wraps = 0;
  uint32_t previous = 0;
  for (ScanTableEntry& entry : table) {
    if (fileFormatVersion <= 17) {
      const auto offset = in.get<uint32_t>();
      if (fileFormatVersion == 17) {
        if (&entry != &table.front() && offset < previous) wraps += int64_t{1} << 32;
        previous = offset;
        entry.compressedLength = in.get<uint32_t>();
        entry.uncompressedLength = in.get<uint32_t>();
      }
      entry.offset = offset + wraps;
    } else {
      ScanTableEntryGet(in, entry);
    }
  }
  if (!in.ok()) return kCellReadIncomplete;
  int64_t floor = static_cast<int64_t>(in.offset());
  for (const ScanTableEntry& entry : table) {
    if (entry.offset < floor || entry.offset > static_cast<int64_t>(in.size()) || entry.compressedLength < 0 ||
        entry.uncompressedLength < 0 || static_cast<uint64_t>(entry.uncompressedLength) > kCellFileMaxScanBytes ||
        entry.compressedLength > static_cast<int64_t>(in.size())) {
      table.clear();
      return kCellReadCorrupt;
    }
    floor = entry.offset;
  }
  return kCellReadOk;
}

bool ScanFrameCompress(std::span<const uint8_t> scanBytes, int level, std::vector<uint8_t>& frame, std::string& error) {
  frame.resize(ZSTD_compressBound(scanBytes.size()));
  const size_t written = ZSTD_compress(frame.data(), frame.size(), scanBytes.data(), scanBytes.size(), level);
  if (ZSTD_isError(written)) {
    error = ZSTD_getErrorName(written);
    frame.clear();
    return false;
  }
  frame.resize(written);
  return true;
}

bool ScanFrameDecompress(std::span<const uint8_t> frame, uint64_t uncompressedLength, std::vector<uint8_t>& scanBytes,
                         std::string& error) {
  scanBytes.clear();
  if (uncompressedLength > kCellFileMaxScanBytes) {
    error = "the compressed scan claims more bytes than a scan can hold";
    return false;
  }
  const unsigned long long declared = ZSTD_getFrameContentSize(frame.data(), frame.size());
  if (declared == ZSTD_CONTENTSIZE_ERROR || declared == ZSTD_CONTENTSIZE_UNKNOWN) {
    error = "the compressed scan is damaged";
    return false;
  }
  if (declared != uncompressedLength) {
    error = "the compressed scan holds another length than its table entry";
    return false;
  }
  const size_t frameLength = ZSTD_findFrameCompressedSize(frame.data(), frame.size());
  if (ZSTD_isError(frameLength) || frameLength != frame.size()) {
    error = "the compressed scan is damaged";
    return false;
  }
  scanBytes.resize(uncompressedLength);
  const size_t produced = ZSTD_decompress(scanBytes.data(), scanBytes.size(), frame.data(), frame.size());
  if (ZSTD_isError(produced) || produced != uncompressedLength) {
    error = ZSTD_isError(produced) ? ZSTD_getErrorName(produced) : "the compressed scan is damaged";
    scanBytes.clear();
    return false;
  }
  return true;
}

}  // namespace brunvel
