// A settings form in a small dialog bound to preferences: it fills the
// controls from its copy, refuses an out-of-range value with the binding's
// message and the focus on that control, commits once on OK and leaves the
// owner's settings alone on Cancel.
#include "ui/framework/settings_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

constexpr const char* kScansRefusal = "The number of scans must be in the range 1 - 1000.";

// A dialog of the kind the kit serves: its copy of four of the preferences' simulation
// defaults, committed to the owner's record when OK is accepted.
class RunDefaultsDialog : public QDialog {
 public:
  explicit RunDefaultsDialog(SimulationSettings& owner) : form_(*this, Binding(), PreferencesTable), owner_(owner) {
    auto* layout = new QVBoxLayout(this);
    for (int id : {1393, 5527}) layout->addWidget(Named(new QLineEdit(this), id));
    layout->addWidget(Named(new QCheckBox("Multiwavelength", this), 5568));
    layout->addWidget(Named(new QRadioButton("Interference", this), 1397));
    layout->addWidget(Named(new QRadioButton("Absorbance", this), 1399));
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form_.Load(owner_);
    form_.Fill();
  }

  void accept() override {
    if (!form_.Take()) return;
    form_.Store(owner_);
    ++commits;
    QDialog::accept();
  }

  void Click(QDialogButtonBox::StandardButton which) { buttons_->button(which)->click(); }
  template <class Control>
  Control* Find(int id) const {
    return findChild<Control*>(QString::number(id));
  }

  int commits = 0;

 private:
  static QWidget* Named(QWidget* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
  }
  static const SettingsBinding<SimulationSettings>& Binding() {
    static const SettingsBinding<SimulationSettings> binding = [] {
      using S = SimulationSettings;
      SettingsBinding<S> b;
      b.Integer(1393, &S::totalScans, "simDefTotScans").Range(1, 1000, kScansRefusal);
      b.Real(5527, &S::speed, "simDefSpeed").Digits(5);
      b.Check(5568, &S::multiWavelength, "simDefMWL");
      b.Choice({1397, 1399}, &S::optics, "simDefOptics");
      return b;
    }();
    return binding;
  }

  SettingsForm<SimulationSettings> form_;
  SimulationSettings& owner_;
  QDialogButtonBox* buttons_ = nullptr;
};

class SettingsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    PromptService::SetAnswerer(&answerer_);
    owner_.totalScans = 50;
    owner_.speed = 40000;
    owner_.multiWavelength = true;
    owner_.optics = 1;
    owner_.nOutputGridPts = 777;  // not bound: never touched
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  void ExpectOwnerAsBefore() const {
    EXPECT_EQ(owner_.totalScans, 50);
    EXPECT_EQ(owner_.speed, 40000.0);
    EXPECT_TRUE(owner_.multiWavelength);
    EXPECT_EQ(owner_.optics, 1);
    EXPECT_EQ(owner_.nOutputGridPts, 777);
  }

  testing::ScriptedAnswerer answerer_;
  SimulationSettings owner_;
};

TEST_F(SettingsFormTest, OkRefusesAnOutOfRangeValueThenCommitsOnce) {
  RunDefaultsDialog dialog(owner_);
  dialog.show();
  auto* scans = dialog.Find<QLineEdit>(1393);
  EXPECT_EQ(scans->text(), "50");
  EXPECT_EQ(dialog.Find<QLineEdit>(5527)->text(), "40000");
  EXPECT_TRUE(dialog.Find<QCheckBox>(5568)->isChecked());
  EXPECT_TRUE(dialog.Find<QRadioButton>(1399)->isChecked());

  scans->setText("5000");
  dialog.Find<QLineEdit>(5527)->setText("45000");
  dialog.Find<QRadioButton>(1397)->setChecked(true);
  dialog.Click(QDialogButtonBox::Ok);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, kScansRefusal);
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Warning);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.focusWidget(), scans);
  EXPECT_EQ(scans->selectedText(), "5000");
  EXPECT_EQ(dialog.commits, 0);
  ExpectOwnerAsBefore();  // the valid speed and optics wait for the whole form

  scans->setText("120");
  dialog.Click(QDialogButtonBox::Ok);
  EXPECT_EQ(answerer_.messages().size(), 1u);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.commits, 1);
  EXPECT_EQ(owner_.totalScans, 120);
  EXPECT_EQ(owner_.speed, 45000.0);
  EXPECT_TRUE(owner_.multiWavelength);
  EXPECT_EQ(owner_.optics, 0);
  EXPECT_EQ(owner_.nOutputGridPts, 777);
}

TEST_F(SettingsFormTest, CancelLeavesTheSettingsUntouched) {
  RunDefaultsDialog dialog(owner_);
  dialog.show();
  dialog.Find<QLineEdit>(1393)->setText("200");
  dialog.Find<QCheckBox>(5568)->setChecked(false);
  dialog.Click(QDialogButtonBox::Cancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.commits, 0);
  EXPECT_TRUE(answerer_.messages().empty());
  ExpectOwnerAsBefore();
}

}  // namespace
}  // namespace brunvel
