// Script files (".abs"): the identification line, the preparation of a line
// into command code and value, the resolution of a script's name to a path,
// and the reading of a whole script with every line checked before it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// The command words by code; code 0 ("???") stands for every unknown word.
inline constexpr const char* ScriptCommandNames[] = {"???", "MENU", "LOAD", "MODIFY", "FIT"};
inline constexpr int32_t kScriptMenu = 1;
inline constexpr int32_t kScriptLoad = 2;
inline constexpr int32_t kScriptModify = 3;
inline constexpr int32_t kScriptFit = 4;
inline constexpr size_t kScriptCommandWordMax = 9;
inline constexpr size_t kScriptValueMax = 260;
inline constexpr char kScriptFinishedText[] = "script has finished";
// Faulty lines a refusal names one by one; it counts the others.
inline constexpr size_t kScriptFaultsShown = 12;

// True when line reads as "Brunvel script <integer>", blanks before it and
// anything after the integer ignored (words compared exactly).
bool ScriptIdentificationValid(const std::string& line);

// One script line made ready to run.
struct ScriptLineParts {
  bool finished = false;  // the line reads "script has finished"
  bool skipped = false;   // empty, blank or a "//" line: nothing to run
  int32_t code = 0;       // index into ScriptCommandNames
  std::string word;       // the command word as written
  std::string value;      // without enclosing double quotes; "\" turned into "/"
};

// Strips the line end and a "//" remark outside double quotes, trims blanks
// and tabs, and splits the command word (before the first blank) from the
// value (the rest). A value in double quotes keeps its inner blanks.
ScriptLineParts ScriptLinePrepare(const std::string& line);

// The path a script name stands for on this system: ".abs" appended unless
// the name ends in it exactly, "\" read as "/", a name beginning with "/"
// taken as it is, "./" and "../" resolved against currentFolder, anything
// else below currentDataDir. A drive-letter or network-share name has no
// path here (foreign).
struct ScriptPath {
  std::string path;
  bool foreign = false;
};
ScriptPath ScriptPathResolve(const std::string& name, const std::string& currentDataDir,
                             const std::string& currentFolder);
// The same against CurrentDataDir and the process's current folder.
ScriptPath ScriptPathResolve(const std::string& name);

// What reading a script gives.
enum class ScriptLoadStatus { Loaded, CannotOpen, Empty, BadIdentification, BadLines };
struct ScriptLoadResult {
  ScriptLoadStatus status = ScriptLoadStatus::CannotOpen;
  std::string message;             // the message for the user when not loaded
  std::vector<std::string> rows;   // the lines after the first, without their line ends
};

// Reads the script at path: the identification line, then every further line
// whole. A line whose command word is not in the table (exact case) or is
// longer than 9 characters, or whose value is longer than 260 characters,
// refuses the script with one message: the first kScriptFaultsShown such
// lines by number, each quoted cut to a few lines (BoxQuotedText), and the
// count of the others.
ScriptLoadResult ScriptFileLoad(const ScriptPath& path);

}  // namespace brunvel
