// The fitting control file's identification line and header, the analysis
// letter and the shared value texts.
#include "files/control/control_file_format.h"

#include <fmt/printf.h>

#include <cstdio>
#include <cstring>

#include "files/control/control_file_record.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Writes and recognises the opening of a fitting control file and keeps its analysis letter in
// line with the contents. The header writer puts the product word, both version numbers, the
// letter, the path and the time on one line; the parser reads the leading fields back. Where the
// parser leaves a blank letter, AnalysisTypeCodeSet can derive one from the record's flags once
// these are filled. The remaining functions turn single values into text and share no state.
std::string AnalysisTypeText(char letter) {
  switch (letter) {
    case 'D': return "dc/dt";
    case 'E': return "equilibrium fitting";
    case 'F': return "sedimentation velocity fitting";
    case 'J': return "equilibrium calculator";
    case 'K': return "kinetic calculator";
    case 'R': return "equilibrium simulation";
    case 'S': return "sedimentation velocity simulation";
    case 'W': return "wide distribution analysis (WDA)";
    default: return "[unknown]";
  }
}

void ControlFileHeaderWrite(const std::string& path, char letter, std::string& out, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char date[16];
  char time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  out += fmt::sprintf("%s %d %d %c \"%s\"  Last modified %s %s", kControlProductWord, kControlFormatVersion,
                      kControlProgramVersion, letter, path, date, time) +
         kControlLineEnd;
  out += "// Control parameters for " + AnalysisTypeText(letter) + kControlLineEnd;
  out += std::string("// Lines beginning with \"//\" are comments, and are ignored by programs") + kControlLineEnd;
  out += std::string("//") + kControlLineEnd;
}

void ControlFileHeaderWrite(const std::string& path, char letter, std::string& out) {
  ControlFileHeaderWrite(path, letter, out, std::time(nullptr));
}

bool ControlFileHeaderParse(const std::string& line, int32_t& format, int32_t& programVersion, char& letter) {
  // Seven characters and the terminator just hold the product word. A longer word such as
  // "Brunvels" leaves its "s" for %d, so only one field converts and the line is refused.
  char word[8] = {};
  int version = 0;
  if (std::sscanf(line.c_str(), "%7s %d", word, &version) < 2) return false;
  if (std::strcmp(word, kControlProductWord) != 0) return false;
  format = version;
  if (version == 3) {
    // Starts as the caller's letter, so a line that ends before the letter changes nothing.
    char read = letter;
    std::sscanf(line.c_str(), "%*7s %*d %c", &read);
    letter = read;
    programVersion = 0;
    return true;
  }
  int program = 0;
  char read = letter;
  std::sscanf(line.c_str(), "%7s %d %d %c", word, &version, &program, &read);
  programVersion = program;
  letter = read;
  // "Brunvel 5 794 F" gives a blank letter and program version 0, while "Brunvel 5 794 K" keeps K
  // and 794.
  if (version != 4 && letter != 'K') {
    letter = ' ';
    programVersion = 0;
  }
  return true;
}

void AnalysisTypeCodeSet(ControlFileRecord& record, bool force) {
  if (!force && record.analysisLetter != ' ' && record.analysisLetter != 'C') return;
  // Tested first, so a record with both kineticCalculator and simulation set becomes K.
  if (record.kineticCalculator) {
    record.analysisLetter = 'K';
  } else if (record.simulation) {
    record.analysisLetter = record.fitType ? 'R' : 'S';
  } else {
    record.analysisLetter = record.fitType ? 'E' : 'F';
  }
}

std::string ControlDoubleText(double x) { return DoubleTextPrecision(x, 16); }

std::string GridTypeName(int32_t type) {
  switch (type) {
    case 0: return "NOGRID";
    case 1: return "TICKS";
    case 2: return "GRID";
    default: return "???";
  }
}

}  // namespace brunvel
