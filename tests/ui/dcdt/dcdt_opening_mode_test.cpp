// The dc/dt screen opens in the mode the preferences give (dc/dt or Wide
// distribution), whatever mode the screen was left in: the mode chosen on the
// screen holds for that visit only.
#include <QRadioButton>

#include "tests/ui/dcdt/dcdt_dlg_fixture.h"

namespace brunvel::testing {
namespace {

TEST_F(DcdtDlgTest, TheScreenOpensInThePreferencesModeWhateverTheLastVisitChose) {
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "Wide distribution preferred" : "dc/dt preferred");
    thePreferences.plotOptions.dcdtDoWide = wide;
    {
      CdcdtDlg visit(&profile_);
      visit.show();
      EXPECT_EQ(Child<QRadioButton>(visit, CdcdtDlg::kWideDistributionRadio)->isChecked(), wide);
      ModeChoose(visit, !wide);
      visit.reject();
    }
    CdcdtDlg next(&profile_);
    next.show();
    EXPECT_EQ(Child<QRadioButton>(next, CdcdtDlg::kWideDistributionRadio)->isChecked(), wide);
    EXPECT_EQ(Child<QRadioButton>(next, CdcdtDlg::kDcdtRadio)->isChecked(), !wide);
    EXPECT_EQ(thePreferences.plotOptions.dcdtDoWide, wide);
    next.reject();
  }
}

}  // namespace
}  // namespace brunvel::testing
