// A settings form in a small dialog bound to preferences: it fills the
// controls from its copy, refuses an out-of-range value with the binding's
// message and the focus on that control, commits once on OK and leaves the
// owner's settings alone on Cancel. A form over radio groups that may show no
// choice, a switched edit, check boxes as places, a combo box and values
// replaced with notices.
#include "ui/framework/settings_form.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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

// Drives SettingsForm through two bindings, one behind a dialog that commits to its owner's record
// and one behind a plain panel whose results are read from the form itself. Load copies settings
// into the form, Fill writes that copy to the controls, Take checks the controls and brings their
// values back into the copy, and Store passes it to the owner. The dialog calls Store only after
// Take succeeds, which makes a commit all or nothing. Refusals and notices go to a scripted
// answerer, so the tests count messages instead of closing boxes.
constexpr const char* kScansRefusal = "The number of scans must be in the range 1 - 1000.";

// A dialog of the kind the kit serves: its copy of four of the preferences' simulation
// defaults, committed to the owner's record when OK is accepted.
class RunDefaultsDialog : public QDialog {
 public:
  enum ControlId : int {
    kTotalScansEdit = 1393,
    kInterferenceRadio = 1397,
    kAbsorbanceRadio = 1399,
    kSpeedEdit = 5527,
    kMultiwavelengthCheck = 5568,
  };

  explicit RunDefaultsDialog(SimulationSettings& owner) : form_(*this, Binding(), PreferencesTable), owner_(owner) {
    auto* layout = new QVBoxLayout(this);
    for (int id : {kTotalScansEdit, kSpeedEdit}) layout->addWidget(Named(new QLineEdit(this), id));
    layout->addWidget(Named(new QCheckBox("Multiwavelength", this), kMultiwavelengthCheck));
    // The two radio buttons share the dialog as parent, which is enough for Qt to make them
    // exclusive without a button group.
    layout->addWidget(Named(new QRadioButton("Interference", this), kInterferenceRadio));
    layout->addWidget(Named(new QRadioButton("Absorbance", this), kAbsorbanceRadio));
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons_);
    // accept is virtual, so connecting to &QDialog::accept still runs the override below, with its
    // check and commit.
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Fill writes into the controls, so it has to follow their creation and naming above.
    form_.Load(owner_);
    form_.Fill();
  }

  // When Take refuses, returning before QDialog::accept keeps the dialog open and the owner's
  // record unchanged.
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
    // The decimal id as object name is the only mark that links a control to its entry in the
    // binding; Find searches by the same name.
    control->setObjectName(QString::number(id));
    return control;
  }
  static const SettingsBinding<SimulationSettings>& Binding() {
    // Built once, on the first call, and shared by later dialogs; being static, it outlives the
    // forms that use it.
    static const SettingsBinding<SimulationSettings> binding = [] {
      using S = SimulationSettings;
      SettingsBinding<S> b;
      b.Integer(kTotalScansEdit, &S::totalScans, "simDefTotScans").Range(1, 1000, kScansRefusal);
      b.Real(kSpeedEdit, &S::speed, "simDefSpeed").Digits(5);
      b.Check(kMultiwavelengthCheck, &S::multiWavelength, "simDefMWL");
      // The position in the list is the stored value: optics 1 checks Absorbance, and choosing
      // Interference stores 0.
      b.Choice({kInterferenceRadio, kAbsorbanceRadio}, &S::optics, "simDefOptics");
      return b;
    }();
    return binding;
  }

  SettingsForm<SimulationSettings> form_;
  // A reference, so the owner's record must outlive the dialog.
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
  // The service was given a pointer to a member of this fixture, so it is cleared before the
  // fixture is destroyed.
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
  auto* scans = dialog.Find<QLineEdit>(RunDefaultsDialog::kTotalScansEdit);
  EXPECT_EQ(scans->text(), "50");
  EXPECT_EQ(dialog.Find<QLineEdit>(RunDefaultsDialog::kSpeedEdit)->text(), "40000");
  EXPECT_TRUE(dialog.Find<QCheckBox>(RunDefaultsDialog::kMultiwavelengthCheck)->isChecked());
  EXPECT_TRUE(dialog.Find<QRadioButton>(RunDefaultsDialog::kAbsorbanceRadio)->isChecked());

  // Only the scans value is out of range. The speed and optics edits are valid, so they would show
  // up in the owner if values were committed one by one.
  scans->setText("5000");
  dialog.Find<QLineEdit>(RunDefaultsDialog::kSpeedEdit)->setText("45000");
  dialog.Find<QRadioButton>(RunDefaultsDialog::kInterferenceRadio)->setChecked(true);
  dialog.Click(QDialogButtonBox::Ok);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, kScansRefusal);
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Warning);
  EXPECT_TRUE(dialog.isVisible());
  // The dialog's focusWidget is asked rather than the edit's hasFocus, which would also need the
  // window to be active.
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
  dialog.Find<QLineEdit>(RunDefaultsDialog::kTotalScansEdit)->setText("200");
  dialog.Find<QCheckBox>(RunDefaultsDialog::kMultiwavelengthCheck)->setChecked(false);
  // Cancel goes to reject, which calls neither Take nor Store, so the edits are dropped without a
  // check or a message.
  dialog.Click(QDialogButtonBox::Cancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.commits, 0);
  EXPECT_TRUE(answerer_.messages().empty());
  ExpectOwnerAsBefore();
}

struct ViewSettings {
  int32_t units = 1;
  bool switchedOn = true;
  double tolerance = 4.0;
  int32_t curves = 0;
  int32_t numbering = 0;
  int32_t speed = 0;
  int32_t scans = 0;
  int32_t grid = 500;
};

const SettingsBinding<ViewSettings>& ViewBinding() {
  static const SettingsBinding<ViewSettings> binding = [] {
    using V = ViewSettings;
    SettingsBinding<V> b;
    // Codes replaces list positions as stored values: button 1 stands for 1 and button 2 for 0. A
    // member of 2 matches neither, and the test expects it to stay 2 when no button is chosen.
    b.Choice({1, 2}, &V::units, "").Codes({1, 0}).Otherwise(-1);
    b.Check(3, &V::switchedOn, "");
    // While check box 3 is off, the text in edit 4 is ignored: the test types 9 and the tolerance
    // stays 4.0.
    b.Real(4, &V::tolerance, "").SwitchedBy(3);
    // Each box is one binary place, with box 5 worth 1 and box 6 worth 2. A value of 2 checks only
    // box 6, and both boxes together give 3.
    b.Flags({5, 6}, &V::curves, "");
    b.Index(7, &V::numbering, "");
    // Unlike Range, Fallback does not refuse: a value outside 1 to 1000 is replaced by 100 and the
    // notice is given, so Take can still succeed.
    b.Integer(8, &V::speed, "").Fallback(1, 1000, 100, "speed set to 100");
    b.Integer(9, &V::scans, "").Fallback(1, 99, 30, "scans set to 30");
    // AsError changes the icon of the refusal from the Warning seen in the dialog test to Error.
    b.Integer(10, &V::grid, "").Range(100, 1000, "grid 100 - 1000").AsError();
    return b;
  }();
  return binding;
}

class ViewPanel : public QWidget {
 public:
  ViewPanel() : form(*this, ViewBinding(), nullptr) {
    auto* layout = new QVBoxLayout(this);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so showing no
    // choice here is a case the form has to handle specially.
    auto* group = new QButtonGroup(this);
    for (int id : {1, 2}) {
      auto* radio = Named(new QRadioButton(this), id);
      group->addButton(radio);
      layout->addWidget(radio);
    }
    for (int id : {3, 5, 6}) layout->addWidget(Named(new QCheckBox(this), id));
    auto* combo = Named(new QComboBox(this), 7);
    combo->addItems({"none", "append", "number"});
    layout->addWidget(combo);
    for (int id : {4, 8, 9, 10}) layout->addWidget(Named(new QLineEdit(this), id));
  }
  template <class Control>
  Control* Find(int id) const {
    return findChild<Control*>(QString::number(id));
  }

  SettingsForm<ViewSettings> form;

 private:
  // Returns the control's own type, so that the caller can go on to use addButton or addItems.
  template <class Control>
  static Control* Named(Control* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
  }
};

TEST_F(SettingsFormTest, GroupsWithoutAChoiceSwitchedEditsPlacesCombosAndNotices) {
  ViewPanel panel;
  panel.show();
  // Nothing has been loaded yet, so this shows the defaults of ViewSettings: units 1 and tolerance
  // 4.
  panel.form.Fill();
  EXPECT_TRUE(panel.Find<QRadioButton>(1)->isChecked());
  EXPECT_EQ(panel.Find<QLineEdit>(4)->text(), "4");

  // A value that no button stands for clears the exclusive group; a switch
  // that is off blanks its edit and keeps its member.
  ViewSettings shown;
  shown.units = 2;
  shown.switchedOn = false;
  shown.curves = 2;
  shown.numbering = 2;
  panel.form.Load(shown);
  panel.form.Fill();
  EXPECT_FALSE(panel.Find<QRadioButton>(1)->isChecked());
  EXPECT_FALSE(panel.Find<QRadioButton>(2)->isChecked());
  EXPECT_EQ(panel.Find<QLineEdit>(4)->text(), "");
  EXPECT_FALSE(panel.Find<QCheckBox>(5)->isChecked());
  EXPECT_TRUE(panel.Find<QCheckBox>(6)->isChecked());
  EXPECT_EQ(panel.Find<QComboBox>(7)->currentText(), "number");

  panel.Find<QLineEdit>(4)->setText("9");
  panel.Find<QCheckBox>(5)->setChecked(true);
  panel.Find<QComboBox>(7)->setCurrentIndex(1);
  panel.Find<QLineEdit>(8)->setText("0");
  panel.Find<QLineEdit>(9)->setText("100");
  panel.Find<QLineEdit>(10)->setText("2000");
  // Edits 8 and 9 also hold values out of range and come earlier in the binding, yet only the
  // refusal for 10 is reported. Replacements and their notices wait until no field is refused.
  EXPECT_FALSE(panel.form.Take());
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "grid 100 - 1000");
  EXPECT_EQ(answerer_.messages()[0].icon, PromptIcon::Error);
  EXPECT_EQ(panel.form.settings().speed, 0) << "nothing is taken before the refusal is mended";

  panel.Find<QLineEdit>(10)->setText("200");
  EXPECT_TRUE(panel.form.Take());
  // One refusal from the first Take plus two notices from this one, in the order of the binding.
  // The 100 in edit 9 is just past its upper limit of 99, so it becomes 30.
  ASSERT_EQ(answerer_.messages().size(), 3u);
  EXPECT_EQ(answerer_.messages()[1].text, "speed set to 100");
  EXPECT_EQ(answerer_.messages()[2].text, "scans set to 30");
  EXPECT_EQ(answerer_.messages()[2].icon, PromptIcon::Warning);
  const ViewSettings& taken = panel.form.settings();
  EXPECT_EQ(taken.units, 2) << "no button chosen keeps a coded value";
  EXPECT_EQ(taken.tolerance, 4.0);
  EXPECT_EQ(taken.curves, 3);
  EXPECT_EQ(taken.numbering, 1);
  EXPECT_EQ(taken.speed, 100);
  EXPECT_EQ(taken.scans, 30);
  EXPECT_EQ(taken.grid, 200);
}

}  // namespace
}  // namespace brunvel
