// Minimum-file names through the one naming of a run's outputs.
#include "core/fit/report/minimum_file_name.h"

#include <cstdio>

#include "core/data/records/data_transfer_control.h"
#include "core/output/output_names.h"

std::string MINFILENAME(int32_t run) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "_%02d", static_cast<int>(run));
  if (DATAXFERCONTROL::XF_OPARMIN.NUMBERSEQ) return OUTPUTFILEPATH(std::string(tag) + "Min", true, ".txt");
  return OUTPUTFILEPATH(tag, false, ".min");
}
