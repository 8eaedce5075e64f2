// The core's spectrum-file entry as the files layer installs it: the reader's
// records in file order, and the wavelengths of a table left as they were when the file cannot open.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(SpectrumFileService, ReadsInFileOrderAndKeepsTheWavelengthsOnAFailedOpen) {
  testing::ScopedTable<RunDataServices> saved(runDataServices());
  InstallRunDataServices();
  testing::TempDir dir;
  std::ofstream(dir / "s.txt") << "// species\n281.04 0.95\n280.0 1.5\n";
  std::array<KEYEDVALUE, 2500> table{};
  table[0] = {123456.0, 789};
  int32_t count = 0;
  int32_t lowest = 0;
  const auto& read = runDataServices().spectrumFileRead;
  ASSERT_TRUE(read);
  ASSERT_EQ(read((dir / "s.txt").string(), count, table, lowest), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(lowest, 2800);
  EXPECT_EQ(table[0].KEY, 2810);
  EXPECT_EQ(table[0].VALUE, 0.95);
  EXPECT_EQ(table[1].KEY, 2800);

  table[0] = {123456.0, 789};
  EXPECT_NE(read((dir / "none.txt").string(), count, table, lowest), 0);
  EXPECT_EQ(table[0].KEY, 789);  // the failure trace shows a wavelength the reader never wrote
}

}  // namespace
}  // namespace brunvel
