// Reading a cell data file (.abr) of any format version into a run of one cell
// (CellScanData2) or into a summary of its counts: the header structures, the
// sections that follow CellInfo, the scans (each zstd frame decompressed and
// checked) and the adjustments. Every count, length and offset read from the
// file is checked against the file and the run limits before it is used; a
// file that breaks them gives a reader code (CellDataReadCode), never an
// overrun.
//
// The reader parses bytes (CellDataFileLoadBytes) and returns its code with
// the messages it collected; the entries that take a path read the file,
// parse it and then show the messages through the prompt service.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "files/cell_data_file_extra.h"
#include "files/cell_data_file_format.h"
#include "files/cell_scan_data.h"
#include "files/experiment_database.h"
#include "files/read_diagnostics.h"

namespace brunvel {

// An open cell data file: its path, its bytes (read whole when it is opened)
// and the position of the next read.
struct CellDataFileBytes {
  std::string path;
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

// The counts of a file read without keeping its run.
struct CellDataSummary {
  int32_t nTimes = 0;        // scans
  int32_t nWavelengths = 0;  // wavelengths of the raw section
  int32_t maxPoints = 0;     // the largest point count of any scan
  // Points from the meniscus to the cell base of the first speed stage, over
  // all scans: the largest index nearest the base less the smallest index
  // nearest the meniscus, plus 1 (0 without scans).
  int32_t meniscusToBasePoints = 0;
  int32_t nDataScans = 0;
  int32_t nBlankSets = 0;
  int32_t nBlankScans = 0;
  uint8_t flags = 0;  // CellInfo flags
};

// Progress of a read: the file position and the range, both in units of 1,024 bytes.
using CellDataReadProgress = std::function<void(int64_t position, int64_t range)>;

// Bits of CellDataFileLoad's status word.
inline constexpr uint32_t kLoadStatusMwlFormatCorrected = 0x10000;
inline constexpr uint32_t kLoadStatusConvertedToSingle = 0x8000;

// What CellDataFileRead asks for besides the file.
struct CellDataReadOptions {
  int startSpeed = -1;               // scans at this speed or below are skipped
  bool doTransform = false;          // intensities become absorbances
  bool removeDeletedPoints = false;  // deleted points are removed instead of marked
  bool fetchExperimentInfo = false;  // needs a database
  bool warnExperimentInfo = false;
  // Deciphers the fetched experiment information: the program's database on
  // the interface thread, a job's copy on a worker. Null: nothing is fetched.
  const ExperimentDatabase* database = nullptr;
  CellDataReadProgress progress;
};

// Everything a read fills besides the run or the summary. Large (the blank
// settings): keep it on the heap.
struct CellDataReadState {
  CellFileIndex index;  // as read, with the places where the sections were found
  CellTitle title;
  CellEnvironment environment;
  CellInfo cellInfo;
  CellFileVersions versions;
  int64_t fileLength = 0;
  ExtraDataContent extra;
  std::vector<ScanMark> deletedPoints;  // the valid entries of badScanPoint
  SimInfoRecord simInfo;
  std::string simText1;  // the control file the run was simulated from
  std::string simText2;  // the model
  ExperimentInfo experimentInfo;
  ExperimentInfoHeader experimentInfoHeader;
  int32_t keptScans = 0;
  int32_t skippedScans = 0;
};

// Opens directory/fileName (the file name alone when the directory is empty),
// reads and converts the index, title and environment and, with readCellInfo,
// the CellInfo record with its bad-scan lists. file is left holding the bytes,
// positioned after the last structure read. silent suppresses the reader's
// messages, which are otherwise shown once the header is read. Codes 1 (not
// found), 2 (cannot be opened), 3, 4, 5, 8, 12.
int CellDataFileHeaderRead(const std::string& directory, const std::string& fileName, bool readCellInfo, bool silent,
                           CellDataFileBytes& file, CellDataReadState& state);

// The one reading routine: the header and the sections in sequence, then with
// a run or a summary the scans and adjustments. With neither it stops after the
// sections and returns 0. With a run, the run's scans, wavelengths, deleted
// points, bad-scan marks and index are filled; the sections' contents stay in
// state (CellDataFileLoad hands them to the run). Returns a CellDataReadCode.
int CellDataFileRead(const std::string& directory, const std::string& fileName, CellScanData2* run,
                     CellDataSummary* summary, const CellDataReadOptions& options, CellDataReadState& state);

// What a load from bytes gives.
struct CellDataLoadResult {
  int code = 0;                        // a CellDataReadCode
  std::unique_ptr<CellScanData2> run;  // null when the header could not be read
  uint32_t tagBits = 0;                // bit t for every extra-data tag t met
  uint32_t statusBits = 0;             // kLoadStatusMwlFormatCorrected
  CellFileVersions versions;           // the structure versions found
  ReadDiagnostics diagnostics;         // the messages for the user, in the order met
  // The file was read whole and its run is multi-wavelength with a single
  // wavelength: the caller asks kCellFileMwlQuestionText and may convert it
  // (CellDataRunToSingleWavelength).
  bool singleWavelengthQuestion = false;
};

// Parses the bytes of a cell data file into a new run; path only names the
// file in the messages. On code 0 the run also receives the extra data, the
// simulation information and the experiment information. Reads nothing else
// and shows nothing; any bytes give a code, never a crash.
CellDataLoadResult CellDataFileLoadBytes(const std::string& path, std::span<const uint8_t> bytes,
                                         const CellDataReadOptions& options);

// Makes a multi-wavelength run of one wavelength a single-wavelength run.
void CellDataRunToSingleWavelength(CellScanData2& run);

// Reads the whole file at path and parses it (CellDataFileLoadBytes) into a
// new run that replaces the one held in run (which stays as it was when the
// header cannot be read), shows the messages of the read and asks the
// single-wavelength question. tagBits: bit t for every extra-data tag t met.
// statusBits: kLoadStatusMwlFormatCorrected, kLoadStatusConvertedToSingle.
// versions (may be null) receives the structure versions found. database
// deciphers the experiment information (a worker passes its job's copy).
int CellDataFileLoad(const std::string& path, bool doTransform, bool removeDeletedPoints, bool fetchExperimentInfo,
                     bool warnExperimentInfo, uint32_t& tagBits, std::unique_ptr<CellScanData2>& run,
                     uint32_t& statusBits, CellFileVersions* versions, const CellDataReadProgress& progress = {},
                     const ExperimentDatabase& database = theExperimentDatabase);

// The counts of the file at path, without keeping its run.
int CellDataFileSummaryRead(const std::string& path, CellDataSummary& summary);

// The wavelengths (0.1 nm) of the columns of the run in the file, in column
// order; empty when the file cannot be loaded.
std::vector<int16_t> CellDataFileWavelengthsGet(const std::string& path);

}  // namespace brunvel
