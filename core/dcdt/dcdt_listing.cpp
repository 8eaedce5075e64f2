/*
 * Keeps one append stream for the whole process, guarded by a mutex that opening, writing and
 * closing each take, so a block handed over by one thread is finished before the next begins.
 * Writing or closing while no stream is open does nothing, which lets callers go on unchanged when
 * there is no listing. The remaining functions build the header and the fixed-width columns.
 */
#include "core/dcdt/dcdt_listing.h"

#include <cstdio>
#include <mutex>

#include "core/data/services/log_services.h"
#include "core/data/text/fortran_format.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace {

// Outside every job's reset: the job that opens the listing closes it, and a
// reset must not drop an open file without closing it.
std::mutex listingLock;
std::FILE* listing = nullptr;

}  // namespace

namespace brunvel {

std::string DcdtListingPath() { return OUTPUTNAMES::OUTPUTBASE.trimmed() + "_DcdtData.txt"; }

void DcdtListingOpen() {
  const std::lock_guard<std::mutex> hold(listingLock);
  if (listing != nullptr) return;
  const std::string path = DcdtListingPath();
  listing = std::fopen(path.c_str(), "ab");
  if (listing == nullptr) CoreTrace("dc/dt listing: " + path + " could not be opened; no listing is written");
}

void DcdtListingWrite(std::string_view lines) {
  const std::lock_guard<std::mutex> hold(listingLock);
  if (listing != nullptr) std::fwrite(lines.data(), 1, lines.size(), listing);
}

void DcdtListingClose() {
  const std::lock_guard<std::mutex> hold(listingLock);
  if (listing == nullptr) return;
  // Closing flushes what is still buffered, so a failed write may show up only here.
  if (std::fclose(listing) != 0) CoreTrace("dc/dt listing: " + DcdtListingPath() + " was not written whole");
  listing = nullptr;
}

std::string DcdtListingHeader() {
  std::string lines;
  for (int32_t i = 1; i <= OUTPUTHEADERDATA::NOUTPUTHEADERLINES; ++i)
    lines += OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed() + "\n";
  return lines;
}

std::string ListedNumber(double value, int32_t width) {
  // At width 17, 1234.5 becomes five blanks and 1.234500E+03.
  return FortranWrite("(ES" + std::to_string(width) + ".6)", value);
}

std::string ListedHeading(std::string_view text, int32_t width) {
  const size_t w = static_cast<size_t>(width);
  // Text that is too long loses its tail, which keeps the columns aligned.
  return text.size() >= w ? std::string(text.substr(0, w)) : std::string(w - text.size(), ' ') + std::string(text);
}

}  // namespace brunvel
