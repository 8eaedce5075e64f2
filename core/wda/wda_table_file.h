// The WDA table file: the debug listing of one wavelength's analysis, a header
// followed by the dump sections, named "<output base>_WDAdata_wl<tenths of a
// nm, four digits>.txt". Each analysis owns its file, so wavelengths analysed
// at once never write into each other's listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/services/whole_file_writer.h"
#include "core/wda/wda_analysis.h"

namespace brunvel {

// One listing, written to a temporary file beside its name and moved there
// when it is closed whole; a listing that is never closed, or whose writing
// failed, is removed and leaves an older file of the name in place. Failures
// are traced; the analysis goes on without its listing.
class WdaTableFile {
 public:
  WdaTableFile() = default;
  WdaTableFile(const WdaTableFile&) = delete;
  WdaTableFile& operator=(const WdaTableFile&) = delete;

  bool Open(const std::string& path);
  bool IsOpen() const { return file_.has_value(); }
  // Writes the text and a line end ('\n' inside the text starts further lines).
  void Line(std::string_view text);
  void Close();

 private:
  std::optional<WholeFileWriter> file_;
};

// The listing's path for a wavelength in tenths of a nanometre: the output base
// without trailing blanks, "_WDAdata_wl", the wavelength in four digits with
// leading zeros, ".txt". Empty when the wavelength has no four-digit tag
// (negative, or 1000.0 nm and above).
std::string WdaTableFilePath(std::string_view outputBase, int32_t wavelengthTenths);

}  // namespace brunvel

namespace WDA_ANALYSIS {

// Opens the table file of wavelength iWL (replacing an older one) and writes
// its header: the output header lines (OUTPUTHEADERDATA), the wavelength, the solvent values and
// sCorr, the radii listed (all, or with wdaDumpSelectedOnly only the chosen
// ones and wdaDumpRadius) with their scan counts, the speeds and the menisci
// (and bases for a flotation run). Nothing is written when the file cannot be
// created or the run's outputs have no name (OUTPUTBASE blank).
void TABLEFILEOPEN(brunvel::WdaTableFile& table, const int32_t& iWL, const RadiusOfSpeed& meniscusOfSpeed,
                   const RadiusOfSpeed& baseOfSpeed, const int32_t& nRadialPoints, const RadialPoints& radialPoints);

}  // namespace WDA_ANALYSIS
