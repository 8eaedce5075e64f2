// The process-wide script playback.
#include "util/script_playback.h"

#include <utility>

#include "util/script_file.h"

namespace brunvel {

void ScriptPlayback::Start(std::vector<std::string> scriptRows) {
  rows = std::move(scriptRows);
  ++started;
  running = true;
  scriptLine = 0;
  currentLine = -1;
  ScriptCopyNumber = 1;
  if (rowsShow) rowsShow();
}

void ScriptPlayback::End() {
  chooserOpen = false;
  running = false;
  rowsShow = nullptr;
  copyPathShow = nullptr;
  chooserClose = nullptr;
}

void ScriptPlayback::Stop() {
  running = false;
  // The chooser's end calls End(), which drops the hook being run: run a copy.
  if (const std::function<void()> close = chooserClose) close();
}

ScriptPlayback& TheScriptPlayback() {
  static ScriptPlayback playback;
  return playback;
}

// Row r holds line r + 2 of the file: line 1 is the identification line.
int NextScriptLine(int32_t& code, std::string& value, int32_t* fileLine) {
  ScriptPlayback& playback = TheScriptPlayback();
  if (!playback.chooserOpen) return kScriptNoChooser;
  if (!playback.running) return kScriptNotRunning;
  const auto rowCount = static_cast<int32_t>(playback.rows.size());
  while (playback.scriptLine < rowCount) {
    const int32_t row = playback.scriptLine;
    playback.currentLine = row;
    if (playback.rowsShow) playback.rowsShow();
    ScriptLineParts parts = ScriptLinePrepare(playback.rows[static_cast<size_t>(row)]);
    if (parts.finished) return kScriptFinished;
    ++playback.scriptLine;
    if (parts.skipped) continue;
    code = parts.code;
    value = std::move(parts.value);
    if (fileLine != nullptr) *fileLine = row + 2;
    return kScriptLineFound;
  }
  playback.rows.emplace_back(kScriptFinishedText);
  if (playback.rowsShow) playback.rowsShow();
  return kScriptFinished;
}

}  // namespace brunvel
