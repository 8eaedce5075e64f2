// The check files of the velocity-run simulation.
#include "core/claverie/neg_check_write.h"

#include <cmath>
#include <fstream>
#include <mutex>

#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/fortran_format.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace CLAVSIM_SUBS {

namespace {

using brunvel::FortranWrite;

// Shared by both check files. The text is built before the lock is taken, so simulation threads
// wait for one another only while a file is being written.
std::mutex gCheckFileLock;

std::string Base() { return OUTPUTNAMES::OUTPUTBASE.trimmed(); }

// The species numbers 1..n, each in 6 characters followed by 17 blanks.
std::string SpeciesHeads(int32_t n) {
  std::string line;
  for (int32_t k = 1; k <= n; ++k) line += FortranWrite("(I6)", k) + std::string(17, ' ');
  return line;
}

// A stride above 1 picks one row out of a table stored column by column; count is the number of
// values written, not the length of the table.
void Values(std::string& line, const double* v, int32_t count, int32_t stride = 1) {
  for (int32_t k = 0; k < count; ++k) line += FortranWrite("(ES24.16)", v[k * stride]);
}

}  // namespace

int32_t NegCheckErrors(const double* conc, int32_t n, double tolerance) {
  int32_t errors = 0;
  for (int32_t k = 0; k < n; ++k) {
    // NaN needs its own test because every ordered comparison with it is false. With a tolerance
    // of 1e-6, −5e-7 passes and −2e-6 is counted.
    if (std::isnan(conc[k]) || conc[k] < -tolerance) ++errors;
  }
  return errors;
}

std::string NegCheckFilePath() {
  const std::string base = Base();
  return base.empty() ? std::string{} : base + "_ClavSimNegCheck.txt";
}

// Builds the whole report in memory and touches no file. Empty tables in step are allowed: Cm^
// before then shows bare row numbers, and the other tables show zeros. A table that is not empty
// must cover all nPoints points, and conc must hold step.nSpecies values.
std::string NegCheckText(const double* conc, int32_t errors, int32_t iRadius, double t, int32_t location,
                         const NegCheckSnapshot& step) {
  const int32_t n = step.nSpecies;
  const int32_t nPoints = step.nPoints;
  std::string out;
  for (int32_t l = 1; l <= OUTPUTHEADERDATA::NOUTPUTHEADERLINES; ++l) {
    out += OUTPUTHEADERDATA::OUTPUTHEADERLINES(l).trimmed() + "\n";
  }
  out += "Model: " + std::string(MODELINFO::MODEL.MODELNAME.view()) + "\n";
  for (int32_t j = 1; j <= KINETICS::NRXNS; ++j) {
    std::string line = "  Rxn" + FortranWrite("(I3)", j) + " " + MODELINFO::MODEL.RXNNAME(j).trimmed();
    // Padding to 34 characters lines up the kf columns. The prefix takes 9 of them, so names of up
    // to 25 characters stay aligned, and longer ones push their own line to the right.
    if (line.size() < 34) line.resize(34, ' ');
    out += line + FortranWrite("('kf =',ES14.7,3X,'kr =',ES14.7,3X,'Keq =',ES14.7)", KINETICS::KF(j), KINETICS::KR(j),
                               KINETICS::KEQ(j)) +
           "\n";
  }
  out += FortranWrite("(I4,' errors at t=',ES23.16,'  iRadius =',I4,'  ClavSim loc',I2)", errors, t, iRadius,
                      location) +
         "\n";
  out += FortranWrite("('dt=',ES23.16,2X,'s=',3ES23.16,2X,'D=',ES23.16,2X,'denom=',ES23.16)", step.dt, step.s[0],
                      step.s[1], step.s[2], step.D, step.denom) +
         "\n";
  out += "\nCm^ before " + SpeciesHeads(n) + "\n";
  // This table has a row 0 and a row nPoints + 1 besides the grid points, so a species column is
  // nPoints + 2 long. With 100 points, species 2 of row 5 is element 5 + 102 = 107.
  for (int32_t i = 0; i <= nPoints + 1; ++i) {
    std::string line = FortranWrite("(I6)", i);
    if (!step.cmBefore.empty()) Values(line, &step.cmBefore[static_cast<size_t>(i)], n, nPoints + 2);
    out += line + "\n";
  }
  out += "\nCm^ after  " + SpeciesHeads(n) + "\n";
  std::string after(5, ' ');
  Values(after, conc, n);
  out += after + "\n";
  out += "\n     Cp\n";
  // L is nPoints / 3 rounded up, so the points read downwards in three columns. Ten points give L
  // = 4 and the rows 1 5 9, 2 6 10, 3 7 and 4 8.
  const int32_t L = (nPoints + 2) / 3;
  for (int32_t l = 1; l <= L; ++l) {
    std::string line;
    for (int32_t j = l; j <= nPoints && j <= l + 2 * L; j += L) {
      line += FortranWrite("(I6,ES24.16)", j, step.cp.empty() ? 0.0 : step.cp[static_cast<size_t>(j - 1)]);
    }
    out += line + "\n";
  }
  std::string titles(5, ' ');
  for (const char* t : {"B(1)", "B(2)", "B(3)"}) titles += std::string(10, ' ') + t + std::string(9, ' ');
  for (const char* t : {"A1(1)", "A1(2)", "A1(3)", "A2(1)", "A2(2)", "A2(3)"}) {
    titles += std::string(9, ' ') + t + std::string(9, ' ');
  }
  out += "\n" + titles.substr(0, titles.find_last_not_of(' ') + 1) + "\n";
  // Returns a copy, so a missing band can be shown as three zeros. The data() pointers taken from
  // it below are good only until the end of the statement that calls Values.
  const auto band = [&](const std::vector<std::array<double, 3>>& b, int32_t i) {
    return b.empty() ? std::array<double, 3>{} : b[static_cast<size_t>(i - 1)];
  };
  for (int32_t i = 1; i <= nPoints; ++i) {
    std::string line = FortranWrite("(I6)", i);
    for (const auto* b : {&step.B, &step.A1, &step.A2}) Values(line, band(*b, i).data(), 3);
    out += line + "\n";
  }
  out += "\n     G\n";
  for (int32_t i = 1; i <= nPoints; ++i) {
    std::string line = FortranWrite("(I6)", i);
    Values(line, band(step.G, i).data(), 3);
    out += line + "\n";
  }
  out += "\n     " + std::string(11, ' ') + "Z" + std::string(22, ' ') + "Y" + std::string(22, ' ') + "Xt\n";
  for (int32_t i = 1; i <= nPoints; ++i) {
    for (int32_t k = 1; k <= n; ++k) {
      // Unlike Cm^ before, these tables hold grid points only, so a species takes nPoints
      // elements: with 100 points, species 2 at point 5 is element 104. If any of the three tables
      // is too short for that element, all three values are shown as 0.
      const size_t at = static_cast<size_t>(k - 1) * static_cast<size_t>(nPoints) + static_cast<size_t>(i - 1);
      const bool held = at < step.Z.size() && at < step.Y.size() && at < step.Xt.size();
      // The point number stands only on the line of the first species; the others get blanks of
      // the same width.
      std::string line = k == 1 ? FortranWrite("(I6)", i) : std::string(6, ' ');
      line += FortranWrite("(3ES24.16)", held ? step.Z[at] : 0.0, held ? step.Y[at] : 0.0, held ? step.Xt[at] : 0.0);
      out += line + "\n";
    }
  }
  return out;
}

// The count comes first, so a step without errors costs no formatting and no lock. The count is
// returned whether or not a file can be named, so the caller learns of bad concentrations even
// when there is no output base.
int32_t NEGCHECKWRITE(const double* conc, const int32_t& n, const int32_t& /*nPoints*/, const int32_t& iRadius,
                      const double& t, const int32_t& location, const double& tolerance, const NegCheckSnapshot& step) {
  const int32_t errors = NegCheckErrors(conc, n, tolerance);
  if (errors == 0) return 0;
  const std::string path = NegCheckFilePath();
  if (path.empty()) return errors;
  const std::string text = NegCheckText(conc, errors, iRadius, t, location, step);
  const std::lock_guard hold(gCheckFileLock);
  brunvel::WriteFileWhole(path, text);
  return errors;
}

// Adds one block of six lines per call: the scan, the point with its coefficients, and the four
// bands. The file is opened for appending, so blocks of earlier calls stay, and without an output
// base nothing is written.
void TRANSPORTCHECKWRITE(const int32_t& /*run*/, const int32_t& point, const int32_t& scan, const double& conc,
                         const std::array<double, 3>& cCoef, const std::array<double, 3>& sCoef, const double& omegaSq,
                         const std::array<double, 3>& sBands, const std::array<double, 3>& tBands,
                         const std::array<double, 3>& bBands, const std::array<double, 3>& gBands) {
  const std::string base = Base();
  if (base.empty()) return;
  std::string out = FortranWrite("('iScan=',I0,' omSq=',ES14.5)", scan, omegaSq) + "\n";
  // The last three of the ten values are the products of matching cCoef and sCoef entries, the
  // separate terms of the sum over the three points.
  out += FortranWrite("(I5,10ES16.7)", point, conc, cCoef[0], cCoef[1], cCoef[2], sCoef[0], sCoef[1], sCoef[2],
                      cCoef[0] * sCoef[0], cCoef[1] * sCoef[1], cCoef[2] * sCoef[2]) +
         "\n";
  const auto bandLine = [&out](const char* head, const std::array<double, 3>& v) {
    // The fourth number is the sum of the three band entries, so a row's balance can be read off
    // directly.
    out += FortranWrite("(A5,4ES16.7)", head, v[0], v[1], v[2], v[0] + v[1] + v[2]) + "\n";
  };
  bandLine("s", sBands);
  bandLine("T", tBands);
  bandLine("B", bBands);
  bandLine("G", gBands);
  const std::lock_guard hold(gCheckFileLock);
  // The temporary stream is flushed and closed at the end of this statement, while the lock is
  // still held, so blocks from different threads do not mix.
  std::ofstream(base + "_TransportCheck.txt", std::ios::app) << out;
}

}  // namespace CLAVSIM_SUBS
