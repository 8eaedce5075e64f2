// Naming, opening and closing of the WDA table file and its header.
#include "core/wda/wda_table_file.h"

#include <algorithm>
#include <vector>

#include "core/data/records/run_info.h"
#include "core/data/services/log_services.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {

// Builds the name of one wavelength's listing, opens it through a whole-file writer, writes the
// header and commits the result on Close. TABLEFILEOPEN checks the name and path before it opens
// anything. Line and Close do nothing while no file is open, so a caller can go on writing after a
// failed open. The header reads the shared WDA settings, run data and scan counts, so these must
// be set beforehand.
bool WdaTableFile::Open(const std::string& path) {
  // A listing still open is committed first, since replacing its writer uncommitted would discard
  // it.
  if (file_) Close();
  file_.emplace(path);
  if (file_->ok()) return true;
  CoreTrace("WDA table file: " + file_->error());
  file_.reset();
  return false;
}

void WdaTableFile::Line(std::string_view text) {
  if (!file_) return;
  file_->write(text);
  file_->write("\n");
}

void WdaTableFile::Close() {
  if (!file_) return;
  // The writer is dropped whether or not the commit succeeds, so a second Close does nothing.
  if (!file_->commit()) CoreTrace("WDA table file: " + file_->error());
  file_.reset();
}

std::string WdaTableFilePath(std::string_view outputBase, int32_t wavelengthTenths) {
  // The range is what I4.4 can print: 950 (95.0 nm) gives "_wl0950", while 10000 would overflow
  // the field.
  if (wavelengthTenths < 0 || wavelengthTenths > 9999) return {};
  return std::string(TrailingBlanksTrimmed(outputBase)) + "_WDAdata_wl" + FortranWrite("(I4.4)", wavelengthTenths) +
         ".txt";
}

}  // namespace brunvel

namespace {

using brunvel::FortranWrite;
using brunvel::WdaTableFile;

// Items in lines of up to 20, each after its own 2X; the label (a format
// fragment with its own items) leads the first line only.
void ValueLines(WdaTableFile& table, std::string_view label, std::string_view descriptor,
                const std::vector<brunvel::FortranItem>& items) {
  // The label stands outside the repeated group. With more than 20 items, Fortran format reversion
  // restarts at "20(2X,...)", so later lines carry values without the label.
  std::string format = "(";
  if (!label.empty()) format += std::string(label) + ",";
  format += "20(2X," + std::string(descriptor) + "))";
  table.Line(brunvel::FortranWriteItems(format, items));
}

// "(2X,F9.6)" for each of the first n speeds, or nothing for none.
std::string PerSpeedFields(int32_t n) { return n > 0 ? "," + std::to_string(n) + "(2X,F9.6)" : std::string(); }

}  // namespace

namespace WDA_ANALYSIS {

void TABLEFILEOPEN(brunvel::WdaTableFile& table, const int32_t& iWL, const RadiusOfSpeed& meniscusOfSpeed,
                   const RadiusOfSpeed& baseOfSpeed, const int32_t& nRadialPoints, const RadialPoints& radialPoints) {
  // A wavelength index outside the table gives 0 tenths, which still makes a valid path ending in
  // "_wl0000.txt".
  const bool listed = RUNINFO::WAVELENGTHFLAGS.allocated() && iWL >= 1 && iWL <= RUNINFO::WAVELENGTHFLAGS.extent(1);
  const int32_t tenths = listed ? RUNINFO::WAVELENGTHFLAGS(iWL, 1) : 0;
  const std::string path = brunvel::WdaTableFilePath(OUTPUTNAMES::OUTPUTBASE.view(), tenths);
  if (OUTPUTNAMES::OUTPUTBASE.blank()) {
    brunvel::CoreTrace("WDA table file: the run's outputs have no name; no listing for wavelength " +
                       std::to_string(iWL));
    return;
  }
  if (path.empty()) {
    brunvel::CoreTrace("WDA table file: the wavelength " + std::to_string(tenths) +
                       " (tenths of a nm) has no four-digit tag; no listing for wavelength " + std::to_string(iWL));
    return;
  }
  if (!table.Open(path)) return;

  for (int32_t i = 1; i <= std::min<int32_t>(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2); ++i) {
    table.Line(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  }
  table.Line(
      FortranWrite("('----- Wavelength = ',F0.1,' nm (iWL = ',I0,') -----')", static_cast<float>(tenths) / 10, iWL));
  table.Line(FortranWrite("('Viscosity ratio = ',F0.6,2X,'Density = ',F0.6,2X,'PSV = ',F0.6,2X,'sCorrection = ',F0.6)",
                          wdaViscosityRatio, wdaDensity, wdaPsv, sCorr));

  // The cap keeps j inside wdaRadiusSelected, which holds kMaxRadialPoints entries.
  const int32_t nRadial = std::min(nRadialPoints, kMaxRadialPoints);
  std::vector<brunvel::FortranItem> radii, scans;
  for (int32_t j = 1; j <= nRadial; ++j) {
    // In selected mode a negative radius is left out even when it was chosen; otherwise skipped
    // points are listed too.
    const bool take = !wdaDumpSelectedOnly || (radialPoints(j) >= 0 && (j == wdaDumpRadius || wdaRadiusSelected(j)));
    if (!take) continue;
    radii.emplace_back(radialPoints(j));
    // A missing count becomes 0, so both lists keep the same length and each count stands under
    // its radius.
    scans.emplace_back(DCDT::nScans.allocated() && j <= DCDT::nScans.extent(1) ? DCDT::nScans(j) : 0);
  }
  if (wdaDumpSelectedOnly) {
    table.Line(FortranWrite("('Output is for only the ',I0,' plotted radii')", static_cast<int32_t>(radii.size())));
  } else {
    table.Line(FortranWrite("('Output is for all ',I0,' computed radii')", nRadialPoints));
  }
  ValueLines(table, "", "F9.6", radii);
  ValueLines(table, "'nScans = ',6X", "I9", scans);

  const int32_t speeds = std::clamp(nSpeeds, 0, kMaxSpeeds);
  // The first item fills the label's I5 and the speeds fill the I9 fields. The count is printed as
  // set, while the loop stays within 0..20.
  std::vector<brunvel::FortranItem> speedItems{nSpeeds};
  for (int32_t k = 1; k <= speeds; ++k) speedItems.emplace_back(rpmOfSpeed(k));
  ValueLines(table, "'nSpeeds = ',I5", "I9", speedItems);

  std::vector<brunvel::FortranItem> radiiOfSpeeds;
  for (int32_t k = 1; k <= speeds; ++k) radiiOfSpeeds.emplace_back(meniscusOfSpeed(k));
  // The closing parenthesis is added only at the write, so the base part can still be appended.
  // Two speeds give "('meniscus = ',4X,2(2X,F9.6)". All menisci precede all bases in the items,
  // matching the order of the groups.
  std::string format = "('meniscus = ',4X" + PerSpeedFields(speeds);
  if (flotation) {
    for (int32_t k = 1; k <= speeds; ++k) radiiOfSpeeds.emplace_back(baseOfSpeed(k));
    format += ",5X,'base = ',4X" + PerSpeedFields(speeds);
  }
  table.Line(brunvel::FortranWriteItems(format + ")", radiiOfSpeeds));
}

}  // namespace WDA_ANALYSIS
