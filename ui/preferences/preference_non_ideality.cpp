// The non-ideality limits page.
#include "ui/preferences/preference_non_ideality.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/preferences/page_controls.h"
#include "config/preference_set.h"
#include "util/value_text_formats.h"

using namespace brunvel;
using namespace brunvel::pages;

// Edits two limits per species in a grid whose row i stands for entry i of speciesNames, minSRatio
// and maxDRatio. The constructor sets the limits to NO_VALUE, OnInitDialog writes the arrays into
// the cells through GridFill, and OnKillActive reads them back through LimitsRead. The species
// must not change between those two steps, or limits would end up with the wrong species.
CPreferenceNonIdeality::CPreferenceNonIdeality(QWidget* parent) : CPropertyPage("Non-ideality", parent) {
  std::fill(std::begin(minSRatio), std::end(minSRatio), NO_VALUE);
  std::fill(std::begin(maxDRatio), std::end(maxDRatio), NO_VALUE);
  auto* layout = new QVBoxLayout(this);
  instructions_ = NewLabel(this, "", kInstructionsLabel);
  instructions_->setWordWrap(true);
  grid_ = Named(new QTableWidget(this), kGrid);
  QFont gridFont = grid_->font();
  gridFont.setPointSize(10);
  grid_->setFont(gridFont);
  grid_->verticalHeader()->hide();
  layout->addWidget(instructions_);
  layout->addWidget(grid_, 1);
}

// Bounds each loop over the limit arrays, which hold 96 entries: with 100 names, the first 96 get
// a row and the rest are left out.
int CPreferenceNonIdeality::SpeciesCount() const {
  return std::min(static_cast<int>(speciesNames.size()), kMaxSpecies);
}

void CPreferenceNonIdeality::OnInitDialog() {
  std::string text =
      " The values are limits of the ratios between actual\n concentration-dependent non-ideal and the ideal "
      "values.\n\n Leave blank for no limit.\n Also, see \"Base conc params\" on the Claverie tab.";
  // The flag is looked up each time the page is initialised, so the note follows the current
  // developer mode.
  if (thePreferences.developerMode)
    text +=
        "\n\n Note for developers: This replaces former DO 008.\n The numeric value will also be different, as here "
        "you are\n specifying the minimum or maximum ratio of the non-ideal\n value to the ideal, not eta=1-D/Do as "
        "before.";
  instructions_->setText(QString::fromStdString(text));
  GridFill();
}

void CPreferenceNonIdeality::GridFill() {
  // clear() also removes the headings, which is why they are made again on each fill.
  grid_->clear();
  grid_->setColumnCount(4);
  grid_->setRowCount(SpeciesCount());
  QFont bold = grid_->font();
  bold.setWeight(QFont::Bold);
  const char* headings[4] = {"#", "Species name", "Min s/so", "Max D/Do"};
  for (int c = 0; c < 4; ++c) {
    auto* heading = new QTableWidgetItem(headings[c]);
    heading->setFont(bold);
    heading->setBackground(QColorOf(GridHeaderColour()));
    grid_->setHorizontalHeaderItem(c, heading);
  }
  for (int i = 0; i < SpeciesCount(); ++i) {
    const std::string cells[4] = {std::to_string(i + 1), speciesNames[static_cast<size_t>(i)],
                                  DoubleTextCompact6(minSRatio[i]), DoubleTextCompact6(maxDRatio[i])};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
      // The number and the name are for reading only; just the two limit columns accept typing.
      if (c < 2) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        item->setBackground(QColorOf(ReadOnlyBackColour()));
      }
      grid_->setItem(i, c, item);
    }
  }
  // Wide enough for a value such as 1.23456789E+99.
  const int valueWidth = grid_->fontMetrics().horizontalAdvance("1.23456789E+99") + 12;
  grid_->resizeColumnsToContents();
  // The fixed width is a minimum, so a wider heading or value keeps the width it was given above.
  for (int c = 2; c < 4; ++c) grid_->setColumnWidth(c, std::max(grid_->columnWidth(c), valueWidth));
}

// A cell without an item counts as empty, so GridFill must have run first or the limits would be
// overwritten as blank. Entries past SpeciesCount keep their values.
void CPreferenceNonIdeality::LimitsRead() {
  for (int i = 0; i < SpeciesCount(); ++i) {
    const QTableWidgetItem* minimum = grid_->item(i, 2);
    const QTableWidgetItem* maximum = grid_->item(i, 3);
    minSRatio[i] = TextToDouble(minimum != nullptr ? minimum->text().toStdString() : std::string());
    maxDRatio[i] = TextToDouble(maximum != nullptr ? maximum->text().toStdString() : std::string());
  }
}

// Nothing typed in the grid can make this page refuse to close.
bool CPreferenceNonIdeality::OnKillActive() {
  LimitsRead();
  return true;
}
