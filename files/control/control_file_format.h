// The fitting control file's identification line and header, the analysis
// letter and the value texts shared by its writer and reader.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace brunvel {

struct ControlFileRecord;

inline constexpr const char* kControlProductWord = "Brunvel";
inline constexpr int32_t kControlFormatVersion = 5;
inline constexpr int32_t kControlProgramVersion = 794;
// Every line of a control file ends so; readers take LF alone as well.
inline constexpr const char* kControlLineEnd = "\r\n";

// The analysis a letter stands for, as the second line names it; "[unknown]" otherwise.
std::string AnalysisTypeText(char letter);

// Appends the identification line and the three header lines for a file at
// path of the given analysis letter, stamped with the local time of `when`.
void ControlFileHeaderWrite(const std::string& path, char letter, std::string& out, std::time_t when);
void ControlFileHeaderWrite(const std::string& path, char letter, std::string& out);

// Whether a first line identifies a control file. On acceptance the format and
// program version are set and the letter is set as the line's format decides:
// formats 3 and 4 and a K file keep the line's letter, any other letter of
// format 5 or later becomes a blank (to be derived from the contents).
bool ControlFileHeaderParse(const std::string& line, int32_t& format, int32_t& programVersion, char& letter);

// Sets the analysis letter from the record's flags when it is blank or 'C' or
// when force is set: K kinetic calculator, R/S simulation, E/F fit (equilibrium/velocity data).
void AnalysisTypeCodeSet(ControlFileRecord& record, bool force);

// A real as "%.16g", "[none]" for NO_VALUE.
std::string ControlDoubleText(double x);

// The plot-grid word of a grid type: 0 "NOGRID", 1 "TICKS", 2 "GRID", else "???".
std::string GridTypeName(int32_t type);

}  // namespace brunvel
