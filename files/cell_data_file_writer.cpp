// Storing a run as a cell data file, whole or not at all.
#include "files/cell_data_file_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/data/values/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "files/cell_data_file_extra.h"
#include "files/cell_data_file_format.h"
#include "files/cell_data_file_messages.h"
#include "files/cell_data_file_scans.h"
#include "files/cell_data_file_sections.h"
#include "files/experiment_info_section.h"
#include "files/simulation_info_section.h"
#include "platform/trace.h"
#include "core/data/services/whole_file_writer.h"

namespace brunvel {

namespace {

// The build time of this program: year mod 100, month, day, hour, minute, second.
void BuildTimeGet(uint8_t (&out)[6]) {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* date = __DATE__;  // "Mmm dd yyyy"
  const char* time = __TIME__;  // "hh:mm:ss"
  const char* month = std::strstr(kMonths, std::string(date, 3).c_str());
  out[0] = static_cast<uint8_t>(std::atoi(date + 7) % 100);
  out[1] = static_cast<uint8_t>(month == nullptr ? 0 : (month - kMonths) / 3 + 1);
  out[2] = static_cast<uint8_t>(std::atoi(date + 4));
  out[3] = static_cast<uint8_t>(std::atoi(time));
  out[4] = static_cast<uint8_t>(std::atoi(time + 3));
  out[5] = static_cast<uint8_t>(std::atoi(time + 6));
}

CellEnvironment EnvironmentNew(const std::string& userDataDirectory) {
  CellEnvironment environment;
  BuildTimeGet(environment.pgmDate);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) {
    const int parts[6] = {local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,       local.tm_min,     local.tm_sec};
    for (int k = 0; k < 6; ++k) environment.pgmRunDate[k] = static_cast<uint8_t>(parts[k]);
  } else {
    for (int k = 3; k < 6; ++k) environment.pgmRunDate[k] = 255;
  }
  std::memcpy(environment.path, userDataDirectory.data(),
              std::min(userDataDirectory.size(), sizeof environment.path - 1));
  return environment;
}

// The column entry of a scan holding column number c, or null.
const ScanColumn* ColumnOf(const ScanRecord& scan, int c) {
  if (c >= 0 && static_cast<size_t>(c) < scan.columns.size() && scan.columns[c].column == c) return &scan.columns[c];
  for (const ScanColumn& column : scan.columns) {
    if (column.column == c) return &column;
  }
  return nullptr;
}

// One write: the request, the run and what the checks settled.
class Writer {
 public:
  Writer(const CellDataWriteRequest& request, CellScanData2& run, const CellScanData2& deletedPointsRun,
         const ExperimentDatabase& database)
      : request_(request),
        run_(run),
        deletedPointsRun_(deletedPointsRun),
        database_(database),
        species_(request.speciesIndex >= 0) {}

  // Everything the reader would refuse or read back differently, before anything changes.
  bool check(std::string& error);
  bool produce(std::vector<uint8_t>& bytes, std::string& error);

 private:
  bool scanPut(int s, ByteWriter& scanBytes, std::string& error);
  bool singleWavelengthScanPut(int s, ByteWriter& out, std::string& error);
  void cellInfoUpdate();
  void adjustmentsPut(ByteWriter& out) const;

  const CellDataWriteRequest& request_;
  CellScanData2& run_;
  const CellScanData2& deletedPointsRun_;
  const ExperimentDatabase& database_;
  bool species_;
  int columnCount_ = 1;  // wavelength columns written per scan
  std::vector<DeletedPointEntry> deletedPoints_;
  std::vector<uint16_t> wavelengths_;
  // The simulation information stored (simInfoLength 0: none).
  SimInfoRecord simInfo_;
  std::string simTexts_[2];
  int32_t simInfoLength_ = 0;
};

bool Writer::check(std::string& error) {
  const int n = run_.ScanCount();
  if (n != run_.cellInfo.numScansTaken) {
    error = "the run holds " + std::to_string(n) + " scans, but its cell information counts " +
            std::to_string(run_.cellInfo.numScansTaken);
    return false;
  }
  if (n > kCellFileMaxScans) {
    error = "the run holds more than " + std::to_string(kCellFileMaxScans) + " scans";
    return false;
  }
  if (species_) {
    wavelengths_ = {0};
  } else if (run_.IsMultiWavelength()) {
    columnCount_ = run_.WavelengthCount();
    if (columnCount_ != static_cast<int>(run_.columnWavelengths.size()) || columnCount_ > kCellFileMaxColumns) {
      error = "the run holds " + std::to_string(run_.columnWavelengths.size()) + " wavelengths, but " +
              std::to_string(columnCount_) + " wavelength columns per scan would be written";
      return false;
    }
    for (const auto& [column, wavelength] : run_.columnWavelengths) {
      if (column >= columnCount_) {
        error = "the run's wavelength columns are not numbered from 0 on";
        return false;
      }
      wavelengths_.push_back(wavelength);
    }
    for (int s = 0; s < n; ++s) {
      std::vector<bool> held(static_cast<size_t>(columnCount_), false);
      for (const ScanColumn& column : run_.scans[s].columns) {
        if (column.column >= 0 && column.column < columnCount_) held[column.column] = true;
      }
      if (run_.scans[s].columns.size() != size_t(columnCount_) ||
          std::find(held.begin(), held.end(), false) != held.end()) {
        error = "scan " + std::to_string(run_.ScanNumber(s)) + " does not hold one column of each of the run's " +
                std::to_string(columnCount_) + " wavelengths";
        return false;
      }
    }
  } else {
    // Single-wavelength scans have one column; the header lists every wavelength of the run.
    for (const auto& [column, wavelength] : run_.columnWavelengths) wavelengths_.push_back(wavelength);
    if (wavelengths_.size() > size_t{kCellFileMaxColumns}) {
      error = "the run holds more than " + std::to_string(kCellFileMaxColumns) + " wavelengths";
      return false;
    }
  }

  if (request_.simulated && run_.SimInfoGet(simInfo_, simTexts_[0], simTexts_[1]) != nullptr) {
    simInfoLength_ = SimInfoSectionLength(simInfo_, simTexts_[0], simTexts_[1]);
    if (simInfoLength_ < 0) {
      error = "its simulation information exceeds what a cell data file can hold";
      return false;
    }
  }

  deletedPointsRun_.BadPointsCollect(deletedPoints_);
  if (deletedPoints_.size() > size_t{kCellFileMaxDeletedPoints}) {
    const DeletedPointEntry& first = deletedPoints_[kCellFileMaxDeletedPoints];
    CoreMessageShow(
        PromptIcon::Warning,
        "The run has " + std::to_string(deletedPoints_.size()) +
            " deleted points, but a cell data file keeps at most " + std::to_string(kCellFileMaxDeletedPoints) +
            ". The last " + std::to_string(deletedPoints_.size() - kCellFileMaxDeletedPoints) + " (from point " +
            std::to_string(first.point + 1) + " of scan " + std::to_string(deletedPointsRun_.ScanNumber(first.scan)) +
            " on) are not stored and will be normal points again when the file is read.");
    deletedPoints_.resize(kCellFileMaxDeletedPoints);
  }
  return true;
}

void Writer::cellInfoUpdate() {
  CellInfo& info = run_.cellInfo;
  info.plotScaleXmin = request_.plotScaleXmin;
  info.plotScaleXmax = request_.plotScaleXmax;
  info.plotScaleYmin = request_.plotScaleYmin;
  info.plotScaleYmax = request_.plotScaleYmax;
  info.xGridType = request_.xGridType;
  info.yGridType = request_.yGridType;
  info.unused1 = 0;
  if (const CentrifugeParams* first = run_.ScanParams(0)) {
    info.speedRpm = first->speedRpm;
    info.tempDegC = first->tempDegC;
    info.waveLengthNm = first->waveLengthNm;
    info.waveLengthNum = first->waveLengthNum;
  }
  info.nDataScans = 0;  // the blank settings travel in the extra data
  info.nBlankScans = 0;
  info.nBadScans = static_cast<int16_t>(info.badScanSet.size());
  info.nDeletedScanPoints = static_cast<uint8_t>(deletedPoints_.size());
  info.flags |= kCellExperimentInfo;
  ExperimentInfoSolventValuesCopy(run_.experimentalInfo, database_, info);
  info.simInfoLength = static_cast<int16_t>(simInfoLength_);
}

bool Writer::singleWavelengthScanPut(int s, ByteWriter& out, std::string& error) {
  const ScanRecord& scan = run_.scans[s];
  const ScanColumn* column = scan.columns.empty() ? nullptr : &scan.columns.front();
  std::vector<float> radii, values, stdDevs;
  if (species_) {
    std::vector<float> coreRadii;
    if (request_.speciesValues) request_.speciesValues(s, values, coreRadii);
    while (!values.empty() && values.back() == static_cast<float>(NO_VALUE)) values.pop_back();
    if (coreRadii.empty() && column != nullptr) {
      for (const ScanPoint& point : column->points) coreRadii.push_back(point.radius);
    }
    if (coreRadii.size() < values.size()) {
      error = "scan " + std::to_string(scan.params.scanNum) + " of the species has more values than radii";
      return false;
    }
    radii.assign(coreRadii.begin(), coreRadii.begin() + static_cast<std::ptrdiff_t>(values.size()));
  } else if (column != nullptr) {
    const bool withStdDev = (run_.cellInfo.flags & kCellStdDev) != 0;
    radii.reserve(column->points.size());
    values.reserve(column->points.size());
    if (withStdDev) stdDevs.reserve(column->points.size());
    for (const ScanPoint& point : column->points) {
      radii.push_back(point.radius);
      values.push_back(point.signal);
      if (withStdDev) stdDevs.push_back(point.stdDev);
    }
  }
  SingleWavelengthScanBlock block;
  block.params = scan.params;
  block.params.nPoints = static_cast<int16_t>(std::min<size_t>(radii.size(), kCellFileMaxPoints + 1));
  block.timeOffset = column == nullptr ? 0.0f : column->timeOffset;
  block.r0 = radii.empty() ? 0.0f : radii.front();
  block.radiusD.reserve(radii.size());
  for (const float radius : radii) {
    const long offset = std::lround((static_cast<double>(radius) - block.r0) * 10000.0);
    if (offset < 0 || offset > 0xFFFF) {
      error = "scan " + std::to_string(scan.params.scanNum) +
              " has a radius below its first or more than 6.5 cm "
              "beyond it";
      return false;
    }
    block.radiusD.push_back(static_cast<uint16_t>(offset));
  }
  block.y = std::move(values);
  block.yStdDev = std::move(stdDevs);
  if (!SingleWavelengthScanPut(out, block, true)) {
    error = "scan " + std::to_string(scan.params.scanNum) + " holds more than " + std::to_string(kCellFileMaxPoints) +
            " points";
    return false;
  }
  return true;
}

bool Writer::scanPut(int s, ByteWriter& out, std::string& error) {
  if (species_ || !run_.IsMultiWavelength()) return singleWavelengthScanPut(s, out, error);
  const ScanRecord& scan = run_.scans[s];
  const bool withRadii = run_.mwlFormat == kMwlRunIdFiles;
  MultiWavelengthScanBlock block;
  block.params = scan.params;
  block.radius0 = scan.radiusFirst;
  block.rStep = scan.radiusStep;
  block.radius1 = scan.radiusLast;
  for (int c = 0; c < columnCount_; ++c) {
    const ScanColumn& column = *ColumnOf(scan, c);
    MultiWavelengthColumnBlock& stored = block.columns.emplace_back();
    stored.timeOffset = column.timeOffset;
    if (withRadii) stored.radii.reserve(column.points.size());
    stored.signals.reserve(column.points.size());
    for (const ScanPoint& point : column.points) {
      if (withRadii) stored.radii.push_back(point.radius);
      stored.signals.push_back(point.signal);  // integer counts keep their bits
    }
  }
  if (!MultiWavelengthScanPut(out, block, true, withRadii)) {
    error = "scan " + std::to_string(scan.params.scanNum) + " holds more than " + std::to_string(kCellFileMaxPoints) +
            " points at a wavelength";
    return false;
  }
  return true;
}

void Writer::adjustmentsPut(ByteWriter& out) const {
  const int n = run_.ScanCount();
  CellFileAdjustments adjustments;
  adjustments.columnCount = species_ ? 1 : columnCount_;
  adjustments.scanCount = n;
  const size_t count = static_cast<size_t>(adjustments.columnCount) * static_cast<size_t>(n);
  adjustments.jitter.assign(count, 0.0f);
  adjustments.fringe.assign(count, 0);
  if (!species_) {
    const bool multi = run_.IsMultiWavelength();
    for (int c = 0; c < adjustments.columnCount; ++c) {
      for (int s = 0; s < n; ++s) {
        const ScanRecord& scan = run_.scans[s];
        const ScanColumn* column = multi ? ColumnOf(scan, c) : (scan.columns.empty() ? nullptr : &scan.columns[0]);
        if (column == nullptr) continue;
        adjustments.jitter[static_cast<size_t>(c) * n + s] = column->jitterAdjust;
        adjustments.fringe[static_cast<size_t>(c) * n + s] = column->fringeShift;
      }
    }
  }
  AdjustmentsPut(out, adjustments);
}

bool Writer::produce(std::vector<uint8_t>& bytes, std::string& error) {
  const int n = run_.ScanCount();
  if (request_.progress) request_.progress(kCellFileWriteStarting, n);

  // Title and environment.
  run_.TitleDescriptionSet(request_.description);
  run_.title.header = StructureHeader{1, 104, kCellFileVnRequired};
  if (request_.runTime) {
    std::tm local{};
    if (localtime_r(&*request_.runTime, &local) == nullptr) {
      error = "the run's date and time cannot be converted to local time";
      return false;
    }
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    std::memcpy(run_.title.centrifugeRunDate, text, 8);
    std::strftime(text, sizeof text, "%H%M%S", &local);
    std::memcpy(run_.title.centrifugeRunTime, text, 6);
  }
  // The reader takes the scan layout from the CellInfo flag MultiWavelength
  // and the index's format bits, so both follow the run's format.
  uint64_t flags = run_.fileIndex.fileFormatFlags & ~kIndexCompressed;
  if (request_.compress) flags |= kIndexCompressed;
  if (species_) {
    flags &= ~(kIndexMwlFormatMask | kIndexRawRadiiEquispaced | kIndexRawSignalInteger | kIndexRadiiEveryWavelength);
  } else {
    flags = (flags & ~kIndexMwlFormatMask) | (uint64_t{run_.mwlFormat} << kIndexMwlFormatShift);
  }
  CellFileIndex index = CellFileIndexNew(flags);
  ByteWriter out;
  // Room for the whole file up front, so the buffer is never moved while it
  // grows: at most 10 bytes a point, each scan's and each column's header,
  // the adjustments, and a margin for the sections after the scans.
  ByteWriter probe;
  CentrifugeParamsPut(probe, CentrifugeParams{});
  const size_t scanHeader = probe.offset() + 3 * sizeof(float);
  probe.clear();
  ColumnHeaderPut(probe, 0.0f);
  const size_t columnHeader = probe.offset() + sizeof(int32_t) + 64;
  size_t points = 0, columns = 0;
  for (const ScanRecord& scan : run_.scans) {
    columns += std::max<size_t>(scan.columns.size(), 1);
    for (const ScanColumn& column : scan.columns) points += column.points.size();
  }
  out.reserve(points * 10 + static_cast<size_t>(n) * scanHeader + columns * columnHeader + 65536);
  auto begin = [&](CellFileSection section) { index.sectionOffset[SectionIndex(section)] = int64_t(out.offset()); };
  auto end = [&](CellFileSection section) {
    index.sectionLength[SectionIndex(section)] = int64_t(out.offset()) - index.sectionOffset[SectionIndex(section)];
  };
  CellFileIndexPut(out, index);
  begin(CellFileSection::title);
  CellTitlePut(out, run_.title);
  end(CellFileSection::title);
  begin(CellFileSection::environment);
  CellEnvironmentPut(out, EnvironmentNew(request_.settings.userDataDirectory));
  end(CellFileSection::environment);

  // CellInfo as written: the run's, brought up to date; for a species, the
  // deconvolved single-wavelength form.
  cellInfoUpdate();
  CellInfo written = run_.cellInfo;
  if (species_) {
    written.flags &= static_cast<uint8_t>(~(kCellIntensity | kCellStdDev | kCellMultiWavelength));
    written.flags |= kCellMwlDeconvolved;
    written.plotScaleXmin = written.plotScaleXmax = static_cast<float>(NO_VALUE);
    written.plotScaleYmin = written.plotScaleYmax = static_cast<float>(NO_VALUE);
    written.waveLengthNm = 0.0f;
    written.waveLengthNum = 0;
    written.nBadScans = 0;
    written.badScanSet.clear();
  } else if (run_.IsMultiWavelength()) {
    written.flags |= kCellMultiWavelength;
  } else {
    written.flags &= static_cast<uint8_t>(~kCellMultiWavelength);
  }
  begin(CellFileSection::cellInfo);
  const std::vector<uint8_t> image = CellInfoDiskImage(written);
  out.raw(image);
  end(CellFileSection::cellInfo);
  begin(CellFileSection::badScanList);
  BadScanListPut(out, written.badScanSet);
  end(CellFileSection::badScanList);

  begin(CellFileSection::extraData);
  const size_t extraLengthAt = ExtraDataHeadPut(out);
  if ((written.flags & kCellEquilibrium) && !ExtraDataBlankBlockPut(out, run_.blankInfo, error)) return false;
  if (run_.nDeconvSpecies > 0 && !species_ &&
      !ExtraDataDeconvolutionBlockPut(out, run_.nDeconvSpecies, run_.deconvSpecies, run_.deconvText, error)) {
    return false;
  }
  if (out.offset() - (extraLengthAt + 4) > size_t{kExtraDataMaxBytes}) {
    error = "its blank and deconvolution settings take more than " + std::to_string(kExtraDataMaxBytes) + " bytes";
    return false;
  }
  ExtraDataLengthPatch(out, extraLengthAt);
  end(CellFileSection::extraData);

  begin(CellFileSection::badScanPoint);
  std::vector<ScanMark> marks;
  for (const DeletedPointEntry& entry : deletedPoints_) marks.push_back({entry.scan, entry.point, entry.column});
  DeletedPointsPut(out, marks);
  end(CellFileSection::badScanPoint);
  begin(CellFileSection::simInfo);
  if (simInfoLength_ > 0) SimInfoWrite(out, simInfo_, simTexts_[0], simTexts_[1]);
  end(CellFileSection::simInfo);
  if (!ExperimentInfoWrite(out, run_.experimentalInfo, request_.settings.databaseKey, database_, index, error)) {
    return false;
  }

  // The scans, then the table that places them.
  begin(CellFileSection::raw);
  RawHeader header;
  header.nTimes = static_cast<int16_t>(n);
  header.wavelengths = wavelengths_;
  RawHeaderPut(out, header);
  const size_t tableAt = out.offset();
  std::vector<ScanTableEntry> table(static_cast<size_t>(n) + 1);
  for (const ScanTableEntry& entry : table) ScanTableEntryPut(out, entry);

  const int level = request_.settings.compressionLevel;
  const auto started = std::chrono::steady_clock::now();
  int64_t totalUncompressed = 0, totalCompressed = 0;
  ByteWriter scanBytes;
  std::vector<uint8_t> frame;
  if (request_.compress) TraceFormatted("\n%5s %12s %4s %12s %6s", "iScan", "Uncompr", "Level", "Compr", "Sec");
  for (int s = 0; s < n; ++s) {
    table[s].offset = static_cast<int64_t>(out.offset());
    scanBytes.clear();
    if (!scanPut(s, request_.compress ? scanBytes : out, error)) return false;
    if (request_.compress) {
      const auto scanStarted = std::chrono::steady_clock::now();
      std::string reason;
      if (!ScanFrameCompress(scanBytes.bytes(), level, frame, reason)) {
        error = "scan " + std::to_string(run_.ScanNumber(s)) + " could not be compressed (" + reason + ")";
        return false;
      }
      table[s].compressedLength = static_cast<int64_t>(frame.size());
      table[s].uncompressedLength = static_cast<int64_t>(scanBytes.offset());
      table[n].compressedLength = std::max(table[n].compressedLength, table[s].compressedLength);
      table[n].uncompressedLength = std::max(table[n].uncompressedLength, table[s].uncompressedLength);
      totalCompressed += table[s].compressedLength;
      totalUncompressed += table[s].uncompressedLength;
      out.raw(frame);
      const auto seconds =
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - scanStarted);
      TraceFormatted("\n%5d %12lld %4d %12lld %6lld", s, static_cast<long long>(table[s].uncompressedLength), level,
                     static_cast<long long>(table[s].compressedLength), static_cast<long long>(seconds.count()));
    }
    if (request_.progress) request_.progress(s, n);
  }
  if (request_.compress) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    TraceFormatted("\n%5s %12lld %4s %12lld %6lld", "", static_cast<long long>(totalUncompressed), "",
                   static_cast<long long>(totalCompressed), static_cast<long long>(seconds.count()));
  }
  table[n].offset = static_cast<int64_t>(out.offset());
  end(CellFileSection::raw);

  begin(CellFileSection::adjustments);
  adjustmentsPut(out);
  end(CellFileSection::adjustments);

  for (size_t k = 0; k < table.size(); ++k) {
    ByteWriter entry;
    ScanTableEntryPut(entry, table[k]);
    for (size_t b = 0; b < entry.bytes().size(); ++b)
      out.patch(tableAt + k * kScanTableEntryBytes + b, entry.bytes()[b]);
  }
  ByteWriter indexBytes;
  CellFileIndexPut(indexBytes, index);
  for (size_t b = 0; b < indexBytes.bytes().size(); ++b) out.patch(b, indexBytes.bytes()[b]);
  bytes = out.take();
  return true;
}

}  // namespace

bool CellDataFileWrite(const CellDataWriteRequest& request, CellScanData2& run, const CellScanData2& deletedPointsRun,
                       const std::string& path, std::string& error, const ExperimentDatabase& database) {
  error.clear();
  // Looked at before the write: only a file that was there is left unchanged by a failure.
  std::error_code looked;
  const bool earlierFile = std::filesystem::exists(path, looked);
  Writer writer(request, run, deletedPointsRun, database);
  std::vector<uint8_t> bytes;
  bool ok = writer.check(error) && writer.produce(bytes, error);
  if (ok) {
    const WholeFileResult result =
        WriteFileWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ok = result.ok;
    if (!ok) error = result.error;
  }
  if (!ok) {
    CoreMessageShow(PromptIcon::Error, "The cell data file " + path + " could not be stored: " + error + "." +
                                           (earlierFile ? "\n\nAn earlier file of that name is unchanged." : ""));
    return false;
  }
  if (request.progress) request.progress(kCellFileWriteDone, 0);
  return true;
}

}  // namespace brunvel
