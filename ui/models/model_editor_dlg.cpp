// The model editor's main dialog.
#include "ui/models/model_editor_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

#include "core/data/services/prompt_services.h"
#include "platform/help_topics.h"
#include "ui/controls/colour_button.h"
#include "ui/framework/flow_layout.h"
#include "ui/framework/window_fit.h"
#include "ui/models/model_editor_kinetics.h"
#include "ui/models/model_editor_names.h"
#include "ui/models/model_editor_page.h"
#include "ui/models/model_editor_params.h"
#include "ui/models/model_editor_species.h"
#include "ui/models/model_editor_stoich.h"
#include "ui/models/model_list_delegate.h"
#include "util/tracked_files.h"

using namespace brunvel;

namespace {

constexpr COLORREF kNewModelFace = 0xFF0000;  // blue
constexpr COLORREF kNewModelMarked = 0x00FF00;
constexpr COLORREF kNewModelPressed = 0x00FFFF;

QPointer<CModelEditorNewDlg>& OpenEditor() {
  static QPointer<CModelEditorNewDlg> editor;
  return editor;
}

// In the corner of the free area where the editor covers least of the
// screen that opened it (whose model list and parameters its stores change),
// the lower right corner where several cover as little; title bar and frame
// on the free area.
void PlaceCoveringLeastOf(QWidget& editor, const QWidget& starter) {
  const QRect starterFrame = WindowFrameGeometry(starter);
  const auto covered = [&] {
    const QRect overlap = WindowFrameGeometry(editor).intersected(starterFrame);
    return overlap.isEmpty() ? 0LL : static_cast<long long>(overlap.width()) * overlap.height();
  };
  Qt::Corner best = Qt::BottomRightCorner;
  long long least = -1;
  for (Qt::Corner corner : {Qt::BottomRightCorner, Qt::TopRightCorner, Qt::BottomLeftCorner, Qt::TopLeftCorner}) {
    WindowPlaceInCorner(editor, corner, 3);
    if (least < 0 || covered() < least) {
      least = covered();
      best = corner;
    }
  }
  WindowPlaceInCorner(editor, best, 3);
}

}  // namespace

CModelEditorNewDlg::CModelEditorNewDlg(std::string modelDirectory, std::filesystem::path helpFolder, QWidget* starter,
                                       QWidget* parent)
    : QDialog(parent), model_(std::move(modelDirectory)), helpFolder_(std::move(helpFolder)), starter_(starter) {
  setObjectName(QStringLiteral("139"));
  setWindowTitle(QStringLiteral("Model editor"));
  auto* layout = new QVBoxLayout(this);

  // The model list and the buttons wrap onto further lines on a narrow
  // screen rather than run past its edge.
  auto* top = new FlowLayout;
  auto* chooser = new QWidget(this);
  auto* choose = new QVBoxLayout(chooser);
  choose->setContentsMargins(0, 0, 0, 0);
  list_ = PageControl<QComboBox>(this, kModelList);
  list_->setItemDelegate(new ModelListDelegate(list_));
  list_->setMinimumWidth(320);
  choose->addWidget(list_);
  hint_ = PageControl<QLabel>(this, kHintLabel);
  HintGuide();
  choose->addWidget(hint_);
  top->addColumn(chooser);
  // The focus walks from the list through the pages' fields to the buttons,
  // so that no key pressed on the way from the list to the fields lands on
  // EXIT: the pages are made before the buttons, which the focus follows.
  tabs_ = PageControl<QTabWidget>(this, kPagesTab);
  names_ = new CModelEditorNames(model_.working, tabs_);
  species_ = new CModelEditorSpecies(model_.working, tabs_);
  params_ = new CModelEditorParams1(model_.working, tabs_);
  stoich_ = new CModelEditorStoich(model_, tabs_);
  kinetics_ = new CModelEditorKinetics(model_.working, tabs_);
  auto* settings = new QLabel(QStringLiteral("For future expansion"), tabs_);
  settings->setAlignment(Qt::AlignCenter);
  const std::pair<QWidget*, int> pages[] = {{names_, 2401},  {species_, 2404},  {params_, 2345},
                                            {stoich_, 2405}, {kinetics_, 2400}, {settings, 2403}};
  const char* captions[] = {"Naming", "Species", "Molecular parameters", "Reactions", "Kinetic constants", "Settings"};
  for (int t = 0; t < 6; ++t) {
    pages[t].first->setObjectName(QString::number(pages[t].second));
    tabs_->addTab(pages[t].first, QString::fromLatin1(captions[t]));
  }

  auto* store = PageControl<QPushButton>(this, kStoreButton, QStringLiteral("STORE"));
  store->setDefault(true);
  auto* exit = PageControl<QPushButton>(this, kExitButton, QStringLiteral("EXIT"));
  newModel_ = PageControl<CClrButton>(this, kNewModelButton);
  newModel_->setText(QStringLiteral("New\nmodel"));
  auto* copy = PageControl<QPushButton>(this, kCopyButton, QStringLiteral("Copy to\nnew model"));
  auto* remove = PageControl<QPushButton>(this, kDeleteButton, QStringLiteral("Delete this model"));
  auto* purge = PageControl<QPushButton>(this, kPurgeButton, QStringLiteral("Purge model file..."));
  auto* help = PageControl<QPushButton>(this, kHelpButton, QStringLiteral("?"));
  for (QPushButton* button : {store, exit, static_cast<QPushButton*>(newModel_), copy, remove, purge, help}) {
    button->setAutoDefault(false);
    top->addWidget(button);
  }
  store->setDefault(true);

  layout->addLayout(top);
  layout->addWidget(tabs_);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Model file path"), this));
  path_ = PageControl<QLineEdit>(this, kModelFilePathEdit);
  ReadOnlyFieldSet(path_);
  bottom->addWidget(path_);
  layout->addLayout(bottom);

  connect(store, &QPushButton::clicked, this, &CModelEditorNewDlg::OnStore);
  connect(exit, &QPushButton::clicked, this, &CModelEditorNewDlg::OnExit);
  connect(newModel_, &QPushButton::clicked, this, &CModelEditorNewDlg::OnNewModel);
  connect(copy, &QPushButton::clicked, this, &CModelEditorNewDlg::OnCopyToNewModel);
  connect(remove, &QPushButton::clicked, this, &CModelEditorNewDlg::OnDelete);
  connect(purge, &QPushButton::clicked, this, &CModelEditorNewDlg::OnPurge);
  connect(help, &QPushButton::clicked, this, [this] { HelpTopicShow(helpFolder_, HelpTopic::ModelEditor); });
  connect(list_, &QComboBox::activated, this, &CModelEditorNewDlg::OnModelSelected);

  // The pages' news, taken only once the editor has started.
  connect(species_, &CModelEditorSpecies::speciesCountEdited, this, [this](int count) {
    if (!initialized_) return;
    model_.SpeciesCountSet(count);
    PagesFromModel();
  });
  connect(species_, &CModelEditorSpecies::speciesNameEdited, this, [this](int s, const QString& name) {
    if (!initialized_) return;
    model_.SpeciesNameSet(s, name.toStdString());
    stoich_->Show();
    kinetics_->Show();
  });
  connect(species_, &CModelEditorSpecies::componentsReset, this, [this] { PagesFromModel(); });
  connect(stoich_, &CModelEditorStoich::reactionCountEdited, this, [this](int count) {
    if (!initialized_) return;
    model_.ReactionCountSet(count);
    PagesFromModel();
  });
  connect(stoich_, &CModelEditorStoich::reactionChanged, this, [this] {
    if (!initialized_) return;
    kinetics_->Show();
    species_->Show();
  });
  connect(params_, &CModelEditorParams1::tableChanged, this, [this] {
    if (initialized_) species_->Show();
  });
  if (starter_ != nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    model_.starterNotify = [this](int what, int index) { Q_EMIT modelFileChanged(what, index); };
  }
}

CModelEditorNewDlg::~CModelEditorNewDlg() = default;

bool CModelEditorNewDlg::OnInitDialog() {
  newModel_->Attach(kNewModelFace);
  newModel_->ColoursReset();
  if (model_.ModelListFill() != kModelListReady) {
    CoreMessageShow(PromptIcon::Error,
                    "In order to use the older model file without conversion,\nyou will have to use the older version "
                    "of Model editor, v1.77");
    return false;
  }
  path_->setText(QString::fromStdString(model_.Path()));
  ModelListShow();
  model_.Start();
  initialized_ = true;
  ScrollsReset();
  PagesFromModel();
  NewButtonColour(true);
  return true;
}

void CModelEditorNewDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A frame fitted round the editor on a small or scaled screen, as it is
  // shown, links the controls again in the order of the rows, the buttons
  // before the pages: the pages go back after the list, and the editor opens
  // on its list.
  setTabOrder(list_, tabs_);
  list_->setFocus(Qt::OtherFocusReason);
}

CModelEditorNewDlg* CModelEditorNewDlg::OpenFor(QWidget* starter, std::string modelDirectory,
                                                std::filesystem::path helpFolder) {
  QPointer<CModelEditorNewDlg>& open = OpenEditor();
  if (open) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* editor = new CModelEditorNewDlg(std::move(modelDirectory), std::move(helpFolder), starter, starter);
  editor->setWindowFlag(Qt::Window);
  if (!editor->OnInitDialog()) {
    delete editor;
    return nullptr;
  }
  // No wider than its pages need, so that it leaves as much of the starter in
  // sight as it can: Qt would size a window whose rows wrap to two thirds of
  // the screen, and a page with its panel beside its rows may need more.
  const int width = editor->minimumSizeHint().width();
  const int height = editor->hasHeightForWidth() ? editor->heightForWidth(width) : editor->sizeHint().height();
  editor->resize(width, std::max(height, editor->minimumSizeHint().height()));
  WindowPlaceByHand(*editor, [editor, starter] { PlaceCoveringLeastOf(*editor, *starter); });
  editor->show();
  open = editor;
  return editor;
}

void CModelEditorNewDlg::ModelListShow() {
  list_->clear();
  for (const ModelListItem& item : model_.ListItems()) list_->addItem(QString::fromStdString(item.text), item.itemData);
  list_->setCurrentIndex(-1);
  // The drop-down as wide as its widest item.
  int widest = list_->width();
  for (int i = 0; i < list_->count(); ++i)
    widest = std::max(widest, list_->fontMetrics().horizontalAdvance(list_->itemText(i)) + 47);
  list_->view()->setMinimumWidth(widest);
}

void CModelEditorNewDlg::HintGuide() { hint_->setText(QStringLiteral("Choose a model to edit, or click 'New model'")); }

void CModelEditorNewDlg::ScrollsReset() {
  species_->ScrollReset();
  stoich_->ScrollReset();
  kinetics_->ScrollReset();
}

void CModelEditorNewDlg::PagesFromModel() {
  names_->Show();
  if (initialized_) params_->ListFromTable();
  stoich_->Show();
  kinetics_->Show();
  species_->Show();
}

void CModelEditorNewDlg::PagesToModel() {
  // The other pages write each field into the record as it is edited.
  names_->Gather();
}

void CModelEditorNewDlg::NewButtonColour(bool marked) {
  if (!marked) {
    newModel_->ColoursReset();
    return;
  }
  COLORREF text = 0, face = 0, pressedText = 0, pressedFace = 0, disabled = 0;
  newModel_->ColoursGet(text, face, pressedText, pressedFace, disabled);
  newModel_->ColoursSetAll(text, kNewModelMarked, pressedText, kNewModelPressed, disabled);
}

void CModelEditorNewDlg::OnNewModel() {
  HintGuide();
  list_->setCurrentIndex(-1);
  PagesToModel();
  if (model_.NewModelSetup()) ScrollsReset();
  PagesFromModel();
  NewButtonColour(true);
}

void CModelEditorNewDlg::OnModelSelected(int comboIndex) {
  HintGuide();
  const int listIndex = list_->itemData(comboIndex).toInt() / 10;
  PagesToModel();
  if (!model_.ModelSelect(listIndex)) {
    list_->setCurrentIndex(list_->findData(model_.currentIndex * 10));
    return;
  }
  NewButtonColour(false);
  ScrollsReset();
  params_->ListFill();
  PagesFromModel();
  list_->setCurrentIndex(list_->findData(model_.currentIndex * 10));
}

void CModelEditorNewDlg::OnCopyToNewModel() {
  HintGuide();
  PagesToModel();
  model_.CopyToNewModel();
  list_->setCurrentIndex(-1);
  names_->Show();
}

void CModelEditorNewDlg::OnDelete() {
  HintGuide();
  PagesToModel();
  model_.Delete();
  ModelListShow();
  PagesFromModel();
  // The starter may answer with a box of its own (the control screen whose
  // model went): by then this list no longer offers the deleted model.
  model_.StarterNotify(0);
}

void CModelEditorNewDlg::OnPurge() {
  model_.Purge();
  ModelListShow();
  list_->setCurrentIndex(list_->findData(model_.currentIndex * 10));
}

void CModelEditorNewDlg::OnStore() {
  PagesToModel();
  const int before = model_.currentIndex;
  const bool written = model_.StoreAndKeep();
  ModelListShow();
  NewButtonColour(false);
  if (written) {
    // The stored model stays on screen, named in the list, ready to be copied.
    ScrollsReset();
    params_->ListFill();
    list_->setCurrentIndex(list_->findData(model_.currentIndex * 10));
    PagesFromModel();
    // The store says what it did where the user looks: under the list that now names the model.
    hint_->setText(QStringLiteral("Stored \"%1\" in the model file").arg(QString::fromStdString(model_.working.name)));
    return;
  }
  list_->setCurrentIndex(list_->findData(before * 10));
  PagesFromModel();
}

void CModelEditorNewDlg::OnExit() {
  SessionLogWrite(true, "ME: OnExit: this=%X whoStartedUs=%X", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)),
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(starter_)));
  PagesToModel();
  if (!model_.Exit()) {
    PagesFromModel();
    return;
  }
  QDialog::reject();
  // Told here, not on destruction: a starter that closes first destroys the
  // editor with it, and must not be called back while it is being destroyed.
  if (starter_ != nullptr) {
    Q_EMIT closed(model_.currentIndex);
    deleteLater();
  }
}

void CModelEditorNewDlg::reject() { OnExit(); }
