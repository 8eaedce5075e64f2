// The control screen a finished script leaves open, closed as the user does.
#include "tests/support/gui/journey_script.h"

#include <QListWidget>
#include <QTimer>

#include <utility>

#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "util/script_file.h"

namespace brunvel::testing {

// Knows a finished script by the last row of its list, and closes the control screen by polling.
// The handler waits for the next screen shown and starts a timer on it; each tick lets look see
// the screen first, then asks finished().
bool ScriptFinished(const QListWidget* rows) {
  return rows != nullptr && rows->count() > 0 && rows->item(rows->count() - 1)->text() == kScriptFinishedText;
}

void ScriptScreenClosesWhenFinished(std::function<bool()> finished, std::function<void(CFitParamsDlg&)> look) {
  WhenShown<CFitParamsDlg>([finished = std::move(finished), look = std::move(look)](CFitParamsDlg& screen) {
    // The screen owns the timer, so no tick outlives the screen it refers to.
    auto* watch = new QTimer(&screen);
    QObject::connect(watch, &QTimer::timeout, &screen, [&screen, finished, look] {
      if (look && screen.isVisible()) look(screen);
      // Visibility is asked again because look may have closed the screen. The qualified call runs
      // QDialog's own done, past any override.
      if (finished() && screen.isVisible()) screen.QDialog::done(QDialog::Rejected);
    });
    watch->start(100);
  });
}

}  // namespace brunvel::testing
