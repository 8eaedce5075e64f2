// The cell file name dialog as the user meets it on the second store of a
// session: the remembered suffix is offered, and what the user types replaces it.
#include "ui/preprocessor/cell_filename_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace brunvel {
namespace {

TEST(CellFilenameDlg, TypingReplacesTheRememberedSuffix) {
  CCellFilenameDlg names(CCellFilenameDlg::kCompressChoice, "cell", "20261217", "c08", "abr", "/data/Vel2", false);
  names.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&names));
  auto* suffix = names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kSuffixEdit));
  auto* fileName = names.findChild<QLineEdit*>(QString::number(CCellFilenameDlg::kFileNameEdit));
  ASSERT_EQ(QApplication::focusWidget(), suffix) << "the suffix is where the typing goes";
  QTest::keyClicks(QApplication::focusWidget(), "c04");
  EXPECT_EQ(suffix->text(), "c04");
  EXPECT_EQ(fileName->text(), "20261217_c04.abr");
}

}  // namespace
}  // namespace brunvel
