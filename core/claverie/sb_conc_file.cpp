// Concentrations files are written by hand, so every fault is reported with
// what the user needs to mend it; the file is read whole at once and closed
// before anything is checked.
#include "core/claverie/sb_conc_file.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/text/blank_trim.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <algorithm>
#include <memory>

namespace CLAVSIM_SUBS {

namespace {

// The first line must equal this text once its comment is cut off and its blanks are trimmed, so
// case and inner spacing count. The fault text in SbConcTextRead spells the same words and has to
// change with it.
constexpr std::string_view kIdentification = "Brunvel concentrations v1";

// The next line of text from pos on, without its LF or CR LF; false at the end.
bool NextLine(std::string_view text, size_t& pos, std::string_view& line) {
  // Text that ends in LF yields no extra empty line: "a\nb\n" gives "a", then "b", then false.
  if (pos >= text.size()) return false;
  size_t end = text.find('\n', pos);
  const size_t next = end == std::string_view::npos ? text.size() : end + 1;
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = next;
  return true;
}

// A whole token as a number: an optional sign, digits with or without a
// decimal point, an optional exponent after E or D.
bool NumberRead(std::string_view token, double& value) {
  std::string text(token);
  // std::from_chars accepts no leading plus, so one is dropped here.
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  for (char& c : text) {
    // Fortran writes double-precision exponents with D, which from_chars does not know: "1.5D-3"
    // becomes "1.5e-3" and reads as 0.0015.
    if (c == 'D' || c == 'd') c = 'e';
  }
  if (text.empty() || text[0] == '+') return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole token has to be used up, or "1.2x" would pass as 1.2. A number beyond the range of a
  // double sets error and is refused too.
  return error == std::errc() && stop == end;
}

int32_t Fail(std::string& message, int32_t status, std::string text) {
  message = std::move(text);
  return status;
}

std::string LineFault(int32_t lineNumber, const std::string& what) {
  return "Line " + std::to_string(lineNumber) + " of the concentrations file " + what;
}

}  // namespace

// Tabs separate numbers here just as blanks do. On −1, values still holds the numbers before the
// bad token, so callers test the count before they use it.
int32_t NUMBERSLINEREAD(std::string_view line, std::vector<double>& values, std::string& badToken) {
  values.clear();
  // Blanks and tabs separate the numbers.
  size_t pos = line.find_first_not_of(" \t");
  while (pos != std::string_view::npos) {
    // The last token has no separator after it; find_first_of then returns npos, which the minimum
    // turns into the line's length.
    const size_t end = std::min(line.find_first_of(" \t", pos), line.size());
    const std::string_view token = line.substr(pos, end - pos);
    double value = 0.0;
    if (!NumberRead(token, value)) {
      badToken = std::string(token);
      return -1;
    }
    values.push_back(value);
    pos = line.find_first_not_of(" \t", end);
  }
  return static_cast<int32_t>(values.size());
}

// The arrays are collected in local vectors and moved into file only after the last line has
// passed, so a faulty text leaves file as it was. m and p are set along the way and can hold
// partial values after a fault.
int32_t SbConcTextRead(std::string_view text, int32_t& m, int32_t& p, std::string& message, SbConcFile& file) {
  message.clear();
  size_t pos = 0;
  std::string_view line;
  const std::string identificationFault =
      "Initial line must be \"Brunvel concentrations v1\", with optional \"// comment\" following";
  if (!NextLine(text, pos, line)) return Fail(message, -2, identificationFault);
  if (const size_t comment = line.find("//"); comment != std::string_view::npos) line = line.substr(0, comment);
  if (brunvel::BlanksTrimmed(line) != kIdentification) return Fail(message, -2, identificationFault);

  p = 0;
  std::vector<double> values;
  std::string badToken;
  int32_t lineNumber = 2;
  // The line right after the identification must already be data: a blank one counts 0 numbers and
  // is refused with −3, while blank lines further down are skipped.
  if (!NextLine(text, pos, line)) return Fail(message, -3, "File must contain lines Radius CompConc1 CompConc2...");
  int32_t count = NUMBERSLINEREAD(line, values, badToken);
  if (count < 0) return Fail(message, -4, LineFault(lineNumber, "holds \"" + badToken + "\", which is not a number"));
  if (count < 2) return Fail(message, -3, "File must contain lines Radius CompConc1 CompConc2...");
  if (count > kMaxLineNumbers) return Fail(message, -4, LineFault(lineNumber, "holds more than 13 numbers"));
  // The first data line fixes the component count for the whole file: "6.0 0.5 0.2" counts 3
  // numbers, so m = 2 and each later data line needs 3 as well.
  m = count - 1;
  p = 1;
  std::vector<double> radii{values[0]};
  std::vector<double> conc(values.begin() + 1, values.end());
  while (NextLine(text, pos, line)) {
    ++lineNumber;
    // Blank lines (a hand-edited file's last line, say) carry nothing.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    count = NUMBERSLINEREAD(line, values, badToken);
    if (count < 0) return Fail(message, -4, LineFault(lineNumber, "holds \"" + badToken + "\", which is not a number"));
    if (count > kMaxLineNumbers) return Fail(message, -4, LineFault(lineNumber, "holds more than 13 numbers"));
    if (count != m + 1) {
      return Fail(message, -4, "Lines should all have " + std::to_string(m) + " component concentrations");
    }
    ++p;
    // Written as a negated comparison so that a radius that is not a number is refused along with
    // equal and falling ones.
    if (!(values[0] > radii.back())) return Fail(message, -5, "Lines must be strictly increasing in radius");
    radii.push_back(values[0]);
    // Appending line after line gives the layout SbConcFile::Conc indexes: with m = 2, component 1
    // of the second radius lies at (2 − 1)·2 + 0 = 2.
    conc.insert(conc.end(), values.begin() + 1, values.end());
  }
  file.SBFILERADII = std::move(radii);
  file.SBFILECONC = std::move(conc);
  file.m = m;
  file.p = p;
  return 0;
}

int32_t SBCONCFILEREAD(std::string_view path, int32_t& m, int32_t& p, std::string& message, SbConcFile& file) {
  // Trailing blanks of a fixed-length path field are not part of the name. For an all-blank path
  // find_last_not_of returns npos, npos + 1 wraps to 0, and the name is empty.
  const std::string name(path.substr(0, path.find_last_not_of(' ') + 1));
  int openError = 0;
  // The stream is opened in binary mode, so CR LF arrives unchanged and NextLine strips the CR.
  // The handle closes itself on each return.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(brunvel::RegularFileStream(name, "rb", openError),
                                                               std::fclose);
  if (!handle) {
    const std::string refusal = brunvel::RefusalSentence(openError);
    return Fail(message, -1,
                "Error " + std::to_string(openError) + " opening concentrations file " + name +
                    (refusal.empty() ? "" : "\n\n" + refusal));
  }
  std::string text;
  char buffer[65536];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, handle.get())) > 0;) text.append(buffer, got);
  return SbConcTextRead(text, m, p, message, file);
}

}  // namespace CLAVSIM_SUBS
