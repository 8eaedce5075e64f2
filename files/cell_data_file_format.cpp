/*
 * Encodes and decodes the fixed records of a cell data file, and converts those of older versions
 * to the current form. For most records one template lists the fields in stored order and serves
 * both directions, so the Put and Get functions cannot drift apart. The Read functions sit above
 * them: they look at the version or the first words, then either use the current decoder or
 * rebuild the record from the old layout. A reader begins with CellFileIndexRead, whose offsets
 * say where the sections lie and whose fileFormatVersion the environment and scan-parameter
 * readers need.
 */
#include "files/cell_data_file_format.h"

namespace brunvel {

namespace {

// Field lists shared by the encoder (ByteWriter) and the decoder (ByteReader).
template <class Io, class Header>
void HeaderFields(Io& io, Header& header) {
  // These 12 bytes lead both the title and the environment.
  io.field(header.vn);
  io.field(header.length);
  io.field(header.vnRequired);
}

// The stored size adds up as 24 bytes of fixed fields, 12 sections of 16 bytes each and 256
// reserved bytes, 472 in all. Using some of the reserved bytes for a new field means shortening
// the pad by the same amount.
template <class Io, class Index>
void IndexFields(Io& io, Index& index) {
  io.field(index.identifier);
  io.field(index.fileFormatVersion);
  io.field(index.length);
  io.field(index.vnRequired);
  io.field(index.fileFormatFlags);
  for (int k = 0; k < CellFileIndex::kSections; ++k) {
    io.field(index.sectionOffset[k]);
    io.field(index.sectionLength[k]);
  }
  io.pad(256);  // reserved
}

template <class Io, class Title>
void TitleFields(Io& io, Title& title) {
  HeaderFields(io, title.header);
  io.field(title.descr);
  io.field(title.centrifugeRunDate);
  io.field(title.centrifugeRunTime);
}

template <class Io, class Environment>
void EnvironmentFields(Io& io, Environment& environment) {
  HeaderFields(io, environment.header);
  io.field(environment.testInt);
  io.field(environment.testFloat);
  io.field(environment.pgmVersion);
  io.field(environment.maxPath);
  io.field(environment.maxTimes);
  io.field(environment.maxPoints);
  io.field(environment.pgmDate);
  io.field(environment.pgmRunDate);
  io.field(environment.floatBytes);
  io.field(environment.jitterAdjHalfWidth);
  io.field(environment.fringeLocHalfWidth);
  io.field(environment.path);
  io.pad(1);
  // The fields from here on are the limits that environments before version 8 lack: seven of 2
  // bytes and 42 unused bytes, 56 together. CellEnvironmentRead relies on their being last.
  io.field(environment.maxRxns);
  io.field(environment.maxSpecies);
  io.field(environment.maxComp);
  io.field(environment.maxParPerSpecies);
  io.field(environment.nSpeedsFile);
  io.field(environment.nScanUI);
  io.field(environment.maxBadScans);
  io.pad(2 * 21);  // unused
}

template <class Io, class Entry>
void ScanTableEntryFields(Io& io, Entry& entry) {
  io.field(entry.offset);
  io.field(entry.compressedLength);
  io.field(entry.uncompressedLength);
}

// CentrifugeParamsRead repeats this list without speedRpmNominal for old files, so the order here
// must not change for the current version alone.
template <class Io, class Params>
void ParamsFields(Io& io, Params& params) {
  io.field(params.speedRpm);
  io.field(params.speedRpmNominal);
  io.field(params.elapsedSec);
  io.field(params.tempDegC);
  io.field(params.w2t);
  io.field(params.waveLengthNm);
  io.field(params.waveLengthNum);
  io.field(params.scanNum);
  io.field(params.nPoints);
  io.field(params.iYMin);
  io.field(params.iYMax);
  io.field(params.unused);
}

}  // namespace

CellFileIndex CellFileIndexNew(uint64_t flags) {
  CellFileIndex index;
  index.identifier = kCellFileIdentifier;
  index.fileFormatVersion = kCellFileVersion;
  // The length counts the bytes after itself: 472 less the 12 of identifier, version and length
  // gives 460.
  index.length = kCellFileIndexBytes - 12;
  index.vnRequired = kCellFileVnRequired;
  index.fileFormatFlags = flags;
  for (int k = 0; k < CellFileIndex::kSections; ++k) {
    index.sectionOffset[k] = -1;
    index.sectionLength[k] = -1;
  }
  return index;
}

int CellFileIndexRead(ByteReader& in, CellFileIndex& index) {
  // Starting from a new index leaves every section that an old file does not place at -1.
  index = CellFileIndexNew(0);
  const auto identifier = in.get<uint32_t>();
  const auto version = in.get<int32_t>();
  if (!in.ok()) return kCellReadIncomplete;
  index.identifier = identifier;
  index.fileFormatVersion = version;
  // The order in which the indexes before version 19 store their offsets, not a choice of
  // sections; rearranging it would assign the offsets wrongly.
  constexpr CellFileSection kPlaced[] = {CellFileSection::title, CellFileSection::environment, CellFileSection::cellInfo,
                                         CellFileSection::raw, CellFileSection::adjustments};
  if (version >= 1 && version <= 17) {
    for (const CellFileSection section : kPlaced) index.sectionOffset[static_cast<int>(section)] = in.get<int32_t>();
    // Going through uint32_t keeps a set top bit from being sign-extended into the upper half of
    // the 64-bit flags.
    const auto flags = static_cast<uint32_t>(in.get<int32_t>());
    index.fileFormatFlags = version >= 14 ? flags : 0;
    return in.ok() ? kCellReadOk : kCellReadIncomplete;
  }
  // No Brunvel numbers a file below 1: such bytes are not a cell data file,
  // whatever follows (a later version only ever counts up).
  if (version <= 0) return kCellReadNotRecognized;
  // The identifier is tested before the upper version limit, so a version of 25 is reported as
  // later only when the identifier is there, and as not recognized otherwise. Versions 1 to 17
  // have returned above without this test.
  if (identifier != kCellFileIdentifier) return kCellReadNotRecognized;
  if (version > kCellFileVersion) return kCellReadLaterVersion;
  if (version == 18) {
    for (const CellFileSection section : kPlaced) index.sectionOffset[static_cast<int>(section)] = in.get<int64_t>();
    index.fileFormatFlags = in.get<uint64_t>();
    // The version 18 index stores no lengths. Those of the three fixed records are filled in here,
    // while raw and adjustments keep a length of -1.
    index.sectionLength[static_cast<int>(CellFileSection::title)] = kCellTitleBytes;
    index.sectionLength[static_cast<int>(CellFileSection::environment)] = kCellEnvironmentBytes;
    index.sectionLength[static_cast<int>(CellFileSection::cellInfo)] = 2368;
    return in.ok() ? kCellReadOk : kCellReadIncomplete;
  }
  // The version 19 index is decoded again from its first byte, identifier and version included, so
  // the reader must cover the file from its start.
  in.seek(0);
  return CellFileIndexGet(in, index) ? kCellReadOk : kCellReadIncomplete;
}

namespace {

// Tells a small structure version from the start of an old title, which has text there. A
// description starting with "Run " reads as 0x206E7552, and even a single space followed by zeros
// gives 32, just above the range. An all-zero start gives 0 and counts as old.
bool MarksLaterProgram(int32_t firstWord) { return firstWord >= 2 && firstWord <= 31; }

}  // namespace

int CellTitleRead(ByteReader& in, CellTitle& title, StructureHeader& found) {
  const size_t start = in.offset();
  StructureHeader header;
  // The first 12 bytes are read as a header on trial; both layouts read below go back to start
  // first.
  if (!StructureHeaderGet(in, header)) return kCellReadIncomplete;
  title = CellTitle{};
  // A first word of 1 with another vnRequired does not count as a header and is read as an old
  // title.
  if (header.vn == 1 && header.vnRequired == kCellFileVnRequired) {
    in.seek(start);
    if (!CellTitleGet(in, title)) return kCellReadIncomplete;
    found = header;
  } else if (MarksLaterProgram(header.vn)) {
    found = header;
    return kCellReadLaterVersion;
  } else {
    in.seek(start);
    in.field(title.descr);
    in.field(title.centrifugeRunDate);
    in.field(title.centrifugeRunTime);
    if (!in.ok()) return kCellReadIncomplete;
    // The converted title carries the header of the current layout, whose length of 104 is the 112
    // stored bytes less the first two header words. What the file really had goes into found.
    title.header = StructureHeader{1, 104, kCellFileVnRequired};
    found = StructureHeader{0, 100, 300};
  }
  title.descr[85] = '\0';
  return kCellReadOk;
}

int CellEnvironmentRead(ByteReader& in, int32_t fileFormatVersion, CellEnvironment& environment,
                        StructureHeader& found) {
  const size_t start = in.offset();
  StructureHeader header;
  if (!StructureHeaderGet(in, header)) return kCellReadIncomplete;
  environment = CellEnvironment{};
  if (header.vn == 9 && header.vnRequired == kCellFileVnRequired) {
    in.seek(start);
    if (!CellEnvironmentGet(in, environment)) return kCellReadIncomplete;
    found = header;
    return kCellReadOk;
  }
  if (MarksLaterProgram(header.vn)) {
    found = header;
    return kCellReadLaterVersion;
  }
  // The fields from testInt on, encoded as in the current layout and decoded
  // from the old bytes; before version 8 they end with the path.
  const bool withLimits = fileFormatVersion >= 8;
  // Without the header the current layout leaves 376 - 12 = 364 bytes; the 308 of older files are
  // those less the 56 bytes of limits.
  const size_t oldBytes = withLimits ? kCellEnvironmentBytes - kStructureHeaderBytes : 308;
  in.seek(start);
  const auto old = in.raw(oldBytes);
  if (!in.ok()) return kCellReadIncomplete;
  ByteWriter image;
  // Builds the image of a current environment: 12 header bytes, then the old bytes as they are.
  // This works because the old fields have the same order and sizes as the current ones.
  StructureHeaderPut(image, environment.header);
  image.raw(old);
  if (!withLimits) {
    // The limit fields keep their new values.
    ByteWriter fresh;
    // environment must still hold its initial values here, since its encoding supplies the missing
    // tail. The image has 12 + 308 = 320 bytes so far, so bytes 320 to 375 are taken.
    CellEnvironmentPut(fresh, environment);
    image.raw(std::span<const uint8_t>(fresh.bytes()).subspan(image.offset()));
  }
  ByteReader converted(image.bytes());
  // The image has the full 376 bytes in both cases, so the result needs no check.
  CellEnvironmentGet(converted, environment);
  environment.header = StructureHeader{9, 368, kCellFileVnRequired};
  found = withLimits ? StructureHeader{8, 364, 362} : StructureHeader{7, 308, 362};
  return kCellReadOk;
}

void StructureHeaderPut(ByteWriter& out, const StructureHeader& header) { HeaderFields(out, header); }
bool StructureHeaderGet(ByteReader& in, StructureHeader& header) {
  HeaderFields(in, header);
  return in.ok();
}

void CellFileIndexPut(ByteWriter& out, const CellFileIndex& index) { IndexFields(out, index); }
bool CellFileIndexGet(ByteReader& in, CellFileIndex& index) {
  IndexFields(in, index);
  return in.ok();
}

void CellTitlePut(ByteWriter& out, const CellTitle& title) { TitleFields(out, title); }
bool CellTitleGet(ByteReader& in, CellTitle& title) {
  TitleFields(in, title);
  return in.ok();
}

void CellEnvironmentPut(ByteWriter& out, const CellEnvironment& environment) { EnvironmentFields(out, environment); }
bool CellEnvironmentGet(ByteReader& in, CellEnvironment& environment) {
  EnvironmentFields(in, environment);
  return in.ok();
}

void ScanTableEntryPut(ByteWriter& out, const ScanTableEntry& entry) { ScanTableEntryFields(out, entry); }
bool ScanTableEntryGet(ByteReader& in, ScanTableEntry& entry) {
  ScanTableEntryFields(in, entry);
  return in.ok();
}

void RawHeaderPut(ByteWriter& out, const RawHeader& header) {
  // The count is written twice because the layout has two copies; with 3 wavelengths the header
  // takes 8 + 6 = 14 bytes.
  out.field(header.nTimes);
  out.field(header.nTimes);
  out.field(static_cast<uint16_t>(header.wavelengths.size()));
  out.field(header.columnHeaderFlag);
  for (const uint16_t wavelength : header.wavelengths) out.field(wavelength);
}

bool RawHeaderGet(ByteReader& in, RawHeader& header) {
  in.get<int16_t>();  // first copy of the scan count; the second one counts
  header.nTimes = in.get<int16_t>();
  const auto count = in.get<uint16_t>();
  header.columnHeaderFlag = in.get<uint16_t>();
  header.wavelengths.clear();
  // The list is read only as far as the bytes hold it, so a corrupt count
  // cannot make the list larger than the file.
  if (!in.ok() || in.remaining() / 2 < count) {
    // Skips the claimed list so that the reader runs short as it would have on reading it. The
    // wavelengths stay empty.
    in.pad(size_t{count} * 2);
    return false;
  }
  header.wavelengths.resize(count);
  for (auto& wavelength : header.wavelengths) in.field(wavelength);
  return in.ok();
}

void CentrifugeParamsPut(ByteWriter& out, const CentrifugeParams& params) { ParamsFields(out, params); }
bool CentrifugeParamsGet(ByteReader& in, CentrifugeParams& params) {
  ParamsFields(in, params);
  return in.ok();
}

bool CentrifugeParamsRead(ByteReader& in, int32_t fileFormatVersion, CentrifugeParams& params) {
  if (fileFormatVersion >= 14) return CentrifugeParamsGet(in, params);
  params = CentrifugeParams{};
  // The order of ParamsFields with the nominal speed left out; the 4 bytes it would take make the
  // difference between 36 and 32.
  in.field(params.speedRpm);
  in.field(params.elapsedSec);
  in.field(params.tempDegC);
  in.field(params.w2t);
  in.field(params.waveLengthNm);
  in.field(params.waveLengthNum);
  in.field(params.scanNum);
  in.field(params.nPoints);
  in.field(params.iYMin);
  in.field(params.iYMax);
  in.field(params.unused);
  params.speedRpmNominal = params.speedRpm;
  return in.ok();
}

void ColumnHeaderPut(ByteWriter& out, float timeOffset) {
  out.field(timeOffset);
  out.pad(kColumnHeaderBytes - 4);
}
bool ColumnHeaderGet(ByteReader& in, float& timeOffset) {
  in.field(timeOffset);
  // The 12 filler bytes are passed over unexamined so that the reader stands at the column's data.
  in.pad(kColumnHeaderBytes - 4);
  return in.ok();
}

}  // namespace brunvel
