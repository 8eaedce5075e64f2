// The wavelength plot selection dialog on its real grid: what each click,
// popup, drag and button tells the owner and in which order, the radius mode
// of the WDA radial points, the lock, the run's column map, the drawn grid,
// the layout by span and the traced moves.
#include "ui/controls/wavelength_plot_select_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "files/cell_scan_data.h"
#include "platform/trace.h"
#include "tests/support/scripted_answerer.h"
#include "ui/controls/colour_swatch.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

const GridPixels kPixels = GridPixelsFor(1.0);

// Where intersection (row, column) of the grid lies at display scale 1.
QPoint At(int row, int column) {
  return {kPixels.firstX + column * kPixels.pitch, kPixels.firstY + row * kPixels.pitch};
}

CellScanData2 RunWith(std::vector<uint16_t> wavelengthsByColumn) {
  CellScanData2 run;
  run.MwlFormatSet(3);
  run.WavelengthsSetFromVector(std::move(wavelengthsByColumn));
  return run;
}

std::string Bits(const std::vector<bool>& mask) {
  std::string text;
  for (bool bit : mask) text += bit ? '1' : '0';
  return text;
}

void Screenshot(QWidget& widget, const std::string& name) {
  QDir().mkpath("screenshots");
  widget.grab().save(QString::fromStdString("screenshots/" + name + ".png"));
}

// One message as the owner received it, with what the owner saw of the
// selection while handling it.
struct Received {
  int message;
  long long wParam;
  long long lParam;
  std::string seen;
  bool operator==(const Received&) const = default;
};

void PrintTo(const Received& r, std::ostream* out) {
  *out << r.message << " (" << r.wParam << ", " << r.lParam << ") seeing " << r.seen;
}

class RecordingOwner : public QWidget {
 public:
  bool event(QEvent* event) override {
    const int message = PrivateMessageEvent::MessageOf(event);
    if (message != kWavelengthSelectionMessage && message != kRadiusSelectionMessage) return QWidget::event(event);
    const auto* sent = static_cast<PrivateMessageEvent*>(event);
    received.push_back({message, sent->wParam(), sent->lParam(), seen ? seen() : std::string()});
    return true;
  }
  std::function<std::string()> seen;
  std::vector<Received> received;
};

class WavelengthPlotSelectTest : public ::testing::Test {
 protected:
  void SetUp() override { PromptService::SetAnswerer(&answerer_); }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  void Open(CellScanData2* run) {
    dialog_.ownerWindow = &owner_;
    dialog_.run = run;
    if (run != nullptr) owner_.seen = [run] { return Bits(run->wavelengthsToPlot); };
    ASSERT_TRUE(dialog_.OnInitDialog());
    dialog_.show();
    Paint();
  }
  void Paint() { grid()->grab(); }  // places the grid's hit areas and its popup as drawn
  CSwatch* grid() { return dialog_.grid(); }
  template <class Widget>
  Widget* Control(int id) {
    auto* widget = dialog_.findChild<Widget*>(QString::number(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  // Exactly one new message since the last look, and it is this one.
  void ExpectNext(Received expected) {
    ASSERT_EQ(owner_.received.size(), seenCount_ + 1) << "after message " << seenCount_;
    EXPECT_EQ(owner_.received.back(), expected);
    seenCount_ = owner_.received.size();
  }
  void ExpectNothingNew() { EXPECT_EQ(owner_.received.size(), seenCount_); }

  void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(grid(), button, {}, at); }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(grid(), button, {}, from);
    QTest::mouseMove(grid(), to);
    QTest::mouseRelease(grid(), button, {}, to);
  }
  QPoint PopupTenth(int tenth) const {
    return {dialog_.grid()->magnifierOriginX + (tenth % 5) * kPixels.popupPitch,
            dialog_.grid()->magnifierOriginY + (tenth / 5) * kPixels.popupPitch};
  }

  testing::ScriptedAnswerer answerer_;
  RecordingOwner owner_;
  CWavelengthPlotSelectDlg dialog_;
  size_t seenCount_ = 0;
};

constexpr int W = kWavelengthSelectionMessage;
constexpr int R = kRadiusSelectionMessage;

TEST_F(WavelengthPlotSelectTest, EveryWavelengthChangeReachesTheOwnerInOrder) {
  // 280.0 and 280.4 nm share the intersection 280; 281.0 and 286.0 nm have their own.
  CellScanData2 run = RunWith({2800, 2804, 2810, 2860});
  dialog_.runControlsShown = true;
  dialog_.runNumber = 3;
  Open(&run);
  EXPECT_EQ(dialog_.windowTitle(), "Select wavelengths to be plotted for run 3");
  EXPECT_EQ(Control<QLabel>(5602)->text(), "Run 3");

  Click(At(0, 0), Qt::RightButton);  // the popup of 280.x
  ASSERT_EQ(grid()->magnifierCell, 0);
  Paint();
  Screenshot(dialog_, "wavelength_plot_select_popup");
  Click(PopupTenth(0));
  ExpectNext({W, 0, 1, "1000"});
  Click(At(0, 6));  // the grid ignores everything else while the popup is open
  Click(At(0, 6), Qt::RightButton);
  EXPECT_EQ(grid()->magnifierCell, 0);
  ExpectNothingNew();
  Click(grid()->exitRect.center());
  EXPECT_EQ(grid()->magnifierCell, -1);
  ExpectNothingNew();

  Click(At(0, 0));  // a ring: the rest of its wavelengths
  ExpectNext({W, 1, 1, "1100"});
  Click(At(0, 0));  // all selected: cleared
  ExpectNext({W, 1, 0, "0000"});
  Drag(At(0, 0) - QPoint(6, 6), At(0, 1) + QPoint(6, 6));  // both intersections in one report
  ExpectNext({W, 2, 1, "1110"});
  Drag(At(0, 7) - QPoint(3, 3), At(0, 8) + QPoint(3, 3));  // toggles nothing
  ExpectNothingNew();

  Control<QPushButton>(4416)->click();
  ExpectNext({W, 3 * 65536, 0, ""});
  auto* oneAtATime = Control<QCheckBox>(5501);
  oneAtATime->click();  // nothing selected: nothing kept
  ExpectNext({W, -1, 0, ""});
  Control<QPushButton>(2512)->click();
  EXPECT_FALSE(oneAtATime->isChecked()) << "\"Select all\" ends one at a time";
  ExpectNext({W, 3 * 65536, 1, "1111"});
  oneAtATime->click();  // several selected: the lowest column stays
  ExpectNext({W, 0, 1, "1000"});
  Click(At(0, 1));  // one at a time: the new one alone
  ExpectNext({W, 2, 1, "0010"});
  EXPECT_FALSE(grid()->BitGet(grid()->selectedBits, 0));
  EXPECT_TRUE(grid()->BitGet(grid()->selectedBits, 10));
  Control<QPushButton>(4416)->click();
  EXPECT_TRUE(oneAtATime->isChecked()) << "\"Clear all\" leaves it";
  ExpectNext({W, 3 * 65536, 0, ""});

  auto* allRuns = Control<QCheckBox>(5603);
  allRuns->click();
  ExpectNext({W, -1, 1, ""});
  EXPECT_EQ(dialog_.windowTitle(), "Select wavelengths to be plotted for all runs");
  EXPECT_EQ(Control<QLabel>(5602)->text(), "All runs");
  allRuns->click();
  ExpectNext({W, -1, 0, ""});
  EXPECT_EQ(dialog_.windowTitle(), "Select wavelengths to be plotted for run 3");

  auto* animate = Control<QPushButton>(5502);
  EXPECT_FALSE(animate->isEnabled()) << "only an owner enables it";
  animate->setEnabled(true);
  animate->click();
  ExpectNext({W, -2, 1, ""});
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(WavelengthPlotSelectTest, AnIntersectionSelectsTheColumnOfItsWavelength) {
  CellScanData2 run = RunWith({2810, 2800});  // column 0 is 281.0 nm
  run.wavelengthsToPlot = {true, false};
  Open(&run);
  EXPECT_TRUE(grid()->BitGet(grid()->selectedBits, 10)) << "281 shows selected";
  EXPECT_FALSE(grid()->BitGet(grid()->selectedBits, 0));
  EXPECT_EQ(dialog_.CellDataValueQuery(), 2810);
  Click(At(0, 0));
  ExpectNext({W, 1, 1, "11"});
  Click(At(0, 1));
  ExpectNext({W, 0, 0, "01"});
  EXPECT_EQ(dialog_.CellDataValueQuery(), 2800);
}

TEST_F(WavelengthPlotSelectTest, AnotherMaskOfTheRunCanBeEdited) {
  CellScanData2 run = RunWith({2800, 2900});
  dialog_.wavelengthMask = &run.wavelengthsToFit;
  Open(&run);
  Click(At(1, 0));
  ExpectNext({W, 1, 1, ""});
  EXPECT_EQ(Bits(run.wavelengthsToFit), "01");
  EXPECT_TRUE(run.wavelengthsToPlot.empty());
}

TEST_F(WavelengthPlotSelectTest, ALockedGridIgnoresTheMouse) {
  CellScanData2 run = RunWith({2800, 2810});
  Open(&run);
  EXPECT_FALSE(dialog_.ControlsEnableSet(true));
  Click(At(0, 0));
  Click(At(0, 0), Qt::RightButton);
  EXPECT_EQ(grid()->magnifierCell, -1);
  ExpectNothingNew();
  for (int id : {4416, 2512, 5501, 5602, 5603}) {
    EXPECT_FALSE(Control<QWidget>(id)->isEnabled()) << id;
  }
  EXPECT_TRUE(dialog_.ControlsEnableSet(false));
  Click(At(0, 0));
  ExpectNext({W, 0, 1, "10"});
}

TEST_F(WavelengthPlotSelectTest, FilledRingBareAndBlankIntersections) {
  // 280: 280.0 of 280.0 and 280.4 selected; 281 no data; 282 all selected; 283 none.
  CellScanData2 run = RunWith({2800, 2804, 2820, 2830});
  run.wavelengthsToPlot = {true, false, true, false};
  Open(&run);
  const QImage image = grid()->grab().toImage();
  const QColor black(0, 0, 0), white(255, 255, 255), grey(192, 192, 192);
  const auto pixel = [&](QPoint at) { return image.pixelColor(at); };
  const int r = kPixels.radius;
  EXPECT_EQ(pixel(At(0, 2)), black) << "filled";
  EXPECT_EQ(pixel(At(0, 0)), white) << "ring inside";
  EXPECT_EQ(pixel(At(0, 0) + QPoint(r, 0)), black) << "ring";
  EXPECT_EQ(pixel(At(0, 3)), grey) << "bare crossing";
  EXPECT_EQ(pixel(At(0, 1)), white) << "blank";
  EXPECT_EQ(pixel(At(0, 1) + QPoint(r - 1, 0)), white) << "no line through a blank intersection";
  EXPECT_EQ(pixel(At(0, 1) + QPoint(r + 1, 0)), grey) << "the line resumes beyond it";
}

TEST_F(WavelengthPlotSelectTest, RadiusModeComputesOnRightClicksAndPlotsOnLeftClicks) {
  dialog_.radiusCount = 3;
  dialog_.radii[0] = 5.90;
  dialog_.radii[1] = 5.95;
  dialog_.radii[2] = 6.00;
  dialog_.computeFlags.set(0);
  dialog_.plotFlags[0] = 1;
  dialog_.threeState = true;
  dialog_.stateColours = {0x00FF00, 0xFF0000, 0xC0FFC0, 0xFF9D9D};
  dialog_.instructionText2 =
      " The number of intersections is determined by settings for 'From', 'to', and 'increment of'. Choose default "
      "computation set (green) and default plot set (blue). ";
  dialog_.instructionText3 =
      " LEFT click or drag toggles plot, if computation is enabled. RIGHT click or drag toggles "
      "the computation. ";
  owner_.seen = [this] {
    std::string text;
    for (int j = 0; j < 3; ++j)
      text += std::string(dialog_.computeFlags[j] ? "c" : "-") + (dialog_.plotFlags[j] ? "p" : "-");
    return text;
  };
  Open(nullptr);
  Screenshot(dialog_, "wavelength_plot_select_radii");

  const QString instructions = Control<QPlainTextEdit>(3309)->toPlainText();
  EXPECT_TRUE(instructions.startsWith(" Each intersection represents a radius in cm."));
  EXPECT_TRUE(instructions.contains("'increment of'"));
  EXPECT_TRUE(instructions.endsWith("toggles the computation. "));
  for (int id : {6011, 6012, 5506, 5507, 4415, 6010, 4416, 2512}) EXPECT_TRUE(Control<QWidget>(id)->isVisible()) << id;
  for (int id : {5501, 5502, 5602, 5603}) EXPECT_FALSE(Control<QWidget>(id)->isVisible()) << id;
  EXPECT_EQ(grid()->mode, CSwatch::kGridWithStates);
  EXPECT_EQ(grid()->states[400], 1) << "radius 5.90 starts computed and plotted";
  EXPECT_EQ(dialog_.CellDataValueQuery(), 650);

  // Row 5.50 holds 5.90 in column 40, 5.95 in 45; row 6.00 holds 6.00 in column 0.
  Click(At(0, 45));  // not computed: nothing changes and nothing is sent
  ExpectNothingNew();
  Click(At(0, 45), Qt::RightButton);
  ExpectNext({R, 0, 0, "cpc---"});
  Click(At(0, 45));
  ExpectNext({R, 0, 1, "cpcp--"});
  Drag(At(0, 40) - QPoint(3, 3), At(0, 45) + QPoint(3, 3), Qt::RightButton);
  ExpectNext({R, 0, 0, "-p-p--"});
  Click(At(1, 0), Qt::RightButton);
  ExpectNext({R, 0, 0, "-p-pc-"});

  Control<QPushButton>(2512)->click();  // also the radii not computed
  ExpectNext({R, 2 * 65536, 1, "-p-pcp"});
  Control<QPushButton>(4416)->click();
  ExpectNext({R, 2 * 65536, 1, "----c-"});
  for (int id : {4415, 6010}) {
    auto* button = Control<QPushButton>(id);
    EXPECT_FALSE(button->isEnabled()) << "only an owner enables it";
    button->setEnabled(true);
  }
  Control<QPushButton>(6010)->click();  // the calculate row's buttons act as the plot row's
  ExpectNext({R, 2 * 65536, 1, "-p-pcp"});
  Control<QPushButton>(4415)->click();
  ExpectNext({R, 2 * 65536, 1, "----c-"});
}

TEST_F(WavelengthPlotSelectTest, ForcedOneAtATimeTakesSingleClicksInPlace) {
  CellScanData2 run = RunWith({2800, 2810, 2820});
  dialog_.oneAtATimeForced = true;
  dialog_.fixedPosition = QRect(50, 60, 1, 1);
  Open(&run);
  auto* oneAtATime = Control<QCheckBox>(5501);
  EXPECT_TRUE(oneAtATime->isChecked());
  EXPECT_FALSE(oneAtATime->isEnabled());
  EXPECT_EQ(dialog_.geometry().topLeft(), QPoint(50, 60));
  Drag(At(0, 0), At(0, 2) + QPoint(4, 4));  // no rectangle: the press is a click
  ExpectNext({W, 0, 1, "100"});
  Click(At(0, 2));
  ExpectNext({W, 2, 1, "001"});
}

TEST_F(WavelengthPlotSelectTest, TheGridAndDialogFollowTheSpan) {
  const QSize initial = dialog_.size();
  CellScanData2 run = RunWith({1900, 6900});  // 501 nm: 25 columns from 175 nm
  Open(&run);
  EXPECT_EQ(dialog_.model().columns, 25);
  EXPECT_EQ(dialog_.width(), initial.width() * 23 / 20);
  EXPECT_EQ(grid()->rowHeaders.front().label, "175");
  EXPECT_EQ(grid()->columnHeaders[24].label, "24");
  const QRect corner = Control<QWidget>(2700)->geometry();
  EXPECT_EQ(grid()->geometry().topLeft(), corner.topLeft());
  EXPECT_EQ(grid()->height(), (21 + 2) * kPixels.pitch);
  const QRect plotRow = Control<QWidget>(4416)->geometry();
  EXPECT_GT(plotRow.top(), grid()->geometry().bottom());
  EXPECT_LE(plotRow.bottom(), dialog_.height());

  const int distance = dialog_.height() - plotRow.bottom();
  run = RunWith({3000, 5500});  // 251 nm: 20 columns, the dialog's own width again
  dialog_.WavelengthGridLayout();
  const QSize size = dialog_.WavelengthGridDraw();
  EXPECT_EQ(dialog_.model().columns, 20);
  EXPECT_EQ(size.width(), initial.width());
  EXPECT_EQ(grid()->columnHeaders[7].label, "07");
  EXPECT_EQ(dialog_.height(), size.height());
  EXPECT_EQ(size.height() - Control<QWidget>(4416)->geometry().bottom(), distance) << "the plot row keeps its place";
}

TEST_F(WavelengthPlotSelectTest, MissingWavelengthsAreReportedAndTheGridKept) {
  CellScanData2 run = RunWith({2800, 2800});  // two columns, one distinct wavelength
  Open(&run);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "Wavelengths are missing from this .abr file.\n\nYou will not be able to select wavelengths, and WDA plot "
            "will be incorrect.");
  EXPECT_EQ(dialog_.model().itemCount, 1);
  EXPECT_NE(dialog_.WavelengthGridDraw(), QSize(0, 0)) << "the count now matches the items";
  EXPECT_EQ(answerer_.messages().size(), 1u);
}

TEST_F(WavelengthPlotSelectTest, ARunTooWideForTheGridIsCutWithOneMessage) {
  CellScanData2 run = RunWith({2000, 11000});
  Open(&run);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_NE(answerer_.messages()[0].text.find("below 1000 nm"), std::string::npos);
  EXPECT_EQ(grid()->rowCount, 32);
}

TEST_F(WavelengthPlotSelectTest, MovesAreTracedOnlyWhileTracing) {
  const bool wasTracing = TraceEnabled();
  CellScanData2 run = RunWith({2800, 2810});
  dialog_.ownerWindow = &owner_;
  dialog_.run = &run;
  TraceEnable(false);
  ::testing::internal::CaptureStderr();
  dialog_.OnInitDialog();
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("MoveWindowShow"), std::string::npos);

  TraceEnable(true);
  ::testing::internal::CaptureStderr();
  dialog_.WavelengthGridDraw();
  const std::string traced = ::testing::internal::GetCapturedStderr();
  TraceEnable(wasTracing);
  const QRect grid = dialog_.grid()->geometry();
  const std::string rect = std::to_string(grid.x()) + ", " + std::to_string(grid.y()) + ") - (";
  EXPECT_NE(traced.find("MoveWindowShow: wavelengthGridCtrl (objectName = 5505) from 5 Prev (" + rect),
            std::string::npos)
      << traced;
  EXPECT_NE(traced.find("MoveWindowShow: clearAllPlotCtrl (objectName = 4416) from 9 Prev"), std::string::npos);
  EXPECT_NE(traced.find("MoveWindowShow: CWavelengthPlotSelectDlg (objectName = 273) from 8 Prev"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
