/*
 * Fills global records, so the values outlast the caller; the reaction count goes into both MODEL
 * and KINETICS, and fields not assigned keep their earlier values.
 */
#include "tests/support/dimer_model_records.h"

#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/output/output_names.h"

namespace brunvel::testing {

void DimerModelRecordsSet() {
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
}

}  // namespace brunvel::testing
