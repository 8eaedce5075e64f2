// The numbered file units through which the core writes its reports, logs and
// debug listings, the table `filesOpen` of the files the current fit produced
// (shown below "----- Output files" of the fitting control screen), and the
// developer's debug output files.
//
// Units open as a Fortran OPEN does: status "REPLACE" (create or empty),
// "UNKNOWN" (keep or create), "OLD" (must exist), "NEW" (must not exist);
// action "READ", "WRITE" or "READWRITE"; position "APPEND" (write after the
// existing records), "REWIND" or "ASIS" (start at the beginning; the first
// record written ends the file there). Records are lines ending in LF.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/numerics/arrays.h"
#include "core/data/text/fixed_text.h"
#include "core/data/text/fortran_format.h"

namespace UNITTABLE {

// One file of the fit, in the order the fields are shared with the interface.
struct FILEOPENENTRY {
  int32_t unit = 0;          // -1 for a file listed by UNIT_OPEN_APPEND
  int32_t nameStart = 1;     // 1-based start of the file's own name in path
  int32_t timeOpened = 0;    // local clock in 0.1 ms ticks, modulo 214,748 s
  int32_t positionCode = 0;  // 0 REWIND, 1 APPEND, -1 ASIS, -2 other
  brunvel::FixedText<260> path;
  brunvel::FixedText<80> description;
  brunvel::FixedText<2> rwStatus;   // "RR", "WW", "RW" or blanks
  brunvel::FixedText<1> openState;  // first letter of the open status; "C" once closed
};

inline constexpr int32_t kMaxFilesOpen = 50;
inline constexpr int32_t kDebugOutputs = 30;
inline constexpr int32_t kFirstDebugUnit = 31;
inline constexpr int32_t kGeneralLogUnit = 9;  // the general fit log

struct UnitTableRecords {
  // Entries 1..nFilesOpen are valid; an entry is filled before the count
  // covers it, so the interface may read the count and then the entries while a
  // fit runs. The main window sets the count to 0 when it starts a fit.
  brunvel::FixedArray<FILEOPENENTRY, brunvel::Dim1(kMaxFilesOpen)> filesOpen;
  std::atomic<int32_t> nFilesOpen{0};
  // Unit of each enabled debug output, set by DEBUGFILE_OPEN.
  brunvel::FixedArray<int32_t, brunvel::Dim1(kDebugOutputs)> DEBUGOUTPUTUNIT;
};
inline constinit UnitTableRecords theUnitTableRecords{};
// No job resets it: files opened by one job stay open and listed (the fit screen shows them).
// The module's names, each a field of theUnitTableRecords.
inline auto& filesOpen = theUnitTableRecords.filesOpen;
inline auto& nFilesOpen = theUnitTableRecords.nFilesOpen;
inline auto& DEBUGOUTPUTUNIT = theUnitTableRecords.DEBUGOUTPUTUNIT;

// Tag of each debug output ("." runs are number placeholders) and its mode
// (1: the file starts empty at every run of the fit driver; 0: it grows).
extern const std::array<std::string_view, kDebugOutputs + 1> DEBUGOUTPUTTAG;
extern const std::array<int32_t, kDebugOutputs + 1> DEBUGOUTPUTMODE;

// Opens the unit on the file and lists it in filesOpen (unless the table is
// full). Action, status and position default to "WRITE", "REPLACE", "APPEND".
// Returns 0, or a positive error code when the file cannot be opened: then
// nothing is listed, the failure is traced and kept (UNIT_OPENFAILURES) for the
// fit to report, written to the general fit log, and writes to the unit fail.
int32_t UNIT_OPEN(int32_t unit, std::string_view path, std::string_view description,
                  std::string_view action = "WRITE", std::string_view status = "REPLACE",
                  std::string_view position = "APPEND");

// Closes the first entry of the unit that is still open and marks it "C". A
// unit that no entry lists as open is left alone, except a unit opened while
// the table was full, which is closed.
void UNIT_CLOSE(int32_t unit);

// Lists a file that other code writes; no unit is opened.
void UNIT_OPEN_APPEND(std::string_view path, std::string_view description);

// What the debug files of a run of the fit driver take from the fit's output
// settings; the enabled outputs (CLAVERIEINFO::DEBUGOUTPUTENABLED) and the
// equilibration methods and Newton-Raphson limits (KINETICS::AKIN) come from
// the records.
struct DebugFileSetting {
  std::string outputBase;                // control file's path without its extension
  int32_t outputNumber = 0;              // the fit's three-digit output number
  std::vector<std::string> headerLines;  // output header lines (at most two)
};

// Opens a file "<base>_<expanded tag>.txt" on units 31 upward for every enabled
// debug output and writes its header lines ("EquilCheck" also gets the table of
// equilibration methods). The files open with status "UNKNOWN": mode 0 outputs
// grow from run to run ("APPEND"), mode 1 outputs start empty ("REWIND"). An
// enabled "unused" output shares the unit of the next enabled output and opens
// nothing. Returns 0, or the first open failure.
int32_t DEBUGFILE_OPEN(const DebugFileSetting& setting);

// Closes the unit of every enabled debug output, n = 1..30 in order.
void OUTPUTUNITS_CLOSEALL();

// The tag with its placeholders replaced: a run of k dots, widened by a
// following digit 1..9 that selects the value (else value 0), becomes the
// value modulo 10^width in exactly width digits.
std::string DebugTagExpand(std::string_view tag, const std::array<int64_t, 10>& values);

// Writes one line to the general fit log when its unit is open (nothing
// otherwise); the log table's default generalLogLine, through which the
// allocation-failure check copies its messages.
void GeneralLogWrite(std::string_view line);

// Open failures since the last clear, for the fit's status and log (a failure
// is also traced and written to the general fit log).
int32_t UNIT_OPENFAILURES();
std::vector<std::string> UNIT_OPENFAILURETEXTS();
// Clears the open failures and the output failures.
void UNIT_OPENFAILURES_CLEAR();

// Outputs that could not be written since the last clear, each in words
// (WriteFailureText) and each once: a unit's failed write (the unit writes nothing more,
// and its file is renamed "<name>.incomplete" when it is closed) and what
// other writers of the job add. Each failure also stops the job
// (COMMON_UNCLASSIFIED::STOPWANTED), which reports them once at its end.
void OUTPUTFAILURE_ADD(std::string_view text);
std::vector<std::string> OUTPUTFAILURETEXTS();
// Closes every unit whose writes failed, so that its file cut short is kept
// as "<name>.incomplete" before the job says so. The number of files kept so
// (a file whose rename failed is removed and not counted).
int32_t CUTSHORTUNITS_CLOSE();

// Writes one record (a line end is added; '\n' inside starts further records).
// Returns 0, or a positive code when the unit is not open for writing or the
// write fails (kept as an output failure).
int32_t UnitWrite(int32_t unit, std::string_view records);

// Records reach a unit's buffer, which goes to the file when it fills, at
// UnitFlush and when the unit closes. UnitFlush hands the file what the unit
// holds; it returns 0, or a positive code when the unit is not open for
// writing or the write fails (kept as an output failure, as UnitWrite keeps
// it). Records kept by the calling thread's batch are not yet in the unit.
int32_t UnitFlush(int32_t unit);

// While one lives, the calling thread's UnitWrite calls are kept, in order,
// and answer 0; when it ends they are written in that order under one hold
// of the units' lock (a failure is kept as UnitWrite keeps it). An iteration
// of a parallel loop opens one, so that its records reach the logs together
// rather than contending for the lock record by record. A batch opened while
// another lives on the thread adds to the outer one.
class UnitWriteBatch {
 public:
  UnitWriteBatch();
  ~UnitWriteBatch();
  UnitWriteBatch(const UnitWriteBatch&) = delete;
  UnitWriteBatch& operator=(const UnitWriteBatch&) = delete;

 private:
  bool outer_;
};

template <typename... T>
int32_t UnitWriteFormatted(int32_t unit, std::string_view format, const T&... items) {
  return UnitWrite(unit, brunvel::FortranWrite(format, items...));
}

// Reads the next record of a unit open for reading (without its line end, CR
// LF accepted). False at the end of the file or when the unit is not open.
bool UnitReadLine(int32_t unit, std::string& record);

// True while the unit is connected to a file.
bool UnitIsOpen(int32_t unit);

// A consistent copy of entries 1..nFilesOpen for the interface.
std::vector<FILEOPENENTRY> FilesOpenSnapshot();

}  // namespace UNITTABLE
