// Random-subset (bootstrap) resampling of the scans of a run read for a later
// fit: every scan is replaced by as many points drawn with replacement from
// its own points, kept in radial order.
#pragma once

#include <cstdint>
#include <vector>

namespace FITDATA {

// Holds the work columns between scans, so that a run's scans reuse them.
class ScanResampler {
 public:
  // Resamples scan `scan` of the read buffers (R_XL, Y_XL, W_XL) with its
  // NPOINTSEXP(scan, run) points and NWL(run) wavelengths, drawing
  // from the calling thread's UniformRandom; a scan without points is left
  // alone. Writes the subset line to the general log and, with debug output
  // 28 on, the points drawn to its listing.
  void resample(int32_t iFit, int32_t run, int32_t scan);

  // How often each point (1..n) was drawn for the last scan.
  const std::vector<int32_t>& counts() const { return counts_; }

 private:
  std::vector<int32_t> counts_;
  std::vector<int32_t> order_;  // point numbers in their new order
  std::vector<float> column_;
};

}  // namespace FITDATA
