// A script's road in a journey: the control screen a script opens again after
// its fit finds the script finished, and the user closes it.
#pragma once

#include <functional>

class QListWidget;

namespace brunvel {
class CFitParamsDlg;
}

namespace brunvel::testing {

// Whether the script chooser's lines end on the script's finished line.
bool ScriptFinished(const QListWidget* rows);

// Arranges that the next control screen shown closes once finished() holds,
// as the user closes the screen a finished script leaves open. look, when
// given, sees the screen at every check before that.
void ScriptScreenClosesWhenFinished(std::function<bool()> finished,
                                    std::function<void(CFitParamsDlg&)> look = {});

}  // namespace brunvel::testing
