// The script chooser's steps through the X server.
#include "tests/support/gui/window_system_script_chooser.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "tests/support/gui/window_system_user.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/script_select_dlg.h"

namespace brunvel::testing {

CScriptSelectDlg* ScriptChooserOpenedByUser(CMainMenu& menu) {
  ShownByWindowManagerWait(menu);
  UserKeys(menu, "s");
  // The chooser is known only through the menu's pointer, so that is polled after the key; while
  // it is null, nothing below may dereference it.
  if (!SettleUntil([&] { return !menu.scriptChooser.isNull(); })) {
    ADD_FAILURE() << "the main menu's \"s\" opened no script chooser";
    return nullptr;
  }
  CScriptSelectDlg& chooser = *menu.scriptChooser;
  ShownByWindowManagerWait(chooser);
  return &chooser;
}

void ScriptNameTypedByUser(CScriptSelectDlg& chooser, const std::filesystem::path& script) {
  QComboBox& name = *Child<QComboBox>(chooser, CScriptSelectDlg::kScriptCombo);
  // The keys that follow are sent to the window, not to a control, so this click must first put
  // the focus in the name box; 8 pixels from the left edge keeps it away from the box's middle and
  // right end.
  UserClickAt(name, QPoint(8, name.height() / 2));
  UserType(chooser, QString::fromStdString(script.string()));
  UserKeys(chooser, "Return");
}

}  // namespace brunvel::testing
