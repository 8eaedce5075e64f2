// Reading a cell data file: the header structures, the sections and the
// scans parsed from the file's bytes, with the messages collected for the
// caller.
#include "files/cell_data_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "files/cell_data_file_messages.h"
#include "files/cell_data_file_scans.h"
#include "files/cell_data_file_sections.h"
#include "files/cell_data_scan_trace.h"
#include "files/experiment_info_section.h"
#include "files/file_exception_text.h"
#include "files/simulation_info_section.h"
#include "platform/trace.h"

namespace brunvel {

namespace {

// A length of -1 means the end is not known yet, so the trace line shows the start alone, in
// decimal and hexadecimal. SectionsInSequence passes -1 because it traces a section before parsing
// it.
void SectionTrace(const char* name, int64_t offset, int64_t length) {
  const auto o = static_cast<long long>(offset), l = static_cast<long long>(length);
  if (length == -1) {
    TraceFormatted("\nCellDataFileRead: %15s %8lld = %7llX", name, o, o);
  } else {
    TraceFormatted("\nCellDataFileRead: %15s %8lld = %7llX  %8lld = %7llX", name, o, o, l, l);
  }
}

// Reads the whole file; 0 or the code of the failure, with errno's value in osError.
int FileBytesRead(const std::string& path, std::vector<uint8_t>& bytes, int& osError, bool& readFailed) {
  readFailed = false;
  // Only a regular file is read, and a pipe in its place does not hold the open.
  const int fd = RegularFileOpen(path, osError);
  // ENOTDIR means that a part of the path is not a folder, so it counts as a file that is not
  // there, like ENOENT. Other causes give the open failure, whose message in FileRead also carries
  // osError.
  if (fd < 0) return osError == ENOENT || osError == ENOTDIR ? kCellReadNotFound : kCellReadOpenFailed;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // The value is saved before the close, because close may set errno itself.
    osError = errno;
    ::close(fd);
    return kCellReadOpenFailed;
  }
  // The size taken here is the upper limit of the read: bytes appended to the file afterwards are
  // not picked up. An empty file skips the loop and returns kCellReadOk with no bytes, leaving it
  // to the index parser to refuse it.
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  // One read may deliver fewer bytes than asked for, so the loop goes on from done until the
  // buffer is full. A call interrupted by a signal is repeated and does not count as a failure.
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A result of 0 is the end of the file before the expected size. It ends the loop without an
    // error, and osError is 0 then; a negative result alone sets readFailed.
    if (got <= 0) {
      osError = got < 0 ? errno : 0;
      readFailed = got < 0;
      break;
    }
    done += static_cast<size_t>(got);
  }
  ::close(fd);
  bytes.resize(done);  // a file that shrank while it was read is simply shorter
  return readFailed ? kCellReadError : kCellReadOk;
}

// One read of one file: where it is, the name and folder its messages show,
// whether the reader's own messages are kept, the messages collected, and the
// reporting of a failed step.
class ReadSession {
 public:
  // The session keeps references to directory, fileName and diagnostics, so these must outlive it;
  // callers therefore pass a named empty string where there is no directory. With directory "a"
  // and file name "b/c.dat" the name shown is "c.dat" and the folder shown is "a/b".
  ReadSession(const std::string& directory, const std::string& fileName, bool silent, ReadDiagnostics& diagnostics)
      : directory_(directory), fileName_(fileName), silent_(silent), diagnostics_(diagnostics) {
    // A file name may carry folders of its own (a read by path gives the whole
    // path): they join the directory in the folder shown.
    const size_t cut = fileName.find_last_of("/\\");
    if (cut == std::string::npos) {
      shownName_ = fileName;
      shownFolder_ = directory;
    } else {
      shownName_ = fileName.substr(cut + 1);
      const std::string head = fileName.substr(0, cut);
      shownFolder_ = directory.empty() ? head : directory + "/" + head;
    }
  }

  // A message of the reader's own, kept unless the read is silent.
  void report(PromptIcon icon, std::string text) const {
    if (!silent_) ReadDiagnosticAdd(diagnostics_, icon, std::move(text));
  }
  // Returns the code it was given, so a failed step can report and return in one statement. Two
  // codes produce a text here, and reason is used for kCellReadCorrupt alone; with another code
  // nothing is reported, so a step that needs a text for it must report that itself.
  int fail(int code, const std::string& reason = {}) const {
    if (code == kCellReadIncomplete) report(PromptIcon::Error, CellFileIncompleteText(shownFolder_, shownName_));
    if (code == kCellReadCorrupt) report(PromptIcon::Error, CellFileDamagedText(shownFolder_, shownName_, reason));
    return code;
  }
  const std::string& directory() const { return directory_; }
  const std::string& fileName() const { return fileName_; }
  const std::string& shownName() const { return shownName_; }
  const std::string& shownFolder() const { return shownFolder_; }
  std::string shownPath() const { return shownFolder_.empty() ? shownName_ : shownFolder_ + "/" + shownName_; }
  // Every message of the read: the sections' own warnings join them even in a silent read.
  ReadDiagnostics& diagnostics() const { return diagnostics_; }

 private:
  const std::string& directory_;
  const std::string& fileName_;
  std::string shownName_;
  std::string shownFolder_;
  bool silent_;
  ReadDiagnostics& diagnostics_;
};

// Moves to a section's offset from the index; a code when it lies outside the file.
int SeekSection(ByteReader& in, int64_t offset) {
  // A negative offset cannot come from a shortened file, so it counts as damage, while one beyond
  // the end counts as a file that is not complete. An offset equal to the size is accepted: in a
  // file of 100 bytes, 100 passes and 101 does not. The comparison is made in 64 bits, before the
  // cast to size_t.
  if (offset < 0) return kCellReadCorrupt;
  if (static_cast<uint64_t>(offset) > in.size()) return kCellReadIncomplete;
  in.seek(static_cast<size_t>(offset));
  return kCellReadOk;
}

// The header structures from the file's bytes; position: after the last one read.
int HeaderReadBytes(const ReadSession& session, bool readCellInfo, std::span<const uint8_t> bytes, size_t& position,
                    CellDataReadState& state) {
  state.fileLength = static_cast<int64_t>(bytes.size());
  // The format version is taken straight from the bytes at offset 4, before the index is judged,
  // so that state.versions holds it even when the index is refused below. The min keeps subspan
  // valid for a file shorter than 4 bytes.
  ByteReader versionField(bytes.subspan(std::min<size_t>(4, bytes.size())));
  state.versions.fileFormatVersion = versionField.get<int32_t>();
  ByteReader in(bytes);
  int code = CellFileIndexRead(in, state.index);
  const int32_t version = state.index.fileFormatVersion;
  // This code and the later-version code have texts of their own and return directly, since fail
  // has no text for them.
  if (code == kCellReadNotRecognized) {
    session.report(PromptIcon::Error, kCellFileNotRecognizedText);
    return code;
  }
  if (code == kCellReadLaterVersion) {
    session.report(PromptIcon::Error, CellFileLaterVersionText(version));
    return code;
  }
  if (code != kCellReadOk) return session.fail(code);

  StructureHeader found;
  // Seek and read share one code: the structure is parsed only if the seek succeeded, and
  // whichever step failed decides the message. The environment and CellInfo below follow the same
  // pattern.
  code = SeekSection(in, state.index.sectionOffset[SectionIndex(CellFileSection::title)]);
  if (code == kCellReadOk) code = CellTitleRead(in, state.title, found);
  // found is used although the read failed, because its vnRequired tells which program version the
  // text must name.
  if (code == kCellReadLaterVersion) {
    session.report(PromptIcon::Error, CellFileLaterProgramText(found.vnRequired));
    return code;
  }
  if (code != kCellReadOk) return session.fail(code, "the title lies outside the file");
  // Stored after the checks, so a title that was refused leaves state.versions.title as it was.
  state.versions.title = found;

  code = SeekSection(in, state.index.sectionOffset[SectionIndex(CellFileSection::environment)]);
  if (code == kCellReadOk) code = CellEnvironmentRead(in, version, state.environment, found);
  if (code == kCellReadLaterVersion) {
    session.report(PromptIcon::Error, CellFileLaterProgramText(found.vnRequired));
    return code;
  }
  if (code != kCellReadOk) return session.fail(code, "the environment lies outside the file");
  state.versions.environment = found;

  // Without readCellInfo the CellInfo in state stays as the caller passed it. With it, the
  // structure is reset even if the seek failed, so no values of an earlier read remain in it.
  if (readCellInfo) {
    code = SeekSection(in, state.index.sectionOffset[SectionIndex(CellFileSection::cellInfo)]);
    CellInfoReset(state.cellInfo);
    if (code == kCellReadOk) code = CellInfoRead(version, in, state.cellInfo, state.index, state.versions.cellInfo);
    if (code != kCellReadOk) return session.fail(code, "its cell information or bad-scan list is out of range");
  }
  // BodyRead starts parsing here and expects the extra data at this place. That holds only when
  // CellInfo was the last structure read, so a caller that goes on to BodyRead must pass
  // readCellInfo as true.
  position = in.offset();
  return kCellReadOk;
}

// Reads the session's file whole into file; 0, or the code of the failure with its message.
int FileRead(const ReadSession& session, CellDataFileBytes& file) {
  const std::string& directory = session.directory();
  // This is the path that is opened, with the file name exactly as given; the session's shown name
  // and folder serve the messages.
  file.path = directory.empty() ? session.fileName() : directory + "/" + session.fileName();
  file.position = 0;
  int osError = 0;
  bool readFailed = false;
  const int code = FileBytesRead(file.path, file.bytes, osError, readFailed);
  if (code == kCellReadNotFound) {
    session.report(PromptIcon::Error, CellFileNotFoundText(session.shownFolder(), session.shownName()));
  }
  if (code == kCellReadOpenFailed) {
    // The open failure shows the full path with the cause mapped from errno, while the other two
    // texts show name and folder separately.
    session.report(PromptIcon::Error, CellFileOpenErrorText(FileExceptionCauseFromErrno(osError), osError, file.path));
  }
  if (code == kCellReadError) {
    session.report(PromptIcon::Error, CellFileReadErrorText(session.shownFolder(), session.shownName(), false));
  }
  return code;
}

// Leaves the whole file in file.bytes and the end of the header in file.position, so that the body
// can be parsed afterwards without opening the file again.
int HeaderRead(const ReadSession& session, bool readCellInfo, CellDataFileBytes& file, CellDataReadState& state) {
  const int code = FileRead(session, file);
  if (code != kCellReadOk) return code;
  return HeaderReadBytes(session, readCellInfo, file.bytes, file.position, state);
}

// The sections that follow CellInfo, each found where the one before ended.
// withRecords: the simulation record is read (for a run), not only read over.
// database: deciphers fetched experiment information.
int SectionsInSequence(const ReadSession& session, ByteReader& in, CellDataReadState& state, bool withRecords,
                       const ExperimentDatabase* database) {
  CellFileIndex& index = state.index;
  CellInfo& info = state.cellInfo;
  const int32_t version = index.fileFormatVersion;
  // begin and end record where a section was really found, replacing what the index held for it.
  // The length is the distance the reader moved, so end must come after the whole section has been
  // read and before anything else moves the reader.
  auto begin = [&](CellFileSection section) {
    index.sectionOffset[SectionIndex(section)] = static_cast<int64_t>(in.offset());
  };
  auto end = [&](CellFileSection section) {
    index.sectionLength[SectionIndex(section)] =
        static_cast<int64_t>(in.offset()) - index.sectionOffset[SectionIndex(section)];
  };

  begin(CellFileSection::extraData);
  SectionTrace("Extra", static_cast<int64_t>(in.offset()), -1);
  std::vector<uint8_t> extraBytes;
  // Reading takes the block out of the file and moves the reader; decoding then works on the copy
  // in extraBytes. An incomplete block is reported here, whereas other codes are passed up without
  // a text from the session.
  int code = ExtraDataRead(in, version, extraBytes);
  if (code == kCellReadOk) code = ExtraDataDecode(extraBytes, state.extra);
  if (code == kCellReadIncomplete) return session.fail(code);
  if (code != kCellReadOk) return code;
  // When decoding met no blank settings, they are derived from CellInfo, so state.extra.blankInfo
  // is filled either way.
  if (!state.extra.blankSettingsMet) ExtraDataFromCellInfo(info, state.extra.blankInfo);
  end(CellFileSection::extraData);

  begin(CellFileSection::badScanPoint);
  SectionTrace("Bad scans", static_cast<int64_t>(in.offset()), -1);
  std::vector<ScanMark> points;
  if (!DeletedPointsGet(in, info.nDeletedScanPoints, version >= 15, points)) {
    return session.fail(kCellReadIncomplete);
  }
  // The count is taken before the invalid marks are removed, because the warning names both
  // figures. With 10 marks of which 3 are dropped, the text gets 10 and 3, and nDeletedScanPoints
  // becomes 7.
  const int count = static_cast<int>(points.size());
  const int dropped = DeletedPointsKeepValid(points, info.numScansTaken);
  if (dropped > 0) {
    // The count in CellInfo must agree with the list that is kept, since CellInfo is later copied
    // into the run.
    info.nDeletedScanPoints = static_cast<uint8_t>(points.size());
    session.report(PromptIcon::Warning, CellFileBadDeletedPointsText(session.shownName(), count, dropped));
  }
  state.deletedPoints = std::move(points);
  end(CellFileSection::badScanPoint);

  begin(CellFileSection::simInfo);
  // Without a run the record pointer is null, but the section must still be read over: nothing
  // else gives the start of the experiment information that follows. The two texts are stored in
  // both cases, and warnings go straight to the diagnostics, past the silent setting.
  code = SimInfoRead(in, version, withRecords ? &state.simInfo : nullptr, state.environment, &state.simText1,
                     &state.simText2, info, session.diagnostics());
  if (code != kCellReadOk) return session.fail(code, "its simulation information does not fit its section");
  end(CellFileSection::simInfo);

  // The flag in CellInfo decides whether the section exists. Without it nothing is read, and n is
  // set to 0 so that a reused state shows no entries.
  if (info.flags & kCellExperimentInfo) {
    code = ExperimentInfoRead(in, state.experimentInfoHeader, state.versions.experimentInfo, state.experimentInfo,
                              database, index, session.diagnostics());
    if (code == kCellReadIncomplete) return session.fail(code);
    if (code != kCellReadOk) return code;
  } else {
    state.experimentInfo.n = 0;
  }
  return kCellReadOk;
}

// Index of the radius nearest to r (the first of equally near ones); -1 for none.
int NearestIndex(const std::vector<float>& radii, float r) {
  int best = -1;
  float distance = 0.0f;
  for (size_t k = 0; k < radii.size(); ++k) {
    const float d = std::fabs(radii[k] - r);
    // The test for best < 0 takes the first radius whatever its distance, so the starting value of
    // distance is never compared. The strict comparison keeps the earlier of two equally near
    // radii. For 5.9, 6.0 and 6.1 with r = 6.04 the result is 1.
    if (best < 0 || d < distance) {
      best = static_cast<int>(k);
      distance = d;
    }
  }
  return best;
}

// The running meniscus and base indices of a summary.
struct MeniscusToBase {
  // INT_MAX and -1 mean that no scan has been added. count tests highestBase first, so INT_MAX
  // never enters the subtraction.
  int lowestMeniscus = INT_MAX;
  int highestBase = -1;
  void add(const std::vector<float>& radii, const CellInfo& info) {
    // A scan without radii has no nearest index; its -1 would otherwise become the lowest meniscus
    // and widen the range.
    if (radii.empty()) return;
    lowestMeniscus = std::min(lowestMeniscus, NearestIndex(radii, info.xMeniscus[0]));
    highestBase = std::max(highestBase, NearestIndex(radii, info.xCellBase[0]));
  }
  // Both ends belong to the range, which spans the scans added. Meniscus indices 12 and 10 with
  // base indices 480 and 478 give 480 - 10 + 1 = 471.
  int32_t count() const { return highestBase < 0 ? 0 : highestBase - lowestMeniscus + 1; }
};

// The bytes of scan i: the decompressed frame, a slice of the file up to the
// next scan, or (files without a scan table) the file itself from where the
// previous scan ended.
int ScanBytesGet(ByteReader& in, std::span<const uint8_t> file, const std::vector<ScanTableEntry>& table, size_t i,
                 bool compressed, std::vector<uint8_t>& frameBytes, ByteReader& scan, std::string& reason) {
  // Without a table the length of a scan is unknown until it is parsed. scan starts as a copy of
  // in, and ScansRead copies it back after parsing to reach the next scan.
  if (table.empty()) {
    scan = in;
    return kCellReadOk;
  }
  const ScanTableEntry& entry = table[i];
  const auto offset = static_cast<size_t>(entry.offset);
  if (compressed) {
    const auto length = static_cast<uint64_t>(entry.compressedLength);
    // The entry's offset must already lie within the file here. Comparing with the remaining
    // bytes, rather than adding offset and length, avoids an overflow with a huge stored length.
    if (length > file.size() - offset) return kCellReadIncomplete;
    if (!ScanFrameDecompress(file.subspan(offset, length), static_cast<uint64_t>(entry.uncompressedLength), frameBytes,
                             reason)) {
      // The index counts from 0 but the text counts from 1, so index 0 is reported as "scan 1".
      reason = "scan " + std::to_string(i + 1) + ": " + reason;
      return kCellReadCorrupt;
    }
    // The frame lies in the caller's buffer because scan is read after this function has returned.
    // The buffer is filled anew for the next compressed scan, so a scan must be parsed before the
    // next one is fetched.
    scan = ByteReader(frameBytes);
  } else {
    // The next entry's offset ends this scan, so the table needs one entry more than there are
    // scans. That last entry also marks where the adjustments start.
    scan = ByteReader(file.subspan(offset, static_cast<size_t>(table[i + 1].offset) - offset));
  }
  return kCellReadOk;
}

// The first kept scan settles what an old or damaged CellInfo lacks.
void CellInfoFromScan(const CentrifugeParams& params, bool firstKept, CellInfo& info) {
  // A negative number means that none is set. The first kept scan supplies it, and later scans
  // leave it alone once it is 0 or more.
  if (info.scan0Number < 0) info.scan0Number = params.scanNum;
  // A list of 2 to kMaxSpeeds speeds is kept as stored. Any other count, including 1, is replaced
  // by a single speed starting at scan 0, and temperature and wavelength are then taken from the
  // first kept scan too.
  if (!firstKept || (info.nSpeeds >= 2 && info.nSpeeds <= CellInfo::kMaxSpeeds)) return;
  info.nSpeeds = 1;
  info.speedForScans[0] = params.speedRpm;
  info.scanAtSpeed[0] = 0;
  info.speedRpm = params.speedRpm;
  info.tempDegC = params.tempDegC;
  info.waveLengthNm = params.waveLengthNm;
  info.waveLengthNum = params.waveLengthNum;
}

// What the header, the flags and the options settle for the scans of one file. ScansRead works it
// out once before its loop, and ScanParse reads it without changing it.
struct ScanLayout {
  int32_t version = 0;
  int format = 0;  // multi-wavelength format, 0 for single-wavelength data
  bool columnHeader = false;
  bool withStdDev = false;
  bool doTransform = false;
  bool integerCounts = false;  // the signals are raw integer counts
  std::vector<uint16_t> wavelengths;
};

// A radius of a single-wavelength scan: the first radius plus an offset in
// 0.0001 cm, formed in double precision and rounded once, so that a radius
// written reads back as the same float (a sum in single precision can land
// one step above it and put a point at the fit limit outside the range).
// Instrument radii lie on the 0.0001 cm grid: a first radius that is such a
// radius up to its float rounding is taken at its grid value.
float StoredRadius(float first, uint16_t offset) {
  const double tenThousandths = static_cast<double>(first) * 10000.0;
  const double onGrid = std::round(tenThousandths);
  // A float between 4 and 8 is off by at most about 0.00000024 cm, which is 0.0024 in these units,
  // so 0.01 covers the rounding. A first radius of 5.8 is stored as about 5.80000019 and gives
  // 58000.0019, taken as 58000; offset 25 then yields 5.8025. A first radius of 5.80005 gives
  // 58000.5, is not on the grid, and uses the plain sum.
  if (std::fabs(tenThousandths - onGrid) < 0.01) return static_cast<float>((onGrid + offset) / 10000.0);
  return static_cast<float>(static_cast<double>(first) + offset / 10000.0);
}

// Parses one scan; with a run, appends it with its points and deleted-point marks.
bool ScanParse(const ReadSession& session, ByteReader& scan, int scanIndex, const ScanLayout& layout,
               CellDataReadState& state, CellScanData2* run, const std::vector<ScanMark>& marks, CentrifugeParams& params,
               std::vector<float>& radii) {
  // radii is a buffer that the caller reuses, so the values of the previous scan are cleared
  // before anything can fail.
  radii.clear();
  if (layout.format != 0) {
    MultiWavelengthScanBlock block;
    if (!MultiWavelengthScanGet(scan, layout.version, static_cast<int>(layout.wavelengths.size()), layout.columnHeader,
                                layout.format == 3, block)) {
      return false;
    }
    MultiWavelengthScanTrace(scanIndex, layout.version, block, layout.integerCounts, layout.format == 3);
    // Columns may differ in length, so the scan's point count is that of the longest: 300 and 298
    // signals give 300. RadiiCompute then makes enough radii for any of the columns.
    size_t most = 0;
    for (const auto& column : block.columns) most = std::max(most, column.signals.size());
    block.params.nPoints = static_cast<int16_t>(most);
    params = block.params;
    RadiiCompute(static_cast<int>(most), block.radius0, block.radius1, block.rStep, radii);
    // Without a run the work ends here, as params and radii are what a summary or a skipped scan
    // needs. The block has been parsed in full, so the reader stands after the scan.
    if (run == nullptr) return true;
    ScanRecord& record = run->ScanAppend();
    record.params = params;
    record.radiusFirst = block.radius0;
    record.radiusStep = block.rStep;
    record.radiusLast = block.radius1;
    std::vector<ScanPoint> points;
    for (size_t c = 0; c < block.columns.size(); ++c) {
      const MultiWavelengthColumnBlock& column = block.columns[c];
      // The points are assigned afresh for every column, so nothing of the column before carries
      // over, and each column keeps its own length.
      points.assign(column.signals.size(), ScanPoint{});
      for (size_t k = 0; k < points.size(); ++k) {
        // Format 3 stores radii for each column separately; the other formats share the computed
        // ones.
        points[k].radius = layout.format == 3 ? column.radii[k] : radii[k];
        points[k].signal = column.signals[k];  // integer counts keep their bits
      }
      // The block was read for as many columns as there are wavelengths, so c picks the matching
      // wavelength.
      record.ColumnAdd(static_cast<int32_t>(c), points, static_cast<int>(points.size()),
                       {layout.wavelengths[c], column.timeOffset});
    }
  } else {
    SingleWavelengthScanBlock block;
    if (!SingleWavelengthScanGet(scan, layout.version, layout.columnHeader, layout.withStdDev, block)) return false;
    SingleWavelengthScanTrace(block);
    params = block.params;
    radii.resize(block.radiusD.size());
    // The file holds offsets from the first radius, which StoredRadius turns into full radii.
    for (size_t k = 0; k < radii.size(); ++k) radii[k] = StoredRadius(block.r0, block.radiusD[k]);
    if (run == nullptr) return true;
    ScanRecord& record = run->ScanAppend();
    record.params = params;
    const int s = run->ScanCount() - 1;
    // The scan has already been appended at this point. If its column cannot be added, it stays in
    // the run without one, so later code must not assume a column; AdjustmentsApply checks for
    // this.
    if (run->ScanColumnAppend(s, params.nPoints, {0, block.timeOffset}) != 0) {
      session.report(PromptIcon::None, "Missing wl");
    } else {
      auto& points = record.columns.back().points;
      // Conversion needs both the request and the intensity flag. The flag must keep its value
      // until the last scan has been parsed, which is why ScansRead clears it after its loop.
      const bool toAbsorbance = layout.doTransform && (state.cellInfo.flags & kCellIntensity) != 0;
      for (size_t k = 0; k < points.size(); ++k) {
        // The loop covers the nPoints points the column was made with, so radii and block.y must
        // hold at least as many values. A block without standard deviations gives 0 for each
        // point.
        points[k].radius = radii[k];
        points[k].signal = toAbsorbance ? AbsorbanceFromIntensity(block.y[k]) : block.y[k];
        points[k].stdDev = block.yStdDev.empty() ? 0.0f : block.yStdDev[k];
      }
    }
  }
  if (run != nullptr) {
    // The marks are only attached here; the points stay in place unless ScansRead is asked to
    // remove them.
    ScanRecord& record = run->scans.back();
    for (const ScanMark& mark : marks) record.deletedMarks.insert({mark.point, mark.column});
  }
  return true;
}

// The adjustments of the kept scans: for each of columnCount columns the
// jitter adjustments of all nTimes scans of the file, then the fringe shifts
// in the same order. Values beyond the end of the file are 0.
void AdjustmentsApply(std::span<const uint8_t> file, size_t offset, int columnCount, int nTimes,
                      const std::vector<int>& keptFileScans, CellScanData2& run) {
  ByteReader in(file);
  const size_t count = static_cast<size_t>(columnCount) * static_cast<size_t>(nTimes);
  for (int c = 0; c < columnCount; ++c) {
    // The entries of keptFileScans and run.scans correspond one to one: entry s gives the position
    // in the file of the run's scan s. Skipped scans still have adjustments in the file, so the
    // file position must be used for the lookup.
    for (size_t s = 0; s < keptFileScans.size() && s < run.scans.size(); ++s) {
      auto& columns = run.scans[s].columns;
      if (c >= static_cast<int>(columns.size())) continue;
      // The jitter values take 4 bytes each and the fringe shifts after them 1 byte each. With 2
      // columns and 10 scans, count is 20; column 1 of file scan 3 has k = 13, so its jitter lies
      // at offset + 52 and its fringe shift at offset + 80 + 13 = offset + 93.
      const size_t k = static_cast<size_t>(c) * static_cast<size_t>(nTimes) + static_cast<size_t>(keptFileScans[s]);
      // The start is limited to the end of the file so that subspan stays valid; the reader is
      // then empty.
      ByteReader jitter(file.subspan(std::min(file.size(), offset + 4 * k)));
      ByteReader fringe(file.subspan(std::min(file.size(), offset + 4 * count + k)));
      columns[c].jitterAdjust = jitter.get<float>();
      columns[c].fringeShift = fringe.get<int8_t>();
    }
  }
}

// Walks the scans in file order and fills the run, the summary or both; either pointer may be
// null. CellInfo and the deleted points must already be in state, so SectionsInSequence has to
// come first. If a scan fails, the scans appended before it remain in the run.
int ScansRead(const ReadSession& session, std::span<const uint8_t> bytes, CellScanData2* run, CellDataSummary* summary,
              const CellDataReadOptions& options, CellDataReadState& state) {
  CellFileIndex& index = state.index;
  CellInfo& info = state.cellInfo;
  ByteReader in(bytes);
  const int64_t rawOffset = index.sectionOffset[SectionIndex(CellFileSection::raw)];
  int code = SeekSection(in, rawOffset);
  if (code != kCellReadOk) return session.fail(code, "its scans lie outside the file");

  RawHeader header;
  std::vector<ScanTableEntry> table;
  code = RawSectionHeadRead(in, index.fileFormatVersion, info.waveLengthNm, header, table);
  if (code != kCellReadOk) return session.fail(code, "the head or the table of its scans is out of range");
  ScanLayout layout;
  layout.version = index.fileFormatVersion;
  layout.columnHeader = (header.columnHeaderFlag & 1) != 0;
  layout.withStdDev = (info.flags & kCellStdDev) != 0;
  layout.doTransform = options.doTransform;
  layout.wavelengths = header.wavelengths;
  const uint64_t flags = index.fileFormatFlags;
  layout.integerCounts = (flags & kIndexRawSignalInteger) != 0;
  if (info.flags & kCellMultiWavelength) {
    // A multi-wavelength file whose index names no format gets one from its radius flag: 1 for
    // equally spaced radii, otherwise 3. CellDataFileLoadBytes notices the difference afterwards
    // and writes the format into the run's index.
    layout.format = static_cast<int>((flags & kIndexMwlFormatMask) >> kIndexMwlFormatShift);
    if (layout.format == 0) layout.format = (flags & kIndexRawRadiiEquispaced) ? 1 : 3;
  }
  // The compression flag counts only from version 17 on; in an older file it is ignored and the
  // scans are read as plain bytes.
  const bool compressed = (flags & kIndexCompressed) != 0 && layout.version >= 17;
  if (summary != nullptr) summary->nWavelengths = static_cast<int32_t>(header.wavelengths.size());
  if (run != nullptr) {
    run->WavelengthsSetFromVector(header.wavelengths);
    run->MwlFormatSet(static_cast<uint8_t>(layout.format));
  }

  // The deleted points by the file's scan index.
  std::map<int, std::vector<ScanMark>> marksOfScan;
  // The key is the scan's index in the file, not its place in the run. If file scan 0 is skipped
  // for its speed, the marks for index 1 still reach file scan 1, which is the run's first scan.
  for (const ScanMark& mark : state.deletedPoints) marksOfScan[mark.scanIndex].push_back(mark);
  // A named empty list lets the call in the loop choose between two existing lists without copying
  // the marks.
  const std::vector<ScanMark> none;

  // Progress is counted in units of 1024 bytes against five times the file length, so a finished
  // read stands at a fifth of the range. A file of 10485760 bytes ends at 10240 of 51200.
  const int64_t progressRange = state.fileLength * 5 / 1024;
  std::vector<uint8_t> frameBytes;
  std::vector<int> keptFileScans;
  std::vector<float> radii;
  MeniscusToBase meniscusToBase;
  bool stoppedEarly = false;
  for (int i = 0; i < header.nTimes; ++i) {
    // The limit applies to kept scans and is tested before another scan is read. A file that ends
    // exactly at the limit is therefore a complete read, while a further scan of any speed ends it
    // early.
    if (state.keptScans == kCellFileMaxScans) {
      stoppedEarly = true;
      break;
    }
    if (options.progress) {
      // With a table, in is not moved from scan to scan, so the position must come from the table
      // entry.
      const int64_t position = table.empty() ? static_cast<int64_t>(in.offset()) : table[i].offset;
      options.progress(position / 1024, progressRange);
    }
    ByteReader scan(bytes);
    std::string reason;
    code = ScanBytesGet(in, bytes, table, static_cast<size_t>(i), compressed, frameBytes, scan, reason);
    if (code != kCellReadOk) return session.fail(code, reason);
    TraceFormatted("\nScan %d", i);
    const auto found = marksOfScan.find(i);
    CentrifugeParams params;
    CellScanData2* keep = nullptr;
    {
      // Parse once without a run to learn the speed, so a skipped scan never enters the run.
      ByteReader probe = scan;
      // A scan cut short without a table means that the file itself ended, hence incomplete. With
      // a table the scan has its own bounds, so missing bytes in it count as damage.
      if (!CentrifugeParamsRead(probe, layout.version, params)) {
        return session.fail(table.empty() ? kCellReadIncomplete : kCellReadCorrupt,
                            "scan " + std::to_string(i + 1) + " is cut short");
      }
      // The speed must be above startSpeed: with a start speed of 3000, a scan at 3000 is skipped.
      // keep then stays null, and the scan is parsed without being added to the run.
      if (params.speedRpm > options.startSpeed) keep = run;
    }
    if (!ScanParse(session, scan, i, layout, state, keep, found == marksOfScan.end() ? none : found->second, params,
                   radii)) {
      return session.fail(kCellReadCorrupt, "scan " + std::to_string(i + 1) +
                                                " has a point or column count out of "
                                                "range or is cut short");
    }
    // This must happen before the skip below. Without a table a skipped scan would otherwise leave
    // in at its start, and the next round would parse the same scan again.
    if (table.empty()) in = scan;
    if (params.speedRpm <= options.startSpeed) {
      ++state.skippedScans;
      continue;
    }
    // keptScans is still 0 for the first kept scan because it is counted up further down; moving
    // the increment before this call would lose the repair of CellInfo.
    CellInfoFromScan(params, state.keptScans == 0, info);
    if (summary != nullptr) {
      summary->maxPoints = std::max<int32_t>(summary->maxPoints, params.nPoints);
      meniscusToBase.add(radii, info);
    }
    // Records the file index of the scan just kept, in step with run->scans, for the lookup in
    // AdjustmentsApply.
    keptFileScans.push_back(i);
    ++state.keptScans;
  }
  // The single-wavelength signals are now absorbances, so the flag must go, or a later user of the
  // run would convert them again. Multi-wavelength signals were not converted and keep the flag.
  if (layout.format == 0 && options.doTransform) info.flags &= static_cast<uint8_t>(~kCellIntensity);
  if (summary != nullptr) {
    // The total from the header, which includes scans skipped for their speed.
    summary->nTimes = header.nTimes;
    summary->meniscusToBasePoints = meniscusToBase.count();
  }

  // The adjustments follow the last scan directly, so they start where parsing ended or at the
  // table's last entry.
  int64_t adjustmentsOffset = table.empty() ? static_cast<int64_t>(in.offset()) : table.back().offset;
  // After an early stop the reader is still among the scans, so the offset stored in the index is
  // used, and the stored length of the raw section is left alone.
  if (stoppedEarly) adjustmentsOffset = index.sectionOffset[SectionIndex(CellFileSection::adjustments)];
  if (!stoppedEarly) index.sectionLength[SectionIndex(CellFileSection::raw)] = adjustmentsOffset - rawOffset;
  // Single-wavelength scans have one column, whatever wavelengths the run lists.
  const int columnCount = layout.format != 0 ? static_cast<int>(header.wavelengths.size()) : 1;
  // An offset outside the file is no failure: the scans stay usable, and their adjustments are
  // simply not set from the file.
  if (adjustmentsOffset >= 0 && static_cast<uint64_t>(adjustmentsOffset) <= bytes.size()) {
    const auto at = static_cast<size_t>(adjustmentsOffset);
    index.sectionOffset[SectionIndex(CellFileSection::adjustments)] = adjustmentsOffset;
    // Each column of each scan takes 5 bytes, 4 for the jitter and 1 for the fringe shift, so 1
    // column and 200 scans need 1000 bytes. The length is limited to what the file still holds.
    index.sectionLength[SectionIndex(CellFileSection::adjustments)] = static_cast<int64_t>(std::min<uint64_t>(
        uint64_t{5} * static_cast<uint64_t>(columnCount) * static_cast<uint64_t>(header.nTimes), bytes.size() - at));
    if (run != nullptr) AdjustmentsApply(bytes, at, columnCount, header.nTimes, keptFileScans, *run);
  }
  if (options.progress) options.progress(state.fileLength / 1024, progressRange);

  if (run != nullptr) {
    // The marks are applied before they are cleared, since BadPointsApply works from them. The
    // count in CellInfo goes to 0 as well, so that it agrees with the empty lists when it is
    // copied below.
    if (options.removeDeletedPoints) {
      for (ScanRecord& record : run->scans) record.BadPointsApply();
      for (ScanRecord& record : run->scans) record.deletedMarks.clear();
      info.nDeletedScanPoints = 0;
    }
    // Copied last, because flags, speeds, counts and section positions have changed since the run
    // was created. A read that failed earlier leaves the run's own copies as they were.
    run->cellInfo = info;
    run->fileIndex = index;
  }
  // A read stopped at the limit returns its own code, but the run and the summary are filled with
  // the scans kept so far.
  return stoppedEarly ? kCellReadTooManyScans : kCellReadOk;
}

// The sections and, with a run or a summary, the scans, from position on.
int BodyRead(const ReadSession& session, std::span<const uint8_t> bytes, size_t position, CellScanData2* run,
             CellDataSummary* summary, const CellDataReadOptions& options, CellDataReadState& state) {
  CellFileIndex& index = state.index;
  TraceFormatted("\nCellDataFileRead: %15s %8s = %7s  %8s = %7s", "Name", "File,dec", "File,hex", "Sect,dec",
                 "Sect,hex");
  static const char* const kNames[CellFileIndex::kSections] = {
      "Title",   "Environment", "CellInfo",    "Bad scan list", "Extra", "Addl scan files",
      "Bad pts", "Sim info",    "Exp inf hdr", "Exp inf",       "Raw",   "Adjustments"};
  // Traces the index as the file stores it, before SectionsInSequence replaces positions with
  // those it finds.
  for (int k = 0; k < CellFileIndex::kSections; ++k)
    SectionTrace(kNames[k], index.sectionOffset[k], index.sectionLength[k]);
  SectionTrace("After ReadHdr", static_cast<int64_t>(position), -1);
  // Taken before the scans are read, so the summary shows the intensity flag as stored even if a
  // conversion clears it later.
  if (summary != nullptr) summary->flags = state.cellInfo.flags;

  state.extra.blankInfo.blankFlags = 1;  // as in a new run; a tag-2 block keeps it
  // Both settings must be in place before the sections are parsed, because ExperimentInfoRead
  // receives this structure.
  state.experimentInfo.fetch = options.fetchExperimentInfo;
  state.experimentInfo.warn = options.warnExperimentInfo;
  ByteReader in(bytes);
  in.seek(position);
  int code = SectionsInSequence(session, in, state, run != nullptr, options.database);
  if (code != kCellReadOk) return code;
  // A read that fetches the experiment information takes CellInfo's solvent
  // from it; one that does not cannot know better than the stored values and
  // keeps them.
  if (options.fetchExperimentInfo && options.database != nullptr) {
    // This has to precede ScansRead, which copies CellInfo into the run at its end.
    ExperimentInfoSolventValuesTake(state.experimentInfo, ExperimentDatabaseKinds(*options.database), state.cellInfo);
  }
  if (options.progress) options.progress(static_cast<int64_t>(in.offset()) / 1024, state.fileLength * 5 / 1024);
  // With neither target the caller wants the sections alone, and state already holds them.
  if (run == nullptr && summary == nullptr) return kCellReadOk;
  return ScansRead(session, bytes, run, summary, options, state);
}

}  // namespace

// Reads the header structures and leaves the file's bytes and the end position in file. The
// messages are collected first and shown together at the end; silent leaves out those of the
// reader itself.
int CellDataFileHeaderRead(const std::string& directory, const std::string& fileName, bool readCellInfo, bool silent,
                           CellDataFileBytes& file, CellDataReadState& state) {
  ReadDiagnostics diagnostics;
  const ReadSession session(directory, fileName, silent, diagnostics);
  const int code = HeaderRead(session, readCellInfo, file, state);
  ReadDiagnosticsShow(diagnostics, session.shownPath());
  return code;
}

// Reads header and body in one call. Either target may be null, and the bytes are dropped on
// return, so whatever the caller needs must be in run, summary or state.
int CellDataFileRead(const std::string& directory, const std::string& fileName, CellScanData2* run,
                     CellDataSummary* summary, const CellDataReadOptions& options, CellDataReadState& state) {
  TraceFormatted(
      "\n\n***** CellDataFileRead called with dir = %s filename = %s startSpeed=%d doTransform=%d summaryOnly=%d",
      directory.c_str(), fileName.c_str(), options.startSpeed, options.doTransform ? 1 : 0, summary != nullptr ? 1 : 0);
  ReadDiagnostics diagnostics;
  const ReadSession session(directory, fileName, false, diagnostics);
  CellDataFileBytes file;
  int code = HeaderRead(session, true, file, state);
  if (code == kCellReadOk) code = BodyRead(session, file.bytes, file.position, run, summary, options, state);
  ReadDiagnosticsShow(diagnostics, session.shownPath());
  return code;
}

// Parses bytes already in memory and shows or asks nothing itself: messages and the open question
// go back in the result for the caller to handle. A null run means that the header failed. With a
// run present the code may still be a failure, and the run then holds what was read before it.
CellDataLoadResult CellDataFileLoadBytes(const std::string& path, std::span<const uint8_t> bytes,
                                         const CellDataReadOptions& options) {
  CellDataLoadResult result;
  const std::string directory;
  const ReadSession session(directory, path, false, result.diagnostics);
  auto state = std::make_unique<CellDataReadState>();
  size_t position = 0;
  result.code = HeaderReadBytes(session, true, bytes, position, *state);
  // Copied here for the early return, and again after the body, which can add the version of the
  // experiment information.
  result.versions = state->versions;
  if (result.code != kCellReadOk) return result;
  if (options.progress) options.progress(0, state->fileLength * 5 / 1024);

  result.run = std::make_unique<CellScanData2>(state->cellInfo, state->index, state->title, state->environment);
  // The run was built from the header alone; this call fills in the scans and renews its CellInfo
  // and index.
  result.code = BodyRead(session, bytes, position, result.run.get(), nullptr, options, *state);
  result.versions = state->versions;
  result.tagBits = state->extra.tagBits;
  CellScanData2& loaded = *result.run;

  const auto indexFormat =
      static_cast<uint8_t>((loaded.fileIndex.fileFormatFlags & kIndexMwlFormatMask) >> kIndexMwlFormatShift);
  // The run's format and the one in the index must agree. Where they differ, the format field is
  // cleared and the run's value put in, with the other flags unchanged, and the status bit tells
  // the caller about it.
  if (loaded.mwlFormat != indexFormat) {
    loaded.fileIndex.fileFormatFlags = (loaded.fileIndex.fileFormatFlags & ~kIndexMwlFormatMask) |
                                       (uint64_t{loaded.mwlFormat} << kIndexMwlFormatShift);
    result.statusBits |= kLoadStatusMwlFormatCorrected;
  }
  const bool readWhole = result.code == kCellReadOk || result.code == kCellReadTooManyScans;
  // A multi-wavelength format with a single wavelength may be meant as single-wavelength data,
  // which the user has to decide. A read that stopped at the scan limit counts as whole here, but
  // a failed one raises no question.
  result.singleWavelengthQuestion = readWhole && loaded.mwlFormat != 0 && loaded.WavelengthCount() == 1;

  // These records are handed over after a complete read only; with any other code, the scan limit
  // included, the run keeps the values it was constructed with.
  if (result.code == kCellReadOk) {
    loaded.experimentalInfo = state->experimentInfo;
    loaded.experimentalInfoHdr = state->experimentInfoHeader;
    loaded.simInfo = state->simInfo;
    loaded.simControlFilePath = state->simText1;
    loaded.simModelName = state->simText2;
    // Any stored length of 1 or more becomes the size of the record as held in memory, and
    // anything below becomes 0, so the field tells whether there is a record.
    loaded.cellInfo.simInfoLength = state->cellInfo.simInfoLength >= 1 ? SimInfoRecord::kBytes : 0;
    loaded.blankInfo = state->extra.blankInfo;
    loaded.nDeconvSpecies = state->extra.nDeconvSpecies;
    std::copy(std::begin(state->extra.deconvSpecies), std::end(state->extra.deconvSpecies), loaded.deconvSpecies);
    loaded.deconvText = state->extra.deconvText;
  }
  // Runs whatever the code, so a partly read run has its bad scans marked too. Entries for which
  // ScanAt returns no scan are passed over, and a repeated number changes nothing.
  for (const int16_t s : loaded.cellInfo.badScanSet) {
    if (ScanRecord* scan = loaded.ScanAt(s)) scan->badScan = true;
  }
  return result;
}

// The kind of data is noted in the run's format, in CellInfo and in the index flags, and the three
// are changed together to stay consistent. The points and wavelengths are not touched.
void CellDataRunToSingleWavelength(CellScanData2& run) {
  run.MwlFormatSet(0);
  run.cellInfo.flags &= static_cast<uint8_t>(~kCellMultiWavelength);
  run.fileIndex.fileFormatFlags &= ~(kIndexRawRadiiEquispaced | kIndexRadiiEveryWavelength);
}

int CellDataFileLoad(const std::string& path, bool doTransform, bool removeDeletedPoints, bool fetchExperimentInfo,
                     bool warnExperimentInfo, uint32_t& tagBits, std::unique_ptr<CellScanData2>& run,
                     uint32_t& statusBits, CellFileVersions* versions, const CellDataReadProgress& progress,
                     const ExperimentDatabase& database) {
  // Both results are cleared first, so they have a defined value on every return. run is
  // different: it is left as the caller passed it when the file or its header cannot be read.
  tagBits = 0;
  statusBits = 0;
  const std::string directory;
  ReadDiagnostics fileDiagnostics;
  const ReadSession session(directory, path, false, fileDiagnostics);
  CellDataFileBytes file;
  if (const int code = FileRead(session, file); code != kCellReadOk) {
    // No version was read from this file, so values from an earlier load must not remain.
    if (versions != nullptr) *versions = CellFileVersions{};
    ReadDiagnosticsShow(fileDiagnostics, path);
    return code;
  }

  CellDataReadOptions options;
  options.doTransform = doTransform;
  options.removeDeletedPoints = removeDeletedPoints;
  options.fetchExperimentInfo = fetchExperimentInfo;
  options.warnExperimentInfo = warnExperimentInfo;
  options.database = &database;
  options.progress = progress;
  CellDataLoadResult load = CellDataFileLoadBytes(path, file.bytes, options);
  if (versions != nullptr) *versions = load.versions;
  // The messages are shown before the question is asked, so the user knows of warnings about the
  // file when answering.
  ReadDiagnosticsShow(load.diagnostics, path);
  if (load.run == nullptr) return load.code;
  tagBits = load.tagBits;
  statusBits = load.statusBits;
  if (load.singleWavelengthQuestion) {
    if (CoreAsk(kCellFileMwlQuestionText, PromptButtons::YesNo, PromptIcon::Warning) == PromptAnswer::Yes) {
      // Only a Yes changes the data; with another answer the run stays multi-wavelength and the
      // conversion bit stays clear.
      CellDataRunToSingleWavelength(*load.run);
      CoreMessageShow(PromptIcon::Information, kCellFileMwlConvertedText);
      statusBits |= kLoadStatusConvertedToSingle;
    }
  }
  // The run is handed over even when the body failed, so a caller must judge by the code and not
  // by whether run is set.
  run = std::move(load.run);
  return load.code;
}

int CellDataFileSummaryRead(const std::string& path, CellDataSummary& summary) {
  summary = CellDataSummary{};
  auto state = std::make_unique<CellDataReadState>();
  // The path is passed as the file name with an empty directory; the session splits it for the
  // messages. The null run means that scans are parsed for their figures but not stored.
  const int code = CellDataFileRead({}, path, nullptr, &summary, CellDataReadOptions{}, *state);
  // The blank counts come from the extra data in state and not from the scans, so they are copied
  // separately. This happens for a failed read too, so the code must be checked before they are
  // used.
  summary.nDataScans = state->extra.blankInfo.nDataScans;
  summary.nBlankSets = state->extra.blankInfo.nBlankSets;
  summary.nBlankScans = state->extra.blankInfo.nBlankScans;
  return code;
}

std::vector<int16_t> CellDataFileWavelengthsGet(const std::string& path) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, statusBits = 0;
  std::vector<int16_t> wavelengths;
  // This is a full load, so it can show messages and ask the single-wavelength question. Any code
  // but kCellReadOk gives an empty list, including a read stopped at the scan limit.
  if (CellDataFileLoad(path, false, false, false, false, tagBits, run, statusBits, nullptr) != kCellReadOk) {
    return wavelengths;
  }
  for (const auto& [column, wavelength] : run->columnWavelengths)
    wavelengths.push_back(static_cast<int16_t>(wavelength));
  return wavelengths;
}

}  // namespace brunvel
