// A run's output number taken for the run alone: two fits of one control file
// started at the same moment would otherwise both choose the next free number
// and write over each other's files.
#pragma once

#include <sys/types.h>

#include <string>

namespace brunvel {

// Claims OUTPUTNAMES::OUTPUTNUMBER (as OUTPUTNAMES_SET chose it) by creating
// the run's numbered rich-text report exclusively, empty; when another run
// holds that name already, the next number is tried. The report's writer
// replaces the claim whole. At the end of the run the claim is removed when
// it is still the empty file made here (the report was not numbered or was
// plain text). A folder where nothing can be created keeps the number chosen:
// the run's writers then report their own failures.
class OutputNumberClaim {
 public:
  OutputNumberClaim();
  ~OutputNumberClaim();
  OutputNumberClaim(const OutputNumberClaim&) = delete;
  OutputNumberClaim& operator=(const OutputNumberClaim&) = delete;

 private:
  std::string path_;  // empty when nothing was claimed
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace brunvel
