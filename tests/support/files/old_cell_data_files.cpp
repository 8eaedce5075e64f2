/*
 * Builds the old file in one pass and remembers where each section began, then writes those
 * offsets into the index at the front once they are known. OldFileBytes drives the work:
 * OldCellInfoBytes gives the fixed-size record, and OldScanBytes turns each scan into its own byte
 * block so that block lengths are known before the raw section's offset table is written.
 * SingleScan and MultiScan make scans with predictable values to feed it. Version comparisons
 * choose field widths and optional fields, so changing one shifts everything written after it.
 */
#include "tests/support/files/old_cell_data_files.h"

#include <cstring>
#include <string>

#include "files/cell_data_file_format.h"
#include "files/cell_data_file_scans.h"
#include "files/cell_info.h"
#include "files/cell_records.h"

namespace brunvel::testruns {

namespace {

// Little-endian bytes placed in order, with later patches of offsets.
class OldLayoutBytes {
 public:
  // Appends the value's bytes as they lie in memory. T alone sets the field width, so callers name
  // it explicitly: an argument left to deduction could change the layout.
  template <class T>
  OldLayoutBytes& put(T value) {
    const size_t at = data.size();
    data.resize(at + sizeof value);
    std::memcpy(data.data() + at, &value, sizeof value);
    return *this;
  }
  OldLayoutBytes& zeros(size_t n) {
    data.resize(data.size() + n, 0);
    return *this;
  }
  // Overwrites in place and never grows the buffer, so at plus the size of T must lie within bytes
  // already written.
  template <class T>
  void patch(size_t at, T value) {
    std::memcpy(data.data() + at, &value, sizeof value);
  }
  size_t size() const { return data.size(); }
  std::vector<uint8_t> data;
};

// The record of versions 13-18 (the version-14 layout), fields at their offsets.
std::vector<uint8_t> OldCellInfoBytes(const OldFile& file) {
  OldLayoutBytes record;
  // The version-13 record is longer, but the fields below sit at the same offsets in both; what is
  // not patched stays zero. The last field patched, two bytes at 2076, ends exactly at 2078.
  record.zeros(file.version == 13 ? 2480 : 2078);
  uint8_t flags = file.multiWavelength ? kCellMultiWavelength : 0;
  record.patch<uint8_t>(0, 1);  // nSpeeds
  record.patch<int32_t>(44, file.scans.empty() ? 0 : file.scans[0].speed);
  record.patch<float>(124, 5.95f);  // xMeniscus[0]
  record.patch<float>(204, 7.1f);   // xCellBase[0]
  record.patch<int8_t>(464, 5);     // cellNum
  record.patch<char>(465, 'A');     // channel
  record.patch<int16_t>(466, static_cast<int16_t>(file.scans.size()));
  record.patch<int16_t>(468, -1);  // scan0Number: from the first scan
  record.patch<uint8_t>(470, flags);
  record.patch<float>(484, file.cellInfoWaveLengthNm);
  // The count has one byte, so a file can describe at most 255 deleted points.
  record.patch<uint8_t>(490, static_cast<uint8_t>(file.deletedPoints.size()));
  record.patch<char>(1772, 'R');
  record.patch<int16_t>(2076, static_cast<int16_t>(file.badScans.size()));
  return record.data;
}

// The fixed part before any column data takes 32 bytes in version 13 and 36 from version 14 on.
// The scan needs at least one column, whose length stands for the scan's point count, and a
// single-wavelength scan needs at least one radius.
std::vector<uint8_t> OldScanBytes(const OldFile& file, const OldScan& scan) {
  OldLayoutBytes out;
  out.put<int32_t>(scan.speed);
  if (file.version >= 14) out.put<int32_t>(scan.speed - 10);  // nominal speed
  out.put<int32_t>(100).put<float>(20.0f).put<float>(1e10f).put<float>(280.0f).put<int16_t>(1);
  out.put<int16_t>(scan.scanNum).put<int16_t>(static_cast<int16_t>(scan.signals[0].size()));
  out.put<int16_t>(0).put<int16_t>(0).put<int16_t>(0);
  // Column headers (the time offset of the column, then 12 zero bytes) from version 18 on.
  auto columnHeader = [&out, &file](size_t c) {
    if (file.version >= 18) out.put<float>(0.5f * static_cast<float>(c)).zeros(12);
  };
  if (!file.multiWavelength) {
    const float r0 = scan.radii[0];
    columnHeader(0);
    out.put<float>(r0);
    // Radii are stored as steps of 0.0001 from the first one, so none may be smaller than r0. The
    // added half rounds to nearest: 6.0005 may come out as 4.998 steps in float and would be cut
    // to 4 without it, instead of 5.
    for (const float r : scan.radii) out.put<uint16_t>(static_cast<uint16_t>((r - r0) * 10000.0f + 0.5f));
    for (const float y : scan.signals[0]) out.put<float>(y);
    return out.data;
  }
  out.put<int16_t>(5900).put<int16_t>(0);          // radius0 (0.001 cm), rStep
  if (file.version >= 16) out.put<int16_t>(7100);  // radius1
  for (size_t c = 0; c < scan.signals.size(); ++c) {
    const auto& column = scan.signals[c];
    columnHeader(c);
    out.put<int32_t>(static_cast<int32_t>(column.size()));
    // Only format 3 stores radii with each column; in other formats the radii of a
    // multi-wavelength scan are not written. They are shared by the columns, so there must be at
    // least as many radii as points in the longest column.
    if (file.format == 3) {
      for (size_t k = 0; k < column.size(); ++k) out.put<float>(scan.radii[k]);
    }
    for (const float y : column) out.put<float>(y);
  }
  return out.data;
}

}  // namespace

std::vector<uint8_t> OldFileBytes(const OldFile& file, bool compress) {
  OldLayoutBytes out;
  const bool wide = file.version >= 18;
  out.put<uint32_t>(wide ? kCellFileIdentifier : 0x11223344u).put<int32_t>(file.version).zeros(wide ? 48 : 24);
  // The title takes 100 bytes: 7 of text, 79 zeros and 14 digits of date and time.
  const size_t title = out.size();
  out.data.insert(out.data.end(), {'O', 'l', 'd', ' ', 'r', 'u', 'n'});
  out.zeros(86 - 7);
  for (const char c : std::string("20051231235959")) out.put<char>(c);
  const size_t environment = out.size();
  out.put<int32_t>(0x12345678).put<int32_t>(-12345678).zeros(364 - 8);
  const size_t cellInfo = out.size();
  const auto record = OldCellInfoBytes(file);
  out.data.insert(out.data.end(), record.begin(), record.end());
  for (int copies = wide ? 2 : 1; copies > 0; --copies) {
    for (const int16_t s : file.badScans) out.put<int16_t>(s);
  }
  out.put<uint32_t>(0);  // extra data: none
  for (const auto& point : file.deletedPoints) {
    out.put<int32_t>(point[0]).put<int32_t>(point[1]);
    if (file.version >= 15) out.put<int32_t>(point[2]);
  }
  const size_t raw = out.size();
  const auto n = static_cast<int16_t>(file.scans.size());
  out.put<int16_t>(n).put<int16_t>(n);
  // Version 13 has no offset table, so its scans follow the two counts directly.
  std::vector<std::vector<uint8_t>> scans;
  for (const OldScan& scan : file.scans) scans.push_back(OldScanBytes(file, scan));
  if (file.version >= 14) {
    out.put<uint16_t>(static_cast<uint16_t>(file.wavelengths.size())).put<uint16_t>(1);
    for (const uint16_t w : file.wavelengths) out.put<uint16_t>(w);
    if (file.version <= 16) {
      while (out.size() % 4 != 0) out.zeros(1);
    }
    // Bytes per table entry: a 4-byte offset up to version 16, three 4-byte fields in version 17,
    // three 8-byte fields in version 18.
    const size_t entry = file.version <= 16 ? 4 : wide ? 24 : 12;
    // Scan data starts behind the table, which has one entry more than there are scans. With two
    // scans in version 17 that is 3 * 12 = 36 bytes past the current end.
    size_t at = out.size() + entry * (scans.size() + 1);
    std::vector<std::vector<uint8_t>> stored;
    for (auto& bytes : scans) {
      std::vector<uint8_t> frame;
      std::string error;
      if (compress) ScanFrameCompress(bytes, 3, frame, error);
      stored.push_back(compress ? frame : bytes);
      if (wide) {
        out.put<int64_t>(static_cast<int64_t>(at));
        // Stored and unpacked sizes are both zero when the scan is not compressed.
        out.put<int64_t>(compress ? static_cast<int64_t>(frame.size()) : 0);
        out.put<int64_t>(compress ? static_cast<int64_t>(bytes.size()) : 0);
      } else {
        out.put<uint32_t>(static_cast<uint32_t>(at));
        if (file.version == 17) {
          out.put<uint32_t>(compress ? static_cast<uint32_t>(frame.size()) : 0);
          out.put<uint32_t>(compress ? static_cast<uint32_t>(bytes.size()) : 0);
        }
      }
      at += stored.back().size();
    }
    // The closing entry holds the offset just past the last scan, with its two size fields zero
    // where the version has them.
    if (wide) {
      out.put<int64_t>(static_cast<int64_t>(at)).zeros(16);
    } else {
      out.put<uint32_t>(static_cast<uint32_t>(at));
      if (file.version == 17) out.zeros(8);
    }
    scans = stored;
  }
  for (const auto& bytes : scans) out.data.insert(out.data.end(), bytes.begin(), bytes.end());
  const size_t adjustments = out.size();
  // One adjustment per column and scan, all floats first and then all single bytes: 3 wavelengths
  // and 2 scans give 24 + 6 bytes. The count comes from the wavelength list, so that list must
  // match the columns of the scans.
  const size_t columns = file.multiWavelength ? file.wavelengths.size() : 1;
  for (size_t k = 0; k < columns * file.scans.size(); ++k) out.put<float>(file.jitter);
  for (size_t k = 0; k < columns * file.scans.size(); ++k) out.put<int8_t>(file.fringe);

  uint32_t flags = 0;
  if (compress) flags |= kIndexCompressed;
  if (file.radiiEquispacedFlag) flags |= kIndexRawRadiiEquispaced;
  flags |= static_cast<uint32_t>(file.format) << kIndexMwlFormatShift;
  const int32_t places[] = {int32_t(title), int32_t(environment), int32_t(cellInfo), int32_t(raw),
                            int32_t(adjustments)};
  // The five offsets start at byte 8, behind identifier and version. They end at 48 in the wide
  // index and at 28 in the narrow one, where the flags follow.
  for (int k = 0; k < 5; ++k) {
    if (wide) {
      out.patch<int64_t>(8 + 8 * k, places[k]);
    } else {
      out.patch<int32_t>(8 + 4 * k, places[k]);
    }
  }
  if (wide) {
    out.patch<uint64_t>(48, flags);
  } else {
    out.patch<uint32_t>(28, flags);
  }
  return out.data;
}

// Radii step by 0.0005, a whole 5 units of the stored radius step. Signals depend on scan and
// point: scan 2 starts 0.2, 0.3, 0.4.
OldScan SingleScan(int16_t number, int points) {
  OldScan scan;
  scan.scanNum = number;
  scan.signals.resize(1);
  for (int k = 0; k < points; ++k) {
    scan.radii.push_back(6.0f + static_cast<float>(k * 5) / 10000.0f);
    scan.signals[0].push_back(0.1f * static_cast<float>(k + number));
  }
  return scan;
}

// A value tells its column, point and scan apart: column 1, point 2 of scan 3 holds 100 + 2 + 3 =
// 105. The radii matter only to format 3.
OldScan MultiScan(int16_t number, int columns, int points) {
  OldScan scan;
  scan.scanNum = number;
  for (int c = 0; c < columns; ++c) {
    scan.signals.emplace_back();
    for (int k = 0; k < points; ++k) scan.signals.back().push_back(static_cast<float>(100 * c + k + number));
  }
  for (int k = 0; k < points; ++k) scan.radii.push_back(6.0f + 0.01f * static_cast<float>(k));
  return scan;
}


}  // namespace brunvel::testruns
