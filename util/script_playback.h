// Playback of a loaded script: the script's rows (the working copy the
// chooser shows), the row to read next and the row being run, and
// NextScriptLine, through which the main window and the control screen's
// executor each take the next line, so every line runs exactly once.
// Interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace brunvel {

// Numbers the control files that the control screen stores while a script
// runs ("_script" and three digits); 1 after every load.
inline int32_t ScriptCopyNumber = 0;

struct ScriptPlayback {
  bool chooserOpen = false;  // a script chooser exists
  bool running = false;      // a script has been loaded and not ended
  int32_t scriptLine = 0;    // the row read next
  int32_t currentLine = -1;  // the row being run; -1 before the first step
  std::vector<std::string> rows;
  int64_t started = 0;  // counts the scripts started, so a view knows a new script
  // Called whenever a row is added or currentLine moves: the chooser shows
  // the rows, brings currentLine into view and paints at once.
  std::function<void()> rowsShow;
  // Called with the path of each script copy the control screen names: the
  // chooser shows it in its path field.
  std::function<void(const std::string&)> copyPathShow;
  // Closes the chooser as its Cancel button does, which ends playback.
  std::function<void()> chooserClose;

  // Starts the script with these rows from its first line.
  void Start(std::vector<std::string> scriptRows);
  // The chooser has gone: playback ends.
  void End();
  // The user ends the script from a screen it drives: no further line runs
  // and the chooser closes.
  void Stop();
};

ScriptPlayback& TheScriptPlayback();

// Return values of NextScriptLine.
inline constexpr int kScriptLineFound = 1;
inline constexpr int kScriptNoChooser = -1;
inline constexpr int kScriptNotRunning = -2;
inline constexpr int kScriptFinished = -3;

// Takes the next line to run: passes (and highlights in turn) empty and "//"
// rows, and gives the command code, the value and the line's number in the
// script file. After the last row it appends the row "script has finished"
// once and answers kScriptFinished from then on.
int NextScriptLine(int32_t& code, std::string& value, int32_t* fileLine = nullptr);

}  // namespace brunvel
