// The Developers preference page.
#include "ui/preferences/preferences_developers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

// Edits the debug output records of the preferences, one grid row for each record in use. The
// constructor makes all the rows with empty texts; Load() then finds the records in use, binds
// their fields to the first rows, replaces form_ and has RowsShow() write the texts and hide the
// rest. Load() must therefore come before OnInitDialog(), and what is later read and stored
// follows the records found by the last Load(). recordOfRow_ links the two numberings, from grid
// row to record index.
Preferences_Developers::Preferences_Developers(QWidget* parent)
    : CPreferencePage("Developers", parent),
      form_(std::make_unique<SettingsForm<PreferenceValues>>(*this, binding_, nullptr)) {
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* area = new QWidget(scroll);
  auto* grid = new QGridLayout(area);
  const char* headings[4] = {"Description", "Filename base", "Numbering", "Parameters"};
  for (int c = 0; c < 4; ++c) {
    QLabel* heading = NewLabel(area, headings[c]);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The last heading spans the label and edit columns of all parameters.
    grid->addWidget(heading, 0, c == 3 ? 3 : c, 1, c == 3 ? 2 * kParams : 1);
  }
  for (int r = 0; r < kRows; ++r) {
    RowControls& row = rows_[r];
    row.enabled = NewCheck(area, kEnabledCheckFirst + r, "");
    row.baseName = NewLabel(area, "", kBaseNameLabelFirst + r);
    row.numbering = Named(new QComboBox(area), kNumberingComboFirst + r);
    // The order matters: Load() binds the position in this list to the record's numbering, so
    // "none" is 0, "append" 1 and "number" 2.
    row.numbering->addItems({"none", "append", "number"});
    grid->addWidget(row.enabled, r + 1, 0);
    grid->addWidget(row.baseName, r + 1, 1);
    grid->addWidget(row.numbering, r + 1, 2);
    for (int k = 0; k < kParams; ++k) {
      // Parameter k of row r is kParameterIdStep * k + r past the first identifier; Load() uses
      // the same sum to bind the edits.
      row.labels[k] = NewLabel(area, "", kParameterLabelFirst + kParameterIdStep * k + r);
      row.edits[k] = NewEdit(area, kParameterEditFirst + kParameterIdStep * k + r);
      row.edits[k]->setMaximumWidth(90);
      // Parameter 0 takes columns 3 and 4, parameter 1 takes 5 and 6, and so on.
      grid->addWidget(row.labels[k], r + 1, 3 + 2 * k);
      grid->addWidget(row.edits[k], r + 1, 4 + 2 * k);
    }
  }
  grid->setRowStretch(kRows + 1, 1);
  grid->setColumnStretch(3 + 2 * kParams, 1);
  scroll->setWidget(area);
  outer->addWidget(scroll);
  setMinimumSize(900, 420);
}

void Preferences_Developers::Load(const PreferenceSet& set) {
  // Only the records in use get rows, so the rows and their binding follow the set.
  recordOfRow_.clear();
  // With records 0, 2 and 5 in use the list becomes 0, 2, 5, so grid row 1 shows record 2.
  for (int k = 0; k < kRows; ++k)
    if (set.debugOutputFiles[k].IsInUse()) recordOfRow_.push_back(k);
  // Starts empty, or a second Load() would add to the bindings of the first.
  binding_ = SettingsBinding<PreferenceValues>();
  for (size_t r = 0; r < recordOfRow_.size(); ++r) {
    const int k = recordOfRow_[r];
    const int row = static_cast<int>(r);
    // The index is captured by value, since the form calls these accessors after the loop has
    // ended.
    auto record = [k](PreferenceValues& p) -> DebugOutputFile& { return p.debugOutputFiles[k]; };
    binding_.Check(
        kEnabledCheckFirst + row, [record](PreferenceValues& p) -> bool& { return record(p).enabled; }, "");
    binding_.Index(
        kNumberingComboFirst + row, [record](PreferenceValues& p) -> int32_t& { return record(p).numbering; }, "");
    for (int n = 0; n < kParams; ++n) {
      const int id = kParameterEditFirst + kParameterIdStep * n + row;
      const int32_t kind = set.debugOutputFiles[k].params[n].kind;
      // Kind 1 is edited as an integer and kind 2 as a real number; for other kinds no edit is
      // bound.
      if (kind == 1)
        binding_.Integer(id, [record, n](PreferenceValues& p) -> int32_t& { return record(p).params[n].intValue; }, "")
            .MaxChars(50);
      if (kind == 2)
        binding_.Real(id, [record, n](PreferenceValues& p) -> double& { return record(p).params[n].doubleValue; }, "")
            .Format("%f")
            .EmptyAs(0.0)
            .MaxChars(50);
    }
  }
  // Made anew once the binding is complete, which also drops the values of an earlier Load().
  form_ = std::make_unique<SettingsForm<PreferenceValues>>(*this, binding_, nullptr);
  form_->Load(set);
  RowsShow(set);
}

void Preferences_Developers::Store(PreferenceSet& set) const {
  // Only what the page edits goes back, so open outputs stay open.
  form_->Store(set);
}

void Preferences_Developers::OnInitDialog() { form_->Fill(); }

void Preferences_Developers::RowsShow(const PreferenceSet& set) {
  for (int r = 0; r < kRows; ++r) {
    RowControls& row = rows_[r];
    const bool shown = r < static_cast<int>(recordOfRow_.size());
    row.enabled->setVisible(shown);
    row.baseName->setVisible(shown);
    row.numbering->setVisible(shown);
    for (int p = 0; p < kParams; ++p) {
      // Hidden first and shown again below where needed, so a parameter from an earlier set does
      // not stay visible.
      row.labels[p]->setVisible(false);
      row.edits[p]->setVisible(false);
    }
    if (!shown) continue;
    const DebugOutputFile& record = set.debugOutputFiles[recordOfRow_[static_cast<size_t>(r)]];
    row.enabled->setText(QString::fromStdString(record.description));
    row.baseName->setText(QString::fromStdString(record.baseFileName));
    for (int p = 0; p < kParams; ++p) {
      const DebugOutputParam& param = record.params[p];
      // Kind 0 marks an unused parameter, whose label and edit stay hidden.
      if (param.kind == 0) continue;
      row.labels[p]->setVisible(true);
      row.edits[p]->setVisible(true);
      row.labels[p]->setText(QString::fromStdString(param.name));
      // Keeps the layout from squeezing the label below the width of its new text.
      row.labels[p]->setMinimumWidth(row.labels[p]->sizeHint().width());
    }
  }
}

bool Preferences_Developers::OnKillActive() { return form_->Take(); }
