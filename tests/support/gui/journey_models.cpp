// The model editor's road of a journey.
#include "tests/support/gui/journey_models.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

#include "models/model_file.h"
#include "models/model_record_io.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/models/model_editor_names.h"
#include "ui/models/model_editor_species.h"
#include "ui/models/model_editor_stoich.h"

namespace brunvel::testing {

// Drives the model editor through its own widgets to store a monomer-dimer model, and reads stored
// models back straight from the model file. MonoDimerMake needs an editor that is already open;
// MonoDimerMakeFromControlScreen opens one, passes it on and leaves it again. StoredModel touches
// no window, so it can check what was written independently of what the editor shows. Within the
// editor, each count is typed before the names or cells that depend on it.
void MonoDimerMake(CModelEditorNewDlg& editor, const char* name, bool kinetic,
                   const std::function<void(QWidget& speciesPage)>& onSpecies) {
  QTabWidget& tabs = *editor.Tabs();
  const auto page = [&](int index) -> QWidget& {
    tabs.setCurrentIndex(index);
    Settle();
    return *tabs.widget(index);
  };
  const auto count = [](QWidget& on, int box, const char* value) {
    // Selecting the old text makes the typed digits replace it: without that, typing 2 into a box
    // holding 1 would give 12 or 21.
    auto* spin = Child<QSpinBox>(on, box);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, value);
  };
  JourneyTest::Type(page(0), CModelEditorNames::kNameEdit, name);
  QWidget& species = page(1);
  count(species, CModelEditorSpecies::kSpeciesCountSpin, "2");
  JourneyTest::Type(species, CModelEditorSpecies::kSpeciesNameFirst, "A");
  JourneyTest::Type(species, CModelEditorSpecies::kSpeciesNameFirst + 1, "B");
  if (onSpecies) {
    JourneyTest::Type(species, CModelEditorSpecies::kSpeciesNameFirst, "A");  // A the current species again
    onSpecies(species);
  }
  QWidget& reactions = page(3);
  count(reactions, CModelEditorStoich::kReactionCountSpin, "1");
  JourneyTest::Type(reactions, CModelEditorStoich::kCellFirst, "-2");
  // B's cell lies ten control ids after A's in the same reaction; -2 and 1 together mean two A are
  // used up for one B.
  JourneyTest::Type(reactions, CModelEditorStoich::kCellFirst + 10, "1");
  auto* box = Child<QCheckBox>(reactions, CModelEditorStoich::kKineticCheck);
  // A click toggles the box, so it is clicked only when its state differs from the one wanted.
  if (box->isChecked() != kinetic) box->click();
  Settle();
  EXPECT_EQ(box->isChecked(), kinetic);
  Child<QPushButton>(editor, CModelEditorNewDlg::kStoreButton)->click();  // STORE
  const auto* list = Child<QComboBox>(editor, CModelEditorNewDlg::kModelList);
  SettleUntil([&] { return list->findText(name) != -1; });
  EXPECT_NE(list->findText(name), -1) << name << " is stored";
}

void MonoDimerMakeFromControlScreen(CFitParamsDlg& screen, const char* name, bool kinetic) {
  Child<QPushButton>(screen, CFitParamsDlg::kModelEditorButton)->click();
  // The editor deletes itself once it is left: the guard reads null then.
  QPointer<CModelEditorNewDlg> editor;
  SettleUntil([&] {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* found = qobject_cast<CModelEditorNewDlg*>(window); found && found->isVisible()) editor = found;
    return editor != nullptr;
  });
  // A failed assertion returns here, so the null editor is not dereferenced below.
  ASSERT_FALSE(editor.isNull()) << "the model editor opens";
  MonoDimerMake(*editor, name, kinetic);
  Child<QPushButton>(*editor, CModelEditorNewDlg::kExitButton)->click();  // EXIT
  SettleUntil([&] { return !editor || !editor->isVisible(); });
}

std::unique_ptr<ModelRecord> StoredModel(const std::filesystem::path& file, const std::string& name) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return nullptr;
  ModelFileScanResult scan;
  ModelFileScan(100, stream, false, scan);
  auto model = std::make_unique<ModelRecord>();
  // The index found counts from 0 while the read takes a number counting from 1, so the first
  // model has index 0 and number 1. A negative index means no such name, and the check on it keeps
  // the list from being indexed.
  const int found = ModelListFind(-1, name, scan.list);
  const bool read = found >= 0 && ModelRecordRead(*model, scan.list[static_cast<size_t>(found)].start, scan.version,
                                                  found + 1, stream) == kModelReadDone;
  std::fclose(stream);
  // The move has to be written out: a conditional expression does not move a local by itself, and
  // a unique_ptr cannot be copied.
  return read ? std::move(model) : nullptr;
}

}  // namespace brunvel::testing
