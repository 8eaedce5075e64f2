// A failed script line: its box and the end of the script.
#include "screens/shell/script_line_failure.h"

#include "core/data/services/prompt_services.h"
#include "core/data/text/blank_trim.h"
#include "util/script_playback.h"

namespace brunvel {

std::string ScriptLineFailureText(int32_t fileLine, const std::string& row, const std::string& reason) {
  return "Script line " + std::to_string(fileLine) + " could not be run:\n\n    " +
         std::string(WhitespaceTrimmed(row)) + "\n\n" + reason +
         "\n\nThe script has stopped at this line; no later line was run. Correct the script and choose it again "
         "to run it.";
}

void ScriptLineFail(int32_t fileLine, const std::string& reason) {
  ScriptPlayback& playback = TheScriptPlayback();
  const auto row = static_cast<size_t>(playback.currentLine);
  const std::string text = row < playback.rows.size() ? playback.rows[row] : std::string();
  playback.running = false;
  CoreMessageShow(PromptIcon::Warning, ScriptLineFailureText(fileLine, text, reason),
                  "Script line " + std::to_string(fileLine));
  // The chooser shows the script as stopped, on the failed row.
  if (playback.rowsShow) playback.rowsShow();
}

}  // namespace brunvel
