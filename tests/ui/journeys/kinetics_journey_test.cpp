// A new user follows a dimerisation over time: a model 2A = A2 made once,
// the kinetic calculator opened from the main menu, the constants and the
// starting concentration typed, stored and started; the plotted course is
// the closed form of the reversible dimerisation, and asking for the course
// over 0 to 1000 s in the plot appearance window draws exactly that. The
// grid of kinetic constants shows the constants as they are typed, and the
// legend names each curve in the colour it is drawn in. A kf mistyped as
// letters is named before anything runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/records/fit_status.h"
#include "core/data/records/kinetic_plot_data.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/fit/fit_grid_window.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_running_windows.h"
#include "ui/fit/fit_screen.h"
#include "ui/control/kin_const_grid_ctrl.h"
#include "ui/controls/colour_ref.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;

constexpr double kDimerKeq = 1e5;  // per molar
constexpr double kDimerKf = 1000;  // per molar per second
constexpr double kStart = 1e-5;  // molar monomer at time 0

// Monomer at time t of 2A <=> A2 from pure monomer: the dimer x follows
// dx/dt = kf (c0 - 2x)^2 - kr x = 4 kf (x - x1)(x - x2), x1 < x2 the roots,
// so (x - x1)/(x - x2) = (x1/x2) exp(-4 kf (x2 - x1) t).
double Monomer(double t) {
  const double kr = kDimerKf / kDimerKeq;
  const double b = 4.0 * kDimerKf * kStart + kr;
  const double root = std::sqrt(b * b - 16.0 * kDimerKf * kDimerKf * kStart * kStart);
  const double x1 = (b - root) / (8.0 * kDimerKf), x2 = (b + root) / (8.0 * kDimerKf);
  const double q = x1 / x2 * std::exp(-4.0 * kDimerKf * (x2 - x1) * t);
  const double x = (x1 - q * x2) / (1.0 - q);
  return kStart - 2.0 * x;
}

// The monomer curve the plot draws, against the closed form at every point.
void CourseCheck(double lastTime) {
  ASSERT_TRUE(KINETICPLOT::CONCTIMECOURSEEXPORT);
  const ConcTimeCourseView course = KINETICPLOT::CONCTIMECOURSEEXPORT();
  ASSERT_GE(course.points, 10);
  ASSERT_EQ(course.species, 2);
  EXPECT_NEAR(course.times[course.points - 1], lastTime, 1e-6 * lastTime);
  for (int k = 0; k < course.points; ++k) {
    const double t = course.times[k];
    EXPECT_NEAR(course.values[k], Monomer(t), 1e-4 * kStart) << "at " << t << " s";
    EXPECT_NEAR(course.values[course.points + k], (kStart - Monomer(t)) / 2.0, 1e-4 * kStart) << "at " << t << " s";
  }
}

class KineticsJourney : public JourneyTest {};

TEST_F(KineticsJourney, JourneyADimerisationFollowsItsClosedFormOverTheAskedRange) {
  ASSERT_TRUE(Start());
  ModelRecord model = DimerModelRecord("Dimer");
  model.speciesNames[0] = "A", model.speciesNames[1] = "A2";
  model.equilibriumParams.paramCount = 1;  // the calculator asks every model for a molar mass
  model.equilibriumParams.types[0] = 4;
  model.equilibriumParams.names[0] = model.equilibriumParams.symbols[0] = "M";
  model.equilibriumParams.scales[0] = 1.0;
  model.equilibriumParams.defaultValue[0][0] = 14300.0;  // A's molar mass; A2's is the sum
  model.equilibriumParams.calcType[0][1] = 1;
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");  // the experiment's folder

  std::string refusal;
  bool stayed = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    models->setCurrentIndex(models->findText("Dimer"));
    Settle();
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");                                 // K
    // A kf mistyped as letters is named, not run as 0.
    Type(screen, CFitParamsDlg::kKfEditFirst, "abc");
    auto* start = Child<QPushButton>(screen, CFitParamsDlg::kOkButton);
    start->setFocus(Qt::MouseFocusReason);
    MouseClick(start, start->rect().center());
    SettleUntil([&] { return !MessagesSinceStart().empty() || !screen.isVisible(); });
    refusal = MessagesSinceStart().empty() ? "" : MessagesSinceStart().back();
    stayed = screen.isVisible();
    if (!stayed) return;
    Type(screen, CFitParamsDlg::kKfEditFirst, "1000");                                 // kf
    // The grid of every reaction's constants follows the reaction row as typed.
    const KinConstGridCtrl& constants = *screen.KinConstGrid();
    EXPECT_TRUE(constants.isVisible());
    EXPECT_DOUBLE_EQ(constants.CellText(1, 2).toDouble(), kDimerKeq) << constants.CellText(1, 2).toStdString();
    EXPECT_DOUBLE_EQ(constants.CellText(1, 3).toDouble(), kDimerKf) << constants.CellText(1, 3).toStdString();
    EXPECT_EQ(constants.CellText(1, 4), Child<QLineEdit>(screen, CFitParamsDlg::kKrEditFirst)->text());
    Type(screen, CFitKineticsDialog::kConcentrationEditFirst, "1e-5");  // A at time 0, mol/L
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (DataFolder() / "dimer" / "dimer_kinetics").c_str());
    Settle();
    Screenshot(screen, "journey_kinetics_setup");
    ControlScreenStart(screen);  // store the control file and calculate
  });
  Press('K');
  EXPECT_EQ(refusal, "\"abc\" is not a number.\n\nType a number into the box, or leave it empty.");
  EXPECT_TRUE(stayed);
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  CMainMenu& main = *App().mainWindow();
  Screenshot(main, "journey_kinetics_course");
  EXPECT_EQ(MessagesSinceStart().size(), 1u) << MessagesSinceStart().back();
  {
    // Each legend entry's colour is drawn as a curve outside the legend box.
    CFitScreen& screen = CFitScreen::Of(main);
    main.repaint();
    const ConcTimeCourseView course = KINETICPLOT::CONCTIMECOURSEEXPORT();
    ASSERT_EQ(course.legendCount, 2);
    ASSERT_EQ(screen.legendBoxes().size(), 2u);
    // The plot-appearance window the calculator opens hides none of the
    // species' names.
    const CFitGridWindow* appearance = RunningGridWindow();
    ASSERT_NE(appearance, nullptr);
    ASSERT_TRUE(appearance->isVisible());
    for (const QRect& entry : screen.legendBoxes()) {
      const QRect named(screen.mapToGlobal(entry.topLeft()), QSize(200, entry.height()));  // bullet and name
      EXPECT_FALSE(named.intersects(appearance->frameGeometry()));
    }
    const QRect first = screen.legendBoxes()[0];
    const QRect legend(first.left() - 10, first.top() - 10, 440, 160);  // the box's frame and a margin
    const QRect plot(0, screen.togglesRect().bottom() + 1, screen.width(),
                     screen.parameterList()->geometry().top() - screen.togglesRect().bottom() - 1);
    const QImage image = screen.grab().toImage();
    for (int j = 0; j < course.legendCount; ++j) {
      const QColor ink = QColorOf(static_cast<COLORREF>(course.legends[j].colour));
      int drawn = 0;
      for (int y = plot.top(); y <= plot.bottom(); ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
          drawn += !legend.contains(x, y) && image.pixelColor(x, y) == ink ? 1 : 0;
      EXPECT_GT(drawn, 50) << "no curve in the colour the legend gives species " << j + 1;
    }
  }
  {
    // The report's conservation of A counts the dimer's two A, and its total
    // of A stays what was loaded at every time.
    SCOPED_TRACE("the report");
    std::filesystem::path report;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "dimer"))
      if (entry.path().filename().string().starts_with("dimer_kinetics_Equilibration")) report = entry.path();
    ASSERT_FALSE(report.empty());
    std::ifstream in(report);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   1 Conservation of A: (A) 2(A2)"), lines.end());
    const auto head = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("     Time,_sec") && line.find("Total A") != std::string::npos;
    });
    ASSERT_NE(head, lines.end());
    int rows = 0;
    for (auto row = head + 1; row != lines.end() && !row->empty(); ++row, ++rows)
      EXPECT_NEAR(std::stod(row->substr(row->find_last_of(' ') + 1)), kStart, 1e-9 * kStart) << *row;
    EXPECT_GE(rows, 10);
  }
  {
    // The calculation ran to its end, on no data and with no fit settings.
    SCOPED_TRACE("the calculation's report");
    std::ifstream in(DataFolder() / "dimer" / "dimer_kinetics_Report001.rtf");
    const std::string rtf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(rtf.empty());
    EXPECT_NE(rtf.find("Kinetic calculation complete at "), std::string::npos);
    for (const char* untrue : {"interrupted", "Data which were being fit", "Initial simplex", "halvings"})
      EXPECT_EQ(rtf.find(untrue), std::string::npos) << untrue;
    FixedText<1000> head;
    FITSTATUS::FITSTATUSLINEGET(head, 1);
    EXPECT_TRUE(head.str().starts_with("Calculation started ")) << head.str();
    // The result page says the calculation completed: nothing was interrupted.
    const std::string shown = CFitScreen::Of(main).headerLines()[0];
    EXPECT_TRUE(shown.starts_with("Calculation complete   Calculation started ")) << shown;
  }
  {
    SCOPED_TRACE("the course the calculator chose");
    ASSERT_TRUE(KINETICPLOT::CONCTIMECOURSEEXPORT);
    const ConcTimeCourseView chosen = KINETICPLOT::CONCTIMECOURSEEXPORT();
    ASSERT_GT(chosen.points, 0);
    CourseCheck(chosen.times[chosen.points - 1]);
  }

  // The plot appearance window offers the course's point count; the user
  // asks for the course over 0 to 1000 s.
  CFitGridWindow* grid = RunningGridWindow();
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(Child<QLineEdit>(*grid, CFitGridWindow::kPointsEdit)->text().toInt(),
            KINETICPLOT::CONCTIMECOURSEEXPORT().points);
  Type(*grid, CFitGridWindow::kEndTimeEdit, "1000");
  Child<QPushButton>(*grid, CFitGridWindow::kGoButton)->click();
  // The course is calculated again from a posted request: wait for its new end.
  SettleUntil([] {
    const ConcTimeCourseView course = KINETICPLOT::CONCTIMECOURSEEXPORT();
    return course.points > 0 && std::abs(course.times[course.points - 1] - 1000.0) <= 1e-6 * 1000.0;
  });
  EXPECT_EQ(MessagesSinceStart().size(), 1u) << MessagesSinceStart().back();
  main.repaint();
  Screenshot(main, "journey_kinetics_course_to_1000s");
  SCOPED_TRACE("the course over 0 to 1000 s");
  CourseCheck(1000.0);
}

// The molar mass is typed on the calculator's own screen, in the model's
// first molecular-parameter row; the dimer's follows from the reaction, so
// the report's total in g/L stays what was loaded while the mixture
// dimerises, and the course ends where mass action puts it. The grid of
// constants is wide enough to read a constant written out in full.
TEST_F(KineticsJourney, JourneyTheMolarMassTypedKeepsTheTotalMassAndTheCourseEndsAtEquilibrium) {
  constexpr double kMonomerMass = 20000.0;  // g/mol, typed over the model's 14,300
  ASSERT_TRUE(Start());
  ModelRecord model = DimerWithMolarMassModelRecord();  // A2's molar mass is the sum over its reaction
  VelocityRowsSet(model, {{4, "M"}, {30, "s"}});
  model.velocityParams.calcType[0][1] = 1;
  ModelAdd(model);
  std::filesystem::create_directories(DataFolder() / "dimer");

  std::string dimerMassShown;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    auto* models = Child<QComboBox>(screen, kModelCombo);
    models->setCurrentIndex(models->findText("Dimer"));
    Settle();
    EXPECT_TRUE(Child<QWidget>(screen, CFitParamsDlg::kParamLabelFirst)->isVisible());
    EXPECT_FALSE(Child<QWidget>(screen, CFitParamsDlg::kParamLabelFirst + 1)->isVisible()) << "one row only";
    auto* dimerMass = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 1);
    EXPECT_TRUE(dimerMass->isReadOnly()) << "the model calculates it";
    Type(screen, CFitParamsDlg::kMolParEditFirst, "20000");
    Type(screen, CFitParamsDlg::kKeqEditFirst, "1e5");
    Type(screen, CFitParamsDlg::kKfEditFirst, "1000");
    Type(screen, CFitKineticsDialog::kConcentrationEditFirst, "1e-5");
    dimerMassShown = dimerMass->text().toStdString();
    // The grid of constants shows a constant in full precision whole, typed or not.
    const KinConstGridCtrl& constants = *screen.KinConstGrid();
    const int fullPrecision = constants.fontMetrics().horizontalAdvance(QStringLiteral("-1.2345678E+005"));
    for (int column = 2; column <= 4; ++column) EXPECT_GT(constants.columnWidth(column), fullPrecision) << column;
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (DataFolder() / "dimer" / "dimer_mass").c_str());
    Settle();
    ControlScreenStart(screen);
  });
  Press('K');
  ASSERT_TRUE(RunEnded()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  Settle();
  EXPECT_TRUE(MessagesSinceStart().empty()) << (MessagesSinceStart().empty() ? "" : MessagesSinceStart().back());
  EXPECT_DOUBLE_EQ(QString::fromStdString(dimerMassShown).toDouble(), 2 * kMonomerMass) << dimerMassShown;

  std::filesystem::path report;
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "dimer"))
    if (entry.path().filename().string().starts_with("dimer_mass_Equilibration")) report = entry.path();
  ASSERT_FALSE(report.empty());
  std::ifstream in(report);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  Molar mass of A: 2.00000E+04   A2: 4.00000E+04"), lines.end());
  const auto head = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.find("Total g/L") != std::string::npos; });
  ASSERT_NE(head, lines.end());
  // Time, A, A2, total g/L, total A: each row conserves the loaded mass.
  std::vector<double> last;
  for (auto row = head + 1; row != lines.end() && !row->empty(); ++row) {
    std::istringstream fields(*row);
    last.assign(std::istream_iterator<double>(fields), std::istream_iterator<double>());
    ASSERT_EQ(last.size(), 5u) << *row;
    EXPECT_NEAR(last[3], kStart * kMonomerMass, 1e-9 * kStart * kMonomerMass) << *row;
    EXPECT_NEAR(last[1] * kMonomerMass + last[2] * 2 * kMonomerMass, last[3], 1e-9 * last[3]) << *row;
  }
  ASSERT_EQ(last.size(), 5u);
  // The end of the course against the closed form and against the
  // equilibrium the quadratic c = a + 2 K a^2 gives.
  const double equilibrium = (std::sqrt(1.0 + 8.0 * kDimerKeq * kStart) - 1.0) / (4.0 * kDimerKeq);
  EXPECT_NEAR(last[1], Monomer(last[0]), 1e-4 * kStart);
  EXPECT_NEAR(last[1], equilibrium, 0.02 * equilibrium) << "at " << last[0] << " s";
}

}  // namespace
}  // namespace brunvel
