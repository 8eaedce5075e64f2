// The developer-options dialog; labels, texts and the pairs' visibility come
// from developer_options_model.
#include "ui/developer/developer_options_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/data/services/prompt_services.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

// Edits a copy of the developer values in a form, and changes that copy only when OK is pressed.
// The constructor makes the widgets from values and keeps pointers to them in arrays with the same
// indices; OnOK reads the widgets back by those indices, while Cancel leaves values as given. A
// click on an option goes through OnOptionClicked, which asks the model which parameter pairs to
// show and under what labels.
QCheckBox* Box(QWidget* parent, int id, const std::string& text, bool checked) {
  auto* box = new QCheckBox(QString::fromStdString(text), parent);
  box->setObjectName(QString::number(id));
  box->setChecked(checked);
  return box;
}

}  // namespace

CDeveloperOptionsDlg::CDeveloperOptionsDlg(const DeveloperValues& given, QWidget* parent)
    : QDialog(parent), values(given), file_(new QLineEdit(this)) {
  setWindowTitle(QStringLiteral("Developer options: experimental features of Brunvel"));
  // The direction is provisional: it may be switched to one above the other below, once the width
  // of both parts is known.
  auto* columns = new QBoxLayout(QBoxLayout::LeftToRight);

  auto* optionColumn = new QVBoxLayout;
  optionColumn->setSpacing(0);
  for (int n = 1; n <= kDeveloperOptionCount; ++n) {
    QCheckBox* box =
        Box(this, kOptionFirst + n - 1, DeveloperOptionCaption(n), values.options[static_cast<size_t>(n - 1)]);
    options_[static_cast<size_t>(n - 1)] = box;
    optionColumn->addWidget(box);
    // The number is captured by value, so each box keeps its own after the loop has moved on.
    connect(box, &QCheckBox::clicked, this, [this, n] { OnOptionClicked(n); });
  }
  optionColumn->addStretch(1);
  columns->addLayout(optionColumn);

  auto* right = new QVBoxLayout;
  auto* debugGroup = new QGroupBox(QStringLiteral("Debug output to files"), this);
  auto* debugGrid = new QGridLayout(debugGroup);
  debugGrid->setVerticalSpacing(0);
  for (int n = 1; n <= kDebugOutputCount; ++n) {
    QCheckBox* box = Box(debugGroup, kDebugOutputFirst + n - 1, DebugOutputCaption(n),
                         values.debugOutputs[static_cast<size_t>(n - 1)]);
    debugOutputs_[static_cast<size_t>(n - 1)] = box;
    // Fills downwards, 15 boxes to a column: number 15 goes to row 14 of column 0, and number 16
    // to row 0 of column 1.
    debugGrid->addWidget(box, (n - 1) % 15, (n - 1) / 15);
  }
  right->addWidget(debugGroup);

  auto* spareRow = new QHBoxLayout;
  for (int k = 0; k < kSpareFlagCount; ++k) {
    spare_[static_cast<size_t>(k)] =
        Box(this, kSpareFirst + k, "Mod " + std::to_string(k + 1), values.spare[static_cast<size_t>(k)]);
    spareRow->addWidget(spare_[static_cast<size_t>(k)]);
  }
  spareRow->addStretch(1);
  right->addLayout(spareRow);

  auto* paramGrid = new QGridLayout;
  // The label column is as wide as the widest label any option gives it.
  int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Parameter 6"));
  for (int n = 1; n <= kDeveloperOptionCount; ++n) {
    for (const std::string& label : DeveloperParamLabels(n)) {
      labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(QString::fromStdString(label)));
    }
  }
  // Reserving the widest label now keeps the edits from shifting when OnOptionClicked changes the
  // labels.
  paramGrid->setColumnMinimumWidth(0, labelWidth + 8);
  for (int k = 0; k < kDeveloperParamCount; ++k) {
    auto* label = new QLabel(QStringLiteral("Parameter %1").arg(k + 1), this);
    label->setObjectName(QString::number(kParamLabelFirst + k));
    // DeveloperParamText writes the number as text here and DeveloperParamFromText reads it back
    // in OnOK, so a change of format must be made to both.
    auto* edit = new QLineEdit(QString::fromStdString(DeveloperParamText(values.params[static_cast<size_t>(k)])), this);
    edit->setObjectName(QString::number(kParamFirst + k));
    paramLabels_[static_cast<size_t>(k)] = label;
    params_[static_cast<size_t>(k)] = edit;
    paramGrid->addWidget(label, k, 0);
    paramGrid->addWidget(edit, k, 1);
  }
  right->addLayout(paramGrid);

  right->addWidget(new QLabel(QStringLiteral("Choose file (used for options marked [FILE])"), this));
  auto* fileRow = new QHBoxLayout;
  file_->setObjectName(QString::number(kOptionFileEdit));
  // Of the paths only the first has a field; OnOK writes back that one alone.
  file_->setText(QString::fromStdString(values.paths[0]));
  auto* browse = new QToolButton(this);
  browse->setText(QStringLiteral("..."));
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse);
  right->addLayout(fileRow);

  auto* commandRow = new QHBoxLayout;
  auto* show = new QPushButton(QStringLiteral("Show"), this);
  show->setObjectName(QString::number(kShowButton));
  auto* addendum = new QPushButton(QStringLiteral("Addendum"), this);
  addendum->setObjectName(QString::number(kAddendumButton));
  commandRow->addWidget(show);
  commandRow->addWidget(addendum);
  commandRow->addStretch(1);
  right->addLayout(commandRow);

  for (const char* text :
       {"These are options only visible and available to developers. They are features of Brunvel that are "
        "experimental, and therefore should not be relied on without careful checking.",
        "In addition, they may change or be removed in new versions of Brunvel.\nIf you  are not a developer of "
        "Brunvel, you should uncheck all the boxes."}) {
    auto* note = new QLabel(QString::fromUtf8(text), this);
    note->setWordWrap(true);
    right->addWidget(note);
  }
  right->addStretch(1);
  columns->addLayout(right);
  // The options beside the rest where the screen has room for both, else
  // above it (reached by scrolling down), so that nothing scrolls sideways;
  // the allowance is the dialog's frame and margins.
  constexpr int kAllowance = 60;
  // Must follow the filling of both columns, since their minimum sizes come from the widgets in
  // them. With widths of 500 and 450 and a spacing of 6 the sum is 956; adding 60 gives 1016,
  // which fits a screen 1024 wide but is stacked on one 1000 wide.
  const int both = optionColumn->minimumSize().width() + columns->spacing() + right->minimumSize().width();
  if (both + kAllowance > screen()->availableGeometry().width()) columns->setDirection(QBoxLayout::TopToBottom);
  // OK and Cancel in a row of their own below both, kept in sight where the rest scrolls.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The button box creates its own buttons, so they are named here to be found by identifier like
  // the other controls.
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(kOkButton));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(kCancelButton));
  auto* page = new QVBoxLayout(this);
  page->addLayout(columns);
  page->addWidget(buttons);

  connect(show, &QPushButton::clicked, this, &CDeveloperOptionsDlg::OnShowClicked);
  connect(addendum, &QPushButton::clicked, this, &CDeveloperOptionsDlg::OnAddendumClicked);
  connect(browse, &QToolButton::clicked, this, &CDeveloperOptionsDlg::OnBrowse);
  // OK goes through OnOK, which reads the widgets before closing; Cancel goes straight to reject
  // and reads nothing.
  connect(buttons, &QDialogButtonBox::accepted, this, &CDeveloperOptionsDlg::OnOK);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// When the model returns false for a click, the pairs stay as they are. The box has already
// changed state by the time this runs, so isChecked gives the new state.
void CDeveloperOptionsDlg::OnOptionClicked(int n) {
  ParamPairsView view;
  if (!DeveloperOptionClicked(n, options_[static_cast<size_t>(n - 1)]->isChecked(), view)) return;
  for (size_t k = 0; k < paramLabels_.size(); ++k) {
    // An empty label means that the present text stays, but visibility is applied to every pair
    // regardless. Label and edit are shown or hidden together, and a hidden edit keeps its text.
    if (!view.labels[k].empty()) paramLabels_[k]->setText(QString::fromStdString(view.labels[k]));
    paramLabels_[k]->setVisible(view.shown[k]);
    params_[k]->setVisible(view.shown[k]);
  }
}

void CDeveloperOptionsDlg::OnShowClicked() {
  CoreMessageShow(PromptIcon::Information, "This function is no longer in use");
}

void CDeveloperOptionsDlg::OnAddendumClicked() {
  // The editor is an optional callback: if one is set it is run with this dialog as its argument,
  // otherwise a message is shown.
  if (addendumEdit) {
    addendumEdit(this);
    return;
  }
  CoreMessageShow(PromptIcon::Information, "\"Addendum\" is not available yet in this version of Brunvel.");
}

// The dialog is offered the path now in the field. If no path comes back the field stays as it is,
// and values does not change until OK.
void CDeveloperOptionsDlg::OnBrowse() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.fileName = file_->text().toStdString();
  if (const auto path = PromptService::FileDialog(request)) file_->setText(QString::fromStdString(*path));
}

// Copies every widget into values and only then accepts, so that whoever waits for the dialog
// finds the values complete.
void CDeveloperOptionsDlg::OnOK() {
  for (size_t n = 0; n < options_.size(); ++n) values.options[n] = options_[n]->isChecked();
  for (size_t n = 0; n < debugOutputs_.size(); ++n) values.debugOutputs[n] = debugOutputs_[n]->isChecked();
  for (size_t k = 0; k < spare_.size(); ++k) values.spare[k] = spare_[k]->isChecked();
  // Hidden pairs are read too, so hiding a parameter does not lose its value.
  for (size_t k = 0; k < params_.size(); ++k) values.params[k] = DeveloperParamFromText(params_[k]->text().toStdString());
  // The limit counts bytes of UTF-8, so a path with accented letters reaches it with fewer
  // characters than a plain one.
  values.paths[0] = file_->text().toStdString().substr(0, kDeveloperPathLength);
  accept();
}

}  // namespace brunvel
