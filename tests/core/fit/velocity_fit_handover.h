// A velocity fit of two runs as the control-file hand-over leaves it: the
// fixture the fit set-up and fit driver tests start from.
#pragma once

#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"

namespace brunvel::testing {

// A velocity fit of two runs of A + B = C (components A and B) with the
// molecular parameters M and s (entered in svedbergs), as a hand-over leaves it.
inline void VelocityFitHandOver() {
  using namespace DATAXFERCONTROL;
  // This reference writes straight into the shared model record, as the XF_ assignments below
  // write into the shared transfer records. Fields not set here keep whatever an earlier test left
  // in them.
  MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  m.NSPECIES = 3;
  m.NCOMP = 2;
  m.NRXNS = 1;
  m.NSELFASSN = 0;
  m.PARPERSPECIES = 2;
  m.PTYPE(1) = 4, m.PTYPE(2) = 30;
  // A svedberg is 1e-13 s, so an entry of 2.0 for s means 2e-13 s once scaled, while M has scale 1
  // and is used as entered.
  m.MOLPARSCALE(1) = 1.0, m.MOLPARSCALE(2) = 1e-13;
  m.SPECIESPARAMETERBRIEFNAME(1) = "M", m.SPECIESPARAMETERSYMBOL(1) = "M";
  m.SPECIESPARAMETERBRIEFNAME(2) = "s", m.SPECIESPARAMETERSYMBOL(2) = "s";
  m.KINETICPARSOURCE(1, 1) = m.KINETICPARSOURCE(2, 1) = m.KINETICPARSOURCE(3, 1) = 0;
  XF_RUNS = 2;
  XF_EQUILIBRIUMFIT = 0;
  XF_RRSIZE = 500;
  XF_CLAVDTINITIAL = 0.01;
  XF_TOTAL_ITERATIONS = 300;
  XF_ERRESTMETHOD = 1;
  XF_NSUBSETS = 4;
  XF_IFIT = 4;
  XF_FITMETHOD = 2;
  XF_MONTECARLOSTDDEV = NO_VALUE;
  XF_CONTROLFILECOPY = 1;
  XF_OPARLOGS = OUTPUTSWITCHTYPE{};
  XF_OPARLOGS.PRODUCE2 = 17;
  XF_OPARREPT = OUTPUTSWITCHTYPE{};
  // Keq has no value of its own; the two rate constants imply 10 / 2 = 5. kf is fitted and kr
  // held, so the two flags differ.
  XF_KEQ(1) = NO_VALUE, XF_KF(1) = 10.0, XF_KR(1) = 2.0;
  XF_KF_FIT(1) = 1, XF_KR_FIT(1) = 0;
  XF_KFLO(1) = XF_KRLO(1) = NO_VALUE;
  XF_KFHI(1) = XF_KRHI(1) = NO_VALUE;
  XF_KFFSTATCONFLEVEL(1) = XF_KRFSTATCONFLEVEL(1) = 0.0;
  // The masses come out as 1000, 2000 and 3000, so C weighs as much as A and B together. The s
  // values are 2, 4 and 6, with species 2 held and the other two fitted, below an upper limit of
  // 20 in the same unit.
  for (int s = 1; s <= 3; ++s) {
    XF_MOLPAR(1, s, 1) = 1000.0 * s;
    XF_MOLPAR(2, s, 1) = 2.0 * s;  // svedbergs
    XF_MOLPAR_FIT(1, s, 1) = 0;
    XF_MOLPAR_FIT(2, s, 1) = s != 2;
    XF_MOLPARLO(1, s, 1) = XF_MOLPARLO(2, s, 1) = NO_VALUE;
    XF_MOLPARHI(1, s, 1) = NO_VALUE;
    XF_MOLPARHI(2, s, 1) = 20.0;
    XF_MOLPARFSTATCONFLEVEL(1, s, 1) = XF_MOLPARFSTATCONFLEVEL(2, s, 1) = 0.0;
  }
  XF_COMPONENTISSPECIES(1) = 1, XF_COMPONENTISSPECIES(2) = 2;
  XF_LOADCONCCONSTANTRATIO(1) = XF_LOADCONCCONSTANTRATIO(2) = 0;
  for (int run = 1; run <= 2; ++run) {
    RUNINFO::SBSTART(run) = 0;
    XF_CELLDATAFILEPATH(run) = "/data/cell" + std::to_string(run) + ".abr";
    // With a one-digit run number the path fills indexes 0 to 14, so this NUL sits one place
    // beyond the character that follows the text. The field must be longer than 16 characters.
    XF_CELLDATAFILEPATH(run)[16] = '\0';
    for (int c = 1; c <= 2; ++c) {
      // The four values differ (1.5 and 2.5 for run 1, 2.0 and 3.0 for run 2), so swapping the run
      // and component indexes changes a result.
      XF_LOADCONC(run, c) = 0.5 * run + c;
      XF_LOADCONCLO(run, c) = NO_VALUE;
      XF_LOADCONCHI(run, c) = NO_VALUE;
      XF_LOADCONCFSTATCONFLEVEL(run, c) = c == 1 ? 0.95 : 0.0;
      XF_LOADCONC_FIT(run, c) = 1;
      XF_LOADCONC_LOG(run, c) = c == 2;
      XF_LOADCONCCALCTYPE(run, c) = c == 2 ? 3 : 0;
      XF_LOADCONCUNITS(run, c) = 0;
    }
    XF_MENISCUS(run) = 6.0, XF_MENISCUSLO(run) = NO_VALUE, XF_MENISCUSHI(run) = 6.2;
    // The meniscus is fitted in run 1 and held in run 2, which makes the number of fitted
    // parameters differ between the runs.
    XF_MENISCUS_FIT(run) = run == 1;
    XF_BASE(run) = 7.2, XF_BASELO(run) = XF_BASEHI(run) = NO_VALUE;
    XF_BASE_FIT(run) = 0;
    XF_MENISCUSFSTATCONFLEVEL(run) = XF_BASEFSTATCONFLEVEL(run) = 0.0;
  }
  XF_FINITIALGUESS(8).ABSOLUTE = 1;
  XF_FINITIALGUESS(8).VALUE = 0.2;
  XF_FSTATERRINCONF = 0.001;
}

}  // namespace brunvel::testing
