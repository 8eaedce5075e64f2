// A new user runs the equilibrium spin analysis: an equilibrium run of one
// ideal species made as instrument scan files, preprocessed from the main
// menu into a cell data file, then analysed in Quorbin: the reduced molecular
// weight along the cell is the one the scans were made with, also after a
// range of data that no cell spans was typed or left in the preferences file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/framework/property_sheet.h"
#include "ui/preferences/preference_quorbin.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr double kMeniscus = 6.90;
constexpr double kBase = 7.20;
constexpr double kBaseline = 0.02;
// sigma = M (1 - v rho) omega^2 / (R T) for 14.3 kg/mol, v = 0.73 mL/g, water,
// 20,000 rpm and 20 deg C; the analysis gives it per cm^2.
const double kSigma = [] {
  const double omega = 20000 * 2.0 * 3.14159265358979 / 60.0;
  return 14300.0 * (1.0 - 0.73 * 0.9982) * omega * omega / (8.314462618e7 * 293.15);
}();

double BoundaryAbsorbance(double r, double /*t*/) {
  if (r < kMeniscus || r > kBase) return 0.0;
  return kBaseline + 0.2 * std::exp(0.5 * kSigma * (r * r - kMeniscus * kMeniscus));
}

void Choose(CComboBoxFile* combo, const QString& text) {
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
  Q_EMIT combo->activated(index);
}

class QuorbinJourney : public JourneyTest {
 protected:
  // Waits for the analysis a control started (on its worker) to end.
  static void Finish(const CQuorbinDlg& dialog) {
    EXPECT_TRUE(SettleUntil([&] { return !dialog.Analysing(); })) << "the analysis ends";
  }
  // The run's scans written into `scans` (the experiment folder or a run
  // folder of it) and preprocessed from the main menu; the stored cell data
  // file (empty when none).
  fs::path StoredRun(const fs::path& scans) {
    fs::create_directories(scans);
    InstrumentAbsorbanceRun run;
    run.description = "Lysozyme equilibrium";
    run.rpm = 20000;
    run.firstRadius = 6.80;
    run.lastRadius = 7.25;
    run.times = {72000, 79200, 86400};
    run.absorbance = BoundaryAbsorbance;
    return Preprocess(InstrumentAbsorbanceScansWrite(scans, run), {true, "6.9", "7.2", "6.92", "7.18", "eq"});
  }

  // The stored file chosen from Quorbin's experiment and cell data lists.
  static void StoredFileChoose(CQuorbinDlg& dialog, const QString& experiment, const fs::path& stored) {
    Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kExperimentCombo), experiment);
    Choose(Child<CComboBoxFile>(dialog, CQuorbinDlg::kCellDataCombo),
           QString::fromStdString(stored.filename().string()));
    Finish(dialog);
  }

  // The files Quorbin writes into the experiment's folder, as its message
  // names them.
  std::string FilesWritten(const fs::path& stored, const QString& experiment) const {
    const fs::path folder = DataFolder() / experiment.toStdString();
    return "The Quorbin tables and plot file were written:\n" +
           (folder / (stored.stem().string() + "_QuorbinTables.txt")).string() + "\n" +
           (folder / (stored.stem().string() + "_QuorbinPlot.txt")).string();
  }

  // The Mw column of the plot file Quorbin writes into the experiment's folder.
  std::vector<double> PlotSigmas(const fs::path& stored, const QString& experiment) const {
    const fs::path plot = DataFolder() / experiment.toStdString() / (stored.stem().string() + "_QuorbinPlot.txt");
    EXPECT_TRUE(fs::exists(plot)) << plot;
    return fs::exists(plot) ? FileColumn(plot, 5) : std::vector<double>{};
  }

  // The run stored, then analysed in Quorbin and its plot file written.
  std::vector<double> AnalysedSigmas(const fs::path& scans, const QString& experiment) {
    const fs::path stored = StoredRun(scans);
    EXPECT_FALSE(stored.empty());
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
    if (stored.empty()) return {};

    WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
      StoredFileChoose(dialog, experiment, stored);
      Screenshot(dialog, "journey_quorbin_analysis");
      Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();  // write the tables and the plot file
      Finish(dialog);
      dialog.reject();
    });
    Press('B');  // the Quorbin box's letter
    EXPECT_EQ(MessagesSinceStart(), std::vector<std::string>{FilesWritten(stored, experiment)})
        << "the files named as written";
    return PlotSigmas(stored, experiment);
  }
};

TEST_F(QuorbinJourney, JourneyAStoredEquilibriumRunGivesItsMolecularWeight) {
  ASSERT_TRUE(Start());
  const std::vector<double> sigmas = AnalysedSigmas(DataFolder() / "equilibrium", "equilibrium");
  ASSERT_GT(sigmas.size(), 20u);
  for (const double sigma : sigmas) EXPECT_NEAR(sigma, kSigma, 0.002 * kSigma);
}

// The instrument writes a run into a date folder and a time folder of the
// experiment, and the preprocessor stores the cell data file beside the scans:
// Quorbin lists it under the experiment.
TEST_F(QuorbinJourney, JourneyARunInTheInstrumentsDatedFoldersIsListedUnderItsExperiment) {
  ASSERT_TRUE(Start());
  const std::vector<double> sigmas = AnalysedSigmas(DataFolder() / "eqdated" / "121526" / "080000", "eqdated");
  ASSERT_GT(sigmas.size(), 20u);
  for (const double sigma : sigmas) EXPECT_NEAR(sigma, kSigma, 0.002 * kSigma);
}

// The range of data is the concentration span a local fit must cover; the
// analysis lowers it by 0.1 until the profile spans it, so a range of 1e308
// would never come down. Typed on the preferences page it is refused; left in
// the preferences file by an earlier version it is replaced at the start; typed
// in Quorbin GO refuses it. A range of 5 comes down to one within the profile's
// span 0.2 (e^{sigma x_b} - 1), and the molecular weight is the scans' own.
TEST_F(QuorbinJourney, JourneyARangeOfDataNoCellSpansNeverStopsQuorbin) {
  ASSERT_TRUE(Start());
  const std::string refusal = "The range of data must be 0 - 100 (0: chosen automatically)";
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    auto* page = sheet.findChild<CPreferenceQuorbin*>();
    ASSERT_NE(page, nullptr);
    if (auto* tabs = sheet.findChild<QTabWidget*>()) tabs->setCurrentWidget(page);
    Settle();
    Type(*page, CPreferenceQuorbin::kMinimumRangeEdit, "1e308");
    ClickOk(sheet);
    EXPECT_TRUE(sheet.isVisible()) << "the page keeps the user until the range is mended";
    ClickCancel(sheet);
    StillOpenClose(sheet);
  });
  Press('Q');
  EXPECT_EQ(MessagesSinceStart(), std::vector<std::string>{refusal});
  EXPECT_EQ(thePreferences.QuorbinRange, 0.6);

  // The preferences file as an earlier version saved the value.
  const fs::path file = Home() / ".config" / "brunvel" / "Preferences.txt";
  std::string text = FileText(file);
  const size_t at = text.find("QuorbinRange\t0.6\t");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, std::string("QuorbinRange\t0.6").size(), "QuorbinRange\t1e+308");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  const size_t before = answerer_.messages().size();
  ASSERT_TRUE(Restart());
  ASSERT_EQ(answerer_.messages().size(), before + 1);
  EXPECT_NE(answerer_.messages().back().text.find("QuorbinRange 1e+308 lies outside 0 - 100; 0.6 is used"),
            std::string::npos)
      << answerer_.messages().back().text;
  EXPECT_EQ(thePreferences.QuorbinRange, 0.6);

  const fs::path stored = StoredRun(DataFolder() / "equilibrium");
  ASSERT_FALSE(stored.empty());
  const double span = 0.2 * std::expm1(kSigma * (kBase * kBase - kMeniscus * kMeniscus) / 2);
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    StoredFileChoose(dialog, "equilibrium", stored);
    auto* range = Child<QLineEdit>(dialog, CQuorbinDlg::kMinimumRangeEdit);
    EXPECT_LE(range->text().toDouble(), span);
    EXPECT_GT(range->text().toDouble(), 0.0);
    Type(dialog, CQuorbinDlg::kMinimumRangeEdit, "1e308");
    Child<QPushButton>(dialog, 1)->click();  // GO
    Finish(dialog);
    Type(dialog, CQuorbinDlg::kMinimumRangeEdit, "5");
    Child<QPushButton>(dialog, 1)->click();
    Finish(dialog);
    Settle();
    Screenshot(dialog, "journey_quorbin_range_used");
    EXPECT_LE(range->text().toDouble(), span) << "the box shows the range the analysis used";
    EXPECT_GT(range->text().toDouble(), 0.0);
    Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
    Finish(dialog);
    dialog.reject();
  });
  Press('B');
  EXPECT_EQ(MessagesSinceStart(), (std::vector<std::string>{refusal, FilesWritten(stored, "equilibrium")}));
  const std::vector<double> sigmas = PlotSigmas(stored, "equilibrium");
  ASSERT_GT(sigmas.size(), 20u);
  for (const double sigma : sigmas) EXPECT_NEAR(sigma, kSigma, 0.002 * kSigma);
}

// On every screen the journeys run on, a 1920x1080 screen at twice the scale
// (960x540 to lay windows out in) the smallest: the Quorbin window fits the
// screen's width, so it scrolls upright only; GO and Exit stay in sight,
// "Write table and plot files", each plot, the second "Plot sigma" row and
// every other control come into sight as the window scrolls, and the plots
// drawn at the width they got show the scans' sigma.
class ScaledScreenJourneyOfQuorbin : public QuorbinJourney {};

TEST_F(ScaledScreenJourneyOfQuorbin, JourneyQuorbinFitsTheWidthAndItsButtonsAndPlotsComeIntoSight) {
  ASSERT_TRUE(Start());
  const fs::path stored = StoredRun(DataFolder() / "equilibrium");
  ASSERT_FALSE(stored.empty());
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  WhenShown<CQuorbinDlg>([&](CQuorbinDlg& dialog) {
    StoredFileChoose(dialog, "equilibrium", stored);
    SettleUntil([&] { return dialog.Results().exists(); });
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << "the window is on the screen";
    auto* scroll = dialog.findChild<QScrollArea*>("windowFitScroll");
    if (scroll != nullptr) {
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "no scrolling sideways";
    }
    Screenshot(dialog, "journey_quorbin_screen_" + ScreenName());
    const auto inSight = [&](QWidget* control, const char* name) {
      ASSERT_NE(control, nullptr) << name;
      // Scrolled as a user scrolls to it, the whole control in the viewport
      // (ensureWidgetVisible would bring an edit box's cursor alone).
      if (scroll != nullptr && scroll->widget()->isAncestorOf(control)) {
        const QRect at(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
        QScrollBar* bar = scroll->verticalScrollBar();
        if (at.top() < bar->value()) bar->setValue(at.top());
        if (at.bottom() >= bar->value() + scroll->viewport()->height())
          bar->setValue(at.bottom() + 1 - scroll->viewport()->height());
      }
      Settle();
      EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect()) << name << " is not wholly in sight";
      EXPECT_TRUE(area.contains(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << name;
    };
    if (scroll != nullptr && scroll->widget()->height() > scroll->viewport()->height()) {
      EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the scroll the window needs is shown";
    }
    inSight(Child<QWidget>(dialog, CQuorbinDlg::kWriteFilesButton), "Write table and plot files");
    for (const int plot : {CQuorbinDlg::kPlot1, CQuorbinDlg::kPlot2, CQuorbinDlg::kPlot3, CQuorbinDlg::kPlot4})
      inSight(Child<QWidget>(dialog, plot), std::to_string(plot).c_str());
    // The second "Plot sigma" row: its label and its four curve buttons.
    inSight(Child<QWidget>(dialog, CQuorbinDlg::kPlot3Label), "the second \"Plot\" label");
    for (int k = 0; k < 4; ++k)
      inSight(Child<QWidget>(dialog, CQuorbinDlg::kPlot3CurveButtonFirst + k), "a curve button of plot 3");
    // And every other control the user works with.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
      bool named = false;
      const int id = control->objectName().toInt(&named);
      const bool worked = qobject_cast<QAbstractButton*>(control) != nullptr ||
                          qobject_cast<QLineEdit*>(control) != nullptr || qobject_cast<QComboBox*>(control) != nullptr;
      if (named && worked && control->isVisibleTo(&dialog)) inSight(control, std::to_string(id).c_str());
    }
    inSight(Child<QWidget>(dialog, 1), "GO");
    inSight(Child<QWidget>(dialog, 2), "Exit Quorbin");
    // The plots were drawn at their width: the first one's data reach past
    // its design width's middle, not just the part a design-sized drawing held.
    auto* first = Child<CPlotWindow>(dialog, CQuorbinDlg::kPlot1);
    EXPECT_EQ(first->DataLayer().size(), first->size());
    Child<QPushButton>(dialog, CQuorbinDlg::kWriteFilesButton)->click();
    Finish(dialog);
    Child<QPushButton>(dialog, 2)->click();
    Finish(dialog);
  });
  Press('B');
  EXPECT_EQ(MessagesSinceStart(), std::vector<std::string>{FilesWritten(stored, "equilibrium")});
  const std::vector<double> sigmas = PlotSigmas(stored, "equilibrium");
  ASSERT_GT(sigmas.size(), 20u);
  for (const double sigma : sigmas) EXPECT_NEAR(sigma, kSigma, 0.002 * kSigma);
}

}  // namespace
}  // namespace brunvel
