// The developer's run comparison dialog of the preprocessor.
#include "ui/preprocessor/preprocessor_test_dlg.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/preprocessor_engine.h"
#include "screens/preprocessor/run_comparison.h"
#include "ui/controls/report_text_window.h"

namespace brunvel {

// Builds a column of four buttons around an engine it holds by reference, so the engine must
// outlive the dialog. Adding a run only raises a flag in that engine; comparing takes whatever
// runs slots 0 and 1 hold at that moment. The result is either a message naming the mismatch or a
// text window with the table.
Preprocessor_TestDlg::Preprocessor_TestDlg(PreprocessorEngine& engine, QWidget* parent)
    : QDialog(parent), engine_(engine) {
  setObjectName("384");
  setWindowTitle("Preprocessor tests (developer only)");
  const auto button = [this](int id, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    return b;
  };
  QPushButton* add = button(kAddRunButton, "Add or replace a 2nd .abr file");
  QPushButton* compare = button(kInterpolateButton, "Interpolate 2nd scan times  to those of 1st");
  QPushButton* ok = button(1, "OK");
  QPushButton* exit = button(2, "Exit");
  auto* layout = new QVBoxLayout(this);
  for (QPushButton* b : {add, compare, ok, exit}) layout->addWidget(b);
  connect(add, &QPushButton::clicked, this, &Preprocessor_TestDlg::OnSecondRunAdd);
  connect(compare, &QPushButton::clicked, this, &Preprocessor_TestDlg::OnCompare);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads no file itself and leaves the dialog open; it only sets the engine's flag.
void Preprocessor_TestDlg::OnSecondRunAdd() { engine_.testRead = true; }

void Preprocessor_TestDlg::OnCompare() {
  const RunComparison result = RunsCompare(engine_.SlotRun(0), engine_.SlotRun(1));
  // A non-empty mismatch text is the sign of failure. Returning here leaves a table from an
  // earlier comparison as it was.
  if (!result.mismatch.empty()) {
    CoreMessageShow(PromptIcon::None, result.mismatch);
    return;
  }
  // The window is created once and used again, so a later match replaces the text instead of
  // opening a second window.
  if (table_ == nullptr) {
    table_ = new RichEditWindow(this);
    table_->setObjectName("comparisonTable");
    table_->setWindowTitle("Preprocessor tests (developer only)");
  }
  table_->richEdit->setFont(table_->font);
  table_->richEdit->setPlainText(QString::fromStdString(result.table));
  table_->show();
}

}  // namespace brunvel
