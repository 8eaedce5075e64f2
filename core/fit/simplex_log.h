// The simplex log "<base>_SimplexLog.txt": a head per minimisation, the simplex
// listing of each step and the lines of expansions, contractions and rebuilt
// vertices, every number in 15 columns; appended by every minimisation of a run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brunvel {

class SimplexLog {
 public:
  // Opens and heads the log when SXLOG is set: the output header lines (one
  // empty line when there are none) and the title with the date and time.
  void open();
  // Closes the log when it was opened here.
  void close();
  bool on() const { return open_; }

  // One block per vertex of PARAMS (n values and FUNCVALUE each):
  // the tag's first character, the iteration in 4 columns, the vertex in 3,
  // then the numbers from column 15, seven to a line.
  void SIMPLEXLIST(std::string_view tag, int32_t vertices, int32_t iteration);
  // "Expand-" or "Contract-", the 8-character step word, the point and value.
  void step(std::string_view kind, std::string_view word, std::span<const double> point, double value);
  // "New point " with the rebuilt vertex j, its coordinates and its value.
  void newPoint(int32_t j, std::span<const double> point, double value);

 private:
  bool open_ = false;
};

}  // namespace brunvel
