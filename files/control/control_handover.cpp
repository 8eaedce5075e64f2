// The hand-over of the working model and of the settings that are not per
// data set, and the order of all steps.
#include "files/control/control_handover.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <fmt/format.h>

#include "core/claverie/base_conc_adjust.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/fit/report/scan_pair_number.h"
#include "equations/computed_symbol_refusal.h"
#include "models/model_param_table.h"

namespace brunvel {

namespace {

using handover::FixedFieldSet;
using handover::FixedFieldSetWithEnd;

// The condition groups as (kineticCalculator || fitType): the kinetic calculator and a run with
// fitType set take the equilibrium parameters, anything else the velocity ones. The result refers
// into the screen's current model, so it is valid only as long as that model stays in place.
const ModelParamTable& SelectedTable(const ControlData& screen, const ControlHandOverContext& context) {
  const ModelRecord& model = screen.currentModel();
  return context.kineticCalculator || screen.record().fitType ? model.equilibriumParams : model.velocityParams;
}

// Table A.
void ModelFirstPartSet(const ModelRecord& model, const ControlFileRecord& c) {
  // The counts set here go straight into the shared core model. FitSettingsSet later reads
  // NSPECIES back from it, so this step has to come before that one.
  MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  FixedFieldSet(m.MODELNAME, model.name);
  // storedDate runs month, day, year, hour, minute, second, so the year is element 2 and not
  // element 0.
  m.LASTMODMON = model.storedDate[0];
  m.LASTMODDAY = model.storedDate[1];
  m.LASTMODYR = model.storedDate[2];
  m.LASTMODHR = model.storedDate[3];
  m.LASTMODMIN = model.storedDate[4];
  m.LASTMODSEC = model.storedDate[5];
  FixedFieldSet(DATAXFERCONTROL::XF_DESCRIPTION, c.runDescription[0]);
  m.NRXNS = model.reactionCount;
  m.NSPECIES = model.speciesCount;
  m.NCOMP = model.componentCount;
  m.NINTERMEDIATES = model.intermediateCount;
  m.NCONSTRAINTS = model.constraintCount;
}

// Tables B to E.
void ModelSecondPartSet(const ModelRecord& model, const ModelParamTable& table, const ControlFileRecord& c) {
  MODELINFO::MODELDATATYPE& m = MODELINFO::MODEL;
  m.ALLOWMENISCUSFIT = model.allowMeniscusFit;
  m.ALLOWBASEFIT = model.allowBaseFit;
  m.NSELFASSN = model.selfAssociationCount;
  for (int k = 1; k <= m.NSELFASSN; ++k) {
    // The model counts reactions and species from 0, the core from 1, hence the + 1 on the stored
    // value as well as the k - 1 on the subscript. A stored reaction 0 arrives as 1.
    m.SELFASSNRXN(k) = model.selfAssociationReaction[static_cast<size_t>(k - 1)] + 1;
    m.SELFASSNSPECIES(k) = model.selfAssociationSpecies[static_cast<size_t>(k - 1)] + 1;
  }
  m.PARPERSPECIES = table.paramCount;
  const int32_t nSpecies = model.speciesCount;
  // Fills one row per parameter kind. Names, symbols, scale and type belong to the kind as a
  // whole, while the calculation code and the default are held per species, which is why only
  // those two sit in the inner loop.
  for (int j = 1; j <= table.paramCount; ++j) {
    const size_t jj = static_cast<size_t>(j - 1);
    FixedFieldSet(m.SPECIESPARAMETERNAME(j), table.names[jj]);
    FixedFieldSet(m.SPECIESPARAMETERBRIEFNAME(j), table.briefNames[jj]);
    FixedFieldSet(m.SPECIESPARAMETERSYMBOL(j), table.symbols[jj]);
    m.MOLPARSCALE(j) = table.scales[jj];
    m.PTYPE(j) = table.types[jj];
    for (int s = 1; s <= nSpecies; ++s) {
      m.PARAMISCALCULATED(j, s) = table.calcType[jj][static_cast<size_t>(s - 1)];
      m.PARAMDEFAULT(j, s) = table.defaultValue[jj][static_cast<size_t>(s - 1)];
    }
  }
  // Species names come from the control record, whereas the reaction names further down come from
  // the model.
  for (int s = 1; s <= nSpecies; ++s) FixedFieldSet(m.SPECIESNAME(s), c.speciesName[static_cast<size_t>(s - 1)]);

  // Table D.
  m.KINETICANALYTICMODEL(1) = 0;
  m.NRXNGROUPS = model.groupCount;
  // With no reactions this loop is skipped, and entry 1 of KINETICANALYTICMODEL keeps the 0 it was
  // just given.
  for (int r = 1; r <= model.reactionCount; ++r) {
    const size_t rr = static_cast<size_t>(r - 1);
    FixedFieldSet(m.RXNNAME(r), model.reactionNames[rr]);
    m.KINETICANALYTICMODEL(r) = model.analyticSolution[rr];
    m.RXNGROUP(r) = model.reactionGroup[rr];
    // Each reaction has three source references, stored from 0 and handed over from 1. A stored -1
    // therefore becomes 0, which is no valid subscript in a count from 1.
    for (int j = 1; j <= 3; ++j) m.KINETICPARSOURCE(j, r) = model.copyFrom[static_cast<size_t>(j - 1)][rr] + 1;
    m.KINETICMODEL = static_cast<Logical1>(model.isKinetic);
    for (int s = 1; s <= nSpecies; ++s) m.STOICH(r, s) = model.stoichiometry[rr][static_cast<size_t>(s - 1)];
  }

  // Table E.
  const MODELINFO::EQINFOTYPE& eq = model.equilibriumInfo.get();
  // Only the parts in use are copied, bounded by the model's own counts. Entries of the core's
  // table beyond them keep whatever they held, so readers must stay within the same counts.
  MODELINFO::EQINFOTYPE& core = m.EQINFO;
  // CON has one column per species followed by one per self-association: with 3 species and 1
  // self-association, columns 1 to 4 are copied.
  for (int comp = 1; comp <= model.componentCount; ++comp)
    for (int k = 1; k <= nSpecies + model.selfAssociationCount; ++k) core.CON(comp, k) = eq.CON(comp, k);
  // Copies just the R and Q terms of an expression. The other members, IRXN and ISPECIES for EEX
  // and P for J, differ between the two tables and are set by the callers beside it.
  const auto expressionCopy = [&](const MODELINFO::EQEXPRESSIONTYPE& from, MODELINFO::EQEXPRESSIONTYPE& to) {
    for (int k = 1; k <= model.reactionCount; ++k) to.R(k) = from.R(k);
    for (int s = 1; s <= nSpecies; ++s) to.Q(s) = from.Q(s);
  };
  for (int r = 1; r <= model.reactionCount; ++r) {
    // The table is already subscripted from 1 on both sides, but the reaction and species numbers
    // stored inside it count from 0, so these values alone are shifted.
    core.EEX(r).IRXN = eq.EEX(r).IRXN + 1;
    core.EEX(r).ISPECIES = eq.EEX(r).ISPECIES + 1;
    expressionCopy(eq.EEX(r), core.EEX(r));
  }
  for (int s = 1; s <= nSpecies; ++s)
    for (int comp = 1; comp <= model.componentCount; ++comp) {
      core.J(s, comp).P = eq.J(s, comp).P;
      expressionCopy(eq.J(s, comp), core.J(s, comp));
    }
}

// Table F: the same near-base settings for every species.
void NearBaseSet(const BaseAdjParams& b, int32_t nSpecies) {
  using namespace BASECONCADJUSTMODULE;
  // The settings exist once in the record but per species in the core, so each species gets its
  // own copy. The five flags are positional: exponential fit, polynomial fit, use minimum, use
  // maximum, smooth.
  for (int s = 1; s <= nSpecies; ++s) {
    BASEADJLASTN(s) = b.useCount;
    BASEADJFITEXP(s) = b.flags[0];
    BASEADJFITPOLY(s) = b.flags[1];
    BASEADJUSEMIN(s) = b.flags[2];
    BASEADJUSEMAX(s) = b.flags[3];
    BASEADJSMOOTH(s) = b.flags[4];
    BASEADJMINCONC(s) = b.concLimitLo;
    BASEADJMAXCONC(s) = b.concLimitHi;
    BASEADJFRACTION(s) = b.pointFraction;
    BASEADJPOLYDEG(s) = b.polyDegree;
    BASEADJSMOOTHPTS(s) = b.nSmooth;
  }
  // The point count and the filter weights are single values shared by all species, so they stay
  // outside the loop. The 21 weights are centred on 0 in the core: weight -10 comes from element
  // 0, weight 0 from element 10, weight 10 from element 20.
  NBASEADJPOINTS = b.nPoints;
  // The smoothing divides by the weights' sum: without them every smoothed point is 0/0.
  for (int32_t j = -10; j <= 10; ++j) BASEADJFILTER(j) = b.smoothCoeffs[j + 10];
}

// Packs the selected table's, the kinetic and the user equations.
void EquationTextsSet(const ModelParamTable& table, const ControlFileRecord& c, HandOverStatus& status) {
  // Gathers the three sources first, checks them against each other, and packs only when the check
  // passes. On a refusal nothing is packed and the reason travels back in status.
  EquationSources sources;
  sources.model = EquationBlockLines(table.equationBlock);
  // Splits the text at line feeds. A last line without one ends at the text's size, and end + 1
  // then stops the loop. For "a\n\nb" the lines are "a", "" and "b"; "a\n" gives only "a", and an
  // empty text gives no lines.
  for (size_t at = 0; at < c.eqn.size();) {
    const size_t end = std::min(c.eqn.find('\n', at), c.eqn.size());
    sources.kinetic.push_back(c.eqn.substr(at, end - at));
    at = end + 1;
  }
  sources.user = c.eqnU;
  // A user equation that sets what a control equation computes would be
  // listed as a constraint the fit never kept.
  if (const std::optional<std::string> refusal = ComputedSymbolRefusal(sources.user, sources.kinetic)) {
    status.Set(5, *refusal);
    return;
  }
  EquationsPack(sources, c.numDataSets, status);
}

// Tells whether ignoring the developer values would lose anything, so that the log line appears
// only when the file really set one. A number counts when it is not 0, a path when it is not
// empty.
bool AnyDeveloperValue(const ControlFileRecord& c) {
  const auto on = [](bool b) { return b; };
  return std::any_of(c.developerOptions.begin(), c.developerOptions.end(), on) ||
         std::any_of(c.debugOutputs.begin(), c.debugOutputs.end(), on) ||
         std::any_of(c.developerParams.begin(), c.developerParams.end(), [](double v) { return v != 0.0; }) ||
         std::any_of(c.developerPaths.begin(), c.developerPaths.end(), [](const std::string& p) { return !p.empty(); });
}

// Table G. Developer values reach the core only in developer mode, which the
// job brings with its preferences and the core reads as DEVELOPER; otherwise
// they are cleared and one general-log line says so.
void DeveloperSettingsSet(const ControlFileRecord& c, bool developer) {
  FITINFO::DEVELOPER = developer ? 1 : 0;
  using namespace DATAXFERCONTROL;
  // The four perturbation settings are handed over whether developer mode is on or off; the gating
  // starts with the options below.
  XF_PERTURBMIN = c.perturbMin;
  XF_PERTURBMAX = c.perturbMax;
  XF_PERTURBFRACTCHG = c.perturbFractChg;
  XF_PERTURBALL = c.perturbAll;
  // With developer mode off the && yields 0 for each option, so the slots are overwritten and do
  // not keep the choices of an earlier job.
  for (int i = 1; i <= kDeveloperOptions; ++i)
    FITINFO::DEVELOPEROPTIONS(i) = developer && c.developerOptions[static_cast<size_t>(i - 1)];
  for (int i = 1; i <= kDebugOutputs; ++i)
    CLAVERIEINFO::DEBUGOUTPUTENABLED(i) = developer && c.debugOutputs[static_cast<size_t>(i - 1)];
  // Debug output 18's auxiliary dump comes with output 12's matrix dumps: with
  // 12 off every species counts as dumped already. Set here, once per job,
  // rather than by each run's simulation, whose threads would race on it.
  CLAVERIEINFO::DUMPWRITTEN.fill(CLAVERIEINFO::DEBUGOUTPUTENABLED(12) != 0 ? 0 : 1);
  for (int i = 1; i <= 6; ++i) FITINFO::DEVELOPERPARAMS(i) = developer ? c.developerParams[static_cast<size_t>(i - 1)] : 0.0;
  for (int i = 1; i <= 3; ++i)
    FixedFieldSetWithEnd(FITINFO::DEVELOPERPATHS(i), developer ? c.developerPaths[static_cast<size_t>(i - 1)] : "");
  // Element 31 is option 32 in the core's count from 1. It makes the first developer parameter a
  // thread cap, cut to a whole number and held between 1 and the available maximum: with a maximum
  // of 8, 3.7 gives 3, 0.5 gives 1 and 20 gives 8. The limits are applied to the double, so a huge
  // value never reaches the integer cast.
  if (developer && c.developerOptions[31]) {
    const double wanted = std::trunc(c.developerParams[0]);
    const int32_t most = std::max(PARALLELINFO::MAXTHREADCOUNT, 1);
    PARALLELINFO::OMPTHREADCAP = wanted < 1.0 ? 1 : wanted > most ? most : static_cast<int32_t>(wanted);
  }
  if (!developer && AnyDeveloperValue(c)) {
    const auto& line = logServices().generalLogLine;
    if (line) line("The developer options, debug outputs and developer values of the control file were ignored: "
                   "developer mode is off.");
  }
}

// Table H.
void FitSettingsSet(const ControlFileRecord& c, const ControlHandOverContext& context) {
  using namespace DATAXFERCONTROL;
  // The calculator has no data sets, so the run count is 0 and the fit settings below are skipped.
  // It needs the starting concentrations instead, one per species, with the species count taken
  // from the core model filled earlier.
  if (context.kineticCalculator) {
    XF_EQUILIBRIUMFIT = 0;
    XF_KINETICCALC = 1;
    for (int s = 1; s <= MODELINFO::MODEL.NSPECIES; ++s) XF_INITCONC(s) = c.initConc[static_cast<size_t>(s - 1)];
    XF_RUNS = 0;
    return;
  }
  XF_EQUILIBRIUMFIT = c.fitType ? 1 : 0;
  XF_USEDELETEDPOINTS = c.useDeletedPoints;
  XF_MONTECARLOMEAN = c.monteCarloMean;
  XF_MONTECARLOSTDDEV = c.monteCarloStdDev;
  XF_CONFIDENCELEVEL = c.confidenceLevel;
  XF_RRSIZE = c.ptsMenToBase;
  XF_CLAVDTINITIAL = c.claverie.clavDtInitial;
  // Only 1 to 4 are passed on; any other value, such as 0 or 7, becomes 1.
  XF_IFIT = c.minimize >= 1 && c.minimize <= 4 ? c.minimize : 1;
  XF_TOTAL_ITERATIONS = c.maxIter;
  XF_RUNS = c.numDataSets;
  // Empties the cell data path of each run in this job, so that none is left over from a previous
  // hand-over. XF_RUNS has to be set first, as it bounds the loop.
  for (int r = 1; r <= XF_RUNS; ++r) XF_CELLDATAFILEPATH(r).clear();
}

// Step 13: the display block, copied unchanged (one run plotted in the kinetic calculator).
void DisplaySettingsSet(const ControlFileRecord& c, bool kineticCalculator) {
  FITINFO::PLOTSETTINGSTYPE& p = FITINFO::XF_PLOTSETTINGS;
  p.MAXRUNSTOPLOT = kineticCalculator ? 1 : c.maxRunsToPlot;
  p.MAXIMIZEFITWINDOW = c.maximizeFitWindow;
  p.LABELPLOTS = c.labelPlots;
  p.GRIDTYPEX = c.gridTypeX;
  p.GRIDTYPEY = c.gridTypeY;
  for (int i = 1; i <= 7; ++i) p.PLOTCOLORS(i) = c.plotColors[static_cast<size_t>(i - 1)];
  for (int i = 1; i <= 6; ++i) p.LABELCOLORS(i) = c.labelColors[static_cast<size_t>(i - 1)];
  for (int i = 1; i <= 4; ++i) p.POINTSIZE(i) = c.pointSize[static_cast<size_t>(i - 1)];
  for (int i = 1; i <= 2; ++i) p.CALCCURVEWIDTH(i) = c.calcCurveWidth[static_cast<size_t>(i - 1)];
  FixedFieldSet(p.PARAMFMT, c.paramFmt);
}

// Table I.
void ReactionConstantsSet(const ControlFileRecord& c, int32_t reactions) {
  using namespace DATAXFERCONTROL;
  // The three constants of a reaction are handed over together with their limits, log flags and
  // confidence levels, whether or not each is to be fitted.
  for (int r = 1; r <= reactions; ++r) {
    const size_t i = static_cast<size_t>(r - 1);
    XF_KEQ(r) = c.Keq[i];
    XF_KEQLO(r) = c.KeqLo[i];
    XF_KEQHI(r) = c.KeqHi[i];
    XF_KF(r) = c.kf[i];
    XF_KFLO(r) = c.kfLo[i];
    XF_KFHI(r) = c.kfHi[i];
    XF_KR(r) = c.kr[i];
    XF_KRLO(r) = c.krLo[i];
    XF_KRHI(r) = c.krHi[i];
    // The record says which constants are held, the core asks which are fitted, so the flag is
    // inverted: a held Keq gives XF_KEQ_FIT false.
    XF_KEQ_FIT(r) = !c.KeqHeld[i];
    XF_KF_FIT(r) = !c.kfHeld[i];
    XF_KR_FIT(r) = !c.krHeld[i];
    XF_KEQ_LOG(r) = c.KeqLog[i];
    XF_KF_LOG(r) = c.kfLog[i];
    XF_KR_LOG(r) = c.krLog[i];
    XF_KEQFSTATCONFLEVEL(r) = c.KeqFStatConfLev[i];
    XF_KFFSTATCONFLEVEL(r) = c.kfFStatConfLev[i];
    XF_KRFSTATCONFLEVEL(r) = c.krFStatConfLev[i];
  }
}

// Table J.
void KineticIntegrationSet(const ControlFileRecord& c) {
  KINETICS::AKINTYPE& a = KINETICS::AKIN;
  a.MAXKINTSTEPS = c.maxKIntSteps;
  a.NRFCHGMIN = c.NRfChgMin;
  a.NRCHGMIN = c.NRChgMin;
  a.KINTACCURACY = c.kIntAccuracy;
  a.MINKINTSTEP = c.minKIntStep;
  a.KREQUILIBRIUM = c.krEquilibrium;
  a.EQUILMAXCHG = c.equilMaxChg;
  a.STEPCHGLIMIT = c.stepChgLimit;
  a.STEPSIZEHALVED = c.stepSizeHalved;
  a.NUMSTEPSDOUBLED = c.numSteps;
  for (int i = 1; i <= 2; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    a.INITIALEQUILKINMETH(i) = c.initialEquilKinMeth[k];
    a.RUNEQUILKINMETH(i) = c.runEquilKinMeth[k];
    a.EQUILIBFITEQUILKINMETH(i) = c.equilibFitEquilKinMeth[k];
  }
}

// Table K.
void MinimiserSettingsSet(const ControlFileRecord& c) {
  using namespace DATAXFERCONTROL;
  XF_FITMETHOD = c.fitMethod;
  XF_LMSCALE = c.LMScale ? 1 : 0;
  XF_RELPARTOEXIT = c.relParToExit;
  XF_RELSTDSSQ = c.relStdSSQ;
  XF_ORTHOGTOEXIT = c.orthogToExit;
  XF_RELERRORINFUNC = c.relErrorInFunc;
  XF_LMSTEPBOUND = c.LMStepBound;
  XF_RELSTDDEVTOEXIT = c.relStdDevToExit;
  XF_SIMPLEXINITMETHOD = c.simplexInitMethod;
  XF_NSUBSETS = c.nSubsets;
  XF_TRIESMAX = c.triesMax;
  XF_FSTATERRINCONF = c.FStatErrInConf;
  XF_FFORMULA = c.FFormula;
  // The record holds the increments as M, s, D, densIncr, ext, K, load, men/base,
  // yOff, F, Ks, BM1, Ks2, CM1, ...; the core wants D after densIncr and F fifth.
  static constexpr int kRecordIndex[20] = {0, 1, 3, 2, 9, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  // Slot i takes record element kRecordIndex[i - 1]: slot 3 reads element 3 (densIncr), slot 4
  // element 2 (D), slot 5 element 9 (F) and slot 6 element 4 (ext). From slot 11 on the orders
  // agree again, so slot 11 reads element 10. A new increment has to be placed in both orders.
  for (int i = 1; i <= 20; ++i) {
    const FStatIncrementSpec& inc = c.FInc[static_cast<size_t>(kRecordIndex[i - 1])];
    // Resetting the whole entry first keeps other members from carrying over a value of an earlier
    // job.
    XF_FINITIALGUESS(i) = FINITIALGUESSTYPE{};
    XF_FINITIALGUESS(i).ABSOLUTE = inc.flag;
    XF_FINITIALGUESS(i).VALUE = inc.value;
  }
  XF_CLAVCONCCHANGE = c.claverie.clavConcChange;
  XF_CLAVCONCFRACLIMIT = c.claverie.clavConcFracLimit;
  XF_CLAVDTCHANGE0 = c.claverie.clavDtChange0;
  XF_CLAVDTCHANGE1 = c.claverie.clavDtChange1;
  XF_NTIMESTEPTRIES = c.claverie.nTimeStepTries;
  XF_NEGATIVECONTINUE = c.claverie.negativeContinue;
  XF_ERRESTMETHOD = c.ErrEstMeth;
  XF_FSTATISTICSWANTED = c.FStatistics ? 1 : 0;
  CLAVERIEINFO::NCONCCHECK0 = c.claverie.nConcCheck0;
  CLAVERIEINFO::NCONCCHECK1 = c.claverie.nConcCheck1;
  CLAVERIEINFO::NALLOWEDBAD = c.claverie.nAllowedBad;
  FITINFO::SIMULATION = c.simulation;
}

// Table L.
void SelfAssociationsAndComponentsSet(const ModelRecord& model, const ControlFileRecord& c) {
  using namespace DATAXFERCONTROL;
  for (int k = 1; k <= model.selfAssociationCount; ++k) {
    const SelfAssociationSpec& sa = c.selfAssociation[static_cast<size_t>(k - 1)];
    XF_POLYMETH(k) = sa.polyMeth;
    XF_MAXNMERS(k) = sa.maxNMers;
    // The expansion coefficients count from 0 on both sides, so i is used unshifted, unlike the
    // association number k.
    for (int i = 0; i <= 3; ++i) XF_SEDAI(i, k) = sa.expCoeffsS[i];
  }
  for (int m = 1; m <= model.componentCount; ++m) {
    XF_LOADCONCCONSTANTRATIO(m) = c.constantRatio[static_cast<size_t>(m - 1)];
    // The component's species is stored from 0 and handed over from 1, as in the self-association
    // lists.
    XF_COMPONENTISSPECIES(m) = model.componentSpecies[static_cast<size_t>(m - 1)] + 1;
  }
}

// A pair schedule the minimum files cannot follow as written: an every-nth
// step (mode 1) or a pair count (mode 2) given as a plain number below 1, or
// any entry dividing by 0. The minimum files then print every pair or divide
// by 1, so the fit goes on; the log says why its files differ from the request.
bool MinScanPairScheduleSuspect(const std::array<int32_t, 16>& schedule) {
  // The 16 entries are a 4 by 4 table stored row by row, so elements 12, 13 and 14 are the first
  // three of row 4: the mode, the step and the pair count.
  const int32_t mode = schedule[12];
  // For whole numbers this range leaves just 0. Negative codes are not plain numbers but encode a
  // quotient, and they are judged by their divisor in the last test instead.
  const auto plainBelowOne = [](int32_t code) { return code >= 0 && code < 1; };
  if (mode == 1 && plainBelowOne(schedule[13])) return true;
  if (mode == 2 && plainBelowOne(schedule[14])) return true;
  // The divisor test covers all 16 entries in any mode, and only negative ones are decoded. The
  // modes above limit just the tests of the step and the count.
  return std::any_of(schedule.begin(), schedule.end(),
                     [](int32_t code) { return code < 0 && ScanPairNumberFormat(code).q == 0; });
}

// Table M: the path up to its last separator is the user data directory.
void OutputSwitchesSet(const ControlFileRecord& c, const ControlHandOverContext& context) {
  using namespace DATAXFERCONTROL;
  XF_OPARREPT = c.reportOutput;
  XF_OPARMIN = c.minOutput;
  // Row i, column j comes from element (i - 1) * 4 + j - 1, so (1, 1) is element 0, (2, 1) is
  // element 4 and (4, 1) is element 12, the mode tested below.
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) XF_MINSCANPAIRPRINT(i, j) = c.minScanPairPrint[static_cast<size_t>((i - 1) * 4 + j - 1)];
  if (MinScanPairScheduleSuspect(c.minScanPairPrint)) {
    const auto& line = logServices().generalLogLine;
    if (line) line("minScanPairPrint: an every-nth step or pair count below 1, or a divisor 0; the minimum files print "
                   "every pair for such a step or count and divide by 1.");
  }
  XF_OPARCONCR = c.concROutput;
  XF_OPARCONCT = c.concTOutput;
  // The calculator always produces this output, whatever the file says. The line must follow the
  // copy above, which would otherwise overwrite it.
  if (context.kineticCalculator) XF_OPARCONCT.PRODUCE = 1;
  XF_OPARLOGS = c.logsOutput;
  // Either slash counts as a separator and is itself dropped: "data/runs/a.txt" gives "data/runs".
  // A bare file name has no separator and gives an empty directory.
  const size_t separator = context.controlFilePath.find_last_of("/\\");
  FixedFieldSetWithEnd(XF_USERDATADIR,
                       separator == std::string::npos ? std::string() : context.controlFilePath.substr(0, separator));
}

// The hand-over block as it was before a hand-over: put back in one
// assignment unless the hand-over reaches its end, so one left by an
// exception part-way leaves the previous block whole, never half of each.
class PreviousBlockKept {
 public:
  // Takes the copy on construction, so the object must exist before the first write to the block.
  // It covers DATAXFERCONTROL::theBlock and nothing else.
  PreviousBlockKept() : previous_(std::make_unique<DATAXFERCONTROL::Block>(DATAXFERCONTROL::theBlock)) {}
  // Also runs while an exception unwinds the hand-over, which is when the copy is still held and
  // gets put back. After Release there is no copy and the new block stays.
  ~PreviousBlockKept() {
    if (previous_) DATAXFERCONTROL::theBlock = *previous_;
  }
  // A second holder of the same copy could put the old block back after the first was released.
  PreviousBlockKept(const PreviousBlockKept&) = delete;
  PreviousBlockKept& operator=(const PreviousBlockKept&) = delete;
  void Release() { previous_.reset(); }

 private:
  std::unique_ptr<DATAXFERCONTROL::Block> previous_;  // megabytes: never on a worker's stack
};

}  // namespace

// Checks capacity, picks the parameter table for the mode, then fills the core's shared settings
// step by step. The steps write to global state, so two hand-overs must not overlap. The caller
// has to look at the returned code: a step that reports through status does not stop the ones
// after it.
HandOverStatus ControlDataHandOver(const ControlData& screen, const ControlHandOverContext& context) {
  HandOverStatus status;
  handover::CapacityCheck(screen, context, status);
  // Leaves before the previous block is copied and before any of the setters below has run.
  if (status.code != 0) return status;
  const ControlFileRecord& c = screen.record();
  const ModelRecord& model = screen.currentModel();
  const ModelParamTable& table = SelectedTable(screen, context);
  CoreTrace(fmt::format("ControlDataHandOver: {}", context.controlFilePath));
  // Placed after the check, so a refused set-up costs no copy of the block, and before the first
  // setter, so an exception from any of them finds the old block saved.
  PreviousBlockKept previous;

  handover::SimOutputHeaderSet(screen, context);
  ModelFirstPartSet(model, c);
  // Only the first constraintCount texts are passed on, so that count must not exceed the number
  // of texts held.
  ConstraintsHandOver(std::vector<std::string>(model.constraintTexts.begin(),
                                               model.constraintTexts.begin() + model.constraintCount),
                      model.reactionCount, status);
  ModelSecondPartSet(model, table, c);
  NearBaseSet(c.baseAdj, model.speciesCount);
  EquationTextsSet(table, c, status);
  DeveloperSettingsSet(c, context.developerMode);
  FitSettingsSet(c, context);
  DisplaySettingsSet(c, context.kineticCalculator);
  ReactionConstantsSet(c, model.reactionCount);
  KineticIntegrationSet(c);
  // The calculator fits nothing, so the minimiser and simulation settings are left out, as are the
  // data sets further down; it gets its molar masses through a step of its own.
  if (!context.kineticCalculator) {
    MinimiserSettingsSet(c);
    handover::SimulationSettingsSet(screen, context);
  }
  SelfAssociationsAndComponentsSet(model, c);
  handover::MolecularParametersSet(screen);
  if (context.kineticCalculator) handover::KineticCalculatorMolarMassesSet(screen, table);
  if (!context.kineticCalculator) handover::DataSetsSet(screen, context);
  OutputSwitchesSet(c, context);
  handover::AddendumTablesSet(screen);
  // Must stay after the last setter: from here on the new block is kept. This point is also
  // reached with a non-zero status from the constraints or the equations, and the new block then
  // stays as well.
  previous.Release();
  return status;
}

}  // namespace brunvel
