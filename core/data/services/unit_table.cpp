// The unit registry, the table of the files of a fit and the debug files.
#include "core/data/services/unit_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/core_texts.h"

namespace UNITTABLE {

const std::array<std::string_view, kDebugOutputs + 1> DEBUGOUTPUTTAG = {
    "",
    "NRStatistics..2",
    "NegCheck",
    "BadClavDump",
    "DumpData",
    "ClavSimOutput..2",
    "ClavConcData..2",
    "ClavConcsKin..2",
    "DECSOL",
    "EquilCheck",
    "ClavSimSH..2",
    "InputData",
    "ClavSim_GZdump..2",
    "ClavSim_TriDiSoln",
    "ClavSim_TotalMass",
    "ClavSim_CNdump..2",
    "ClavSim_BM1Matrix..2",
    "ClavSim_BaseSmooth..2",
    "ClavSim_GZdumpAux..2",
    "ClavSim_Isodesmic..2",
    "ClavSim_BaseAdjust..2",
    "unused",
    "CAndNSolveLog..2",
    "SignalBySpecies..2",
    "ConcTotal..2",
    "ResidualDetail..2",
    "NonidealDetail..2",
    "EqRunSimVerify..2",
    "Bootstrap",
    "unused",
    "unused",
};

const std::array<int32_t, kDebugOutputs + 1> DEBUGOUTPUTMODE = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};

namespace {

constexpr size_t kWriteBufferBytes = size_t{1} << 18;

struct Unit {
  std::FILE* file = nullptr;
  std::unique_ptr<char[]> buffer;  // the file's write buffer, freed after the close
  std::string path;
  bool readable = false;
  bool writable = false;
  bool truncatePending = false;  // REWIND or ASIS on a kept file: the first write ends it there
  bool listed = false;           // has an entry in filesOpen
  int writeError = 0;            // the first failed write's error number; the unit writes no more
};

struct Registry {
  std::mutex lock;
  std::map<int32_t, Unit> units;
  std::vector<std::string> failures;        // units that could not be opened
  std::vector<std::string> outputFailures;  // outputs that could not be written
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// Keeps the text of an output that could not be written (once) and stops the
// job (the caller holds the lock).
void OutputFailureKeep(std::string text) {
  std::vector<std::string>& kept = registry().outputFailures;
  if (std::find(kept.begin(), kept.end(), text) == kept.end()) kept.push_back(std::move(text));
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
}

std::string Upper(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  std::string out(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Local time of day as 0.1 ms ticks, counted modulo 214,748 seconds.
int32_t ClockTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const long long localSeconds = static_cast<long long>(seconds) + local.tm_gmtoff;
  const auto sinceSecond = now - time_point_cast<std::chrono::seconds>(now);
  const long long tenths = duration_cast<microseconds>(sinceSecond).count() / 100;
  return static_cast<int32_t>((localSeconds % 214748) * 10000 + (tenths % 10000 + 10000) % 10000);
}

int32_t NameStart(std::string_view path) {
  const size_t last = path.find_last_of("/\\");
  return last == std::string_view::npos ? 1 : static_cast<int32_t>(last + 2);
}

// Closes the unit's file. A file whose writes failed (here or at the close's
// flush) is cut short: it is renamed "<name>.incomplete", so that nothing
// partial looks whole (removed when even the rename fails). True when a
// file cut short was kept under that name.
bool CloseUnit(Unit& unit) {
  bool kept = false;
  if (unit.file) {
    errno = 0;
    if (std::fclose(unit.file) != 0 && unit.writable && unit.writeError == 0) {
      unit.writeError = errno != 0 ? errno : EIO;
      OutputFailureKeep(brunvel::WriteFailureText(unit.path, unit.writeError));
    }
    if (unit.writeError != 0) {
      kept = std::rename(unit.path.c_str(), (unit.path + ".incomplete").c_str()) == 0;
      if (!kept) std::remove(unit.path.c_str());
    }
  }
  unit = Unit{};
  return kept;
}

// Adds an entry; the caller holds the lock. False when the table is full.
bool AddEntry(const FILEOPENENTRY& entry) {
  const int32_t count = nFilesOpen.load(std::memory_order_relaxed);
  if (count >= kMaxFilesOpen) return false;
  filesOpen(count + 1) = entry;
  nFilesOpen.store(count + 1, std::memory_order_release);
  return true;
}

// Opens the file as the specifiers say; returns 0 or an error number.
int OpenFile(const std::string& path, const std::string& action, const std::string& status,
             const std::string& position, Unit& unit) {
  int flags = O_CLOEXEC;
  const char* mode = nullptr;
  if (action == "READ") {
    flags |= O_RDONLY;
    mode = "r";
  } else if (action == "WRITE") {
    flags |= O_WRONLY;
    mode = "w";
  } else if (action == "READWRITE") {
    flags |= O_RDWR;
    mode = "r+";
  } else {
    return EINVAL;
  }
  if (status == "REPLACE") flags |= O_CREAT | O_TRUNC;
  else if (status == "NEW") flags |= O_CREAT | O_EXCL;
  else if (status == "UNKNOWN") flags |= O_CREAT;
  else if (status != "OLD") return EINVAL;
  if (position != "APPEND" && position != "REWIND" && position != "ASIS") return EINVAL;

  // A unit read from is a regular file or nothing (a pipe would hold the
  // open); a new file gets the modes the user's umask leaves.
  int fd = -1;
  if (action == "READ" && (flags & O_CREAT) == 0) {
    int error = 0;
    fd = brunvel::RegularFileOpen(path, error);
    if (fd < 0) return error;
  } else {
    fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return errno;
  }
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  // A fit log takes kilobytes per run and evaluation: a large buffer hands
  // them to the file in few system calls (UnitFlush and the close pass on
  // what is left). The C library sizes a buffer of its own by the file's
  // block size, whatever size is asked, so the unit brings its own.
  if (action != "READ") {
    unit.buffer = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes);
    std::setvbuf(file, unit.buffer.get(), _IOFBF, kWriteBufferBytes);
  }
  if (position == "APPEND" && std::fseek(file, 0, SEEK_END) != 0) {
    const int error = errno;
    std::fclose(file);
    return error;
  }
  unit.file = file;
  unit.path = path;
  unit.readable = action != "WRITE";
  unit.writable = action != "READ";
  unit.truncatePending = unit.writable && position != "APPEND" && !(flags & O_TRUNC);
  return 0;
}

// Keeps the failure for the fit (the caller holds the lock) and returns its text.
std::string RecordFailure(int32_t unitNumber, std::string_view path, std::string_view description, int error) {
  std::string text = "Cannot open unit " + std::to_string(unitNumber) + " on file " + std::string(path) + " (" +
                     std::string(description) + "): " + brunvel::WriteFailureReason(error);
  registry().failures.push_back(text);
  return text;
}

}  // namespace

int32_t UNIT_OPEN(int32_t unit, std::string_view path, std::string_view description, std::string_view action,
                  std::string_view status, std::string_view position) {
  const std::string actionText = Upper(action.empty() ? "WRITE" : action);
  const std::string statusText = Upper(status.empty() ? "REPLACE" : status);
  const std::string positionText = Upper(position.empty() ? "APPEND" : position);
  const brunvel::FixedText<260> storedPath(path);

  Registry& r = registry();
  std::unique_lock guard(r.lock);
  // A unit that is already connected is closed first, as OPEN does.
  auto existing = r.units.find(unit);
  if (existing != r.units.end()) {
    CloseUnit(existing->second);
    r.units.erase(existing);
  }
  Unit opened;
  const int error = OpenFile(storedPath.trimmed(), actionText, statusText, positionText, opened);
  if (error != 0) {
    const std::string text = RecordFailure(unit, storedPath.trimmed(), brunvel::FixedText<80>(description).trimmed(), error);
    guard.unlock();
    brunvel::CoreTrace(text);
    GeneralLogWrite(text);
    return error;
  }

  FILEOPENENTRY entry;
  entry.unit = unit;
  entry.path = storedPath;
  entry.description = description;
  entry.nameStart = NameStart(storedPath.trimmed());
  entry.timeOpened = ClockTicks();
  entry.rwStatus = actionText == "READ" ? "RR" : actionText == "WRITE" ? "WW" : actionText == "READWRITE" ? "RW" : "  ";
  entry.openState = std::string_view(status.empty() ? "REPLACE" : status).substr(0, 1);
  entry.positionCode = positionText == "REWIND" ? 0 : positionText == "APPEND" ? 1 : positionText == "ASIS" ? -1 : -2;
  opened.listed = AddEntry(entry);
  r.units[unit] = std::move(opened);
  return 0;
}

namespace {

// UNIT_CLOSE with the lock held; true when a file cut short was kept.
bool UnitCloseHeld(Registry& r, int32_t unit) {
  const int32_t count = nFilesOpen.load(std::memory_order_relaxed);
  bool found = false;
  for (int32_t i = 1; i <= count; ++i) {
    FILEOPENENTRY& entry = filesOpen(i);
    if (entry.unit == unit && entry.openState[0] != 'C') {
      entry.openState = "C";
      found = true;
      break;
    }
  }
  const auto open = r.units.find(unit);
  if (open == r.units.end()) return false;
  bool kept = false;
  if (found || !open->second.listed) {
    kept = CloseUnit(open->second);
    r.units.erase(open);
  }
  return kept;
}

}  // namespace

void UNIT_CLOSE(int32_t unit) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  UnitCloseHeld(r, unit);
}

int32_t CUTSHORTUNITS_CLOSE() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  std::vector<int32_t> failed;
  for (const auto& [unit, open] : r.units)
    if (open.file && open.writeError != 0) failed.push_back(unit);
  int32_t kept = 0;
  for (const int32_t unit : failed) kept += UnitCloseHeld(r, unit) ? 1 : 0;
  return kept;
}

void UNIT_OPEN_APPEND(std::string_view path, std::string_view description) {
  FILEOPENENTRY entry;
  entry.unit = -1;
  entry.path = path;
  entry.description = description;
  entry.nameStart = NameStart(entry.path.trimmed());
  entry.timeOpened = ClockTicks();
  entry.rwStatus = "WW";
  entry.openState = "C";
  entry.positionCode = 0;
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  AddEntry(entry);
}

std::string DebugTagExpand(std::string_view tag, const std::array<int64_t, 10>& values) {
  std::string text(tag);
  for (size_t first = text.find('.'); first != std::string::npos; first = text.find('.')) {
    size_t run = 0;
    while (first + run < text.size() && text[first + run] == '.') ++run;
    size_t width = run;
    int index = 0;
    const size_t after = first + run;
    if (after < text.size() && text[after] >= '1' && text[after] <= '9') {
      index = text[after] - '0';
      ++width;
    }
    // |value| modulo 10^width in exactly width digits, leading zeros kept.
    uint64_t value = values[static_cast<size_t>(index)] < 0 ? uint64_t{0} - static_cast<uint64_t>(values[index])
                                                            : static_cast<uint64_t>(values[index]);
    std::string digits(width, '0');
    for (size_t i = width; i-- > 0 && value > 0; value /= 10) digits[i] = static_cast<char>('0' + value % 10);
    text.replace(first, width, digits);
  }
  return text;
}

int32_t DEBUGFILE_OPEN(const DebugFileSetting& setting) {
  const std::array<int64_t, 10> values = {0, 1, setting.outputNumber, 0, 0, 0, 0, 0, 0, 0};
  const std::string base = brunvel::FixedText<260>(setting.outputBase).trimmed();
  int32_t result = 0;
  int32_t next = kFirstDebugUnit;
  for (int32_t n = 1; n <= kDebugOutputs; ++n) {
    if (CLAVERIEINFO::DEBUGOUTPUTENABLED(n) == 0) continue;
    DEBUGOUTPUTUNIT(n) = next;
    const std::string_view tag = DEBUGOUTPUTTAG[static_cast<size_t>(n)];
    if (tag == "unused") continue;
    const std::string path = base + "_" + DebugTagExpand(tag, values) + ".txt";
    const int32_t status =
        UNIT_OPEN(next, path, "debug", "WRITE", "UNKNOWN", DEBUGOUTPUTMODE[static_cast<size_t>(n)] == 1 ? "REWIND" : "APPEND");
    if (status != 0) {
      if (result == 0) result = status;
      ++next;
      continue;
    }
    if (setting.headerLines.empty()) UnitWrite(next, "");
    for (const std::string& line : setting.headerLines) UnitWrite(next, brunvel::FixedText<296>(line).trimmed());
    if (n == 9) {
      const KINETICS::AKINTYPE& akin = KINETICS::AKIN;
      const auto name = [](int32_t code) { return CORETEXTS::SOLUTIONMETHOD_NAME(code).trimmed(); };
      UnitWrite(next, "");
      UnitWriteFormatted(next, "(A,T15,A,T45,A,T75,A)", "Methods", "initialEquil", "runEquil", "equilibFitEquil");
      for (int32_t m = 1; m <= 2; ++m) {
        UnitWriteFormatted(next, "(A,T15,A,T45,A,T75,A)", m == 1 ? "No anal soln" : "Anal soln",
                           name(akin.INITIALEQUILKINMETH(m)), name(akin.RUNEQUILKINMETH(m)),
                           name(akin.EQUILIBFITEQUILKINMETH(m)));
      }
      UnitWrite(next, "");
      UnitWriteFormatted(next, "('N-R minimum chg for convergence: fract=',ES15.8,3X,'abs=',ES15.8)", akin.NRFCHGMIN,
                         akin.NRCHGMIN);
    }
    ++next;
  }
  return result;
}

void OUTPUTUNITS_CLOSEALL() {
  for (int32_t n = 1; n <= kDebugOutputs; ++n) {
    if (CLAVERIEINFO::DEBUGOUTPUTENABLED(n) != 0) UNIT_CLOSE(DEBUGOUTPUTUNIT(n));
  }
}

int32_t UNIT_OPENFAILURES() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return static_cast<int32_t>(r.failures.size());
}

std::vector<std::string> UNIT_OPENFAILURETEXTS() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return r.failures;
}

void UNIT_OPENFAILURES_CLEAR() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  r.failures.clear();
  r.outputFailures.clear();
}

void OUTPUTFAILURE_ADD(std::string_view text) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  OutputFailureKeep(std::string(text));
}

std::vector<std::string> OUTPUTFAILURETEXTS() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return r.outputFailures;
}

void GeneralLogWrite(std::string_view line) { UnitWrite(kGeneralLogUnit, line); }

namespace {

// The records kept by the calling thread's batch, by unit; null without one.
thread_local std::vector<std::pair<int32_t, std::string>>* batched = nullptr;

int32_t UnitWriteHeld(Registry& r, int32_t unit, std::string_view records);

}  // namespace

UnitWriteBatch::UnitWriteBatch() : outer_(batched == nullptr) {
  if (outer_) batched = new std::vector<std::pair<int32_t, std::string>>();
}

UnitWriteBatch::~UnitWriteBatch() {
  if (!outer_) return;
  const std::unique_ptr<std::vector<std::pair<int32_t, std::string>>> kept(batched);
  batched = nullptr;
  if (kept->empty()) return;
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  for (const auto& [unit, records] : *kept) UnitWriteHeld(r, unit, records);
}

int32_t UnitWrite(int32_t unit, std::string_view records) {
  if (batched != nullptr) {
    batched->emplace_back(unit, records);
    return 0;
  }
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return UnitWriteHeld(r, unit, records);
}

namespace {

int32_t UnitWriteHeld(Registry& r, int32_t unit, std::string_view records) {
  const auto open = r.units.find(unit);
  if (open == r.units.end() || !open->second.writable) return EBADF;
  Unit& u = open->second;
  if (u.writeError != 0) return u.writeError;
  errno = 0;
  bool written = true;
  if (u.truncatePending) {
    u.truncatePending = false;
    written = std::fflush(u.file) == 0 && ::ftruncate(::fileno(u.file), std::ftell(u.file)) == 0;
  }
  written = written && std::fwrite(records.data(), 1, records.size(), u.file) == records.size() &&
            std::fputc('\n', u.file) != EOF;
  if (written) return 0;
  u.writeError = errno != 0 ? errno : EIO;
  OutputFailureKeep(brunvel::WriteFailureText(u.path, u.writeError));
  return u.writeError;
}

}  // namespace

int32_t UnitFlush(int32_t unit) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  const auto open = r.units.find(unit);
  if (open == r.units.end() || !open->second.writable) return EBADF;
  Unit& u = open->second;
  if (u.writeError != 0) return u.writeError;
  errno = 0;
  if (std::fflush(u.file) == 0) return 0;
  u.writeError = errno != 0 ? errno : EIO;
  OutputFailureKeep(brunvel::WriteFailureText(u.path, u.writeError));
  return u.writeError;
}

// No program road calls this; it is kept for tests/core/data/services/unit_table_test.cpp.
bool UnitReadLine(int32_t unit, std::string& record) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  const auto open = r.units.find(unit);
  if (open == r.units.end() || !open->second.readable) return false;
  record.clear();
  int c = 0;
  while ((c = std::fgetc(open->second.file)) != EOF && c != '\n') record.push_back(static_cast<char>(c));
  if (c == EOF && record.empty()) return false;
  if (!record.empty() && record.back() == '\r') record.pop_back();
  return true;
}

bool UnitIsOpen(int32_t unit) {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  return r.units.count(unit) != 0;
}

std::vector<FILEOPENENTRY> FilesOpenSnapshot() {
  Registry& r = registry();
  const std::lock_guard guard(r.lock);
  std::vector<FILEOPENENTRY> entries;
  const int32_t count = nFilesOpen.load(std::memory_order_acquire);
  for (int32_t i = 1; i <= count; ++i) entries.push_back(filesOpen(i));
  return entries;
}

}  // namespace UNITTABLE
