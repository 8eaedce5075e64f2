// Under a real window manager, the journeys' own hand on the mouse: a second
// click on a box, where the pointer already rests, reaches the box without
// waiting on a motion of the pointer that never comes.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// While it lives, the xdotool the journeys run is one in front of the real
// one on the PATH: it notes each move told to wait for the pointer's motion
// (--sync) to the point where the pointer already is, a wait xdotool sits
// out in vain, and then runs the real xdotool.
class PointerWaitsNoted {
 public:
  explicit PointerWaitsNoted(const fs::path& folder) : log_(folder / "waits"), path_(qgetenv("PATH")) {
    const QString real = QStandardPaths::findExecutable("xdotool");
    fs::create_directories(folder);
    const fs::path stand = folder / "xdotool";
    std::ofstream(stand) << "#!/bin/sh\n"
                         << "real='" << real.toStdString() << "'\n"
                         << "if [ \"$1\" = mousemove ] && [ \"$2\" = --sync ]; then\n"
                         << "  eval \"$(\"$real\" getmouselocation --shell)\"\n"
                         << "  if [ \"$X\" = \"$3\" ] && [ \"$Y\" = \"$4\" ]; then\n"
                         << "    echo \"a wait for the pointer to move to $3,$4, where it was\" >>'" << log_.string()
                         << "'\n"
                         << "  fi\n"
                         << "fi\n"
                         << "exec \"$real\" \"$@\"\n";
    fs::permissions(stand, fs::perms::owner_all);
    qputenv("PATH", QByteArray(folder.c_str()) + ":" + path_);
  }
  ~PointerWaitsNoted() { qputenv("PATH", path_); }
  PointerWaitsNoted(const PointerWaitsNoted&) = delete;
  PointerWaitsNoted& operator=(const PointerWaitsNoted&) = delete;

  std::string Noted() const {
    std::ostringstream noted;
    noted << std::ifstream(log_).rdbuf();
    return noted.str();
  }

 private:
  fs::path log_;
  QByteArray path_;
};

class PointerRestWindowManagerJourney : public WindowManagerJourneyTest {};

// The control file's name box clicked, its text replaced and all of it
// selected; clicked again where the pointer still rests, which ends the
// selection, so that the next keys add to the text instead of replacing it.
TEST_F(PointerRestWindowManagerJourney, JourneyASecondClickWhereThePointerRestsReachesTheBoxWithoutAWait) {
  ASSERT_TRUE(Start());
  CMainMenu& menu = *App().mainWindow();
  const PointerWaitsNoted waits(Home() / "xdotool");
  std::string shown;
  EXPECT_TRUE(ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    QLineEdit& name = *Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit);
    UserClick(name);
    UserKeys(screen, "ctrl+a");
    UserType(screen, "first");
    UserKeys(screen, "ctrl+a");
    ASSERT_EQ(name.selectedText(), "first");
    UserClick(name);
    UserType(screen, "second");
    shown = name.text().toStdString();
  }));
  EXPECT_EQ(shown, "firstsecond") << "the second click ends the selection";
  EXPECT_EQ(waits.Noted(), "");
}

}  // namespace
}  // namespace brunvel
