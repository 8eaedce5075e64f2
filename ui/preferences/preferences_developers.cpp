// The Developers preference page.
#include "ui/preferences/preferences_developers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

Preferences_Developers::Preferences_Developers(QWidget* parent) : CPreferencePage("Developers", parent) {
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
    grid->addWidget(heading, 0, c == 3 ? 3 : c, 1, c == 3 ? 2 * kParams : 1);
  }
  for (int r = 0; r < kRows; ++r) {
    RowControls& row = rows_[r];
    row.enabled = NewCheck(area, 6200 + r, "");
    row.baseName = NewLabel(area, "", 6250 + r);
    row.numbering = Named(new QComboBox(area), 6608 + r);
    grid->addWidget(row.enabled, r + 1, 0);
    grid->addWidget(row.baseName, r + 1, 1);
    grid->addWidget(row.numbering, r + 1, 2);
    for (int k = 0; k < kParams; ++k) {
      row.labels[k] = NewLabel(area, "", 6450 + 50 * k + r);
      row.edits[k] = NewEdit(area, 6300 + 50 * k + r);
      row.edits[k]->setMaximumWidth(90);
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
  for (int k = 0; k < kRows; ++k) debugOutputFiles[k] = set.debugOutputFiles[k];
}

void Preferences_Developers::Store(PreferenceSet& set) const {
  // Only what the page edits goes back, so open outputs stay open.
  for (int k = 0; k < kRows; ++k) {
    DebugOutputFile& target = set.debugOutputFiles[k];
    const DebugOutputFile& source = debugOutputFiles[k];
    target.enabled = source.enabled;
    target.numbering = source.numbering;
    for (int p = 0; p < kParams; ++p) target.params[p] = source.params[p];
  }
}

void Preferences_Developers::OnInitDialog() {
  recordOfRow_.clear();
  for (int k = 0; k < kRows; ++k) {
    if (debugOutputFiles[k].IsInUse()) recordOfRow_.push_back(k);
  }
  for (int r = 0; r < kRows; ++r) {
    RowControls& row = rows_[r];
    const bool shown = r < static_cast<int>(recordOfRow_.size());
    row.enabled->setVisible(shown);
    row.baseName->setVisible(shown);
    row.numbering->setVisible(shown);
    for (int p = 0; p < kParams; ++p) {
      row.labels[p]->setVisible(false);
      row.edits[p]->setVisible(false);
    }
    if (!shown) continue;
    const DebugOutputFile& record = debugOutputFiles[recordOfRow_[static_cast<size_t>(r)]];
    row.enabled->setText(QString::fromStdString(record.description));
    row.enabled->setChecked(record.enabled);
    row.baseName->setText(QString::fromStdString(record.baseFileName));
    row.numbering->clear();
    row.numbering->addItems({"none", "append", "number"});
    row.numbering->setCurrentIndex(record.numbering);
    for (int p = 0; p < kParams; ++p) {
      const DebugOutputParam& param = record.params[p];
      if (param.kind == 0) continue;
      row.labels[p]->setVisible(true);
      row.edits[p]->setVisible(true);
      row.labels[p]->setText(QString::fromStdString(param.name));
      row.labels[p]->setMinimumWidth(row.labels[p]->sizeHint().width());
      TextSet(row.edits[p], param.kind == 1 ? std::to_string(param.intValue) : fmt::sprintf("%f", param.doubleValue));
    }
  }
}

bool Preferences_Developers::OnKillActive() {
  for (size_t r = 0; r < recordOfRow_.size(); ++r) {
    const RowControls& row = rows_[r];
    DebugOutputFile& record = debugOutputFiles[recordOfRow_[r]];
    record.enabled = row.enabled->isChecked();
    record.numbering = row.numbering->currentIndex();
    for (int p = 0; p < kParams; ++p) {
      DebugOutputParam& param = record.params[p];
      const std::string text = TextOf(row.edits[p]).substr(0, 50);
      if (param.kind == 1) param.intValue = DecimalValue(text);
      if (param.kind == 2) param.doubleValue = RealValue(text);
    }
  }
  return true;
}
