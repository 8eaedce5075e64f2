// The simulation information file's fuzz entry over mutated files that the
// simulation's writer made for a small dimer model.
#include <gtest/gtest.h>

#include <string>

#include "core/claverie/writers/xli_info_write.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/output/output_names.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(SimInfoFileFuzz, MutatedFilesNeverBreakTheReader) {
  OUTPUTNAMES::CONTROLFILEPATH = "/runs/sim.ctl";
  auto& model = MODELINFO::MODEL;
  model.NRXNS = 1;
  model.NSPECIES = 2;
  model.PARPERSPECIES = 2;
  model.NCOMP = 1;
  model.MODELNAME = "dimer";
  model.PTYPE(1) = 1;
  model.PTYPE(2) = 2;
  KINETICS::NRXNS = 1;
  const std::string written = SimInfoFileText(40);
  ASSERT_NE(written.find("Model:"), std::string::npos);
  testing::FuzzOverSeeds("sim_info_file", {written}, SimInfoFileFuzzOne, 600);
}

}  // namespace
}  // namespace brunvel
