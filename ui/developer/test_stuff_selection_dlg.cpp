// The developer test selection dialog.
#include "ui/developer/test_stuff_selection_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brunvel {

namespace {

// Offers a list of numbered tests as radio buttons and reports the chosen number; it runs no test
// itself. The constructor builds the entries and preselects the last named one, and OnOK takes the
// final choice from the button group. The caller reads testNumber after the dialog was accepted.
// Cancel leaves a number there too, so the result of exec() has to be checked first.
constexpr const char* kNamedTests[] = {" 1 File locate using regex", " 2 Rich text report test",
                                       " 3 Std dev of moments test", " 4 Scanf of reals test",
                                       " 5 Browse test",            " 6 MessageBoxDlg test"};

}  // namespace

TestStuffSelectionDlg::TestStuffSelectionDlg(QWidget* parent) : QDialog(parent), entries_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("345"));
  setWindowTitle(QStringLiteral("Test stuff selection"));
  auto* layout = new QVBoxLayout(this);
  auto* list = new QGridLayout;
  list->setVerticalSpacing(0);
  for (int i = 0; i < kEntries; ++i) {
    QString text;
    // The array's length decides how many entries are named, so a text added there turns the next
    // unused entry into a named one. At present entries 7 to 40 read "[unused]"; they can still be
    // chosen.
    if (i < static_cast<int>(std::size(kNamedTests))) {
      text = QString::fromUtf8(kNamedTests[i]);
      ++namedTests;
    } else {
      text = QString::asprintf("%d [unused]", i + 1);
    }
    auto* entry = new QRadioButton(text, this);
    entry->setObjectName(QString::number(kEntryFirst + i));
    // The button's id in the group is its 0-based index, which is what OnEntryClicked receives and
    // checkedId returns.
    entries_->addButton(entry, i);
    // Fills columns of 20 from top to bottom: index 25 goes to row 5 of the second column.
    list->addWidget(entry, i % 20, i / 20);
  }
  layout->addLayout(list);
  auto* paramGrid = new QGridLayout;
  for (int k = 0; k < 3; ++k) {
    auto* label = new QLabel(QStringLiteral("Param %1").arg(k + 1), this);
    label->setObjectName(QString::number(kParamLabelFirst + k));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(kParamFirst + k));
    paramLabels_[static_cast<size_t>(k)] = label;
    params_[static_cast<size_t>(k)] = edit;
    paramGrid->addWidget(label, k, 0);
    paramGrid->addWidget(edit, k, 1);
  }
  layout->addLayout(paramGrid);
  auto* buttons = new QDialogButtonBox(this);
  auto* run = buttons->addButton(QStringLiteral("Run selected test"), QDialogButtonBox::AcceptRole);
  run->setObjectName(QString::number(kRunButton));
  run->setDefault(true);
  auto* cancel = buttons->addButton(QStringLiteral("Cancel-don't run any test"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QString::number(kCancelButton));
  layout->addWidget(buttons);

  // With six named tests this selects index 5, which is test 6. The loop above must have finished
  // counting by then.
  selectedIndex = namedTests - 1;
  testNumber = namedTests;
  entries_->button(selectedIndex)->setChecked(true);
  // Called directly because setChecked does not raise idClicked, which answers to clicks only.
  ParametersClear();

  connect(entries_, &QButtonGroup::idClicked, this, &TestStuffSelectionDlg::OnEntryClicked);
  connect(buttons, &QDialogButtonBox::accepted, this, &TestStuffSelectionDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TestStuffSelectionDlg::ParametersClear() {
  for (size_t k = 0; k < params_.size(); ++k) {
    params_[k]->clear();
    params_[k]->setEnabled(false);
    paramLabels_[k]->setEnabled(false);
  }
}

void TestStuffSelectionDlg::OnEntryClicked(int index) {
  selectedIndex = index;
  testNumber = index + 1;
  ParametersClear();
}

void TestStuffSelectionDlg::OnOK() {
  // Reads the group again instead of relying on the last click, so the number matches the button
  // that is checked.
  selectedIndex = entries_->checkedId();
  testNumber = selectedIndex + 1;
  accept();
}

}  // namespace brunvel
