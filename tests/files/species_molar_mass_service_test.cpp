// The run-data services give the core the molar mass of a fit's species from
// its parameters, which the display conversion of parameter values uses.
#include <gtest/gtest.h>

#include <vector>

#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

using namespace COMMON_PARAMETERS;

TEST(SpeciesMolarMassService, InstalledServiceFollowsTheSvedbergRelation) {
  const testing::ScopedTable<RunDataServices> table(runDataServices());
  InstallRunDataServices();
  ASSERT_TRUE(runDataServices().speciesMolarMass);

  // Species 1: s = 4.4 S, D = 5.9e-7 cm2/s, vbar = 0.735 mL/g; run 1 at 293.15 K, rho 0.9982 g/mL.
  const std::vector<std::pair<int32_t, int32_t>> keys = {{30, 1}, {20, 1}, {5, 1}, {1, 1001}, {3, 1001}, {7, 1001}};
  const std::vector<double> values = {4.4e-13, 5.9e-7, 0.735, 293.15, 0.9982, 2e-6};
  ASSERT_EQ(PARAMETERS_ALLOCATE(static_cast<int32_t>(keys.size())), 0);
  for (size_t i = 0; i < keys.size(); ++i) {
    PARAMTABLE(static_cast<int64_t>(i + 1)).PTYPE = keys[i].first;
    PARAMTABLE(static_cast<int64_t>(i + 1)).ID = keys[i].second;
    PARAMTABLE(static_cast<int64_t>(i + 1)).BESTVALUE0 = values[i];
  }
  NPARAMTABLE = static_cast<int32_t>(keys.size());
  MODELINFO::MODEL.PARPERSPECIES = 0;

  const double expected = 4.4e-13 * 8.314472e7 * 293.15 / (5.9e-7 * (1 - 0.735 * 0.9982));
  EXPECT_NEAR(runDataServices().speciesMolarMass(1, 1), expected, 1e-12 * expected);

  // A loading concentration in mol/L shown in g/L: multiplied by the molar mass.
  PARAMTABLE(6).PARAMCONVERT = 17652 + 1;
  const double x[] = {0, 0, 0, 0, 0, 2e-6};
  EXPECT_NEAR(PARAMVECTOR_VALUE(ArrayView<const double, 1>(x, 6), 6, 1, 0, 0), 2e-6 * expected, 1e-12 * expected);

  PARAMETERS_DEALLOCATE();
  NPARAMTABLE = 0;
}

}  // namespace
}  // namespace brunvel
