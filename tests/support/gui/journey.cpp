// The fresh start every journey begins with.
#include "tests/support/gui/journey.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>


#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "files/cell_data_file_reader.h"
#include "models/model_file.h"
#include "platform/app_profile.h"
#include "platform/paths.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/gui/window_test_kit.h"
#include "util/session_files.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/cell_filename_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel::testing {

namespace {

// Keeps an unset variable apart from one set to an empty string, so that EnvironmentSet can put
// back either. The value is copied because a later setenv may invalidate the pointer getenv gave.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void EnvironmentSet(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

}  // namespace

// The old values are read before anything is changed, since TearDown puts back exactly what was
// saved here. XDG_CONFIG_HOME is unset as well as HOME moved: by the XDG convention a value there
// would win over the folder under HOME.
void JourneyTest::SetUp() {
  savedHome_ = Environment("HOME");
  savedConfigHome_ = Environment("XDG_CONFIG_HOME");
  savedDatabase_ = theExperimentDatabase;
  savedDataDir_ = CurrentDataDir;
  // Nothing of the build tree's shared test home: this user has never run Brunvel.
  ::setenv("HOME", home_.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // Installed before Start(), whose first question already needs an answer.
  PromptService::SetAnswerer(&answerer_);
  corePrompt_.emplace(answerer_);
}

// The program leaves first, while the answerer and the journey's own HOME are still in place; only
// then is the process-wide state put back. app_ is null when the test never started the program.
void JourneyTest::TearDown() {
  if (app_) app_->ExitInstance();
  app_.reset();
  corePrompt_.reset();
  PromptService::SetAnswerer(nullptr);
  CurrentDataDir = savedDataDir_;
  theExperimentDatabase = savedDatabase_;
  EnvironmentSet("XDG_CONFIG_HOME", savedConfigHome_);
  EnvironmentSet("HOME", savedHome_);
}

// The answer is queued ahead because the question comes up inside InitInstance, which does not
// return until it is answered.
bool JourneyTest::Start() {
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // create a new preferences file
  app_ = std::make_unique<CBrunvelApp>();
  const bool started = app_->InitInstance("");
  // Marks where the start's own messages end; MessagesSinceStart lists from this index on.
  startMessages_ = answerer_.messages().size();
  return started;
}

// Needs an earlier Start(), since app_ is used unchecked. No answer is queued here: the
// preferences file of the first start is already in the home folder. The message mark moves on, so
// messages from before the restart are no longer listed.
bool JourneyTest::Restart() {
  app_->ExitInstance();
  app_ = std::make_unique<CBrunvelApp>();
  const bool started = app_->InitInstance("");
  startMessages_ = answerer_.messages().size();
  return started;
}

// The old program is gone before HOME changes, so it does not leave into the new user's folders.
// UserConfigDirectory() is asked only after the change, to see the new home. TearDown restores the
// HOME saved in SetUp, not the first user's.
bool JourneyTest::StartAnotherUser(const std::filesystem::path& home) {
  app_->ExitInstance();
  app_.reset();
  ::setenv("HOME", home.c_str(), 1);
  StartupPlaces places;
  places.configurationFolder = UserConfigDirectory();
  places.dataFolder = home / "Brunvel";
  // Held as a member because places carries only a raw pointer to it. It is declared before app_,
  // so it also outlives the program when the test object is destroyed.
  otherProfile_ = std::make_unique<AppProfile>((places.configurationFolder / "Brunvel.ini").string());
  places.profile = otherProfile_.get();
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // create a new preferences file
  app_ = std::make_unique<CBrunvelApp>(places);
  const bool started = app_->InitInstance("");
  startMessages_ = answerer_.messages().size();
  return started;
}

void JourneyTest::Press(char letter) {
  // Qt's letter keys follow one another as the letters do: 'p' and 'P' both give Key_A + 15, which
  // is Key_P. The text sent along keeps the case given.
  KeyClick(app_->mainWindow(), Qt::Key_A + (std::toupper(letter) - 'A'), Qt::NoModifier, QString(QChar(letter)));
}

std::vector<std::string> JourneyTest::MessagesSinceStart() const {
  std::vector<std::string> texts;
  const std::vector<PromptRequest> all = answerer_.messages();
  for (size_t k = startMessages_; k < all.size(); ++k) texts.push_back(all[k].text);
  return texts;
}

void JourneyTest::ModelAdd(ModelRecord model) {
  ModelFileWriteFlags flags;
  std::string error;
  int counter = 0;
  const std::filesystem::path file = DataFolder() / "ModelEditor" / kModelFileName;
  // A fatal assertion returns from this function only; a caller that must not go on without the
  // model has to check HasFatalFailure().
  ASSERT_EQ(ModelFileWrite(&model, nullptr, file.string(), error, flags, nullptr, counter), kModelFileWriteDone) << error;
}

// Running out of time gives false and does not fail the test, so the caller has to check the
// result.
bool JourneyTest::RunEnded(int milliseconds) {
  return SettleUntil([this] { return app_->mainWindow()->mode == 2; }, milliseconds);
}

// The focus moves before the click, so an edit box being typed in loses it first, in the order of
// a real click.
void JourneyTest::ControlScreenStart(QDialog& screen) const {
  auto* start = Child<QPushButton>(screen, 1);
  start->setFocus(Qt::MouseFocusReason);
  MouseClick(start, start->rect().center());
  StillOpenClose(screen);
}

// The failure is recorded without ending the test, and reject() then closes the dialog, so that a
// modal one does not keep the test waiting.
void JourneyTest::StillOpenClose(QDialog& dialog) const {
  if (SettleUntil([&dialog] { return !dialog.isVisible(); })) return;
  std::string shown;
  for (const std::string& text : MessagesSinceStart()) shown += "\n" + text;
  ADD_FAILURE() << dialog.windowTitle().toStdString() << " stayed open; messages:" << shown;
  dialog.reject();
}

// Selecting everything lets the first key replace the old content. An empty text sends no key, so
// the box then keeps what it held.
void JourneyTest::Type(QWidget& window, int box, const char* text) {
  auto* edit = Child<QLineEdit>(window, box);
  edit->setFocus();
  edit->selectAll();
  // Key by key, as typed: the character's code is its key for these characters.
  for (const QChar c : QString(text)) KeyClick(edit, c.unicode(), Qt::NoModifier, QString(c));
}

// scans must not be empty: the folder searched for the stored file is that of the first scan.
std::filesystem::path JourneyTest::Preprocess(const std::vector<std::filesystem::path>& scans,
                                              const Placements& placements, int scansKept) {
  // Arranged before the key press that opens the screen. The action holds this function's
  // arguments by reference, so it has to run before the function returns.
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans, scansKept);
    // A fatal assertion in ScansOpen returns only from ScansOpen, so it is checked here before
    // anything is stored. The screen is closed in both cases.
    if (!HasFatalFailure()) RunStore(dialog, placements);
    dialog.accept();
  });
  Press('P');
  // Matched by its ending, so the stem may carry more in front of the typed name: "journey" finds
  // "x_journey.abr". Names stored in one folder should therefore not end in one another, as
  // directory order is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(scans.front().parent_path()))
    if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(placements.name))
      return entry.path();
  return {};
}

// The file choice is queued before the Browse click that asks for it. With six scans, scansKept 0
// waits for six and scansKept 4 for four.
void JourneyTest::ScansOpen(CPreprocessDlg& dialog, const std::vector<std::filesystem::path>& scans, int scansKept) {
  std::vector<std::string> chosen;
  for (const std::filesystem::path& scan : scans) chosen.push_back(scan.string());
  answerer_.nextFilesAnswer(chosen);
  const int expected = scansKept > 0 ? scansKept : static_cast<int>(scans.size());
  Child<QPushButton>(dialog, 1217)->click();
  SettleUntil(
      [&] {
        const CellScanData2* run = dialog.Engine().CurrentRun();
        return run != nullptr && run->ScanCount() == expected && !dialog.PlotRunning();
      },
      20000);
  // The wait's result is not used; a read that timed out shows up here. The null check is fatal
  // because the next line dereferences the run.
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr);
  EXPECT_EQ(dialog.Engine().CurrentRun()->ScanCount(), expected);
}

void JourneyTest::StoredRunOpen(CPreprocessDlg& dialog, const std::filesystem::path& stored) {
  answerer_.nextFilesAnswer(std::vector<std::string>{stored.string()});
  Child<QPushButton>(dialog, CPreprocessDlg::kCellDataBrowseButton)->click();
  // An earlier run may still be current right after the click, so a run being present is not
  // enough: the read and the plot must have finished too.
  SettleUntil(
      [&] { return dialog.Engine().CurrentRun() != nullptr && !dialog.ReadUnderWay() && !dialog.PlotRunning(); },
      20000);
  ASSERT_NE(dialog.Engine().CurrentRun(), nullptr) << stored;
}

// The screenshot comes after PlacementsType has waited for the redraw and before the file-name
// dialog opens, so it shows the placements as drawn.
void JourneyTest::RunStore(CPreprocessDlg& dialog, const Placements& placements) {
  Child<QRadioButton>(dialog, placements.equilibrium ? 3316 : 3126)->click();
  Child<QPushButton>(dialog, 3105)->click();  // Skip: no jitter to adjust
  PlacementsType(dialog, placements);
  Screenshot(dialog, std::string("journey_preprocess_") + placements.name + "_" + ScreenName());
  RunFileStore(dialog, placements.name);
}

std::filesystem::path JourneyTest::PreprocessSpeeds(const std::vector<std::filesystem::path>& scans, int scansKept,
                                                    const std::vector<SpeedPlacements>& speeds, const char* fitFrom,
                                                    const char* fitTo, const char* name) {
  const int stages = static_cast<int>(speeds.size());
  WhenShown<CPreprocessDlg>([&](CPreprocessDlg& dialog) {
    ScansOpen(dialog, scans, scansKept);
    ASSERT_FALSE(HasFatalFailure());
    // The loop below takes speeds by stage index, so the scans must give exactly as many speeds as
    // the caller has placements for.
    ASSERT_EQ(dialog.Engine().SpeedStageCount(), stages);
    Child<QRadioButton>(dialog, CPreprocessDlg::kEquilibriumRadio)->click();
    Child<QPushButton>(dialog, CPreprocessDlg::kSkipButton)->click();
    auto* higher = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedHigherButton);
    auto* lower = Child<QPushButton>(dialog, CPreprocessDlg::kSpeedLowerButton);
    // Taken at the first speed and compared at the later ones except the last, where there is no
    // higher speed to go to.
    const QPoint higherAt = higher->pos();
    const auto* allSpeeds = Child<QWidget>(dialog, CPreprocessDlg::kRangeAllSpeedsLabel);
    for (int stage = 0; stage < stages; ++stage) {
      SCOPED_TRACE("speed " + std::to_string(stage + 1));
      EXPECT_EQ(dialog.Engine().speedIndex, stage);
      EXPECT_EQ(lower->isVisible(), stage > 0);
      if (stage + 1 < stages) {
        EXPECT_EQ(higher->pos(), higherAt) << "\"Speed higher\" stays under the mouse";
      }
      EXPECT_TRUE(allSpeeds->isVisible()) << "the range boxes say they hold for every speed";
      std::vector<std::pair<int, const char*>> typed = {{CPreprocessDlg::kMeniscusEdit, speeds[stage].meniscus},
                                                        {CPreprocessDlg::kCellBaseEdit, speeds[stage].base}};
      if (stage == 0) {
        typed.emplace_back(CPreprocessDlg::kFitFromEdit, fitFrom);
        typed.emplace_back(CPreprocessDlg::kFitToEdit, fitTo);
      } else {
        // Compared as numbers, so a box showing "6.00" agrees with a typed "6.0".
        EXPECT_DOUBLE_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kFitFromEdit)->text().toDouble(), std::atof(fitFrom));
        EXPECT_DOUBLE_EQ(Child<QLineEdit>(dialog, CPreprocessDlg::kFitToEdit)->text().toDouble(), std::atof(fitTo));
      }
      for (const auto& [box, text] : typed) {
        Type(dialog, box, text);
        KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
      }
      SettleUntil([&dialog] { return !dialog.PlotRunning(); });  // the placements drawn
      // The last speed has nothing above it: with three speeds the button is clicked after the
      // first and the second only.
      if (stage + 1 == stages) break;
      MouseClick(higher, higher->rect().center());
      // Both conditions are needed: the next pass reads speedIndex and types into boxes that must
      // already belong to the new speed. A wait that timed out is reported by the speedIndex check
      // at the top of that pass.
      SettleUntil([&] { return dialog.Engine().speedIndex == stage + 1 && !dialog.PlotRunning(); }, 5000);
    }
    Screenshot(dialog, std::string("journey_speeds_") + name + "_" + ScreenName());
    RunFileStore(dialog, name);
    dialog.accept();
  });
  Press('P');
  for (const auto& entry : std::filesystem::directory_iterator(scans.front().parent_path()))
    if (entry.path().extension() == ".abr" && entry.path().stem().string().ends_with(name)) return entry.path();
  return {};
}

// Enter finishes each box before the next is typed into; the redraw is awaited once, after the
// last. TypeAndEnter is the variant that waits after a single box.
void JourneyTest::PlacementsType(CPreprocessDlg& dialog, const Placements& placements) {
  const std::pair<int, const char*> typed[] = {
      {1022, placements.meniscus}, {1026, placements.base}, {1204, placements.fitFrom}, {1205, placements.fitTo}};
  for (const auto& [box, text] : typed) {
    Type(dialog, box, text);
    KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
  }
  SettleUntil([&dialog] { return !dialog.PlotRunning(); });  // the placements drawn
}

// The dialog's action is arranged first, because the click on the store button is what brings the
// dialog up. The name is set in one go here, not typed key by key.
void JourneyTest::RunFileStore(CPreprocessDlg& dialog, const char* name) {
  WhenShown<CCellFilenameDlg>([name](CCellFilenameDlg& names) {
    names.findChild<QLineEdit*>("1212")->setText(name);
    ClickOk(names);
  });
  Child<QPushButton>(dialog, 1035)->click();
}

std::vector<std::filesystem::path> JourneyTest::SixScanVelocityRunWrite(const std::filesystem::path& folder) {
  InstrumentAbsorbanceRun velocity;
  velocity.description = "BSA velocity cell 1";
  // Counting from 1 gives the times 900, 1200, 1500, 1800, 2100 and 2400.
  for (int k = 1; k <= 6; ++k) velocity.times.push_back(600 + 300 * k);
  velocity.absorbance = MovingBoundary{};
  std::filesystem::create_directories(folder);
  return InstrumentAbsorbanceScansWrite(folder, velocity);
}

void JourneyTest::TypeAndEnter(CPreprocessDlg& dialog, int box, const char* text) {
  Type(dialog, box, text);
  KeyClick(Child<QLineEdit>(dialog, box), Qt::Key_Return);
  SettleUntil([&] { return !dialog.PlotRunning(); });
}

// The expectation is not fatal, so after a failed read the function still returns and the pointer
// may be null; check it before use. The tags and status the reader fills in are dropped.
std::unique_ptr<CellScanData2> JourneyTest::StoredRunRead(const std::filesystem::path& path) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  EXPECT_EQ(CellDataFileLoad(path.string(), false, false, false, false, tags, run, status, nullptr), kCellReadOk)
      << path;
  return run;
}

}  // namespace brunvel::testing
