// The XML records of the equilibrium run simulator. The XML writer keeps one
// nesting state for the whole log, so every element opened here is closed by
// the same call while its lock is held.
#include "core/equilibrium/eq_run_xml.h"

#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/xml_element_writer.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

using NEWTONFUNCTION::BoltzmannExponent;
using NEWTONFUNCTION::HALFSIGMA;
using NEWTONFUNCTION::LNBOLTZREF;
using XMLWRITER::XMLATTRIBUTE;
using XMLWRITER::XmlInteger;
using XMLWRITER::XmlReal;
using XMLWRITER::XmlText;

// The XML writer keeps its element nesting in process-wide words, so every
// block of this log is built and written under the XML log's one lock (shared
// with the objective's per-run records), whichever of the simulator's listing
// locks the caller holds.
std::mutex& XmlLock() { return XMLWRITER::XmlLogLock(); }

std::string_view SpeciesName(int32_t j) { return COMMON_SPECIES::SPECIESNAME(j).view(); }

// Builds one element line and adds it to the block.
void Element(std::string& block, std::string_view tag, std::span<const XMLATTRIBUTE> attributes = {}) {
  // One element with its attributes has to fit in these 1000 characters; the block itself grows
  // freely.
  brunvel::FixedText<1000> line;
  XMLWRITER::XML_ELEMENT_WRITE(line, tag, attributes);
  // The newline goes between elements only, so a block has no empty first line and does not end in
  // a newline.
  if (!block.empty()) block += '\n';
  block += line.view();
}

}  // namespace

void EqRunXmlStartWrite(int32_t iRun, const double* S2D, double omSq, double rM, double rB, const EqRunTables& t) {
  // Taken before the first Element call and not just before the write, because opening and closing
  // elements already changes the writer's nesting.
  const std::lock_guard<std::mutex> hold(XmlLock());
  std::string block;
  const XMLATTRIBUTE run[] = {XmlInteger("Run", iRun), XmlInteger("nSpecies", t.nSpecies), XmlReal("omSq", omSq),
                              XmlReal("rMeniscus", rM), XmlReal("rBase", rB)};
  Element(block, "EqRunSim", run);
  for (int32_t j = 1; j <= t.nSpecies; ++j) {
    // These values come from the tables that EQRUNSIM fills in its species loop, so the call
    // belongs after that loop. expArg1 is the exponent at the base and expArg2 the one at the
    // meniscus, which is zero up to rounding; dxdc is the weight that turns a meniscus
    // concentration into an amount.
    const XMLATTRIBUTE init[] = {XmlInteger("SpeciesNum", j),
                                 XmlText("Name", SpeciesName(j)),
                                 XmlReal("s2D", S2D[j - 1]),
                                 XmlReal("exp_a", HALFSIGMA(j, iRun)),
                                 XmlReal("exp_b", LNBOLTZREF(j, iRun)),
                                 XmlReal("cLoad", t.load[static_cast<size_t>(j - 1)]),
                                 XmlReal("x0", EQUILIBRIUMSOLVERS::EQTARGET(j, iRun)),
                                 XmlReal("expArg1", BoltzmannExponent(j, iRun, rB)),
                                 XmlReal("expArg2", BoltzmannExponent(j, iRun, rM)),
                                 XmlReal("dxdc", EQUILIBRIUMSOLVERS::EQFACTOR(j, iRun))};
    Element(block, "Init/", init);
  }
  // A tag ending in a slash, like Init/, stands alone, while EqRunSim stays open until this
  // closing call. Leaving it out would put whatever is logged next inside this run's element.
  Element(block, "/");
  UNITTABLE::UnitWrite(kXmlLogUnit, block);
}

void EqRunXmlNonFiniteWrite(int32_t iRun, int32_t i, int32_t j, EqRunTables& t) {
  const double r = RADIUSGRID(i, iRun);
  // Records the inputs of the failed value so that it can be recomputed by hand: cMen times the
  // exponential of expArg. The non-ideal term is subtracted from the Boltzmann exponent, with the
  // same sign as lnGamma in EQRUNSIM_VERIFY.
  const XMLATTRIBUTE error[] = {XmlText("Error", "NaN seen"),
                                XmlInteger("iRadius", i),
                                XmlInteger("iSpecies", j),
                                XmlReal("BM1Molar", NEWTONFUNCTION::BMTERM(j)),
                                XmlReal("CM1Molar", NEWTONFUNCTION::CMTERM(j)),
                                XmlReal("nonIdeal", t.G(i, j)),
                                XmlReal("cMen", EQUILIBRIUMSOLVERS::EQCONCOUT(j, iRun)),
                                XmlReal("a", HALFSIGMA(j, iRun)),
                                XmlReal("b", LNBOLTZREF(j, iRun)),
                                XmlReal("r", r),
                                XmlReal("expArg", BoltzmannExponent(j, iRun, r) - t.G(i, j))};
  // The values are gathered first; the lock is needed from the Element call on and is held until
  // the record is written.
  const std::lock_guard<std::mutex> hold(XmlLock());
  std::string block;
  Element(block, "ERROR/", error);
  UNITTABLE::UnitWrite(kXmlLogUnit, block);
}

void EqRunXmlProfileWrite(int32_t iRun, int32_t passes, EqRunTables& t) {
  const std::lock_guard<std::mutex> hold(XmlLock());
  std::string block;
  const XMLATTRIBUTE iter[] = {XmlInteger("Iter", passes)};
  Element(block, "EqConcProfile", iter);
  for (int32_t j = 1; j <= t.nSpecies; ++j) {
    // MenNonIdeal is a multiplier, 1.0 when USEUPSILON is off, whereas NonIdeal of the Species
    // elements below is a term of the exponent, so the two cannot be compared directly.
    const XMLATTRIBUTE conc[] = {XmlInteger("SpeciesNum", j), XmlText("Name", SpeciesName(j)),
                                 XmlReal("MenConc", EQUILIBRIUMSOLVERS::EQCONCOUT(j, iRun)),
                                 XmlReal("MenNonIdeal", EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun))};
    Element(block, "EqConc/", conc);
  }
  // k counts from 0, but the stored entries are 1-based point indices, as RADIUSGRID, C and G
  // expect. With debugCount 0 the profile element holds just the meniscus values.
  for (int32_t k = 0; k < t.debugCount; ++k) {
    const int32_t i = t.debugPoints[static_cast<size_t>(k)];
    const XMLATTRIBUTE radius[] = {XmlInteger("iRadius", i), XmlReal("Radius", RADIUSGRID(i, iRun))};
    Element(block, "RadConcs", radius);
    for (int32_t j = 1; j <= t.nSpecies; ++j) {
      const XMLATTRIBUTE species[] = {XmlText("Name", SpeciesName(j)), XmlReal("ConcMolar", t.C(i, j)),
                                      XmlReal("NonIdeal", t.G(i, j))};
      Element(block, "Species/", species);
    }
    // Closes RadConcs once per radius; the call after the loop closes EqConcProfile. An element
    // added to either level needs its own closing call at that level.
    Element(block, "/");
  }
  Element(block, "/");
  // The whole profile goes out in one write under the lock, so records of other runs cannot land
  // between its elements.
  UNITTABLE::UnitWrite(kXmlLogUnit, block);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
