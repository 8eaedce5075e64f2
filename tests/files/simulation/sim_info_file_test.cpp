// The simulation information file reads the same numbers whatever the
// process's numeric locale is, and keeps its limits on counts and codes.
#include "files/simulation/sim_info_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brunvel {
namespace {

namespace fs = std::filesystem;

class SimInfoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sim_info_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::vector<std::string>& lines) {
    std::ofstream out(dir_ / "XLIinfo.RAS", std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }

  SimInfoRecord Read() {
    SimInfoRecord record;
    record.temperatureDegC = 20.0;
    std::string control, model;
    SimInfoFileRead(dir_.string(), "RAS", record, control, model);
    return record;
  }

  fs::path dir_;
};

// A locale whose decimal mark is a comma would make "%le" stop at the point.
class CommaLocale {
 public:
  CommaLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = old != nullptr ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr) {
        active_ = true;
        break;
      }
    }
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST_F(SimInfoFileTest, NumbersReadTheSameUnderACommaDecimalLocale) {
  Write({"dt adjustment in ClavSim: Fractional conc chg=2.5D-03, frac tot=+0.125 dt0= 1.5 dt= 1e-400",
         "  Initial concentrations (g/l): 0.75 1.5E+00 x 9",
         "Signal noise std dev= 0.004",
         "Model: 1 2 1 1 \"Mono, dimer\"",
         "2.5e4 3.25 1e999",
         "1.5 3.0 82 \"s20w\""});
  CommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
  const SimInfoRecord record = Read();
  EXPECT_DOUBLE_EQ(record.fracConcChg, 2.5e-3);  // exponent written with D
  EXPECT_DOUBLE_EQ(record.fracTot, 0.125);       // a leading "+"
  EXPECT_DOUBLE_EQ(record.dtAdj0, 1.5);
  EXPECT_EQ(record.dtAdj, 0.0);  // below the smallest double: zero, as "%le" gives
  EXPECT_DOUBLE_EQ(record.loadConc[0], 0.75);
  EXPECT_DOUBLE_EQ(record.loadConc[1], 1.5);
  EXPECT_EQ(record.loadConc[2], 0.0);  // scanning stops at the first text that is no number
  EXPECT_EQ(record.loadConc[3], 0.0);
  EXPECT_DOUBLE_EQ(record.noiseStdDev, 0.004);
  EXPECT_DOUBLE_EQ(record.Keq[0], 2.5e4);
  EXPECT_DOUBLE_EQ(record.kf[0], 3.25);
  EXPECT_TRUE(std::isinf(record.kr[0]));
  EXPECT_DOUBLE_EQ(record.molPars[0][0], 1.5);
  EXPECT_DOUBLE_EQ(record.molPars[0][1], 3.0);
  EXPECT_EQ(record.PTYPE[0], 0);  // 82 is no type code; the name is still read
  EXPECT_STREQ(record.parNames[0], "s20w");
}

TEST_F(SimInfoFileTest, VersionsCountsAndAMissingFile) {
  SimInfoRecord empty = Read();
  EXPECT_EQ(empty.fixedPartLength, SimInfoRecord::kBytes);
  EXPECT_EQ(empty.BrunvelVersion, 0);
  EXPECT_EQ(empty.temperatureDegC, 20.0);  // kept from the run

  Write({"Brunvel v7.90 made this", "Claverie Simulated 20000 Output -5"});
  const SimInfoRecord record = Read();
  EXPECT_EQ(record.BrunvelVersion, 790);
  EXPECT_EQ(record.nRadii, 10000);
  EXPECT_EQ(record.nGrid, 0);
}

}  // namespace
}  // namespace brunvel
