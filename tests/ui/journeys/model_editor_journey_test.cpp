// A new user makes a monomer-dimer model in the model editor from the main
// menu and stores it: the model file in the user's models folder holds the
// model as typed, and the fitting control screen lists it. A model made in
// the editor opened from the control screen leaves the screen on the model
// it shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "models/model_file.h"
#include "models/model_record_io.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/models/model_editor_names.h"
#include "ui/models/model_editor_species.h"
#include "ui/models/model_editor_stoich.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

enum Page { kNaming, kSpecies, kParams, kReactions };

QWidget& PageOf(CModelEditorNewDlg& editor, Page page) {
  editor.Tabs()->setCurrentIndex(page);
  Settle();
  return *editor.Tabs()->widget(page);
}

void CountType(QWidget& page, int box, const char* count) {
  auto* spin = Child<QSpinBox>(page, box);
  spin->setFocus();
  spin->selectAll();
  QTest::keyClicks(spin, count);
}

// The model of that name in the model file, read as the program reads it.
std::unique_ptr<ModelRecord> StoredModel(const fs::path& file, const std::string& name) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return nullptr;
  ModelFileScanResult scan;
  ModelFileScan(100, stream, false, scan);
  auto model = std::make_unique<ModelRecord>();
  const int found = ModelListFind(-1, name, scan.list);
  const bool read = found >= 0 && ModelRecordRead(*model, scan.list[static_cast<size_t>(found)].start, scan.version,
                                                  found + 1, stream) == kModelReadDone;
  std::fclose(stream);
  return read ? std::move(model) : nullptr;
}

class ModelEditorJourney : public JourneyTest {};

TEST_F(ModelEditorJourney, JourneyAMonomerDimerMadeInTheEditorIsStoredAndOffered) {
  ASSERT_TRUE(Start());
  WhenShown<CModelEditorNewDlg>([&](CModelEditorNewDlg& editor) {
    Type(PageOf(editor, kNaming), CModelEditorNames::kNameEdit, "Monomer-dimer");
    Type(PageOf(editor, kNaming), CModelEditorNames::kAlternateNameFirst, "2A = A2");

    QWidget& species = PageOf(editor, kSpecies);
    CountType(species, CModelEditorSpecies::kSpeciesCountSpin, "2");
    Type(species, CModelEditorSpecies::kSpeciesNameFirst, "A");
    Type(species, CModelEditorSpecies::kSpeciesNameFirst + 1, "A2");
    // The monomer's load range, and the limits of its molar mass.
    Type(species, CModelEditorSpecies::kLoadConcLowFirst, "0.01");
    Type(species, CModelEditorSpecies::kLoadConcHighFirst, "2.5");
    Child<QLineEdit>(species, CModelEditorSpecies::kSpeciesNameFirst)->setFocus();
    Type(species, CModelEditorSpecies::kParamLowFirst, "50000");
    Type(species, CModelEditorSpecies::kParamHighFirst, "150000");
    Settle();  // the layout's posted resizes
    // Every number shows whole in its box, and every box in the window.
    for (const int box : {CModelEditorSpecies::kLoadConcLowFirst, CModelEditorSpecies::kLoadConcHighFirst,
                          CModelEditorSpecies::kParamLowFirst, CModelEditorSpecies::kParamHighFirst}) {
      QLineEdit* field = Child<QLineEdit>(species, box);
      EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 8)
          << box << " shows part of " << field->text().toStdString();
      EXPECT_EQ(field->visibleRegion().boundingRect(), field->rect()) << box << " is not wholly in sight";
    }
    Screenshot(editor, "journey_model_editor_species");

    QWidget& reactions = PageOf(editor, kReactions);
    CountType(reactions, CModelEditorStoich::kReactionCountSpin, "1");
    Type(reactions, CModelEditorStoich::kCellFirst, "-2");      // A
    Type(reactions, CModelEditorStoich::kCellFirst + 10, "1");  // A2
    QLineEdit* reaction = Child<QLineEdit>(reactions, CModelEditorStoich::kReactionTextFirst);
    SettleUntil([&] { return reaction->text() == "2A = A2"; });
    EXPECT_EQ(reaction->text(), "2A = A2");
    EXPECT_EQ(reaction->visibleRegion().boundingRect(), reaction->rect()) << "the reaction is not wholly in sight";
    Screenshot(editor, "journey_model_editor_reactions");

    Child<QPushButton>(editor, CModelEditorNewDlg::kStoreButton)->click();  // STORE
    const auto* list = Child<QComboBox>(editor, CModelEditorNewDlg::kModelList);
    SettleUntil([&] { return list->findText("Monomer-dimer") != -1; });
    // The list at the top left shows the model just stored, and the store says so under it.
    EXPECT_EQ(list->currentText(), "Monomer-dimer");
    EXPECT_EQ(Child<QLabel>(editor, CModelEditorNewDlg::kHintLabel)->text(),
              "Stored \"Monomer-dimer\" in the model file");
    Screenshot(editor, "journey_model_editor_stored");

    // "Copy to new model" right after the store copies the stored model, unnamed.
    Child<QPushButton>(editor, CModelEditorNewDlg::kCopyButton)->click();
    Settle();
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kNaming), CModelEditorNames::kNameEdit)->text(), "");
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kSpecies), CModelEditorSpecies::kSpeciesNameFirst + 1)->text(), "A2");
    EXPECT_EQ(Child<QLineEdit>(PageOf(editor, kReactions), CModelEditorStoich::kReactionTextFirst)->text(), "2A = A2");
    EXPECT_EQ(list->currentIndex(), -1);  // the copy is a new model, not yet in the file

    // The one-letter role headings say what they stand for.
    for (const char* role : {"C", "I", "N"}) {
      const QList<QLabel*> labels = PageOf(editor, kSpecies).findChildren<QLabel*>();
      const auto heading = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == role; });
      ASSERT_NE(heading, labels.end()) << role;
      EXPECT_TRUE((*heading)->toolTip().startsWith(QString::fromLatin1(role) + ": ")) << role;
    }
    Child<QPushButton>(editor, CModelEditorNewDlg::kExitButton)->click();  // EXIT
    StillOpenClose(editor);
  });
  Press('M');
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();

  const std::unique_ptr<ModelRecord> model = StoredModel(DataFolder() / "ModelEditor" / kModelFileName, "Monomer-dimer");
  ASSERT_NE(model, nullptr) << "the model file holds the model";
  EXPECT_EQ(model->alternateNames[0], "2A = A2");
  ASSERT_EQ(model->speciesCount, 2);
  EXPECT_EQ(model->speciesNames[0], "A");
  EXPECT_EQ(model->speciesNames[1], "A2");
  ASSERT_EQ(model->reactionCount, 1);
  EXPECT_EQ(model->stoichiometry[0][0], -2);
  EXPECT_EQ(model->stoichiometry[0][1], 1);
  EXPECT_EQ(model->componentCount, 1);
  EXPECT_EQ(model->loadConcentrations[0].rangeLow, 0.01);
  EXPECT_EQ(model->loadConcentrations[0].rangeHigh, 2.5);
  EXPECT_EQ(model->velocityParams.symbols[0], "M");
  EXPECT_EQ(model->velocityParams.rangeLow[0][0], 50000.0);
  EXPECT_EQ(model->velocityParams.rangeHigh[0][0], 150000.0);

  QStringList offered;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    const auto* models = Child<QComboBox>(screen, kModelCombo);
    for (int i = 0; i < models->count(); ++i) offered << models->itemText(i);
    Screenshot(screen, "journey_model_editor_control_screen");
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('F');
  EXPECT_TRUE(offered.contains("Monomer-dimer")) << offered.join(", ").toStdString();
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
}

// A user who has stored models and control files before opens the control
// screen, chooses a model, builds and stores another in the model editor the
// screen opens, and leaves the editor: the Model box shows the model the
// screen uses, its parameters show, and the control file is stored.
TEST_F(ModelEditorJourney, JourneyAModelStoredFromTheControlScreenLeavesTheScreenOnTheModelItShows) {
  ASSERT_TRUE(Start());
  ModelRecord earlier = DimerModelRecord("Dimer");
  earlier.speciesNames[0] = "M", earlier.speciesNames[1] = "D";
  ModelAdd(earlier);
  ModelAdd(IdealSpeciesModelRecord("Ideal"));
  fs::create_directories(DataFolder() / "runs");

  std::string shown, used, speciesShown;
  bool stored = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    ModelChoose(screen, "Dimer");
    ASSERT_NO_FATAL_FAILURE(MonoDimerMakeFromControlScreen(screen, "MonoDimer", false));
    Settle();
    shown = Child<QComboBox>(screen, kModelCombo)->currentText().toStdString();
    used = screen.Model().currentModel().name;
    speciesShown = screen.Record().speciesName[0];
    Screenshot(screen, "journey_model_editor_back_on_the_control_screen");
    Type(screen, CFitParamsDlg::kControlFileNameEdit, (DataFolder() / "runs" / "dimer").c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    stored = fs::is_regular_file(DataFolder() / "runs" / "dimer.abc");
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('F');
  EXPECT_EQ(shown, "Dimer");
  EXPECT_EQ(used, "Dimer") << "the model shown is the model used";
  EXPECT_EQ(speciesShown, "M");
  EXPECT_TRUE(stored);
  for (const std::string& message : MessagesSinceStart())
    EXPECT_EQ(message.find("A model must be chosen"), std::string::npos) << message;
}

}  // namespace
}  // namespace brunvel
