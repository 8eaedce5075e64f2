// Under a real window manager a user fits a velocity run whose control file
// lies in a folder of a long name, and reads the fit screen's header once
// the fit ended: on every screen, the small and the scaled ones included,
// no header line runs under STOP, the plot toggles or the toolbar; the
// first line keeps the control file's name in sight and the simulation's
// line its latest figures, and a line shortened to its room shows whole in
// the tip of its row.
#include <gtest/gtest.h>

#include <QToolBar>
#include <QToolTip>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/gui/drawn_texts.h"
#include "tests/support/gui/hostile_fit_journey.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class FitHeaderWindowManagerJourney : public UnderWindowManager<HostileFitJourney> {
 protected:
  // The texts drawn one after the other on one baseline joined (a font
  // that lacks a character draws it as an item of its own).
  static std::vector<DrawnText> Joined(const std::vector<DrawnText>& drawn) {
    std::vector<DrawnText> joined;
    for (const DrawnText& item : drawn) {
      DrawnText* last = joined.empty() ? nullptr : &joined.back();
      if (last != nullptr && std::abs(last->box.bottom() - item.box.bottom()) < 1 &&
          std::abs(last->box.right() - item.box.left()) < 1) {
        last->text += item.text;
        last->box |= item.box;
      } else {
        joined.push_back(item);
      }
    }
    return joined;
  }

  // The text drawn for a header line: the line itself, or its beginning and
  // end around an ellipsis; null when neither was drawn.
  static const DrawnText* LineDrawn(const std::vector<DrawnText>& drawn, const QString& line) {
    for (const DrawnText& item : drawn) {
      if (item.text == line) return &item;
      const qsizetype gap = item.text.indexOf(QChar(0x2026));
      if (gap > 0 && line.startsWith(item.text.left(gap)) && line.endsWith(item.text.mid(gap + 1))) return &item;
    }
    return nullptr;
  }
};

TEST_F(FitHeaderWindowManagerJourney, JourneyTheHeaderLinesStayBesideTheButtonsWithTheFileNameInSightAndWholeInATip) {
  ASSERT_TRUE(Start());
  const fs::path run = StoredVelocityRun(DataFolder() / "velocity", "velocity");
  ASSERT_FALSE(run.empty());
  const fs::path folder =
      DataFolder() / "Moving_boundary_velocity_runs_of_the_second_series_at_twenty_degrees_December";
  fs::create_directories(folder);
  const fs::path control = folder / "boundary_fit.abc";
  ASSERT_FALSE(VelocityFit(run, control).empty()) << "the fit ended";

  CMainMenu& menu = *App().mainWindow();
  CFitScreen& screen = CFitScreen::Of(menu);
  ShownByWindowManagerWait(menu);
  const std::array<std::string, 6>& lines = screen.headerLines();
  ASSERT_NE(lines[0].find("boundary_fit"), std::string::npos) << lines[0];
  ASSERT_TRUE(lines[2].starts_with("ClavSim started")) << lines[2];

  Settle();
  const std::vector<DrawnText> drawn = Joined(DrawnTextBoxes(screen));
  const QRect stop = screen.stopButtonRect();
  const QRect toggles = screen.togglesRect();
  const std::vector<std::pair<const char*, QRect>> buttons{
      {"STOP", stop}, {"the plot toggles", toggles}, {"the toolbar", screen.toolbar()->geometry()}};
  for (size_t n = 0; n < lines.size(); ++n) {
    if (QString::fromStdString(lines[n]).trimmed().isEmpty()) continue;
    const DrawnText* shown = LineDrawn(drawn, QString::fromStdString(lines[n]));
    if (shown == nullptr) continue;
    for (const auto& [name, rect] : buttons)
      EXPECT_FALSE(shown->box.intersects(QRectF(rect)))
          << "header line " << n + 1 << " runs under " << name << ": " << shown->text.toStdString();
  }

  ActiveWait(menu);
  for (const size_t n : {size_t{0}, size_t{2}}) {
    const QString line = QString::fromStdString(lines[n]);
    const DrawnText* shown = LineDrawn(drawn, line);
    ASSERT_NE(shown, nullptr) << "header line " << n + 1 << " is drawn: " << lines[n];
    EXPECT_TRUE(shown->text.endsWith(line.right(12))) << "its end is in sight: " << shown->text.toStdString();
    if (shown->text == line) continue;
    UserPointAt(screen, shown->box.center().toPoint());
    EXPECT_TRUE(SettleUntil([&] { return QToolTip::isVisible() && QToolTip::text() == line; }))
        << "the tip of the row shows the line whole: " << QToolTip::text().toStdString();
  }
  Screenshot(menu, "journey_window_manager_fit_header_" + ScreenName());
}

}  // namespace
}  // namespace brunvel
