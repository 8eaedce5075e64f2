// The main window's part in script playback: loading the chosen script,
// running its MENU lines, and the chooser's three messages.
#include <fmt/printf.h>

#include "screens/shell/script_line_failure.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"
#include "ui/shell/script_select_dlg.h"
#include "util/script_file.h"
#include "util/script_playback.h"
#include "util/text_helpers.h"

using namespace brunvel;

namespace {

void ScriptMessageShow(const std::string& text, const std::string& caption, PromptIcon icon) {
  PromptRequest request;
  request.text = text;
  request.caption = caption;
  request.icon = icon;
  PromptService::Show(request);
}

}  // namespace

bool CMainMenu::ScriptMessage(QEvent* event) {
  switch (PrivateMessageEvent::MessageOf(event)) {
    case kScriptLoadMessage: LoadScript(); return true;
    case kScriptStepMessage:
      if (TheScriptPlayback().running) ScriptMenuCommand();
      return true;
    case kScriptEndMessage:
      // A chooser opened since belongs to a new playback.
      if (!scriptChooser) TheScriptPlayback().End();
      return true;
    default: return false;
  }
}

// A failed load leaves the script loaded before running as it was.
void CMainMenu::LoadScript() {
  if (!scriptChooser) return;
  const ScriptPath path = ScriptPathResolve(scriptChooser->ScriptNameText());
  ScriptLoadResult result = ScriptFileLoad(path);
  if (result.status != ScriptLoadStatus::Loaded) {
    scriptChooser->RunScriptDisable();
    ScriptMessageShow(result.message, "", PromptIcon::Error);
    return;
  }
  scriptFileName = path.path;
  TheScriptPlayback().Start(std::move(result.rows));
  scriptChooser->ScriptLoadedShow();
}

// LOAD, MODIFY and FIT belong to the fitting control screen's executor, which
// takes them itself while it is open; reaching one here consumes it. Without
// a control screen in this build such a line cannot run, and the user is told.
//
// A MENU line runs its workflow through OnMainChoice, which ends by asking
// for the next line; that request is served here in a loop rather than by
// calling in again, so a long run of MENU lines cannot exhaust the stack.
void CMainMenu::ScriptMenuCommand() {
  const int shown = choice;
  choice = -1;
  ChoiceBandRepaint(shown);
  if (scriptMenuActive_) {
    scriptMenuAgain_ = true;
    return;
  }
  scriptMenuActive_ = true;
  do {
    scriptMenuAgain_ = false;
    ScriptMenuStep();
  } while (scriptMenuAgain_);
  scriptMenuActive_ = false;
}

void CMainMenu::ScriptMenuStep() {
  if (!scriptChooser || !TheScriptPlayback().running || mode == 1) return;
  int32_t code = 0;
  std::string value;
  int32_t fileLine = 0;
  if (NextScriptLine(code, value, &fileLine) < 0) return;
  const std::string caption = "Script line " + std::to_string(fileLine);
  if (code == kScriptMenu) {
    std::string menu = value;
    StringToLower(menu);
    if (menu == "fit") {
      choice = 2;
    } else if (menu == "preprocessor") {
      choice = 0;
    } else {
      ScriptLineFail(fileLine,
                     fmt::sprintf("Menu \"%s\" is not recognized.\n\n Should be \"Fit\" or \"Preprocessor\"", value));
      return;
    }
    OnMainChoice(0);
    return;
  }
  if (!TheMainWorkflows().controlScreen) {
    ScriptMessageShow(std::string("\"") + ScriptCommandNames[code] +
                          "\" needs the fitting control screen, which is not available yet in this version of Brunvel.",
                      caption, PromptIcon::Information);
  }
}
