// Developer-option and solution-method texts, host, clock, elapsed-time and
// file-time texts.
#include "core/data/text/core_texts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "core/data/text/fortran_format.h"
#include "core/data/text/text_formats.h"

namespace {

// localtime_r fills the caller's own structure; plain localtime would share one static buffer
// between threads.
std::tm LocalTime(std::time_t seconds) {
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}

// Both formats give 20 characters for a four-digit year, which is the width of the FixedText<20>
// that FileChangeStamp returns. The hour is I2, so nine o'clock prints as " 9:05:03" with a blank.
// Without a file the fields are zeros: "   0-00-00   0:00:00". The flag is needed because a zeroed
// tm would otherwise print as year 1900, month 1.
std::string Stamp(const std::tm& t, bool found) {
  if (!found) return brunvel::FortranWrite("(I4,'-',I2.2,'-',I2.2,2X,I2,':',I2.2,':',I2.2)", 0, 0, 0, 0, 0, 0);
  return brunvel::FortranWrite("(I4,'-',I2.2,'-',I2.2,2X,I2,':',I2.2,':',I2.2)", t.tm_year + 1900, t.tm_mon + 1,
                               t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// The interface path as the core holds it: up to its first NUL, at most 260
// characters, without trailing blanks.
std::string CorePath(std::string_view interfacePath) {
  char field[260];
  int32_t length = 0;
  TEXTFORMATS::CSTRING_TO_FSTRING(field, interfacePath, 260, length, false);
  return brunvel::FixedText<260>(std::string_view(field, 260)).trimmed();
}

// Fills the whole span: a longer value is cut without notice, a shorter one is followed by blanks,
// and no NUL is added. An empty value blanks the field.
void CopyBlankPadded(std::span<char> text, std::string_view value) {
  const size_t kept = std::min(value.size(), text.size());
  std::copy_n(value.data(), kept, text.data());
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), ' ');
}

}  // namespace

namespace CORETEXTS {

// The empty entry 0 lets option n sit at index n. Each text also carries its number, so a new
// option goes at the end and a retired one keeps its place; removing an entry would shift all
// later ones away from their numbers.
const std::string_view DEVELOPEROPTIONTEXTS[kDeveloperOptions + 1] = {
    "",
    "001 Show additional detail on steps in equilibration output file",
    "002 Claverie uses grid spacing proportional to conc. gradient for each species",
    "003 F-stat detail log",
    "004 Fitter writes all vars. to file <control file>__Dump.txt just before each iter. of fit",
    "005 Kinetic integrator writes intermediate results to file <control file>_ODEInt.txt",
    "006 Generate artificial scan files with data linear in run, scan and radial point.",
    "007 Use addendum for Ks cross-terms",
    "008 USe 16-byte precision for equilibrium calculations\\nwas Limit eta=1-D/D0 for species k",
    "009 Turn off fit window cursor changes",
    "010 Set D=0 for all species (for comparison to analytic soln of Lamm eqn)",
    "011 Compute conc. profiles using Crank-Nicolson integration of Lamm eqn",
    "012 For F-stats, do only the + variation of each selected parameter",
    "013 For F-stats, do only the - variation of each selected parameter",
    "014 Compute conc. profiles using Faxen soln of Lamm eqn (approximate, for comparison)",
    "015 Use Runge-Kutta for sed vel num. integrator, overriding control screen choice",
    "016 Compare published SEULEX integrator with NR SEulEx",
    "017 For SEulEx, solve ABCD directly using degree of rxn, rather than concs",
    "018 Num integration (kinetics) or N-R (equilibrium) executed in parallel",
    "019 Dynamic density correction for s",
    "020 Append copy of control file to report",
    "021 Use other fit method after best fit",
    "022 Volume fraction polynomial used for non-ideality",
    "023 [not in use]-was Enable parallel Claverie simulation, kinetics not parallel",
    "024 pressure-dependent viscosity corrects s and D",
    "025 Use pde1d to solve Lamm eqns",
    "026 [not in use]-was SV uses scan file to initialize",
    "027 [not in use]-was Use 1981 form of conc-dependent D (now always used)",
    "028 Set random seed for bootstraps/Monte Carlo",
    "029 Enable parallel N-R kinetics, Claverie simulation not parallel",
    "030 Isodesmic uses separate species for SV and SE (limited to 28 n-mers)",
    "031 [not in use]-was Adjust concs near base for SV",
    "032 Disable parallel-by-cell",
    "033 Disable use of non-ideality at meniscus (\"upsilon\") for SE",
    "034 Force conc-dependent D for isodesmic",
    "035 [not in use]",
};

// Option numbers count from 1. The check also keeps 0 from returning the empty placeholder entry
// of the table.
brunvel::FixedText<90> DEVELOPEROPTION_TEXT(int32_t n) {
  if (n < 1 || n > kDeveloperOptions) return brunvel::FixedText<90>("[Unknown developer option]");
  return brunvel::FixedText<90>(DEVELOPEROPTIONTEXTS[n]);
}

// The code is the index into the names, so their order is fixed by the codes callers pass.
brunvel::FixedText<50> SOLUTIONMETHOD_NAME(int32_t code) {
  static constexpr std::string_view kNames[] = {"Unknown", "Analytical soln", "Kinetic integrator (Bulirsch-Stoer)",
                                                "Newton-Raphson", "Kinetic integrator (semi-implicit Euler extrap)"};
  if (code < 0 || code > 4) return brunvel::FixedText<50>("???");
  return brunvel::FixedText<50>(kNames[code]);
}

// No program road calls this; it is kept for tests/core/data/text/core_texts_test.cpp.
void SLEEP_SECONDS(std::optional<int32_t> n) {
  // An absent or negative count returns at once; zero only offers the rest of the time slice to
  // other threads.
  if (!n || *n < 0) return;
  if (*n == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(*n));
}

// Returns 0 when the whole name fits, -1 when it was cut to the span, and 1 when there is no name.
// The span is blanked first, so after a 1 it holds only blanks, and a short name is already
// padded.
int32_t COMPUTERNAME_GET(std::span<char> text) {
  std::fill(text.begin(), text.end(), ' ');
  char name[HOST_NAME_MAX + 1] = {};
  // The zeroed array and the size less one keep a NUL at the end even if the system cuts the name
  // without ending it.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return 1;
  const std::string_view host(name);
  const size_t kept = std::min(host.size(), text.size());
  std::copy_n(host.data(), kept, text.data());
  return host.size() > text.size() ? -1 : 0;
}


// Twenty characters in a field of 22. Unlike Stamp, the hour is I2.2, so nine o'clock prints as
// "09".
brunvel::FixedText<22> DATETIME_TEXT() {
  const std::tm t = LocalTime(std::time(nullptr));
  return brunvel::FixedText<22>(brunvel::FortranWrite("(I4.4,'-',I2.2,'-',I2.2,2X,I2.2,':',I2.2,':',I2.2)",
                                                      t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                                                      t.tm_min, t.tm_sec));
}

// The width 282 is the longest path of CorePath (260), two blanks and the 20 characters of the
// stamp.
brunvel::FixedText<282> FILEINFO_TEXT(std::string_view interfacePath) {
  const std::string path = CorePath(interfacePath);
  if (path.empty()) return brunvel::FixedText<282>("[no control file]");
  const std::string stamp = brunvel::FileChangeStamp(path).str();
  // Paths of up to 96 characters are padded to 97, so their stamps line up in column 98 with at
  // least one blank before them. A longer path pushes its stamp right: one of 100 characters has
  // it start in column 103.
  if (path.size() > 96) return brunvel::FixedText<282>(path + "  " + stamp);
  std::string text = path;
  text.resize(97, ' ');
  return brunvel::FixedText<282>(text + stamp);
}

// Splits the path into blank-padded fields and stamps the file it leads to. A relative path is
// taken from the current directory; if that fails, the path is used as given. The normalizing
// works on the text alone, so "/data/x/../run.txt" becomes "/data/run.txt" without a look at the
// disk.
void FILEDATE_TEXT(std::string_view interfacePath, std::span<char> drive, std::span<char> directory,
                   std::span<char> name, std::span<char> extension, brunvel::FixedText<20>& stamp) {
  const std::string path = CorePath(interfacePath);
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  absolute = absolute.lexically_normal();
  const std::string parent = absolute.parent_path().string();
  // There are no drive letters here, so this field is blank for every path.
  CopyBlankPadded(drive, "");
  // The directory ends in exactly one slash: the parent of "/run.txt" is already "/", while
  // "/data" gets one added.
  CopyBlankPadded(directory, parent.ends_with('/') ? parent : parent + "/");
  CopyBlankPadded(name, absolute.stem().string());
  // The extension keeps its dot and starts at the last one: "run.tar.gz" gives the name "run.tar"
  // and the extension ".gz".
  CopyBlankPadded(extension, absolute.extension().string());
  stamp = brunvel::FileChangeStamp(absolute.string());
}

}  // namespace CORETEXTS

namespace brunvel {

// The time is that of the last change to the contents (st_mtime), in local time. An empty path and
// any failed stat, be it a missing file or a folder without access, give the same stamp of zeros.
FixedText<20> FileChangeStamp(std::string_view path) {
  struct stat status {};
  // The view need not end in a NUL, so stat gets a string copy.
  const bool found = !path.empty() && ::stat(std::string(path).c_str(), &status) == 0;
  return FixedText<20>(Stamp(found ? LocalTime(status.st_mtime) : std::tm{}, found));
}

std::string ElapsedClockText(int64_t seconds) {
  // Two-digit hours would overflow to stars from 100 hours on.
  const int64_t hours = seconds / 3600;
  // Minutes are the whole minutes less the full hours: 3725 seconds give 1, 62 % 60 = 2 and 5,
  // printed "01:02:05". I0 takes as many digits as needed, so 360000 seconds give "100:00:00".
  return FortranWrite(hours >= 100 ? "(I0,':',I2.2,':',I2.2)" : "(I2.2,':',I2.2,':',I2.2)", hours,
                      seconds / 60 % 60, seconds % 60);
}

}  // namespace brunvel
