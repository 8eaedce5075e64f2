// The script chooser as a user reaches it through the X server: opened by
// its key on the main menu, a script's name typed into its name box and
// taken with Return.
#pragma once

#include <filesystem>

class CMainMenu;
class CScriptSelectDlg;

namespace brunvel::testing {

// The chooser the main menu's "s" opened, once the window manager shows it;
// nullptr (with a failure recorded) when none opened.
CScriptSelectDlg* ScriptChooserOpenedByUser(CMainMenu& menu);
// The script's path typed into the chooser's name box and Return pressed.
void ScriptNameTypedByUser(CScriptSelectDlg& chooser, const std::filesystem::path& script);

}  // namespace brunvel::testing
