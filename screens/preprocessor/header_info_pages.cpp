// Section pages of the header viewer.
#include "screens/preprocessor/header_info_pages.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <cstring>

#include "core/data/text/fixed_text.h"
#include "files/cell_scan_data.h"
#include "screens/preprocessor/header_info_rows.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

using V = PropertyValue;

// The names of the experiment database's standard fields by field index.
std::string ExperimentFieldName(int field) {
  // The position in the table is the field index, so pH must stay at 14 and Flotation at 21; an
  // entry put in between would shift the names after it.
  static const char* const kNames[] = {"unk0",        "unk1",      "Lab notebook reference",
                                       "unk3",        "unk4",      "unk5",
                                       "unk6",        "unk7",      "unk8",
                                       "unk9",        "unk10",     "unk11",
                                       "unk12",       "unk13",     "pH",
                                       "Temperature", "Viscosity", "Density",
                                       "vBar",        "Comments",  "Compressibility",
                                       "Flotation"};
  // The bound 22 is the length of the table and has to change with it. An index outside it, such
  // as 25, gives "unk25".
  return field >= 0 && field < 22 ? kNames[field] : fmt::format("unk{}", field);
}

}  // namespace

void ExtraDataPagesShow(PropertyList& list, const CellScanData2& run, uint32_t extraDataTags) {
  // The bits of extraDataTags are tested independently, so one value can add several items: 10 has
  // bits 1 and 3 set and gives both the blank file names row and the deconvolution group.
  const int extra = list.GroupAdd("Extra data");
  if (extraDataTags == 0) list.RowAdd("[no extra data]", V::Integer(0), "No information available.");
  if (extraDataTags & (1u << 0)) {
    list.GroupAdd("None", extra);
    list.RowAdd("[TO DO]", V::Integer(0), "No information available.");
  }
  // This row names its group explicitly, because the branch above may have opened a subgroup since
  // the "Extra data" group was added.
  if (extraDataTags & (1u << 1)) list.RowAddTo(extra, "Blank filenames", V::Integer(0), "TO DO");
  if (extraDataTags & (1u << 3)) {
    const int deconvolution = list.GroupAdd("Deconvolution info", extra);
    // The count comes from the run's data, so it is limited to the size of deconvSpecies before it
    // is used as a loop bound; a negative count shows no species.
    const int species = std::clamp(run.nDeconvSpecies, 0, CellScanData2::kMaxDeconvSpecies);
    for (int i = 0; i < species; ++i) {
      const DeconvSpecies& s = run.deconvSpecies[i];
      list.GroupAdd(fmt::format("Species {} {}", i, FieldText(s.name)), deconvolution);
      list.RowAdd("Ext coeff path", V::Text(FieldText(s.extCoeffPath)),
                  "Complete path to the extinction coefficient file for this species.");
      list.RowAdd("Output file name", V::Text(FieldText(s.outputFileName)),
                  "Where the deconvolved for this species should be written.");
      list.RowAdd("Conc unit", V::Text(ConcUnitsName(s.concUnit)),
                  "The unit for concentrations in the extinction coefficient file.");
    }
  }

  list.GroupAdd("Addl scan file names");
  list.RowAdd("TO DO", V::Integer(0), "TO DO");

  list.GroupAdd("Bad scan points");
  if (run.IsMultiWavelength()) {
    list.RowAdd("Multi-wavelength: TO DO", V::Integer(0), "TO DO");
    // This leaves the whole function, so a page added after the bad points would not appear for
    // multi-wavelength runs.
    return;
  }
  const char* description = "List of points marked bad, this scan.";
  std::vector<DeletedPointEntry> deleted;
  run.BadPointsCollect(deleted);
  if (deleted.empty()) {
    list.RowAdd("", V::Text("[no bad points]"), description);
    return;
  }
  // The outer loop has no step of its own: the inner loop takes at least one entry each time and
  // moves i to the next scan's first entry. Only neighbouring entries are joined, so a scan whose
  // points are not consecutive in the list gets more than one row.
  for (size_t i = 0; i < deleted.size();) {
    const int32_t scan = deleted[i].scan;
    std::string points;
    // Points are stored from 0 and shown from 1. Entries (scan 0, point 4), (scan 0, point 5) and
    // (scan 2, point 9) give the texts "5, 6" for the first scan and "10" for the other.
    for (; i < deleted.size() && deleted[i].scan == scan; ++i)
      points += (points.empty() ? "" : ", ") + std::to_string(deleted[i].point + 1);
    // The stored scan is an index into the run, while the label shows the scan's own number. An
    // index outside the run is labelled -1, and its points are still listed.
    const int number = scan >= 0 && scan < run.ScanCount() ? run.ScanNumber(scan) : -1;
    list.RowAdd("Scan " + std::to_string(number), V::Text(points), description);
  }
}

void SimInfoPageShow(PropertyList& list, const CellScanData2& run) {
  list.GroupAdd("Simulation info");
  SimInfoRecord r;
  std::string controlFilePath, modelName;
  // A null result means the run carries no simulation info. The return keeps the rows below from
  // showing a record that was not filled.
  if (run.SimInfoGet(r, controlFilePath, modelName) == nullptr) {
    list.RowAdd("", V::Text("[no simulation info]"), "");
    return;
  }
  // These limited copies serve only as loop bounds for the record's fixed arrays. The count rows
  // further down show the numbers as stored, so a stored count above the limit stays visible while
  // fewer items are listed.
  const int comps = std::clamp(r.nComp, 0, SimInfoRecord::kMaxComp);
  const int reactions = std::clamp(r.nRxns, 0, SimInfoRecord::kMaxRxns);
  const int species = std::clamp(r.nSpecies, 0, SimInfoRecord::kMaxSpecies);
  const int parameters = std::clamp(r.parPerSpecies, 0, SimInfoRecord::kMaxParPerSpecies);
  list.RowAdd("Fixed part header length", V::Integer(r.fixedPartLength),
              "Length in bytes of the fixed-length part of the simulation info");
  // This value comes from the run's cell information, not from the simulation record as its
  // neighbours do.
  list.RowAdd("plotScaleXmax", V::Real(run.cellInfo.plotScaleXmax), "Maximum r for plotting (x-axis).(2)");
  list.RowAdd("fracConcChg", V::Double(r.fracConcChg),
              "Fractional concentration change allowed to increase time step in Claverie simulation");
  list.RowAdd("fracTot", V::Double(r.fracTot),
              "Fractional ??? concentration change allowed to increase time step in Claverie simulation");
  list.RowAdd("dtAdj0", V::Double(r.dtAdj0), "Initial time step in Claverie simulation");
  list.RowAdd("dtAdj", V::Double(r.dtAdj), "Fractional increase of time step in Claverie simulation");
  std::string load;
  // The format writes six decimals and a space after each value, so 1.5 and 2 give "1.500000
  // 2.000000 ". With no components the text is empty and the row is still added.
  for (int c = 0; c < comps; ++c) load += fmt::format("{:f} ", r.loadConc[c]);
  list.RowAdd("Load conc", V::Text(load), "Component loading concentrations in mg/ml.");
  list.RowAdd("noiseStdDev", V::Double(r.noiseStdDev),
              "Standard deviation of the Gaussian noise added to the simulated data.");
  list.RowAdd("nRxns", V::Integer(r.nRxns), "Number of reactions.");
  list.RowAdd("nSpecies", V::Integer(r.nSpecies), "Number of species.");
  list.RowAdd("parPerSpecies", V::Integer(r.parPerSpecies), "Number of molecular parameters for a species.");
  list.RowAdd("nComp", V::Integer(r.nComp), "Number of component species.");
  list.RowAdd("nRadii", V::Integer(r.nRadii), "Number of points used to simulate a scan.");
  list.RowAdd("nGrid", V::Integer(r.nGrid), "Number of points in each scan output file.");
  for (int n = 0; n < reactions; ++n)
    list.RowAdd(fmt::format("Kinetic const rxn {}", n + 1),
                V::Text(fmt::format("Keq={:f}  kf={:f}  kr={:f} ", r.Keq[n], r.kf[n], r.kr[n])),
                "Equilibrium constant, forward and reverse rate constants.");
  for (int n = 0; n < species; ++n) {
    std::string values;
    // molPars is indexed by parameter first and species second, so one species' values are
    // gathered by stepping the first index.
    for (int p = 0; p < parameters; ++p) values += fmt::format("{:f} ", r.molPars[p][n]);
    list.RowAdd(fmt::format("Mol pars species {}", n + 1), V::Text(values), "Molecular parameters for this species.");
  }
  // The last two digits are the minor version and the digits above them, below 100000, the major
  // one; a value over 100000 adds "d". So 205 shows as "v2.05" and 100205 as "v2.05d".
  list.RowAdd("BrunvelVersion",
              V::Text(fmt::format("v{}.{:02}{}", (r.BrunvelVersion % 100000) / 100, r.BrunvelVersion % 100,
                                  r.BrunvelVersion > 100000 ? "d" : "")),
              "Version of Brunvel which simulated this data.");
  list.RowAdd("temperatureDegC", V::Double(r.temperatureDegC),
              "Temperature (centigrade) used for the simulated data.");
  // These limits are read from the record and can differ from this program's kMax constants, which
  // bound the loops above.
  list.RowAdd("maxComp", V::Integer(r.maxComp), "Limit when simulation was done.");
  list.RowAdd("maxSpecies", V::Integer(r.maxSpecies), "Limit when simulation was done.");
  list.RowAdd("maxRxns", V::Integer(r.maxRxns), "Limit when simulation was done.");
  list.RowAdd("maxParPerSpecies", V::Integer(r.maxParPerSpecies), "Limit when simulation was done.");
  list.RowAdd("Control file path", V::Text(controlFilePath),
              "Original path of control file used to simulate this .abr file");
  list.RowAdd("Model name", V::Text(modelName), "Model used to simulate");
}

void ExperimentInfoPageShow(PropertyList& list, const CellScanData2& run) {
  const ExperimentInfoHeader& h = run.experimentalInfoHdr;
  const ExperimentInfo& info = run.experimentalInfo;
  const int group = list.GroupAdd("Experimental info");
  StructureHeaderRowAdd(list, h.header.vn, h.header.length, h.header.vnRequired);
  list.RowAdd("Hdr length", V::Integer(h.headerLength), "Length of ExperimentInfoHeader in bytes.");
  // This count is from the stored header, while "n" below is the number of entries in the
  // structure itself. Both are shown, so a difference between them can be seen.
  list.RowAdd("Hdr nEntries", V::Integer(h.nEntries), "Number of entries following.");
  list.RowAdd("Hdr datalength", V::Integer(h.datalength), "Length of the following data in bytes.");
  list.RowAdd("Hdr unused1", V::Integer(h.unused1), "Must be zero.");
  list.RowAdd("Hdr key", V::Integer(h.key), "Key of database to be used (not encryption key).");
  list.RowAdd("n", V::Integer(info.n), "# entries which are in use.");
  list.RowAdd("fetch", V::Integer(info.fetch ? 1 : 0), "CellDataFileRead should fill the structure.");
  list.RowAdd("warn", V::Integer(info.warn ? 1 : 0), "CellDataFileRead should warn on db key mismatches.");
  // The upper limit keeps the loop inside the entry arrays, while the "n" row shows the unlimited
  // number. A zero or negative n lists no entries.
  const int entries = std::min<int>(info.n, ExperimentInfo::kMaxEntries);
  for (int i = 0; i < entries; ++i) {
    // Passing the parent group makes each entry a subgroup of "Experimental info", and the rows
    // added next belong to that entry.
    list.GroupAdd(fmt::sprintf("Field %d", i), group);
    list.RowAdd("field", V::Integer(info.field[i]), "Index of the field in the user's db.");
    list.RowAdd("instance", V::Integer(info.instance[i]), "Sequence of this occurrence.");
    list.RowAdd("index", V::Integer(info.index[i]),
                "-32768, value in 'value' only; >0, combo index; <0, (-index, value, iUnit) are choice of field, "
                "numeric value, unit index.");
    // The index doubles as a type mark. Only number and yes/no entries get a fourth row with a
    // named value; for the rest, the three rows above are what is shown.
    if (info.index[i] == kExperimentEntryNumber) {
      list.RowAdd(ExperimentFieldName(info.field[i]), V::Double(info.value[i]), "DESCR HERE");
    } else if (info.index[i] == kExperimentEntryBoolean) {
      // The yes/no value is the first byte of the value's storage.
      unsigned char first = 0;
      // Copying a single byte keeps the other bytes of the value out of the test, so leftovers in
      // them cannot turn a no into a yes.
      std::memcpy(&first, &info.value[i], 1);
      list.RowAdd(ExperimentFieldName(info.field[i]), V::Boolean(first != 0), "DESCR HERE");
    }
  }
}

}  // namespace brunvel
