// The stored form of a cell data file (.abr, format version 19): the index,
// the structure header, title, environment, raw-section header, scan table
// entries, scan parameters and column headers, each encoded field by field
// in little-endian order. Decoders never read past the bytes they are given
// and report a short input by returning false.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "files/byte_codec.h"
#include "files/cell_records.h"
#include "files/cell_scan_data.h"

namespace brunvel {

inline constexpr uint32_t kCellFileIdentifier = 0xABCD9876u;
inline constexpr int32_t kCellFileVersion = 19;
inline constexpr int32_t kCellFileVnRequired = 790;

// Stored sizes of the fixed records.
inline constexpr int kStructureHeaderBytes = 12;
inline constexpr int kCellFileIndexBytes = 472;
inline constexpr int kCellTitleBytes = 112;
inline constexpr int kCellEnvironmentBytes = 376;
inline constexpr int kScanTableEntryBytes = 24;
inline constexpr int kScanParamsBytes = 36;
inline constexpr int kColumnHeaderBytes = 16;
inline constexpr int kRawHeaderFixedBytes = 8;  // before the wavelength list

// Sections of the index, in file order.
enum class CellFileSection : int {
  title = 0,
  environment,
  cellInfo,
  badScanList,
  extraData,
  additionalScanFilenames,
  badScanPoint,
  simInfo,
  experimentalInfoHdr,
  experimentalInfo,
  raw,
  adjustments,
};
inline int SectionIndex(CellFileSection section) { return static_cast<int>(section); }

// The index of a new file: identification of the current version, the given
// flags, every section absent (-1, -1).
CellFileIndex CellFileIndexNew(uint64_t flags);

// Codes of the cell data file reader (0 success). corrupt is this program's
// own: a count, size or offset in the file that lies outside the run limits or
// the file, or a compressed scan that does not decompress as its table says.
enum CellDataReadCode : int {
  kCellReadOk = 0,
  kCellReadNotFound = 1,
  kCellReadOpenFailed = 2,
  kCellReadNotRecognized = 3,
  kCellReadIncomplete = 4,
  kCellReadError = 5,
  kCellReadTooManyScans = 7,
  kCellReadLaterVersion = 8,
  kCellReadExtraDataLength = 9,
  kCellReadExperimentInfoLength = 10,
  kCellReadDeconvolutionText = 11,
  kCellReadCorrupt = 12,
};

// Reads the index of a file of any version from its start and converts it to
// the current form: versions 1-17 (32 bytes: 4 unexamined bytes, version,
// int32 offsets of title, environment, cellInfo, raw and adjustments, int32
// flags, ignored before version 14), version 18 (56 bytes with the identifier
// and int64 offsets and flags; the title, environment and cellInfo lengths are
// taken as 112, 376 and 2368) and version 19. Sections an older index does
// not place stay (-1, -1); fileFormatVersion keeps the file's version.
// Returns kCellReadOk; kCellReadLaterVersion for a version of 0 or below or
// above 19; kCellReadNotRecognized when a version of 18 or more comes without
// the identifier; kCellReadIncomplete when the file ends inside the index.
int CellFileIndexRead(ByteReader& in, CellFileIndex& index);

// The header each structure had in the file before conversion; a structure
// read without a header gets the values its conversion assumes. Entries not
// read stay -1.
struct CellFileVersions {
  int32_t fileFormatVersion = -1;
  StructureHeader title{-1, -1, -1};
  StructureHeader environment{-1, -1, -1};
  StructureHeader cellInfo{-1, -1, -1};
  StructureHeader experimentInfo{-1, -1, -1};  // version 1 reports (1, 12, 655)
};

// Reads the title at the reader's position. A header (1, .., 790) marks the
// current layout; a first word of 2 to 31 otherwise marks a title of a later
// program (kCellReadLaterVersion, found holds its header for the message);
// any other first word marks an old title without header, whose first 100
// bytes are the description, date and time (found becomes 0, 100, 300). The
// description is cut to 85 characters. kCellReadIncomplete on a short input.
int CellTitleRead(ByteReader& in, CellTitle& title, StructureHeader& found);

// Reads the environment of a file of the given format version at the
// reader's position, like the title: header (9, .., 790) current, a first word
// of 2 to 31 otherwise a later program, any other first word an old
// environment without header whose bytes are the fields from testInt on (364
// bytes, 308 before version 8, which lack the limit fields: those keep the
// values of a new environment). found becomes 8 (7 before version 8), 364 (308)
// and 362 for an environment without header.
int CellEnvironmentRead(ByteReader& in, int32_t fileFormatVersion, CellEnvironment& environment,
                        StructureHeader& found);

void StructureHeaderPut(ByteWriter& out, const StructureHeader& header);
bool StructureHeaderGet(ByteReader& in, StructureHeader& header);

void CellFileIndexPut(ByteWriter& out, const CellFileIndex& index);
// The version-19 index (472 bytes); the reserved bytes are skipped.
bool CellFileIndexGet(ByteReader& in, CellFileIndex& index);

void CellTitlePut(ByteWriter& out, const CellTitle& title);
bool CellTitleGet(ByteReader& in, CellTitle& title);

void CellEnvironmentPut(ByteWriter& out, const CellEnvironment& environment);
bool CellEnvironmentGet(ByteReader& in, CellEnvironment& environment);

// One entry of the raw section's scan table: where a scan's bytes are and, for
// a compressed file, the lengths of its zstd frame and of what it holds.
struct ScanTableEntry {
  int64_t offset = 0;
  int64_t compressedLength = 0;
  int64_t uncompressedLength = 0;
};
void ScanTableEntryPut(ByteWriter& out, const ScanTableEntry& entry);
bool ScanTableEntryGet(ByteReader& in, ScanTableEntry& entry);

// The head of the raw section: the scan count (stored twice; readers use the
// second copy), the wavelengths in 0.1 nm and the column-header flag.
struct RawHeader {
  int16_t nTimes = 0;
  uint16_t columnHeaderFlag = 1;
  std::vector<uint16_t> wavelengths;
};
void RawHeaderPut(ByteWriter& out, const RawHeader& header);
bool RawHeaderGet(ByteReader& in, RawHeader& header);

void CentrifugeParamsPut(ByteWriter& out, const CentrifugeParams& params);
bool CentrifugeParamsGet(ByteReader& in, CentrifugeParams& params);
// The parameters as a file of the given version stores them: before version
// 14 they take 32 bytes without the nominal speed, which is then taken equal
// to the actual speed.
bool CentrifugeParamsRead(ByteReader& in, int32_t fileFormatVersion, CentrifugeParams& params);

// The 16-byte column header: the column's time offset, then 12 zero bytes.
void ColumnHeaderPut(ByteWriter& out, float timeOffset);
bool ColumnHeaderGet(ByteReader& in, float& timeOffset);

}  // namespace brunvel
