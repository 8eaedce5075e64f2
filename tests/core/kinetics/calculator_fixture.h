// The kinetic calculator's test bench: controls and records reset between
// cases, the report's folder, and the reactions the calculator tests run
// (A ⇌ A*, 2A ⇌ A2 and A + B ⇌ AB) with their names and components.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/kinetics/calculator_data.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "tests/core/kinetics/kinetic_models.h"
#include "tests/support/temp_dir.h"

namespace calculator_test {

class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KINETICS::KINTERRORCOUNT.fill(0);
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    COMMON_UNCLASSIFIED::CONCTREADY = 0;
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::DEVELOPEROPTIONS.fill(0);
    CLAVERIEINFO::DEBUGOUTPUTENABLED.fill(0);
    KINETICS::NOKINETICS = 0;
    OUTPUTNAMES::OUTPUTBASE = (dir / "run").string();
    OUTPUTNAMES::EQUILIBRATIONNUMBER = 0;
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
    MODELINFO::MODEL.NCONSTRAINTS = 0;
    kinetic_test::CalculatorIntegrationSet();
    EQUILIBRATEMODULE::CONCTCOUNT = 0;
  }
  void TearDown() override { ALLOCFAILURE_CLEAR(); }

  std::string Report(const std::string& name = "run_Equilibration.txt") const {
    std::ifstream in(dir / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  brunvel::testing::TempDir dir;
};

// A ⇌ A* (kf, kr) between two species of equal molar mass; A is the one
// component and A* holds one of it. Analytic model m.
inline void IsomerCalculatorModel(double kf, double kr, int32_t m = 0) {
  kinetic_test::IsomerModel(kf, kr);
  kinetic_test::OneGroup(m);
  equilibrium_test::Component(1, 1);
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 0;
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  COMMON_SPECIES::SPECIESNAME(2) = "A*";
  MODELINFO::MODEL.MODELNAME = "Isomerization";
  MODELINFO::MODEL.RXNNAME(1) = "A <-> A*";
}

// A + B ⇌ AB (kf in L/(mol·s), kr in 1/s): species A, B (components) and AB.
inline void AssociationCalculatorModel(double kf, double kr, int32_t m = 0) {
  kinetic_test::AssociationKineticModel(kf, kr);
  equilibrium_test::TablesBuild();
  kinetic_test::OneGroup(m);
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 2;
  COMMON_SPECIES::COMPONENTOFSPECIES(3) = 0;
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  COMMON_SPECIES::SPECIESNAME(2) = "B";
  COMMON_SPECIES::SPECIESNAME(3) = "AB";
  MODELINFO::MODEL.MODELNAME = "Association";
  MODELINFO::MODEL.RXNNAME(1) = "A + B <-> AB";
}

// 2A ⇌ A2 (kf in L/(mol·s), kr in 1/s): A (the component, molar mass M) and
// its dimer A2 of mass 2M, which holds two A.
inline void DimerCalculatorModel(double kf, double kr, double M, int32_t m = 0) {
  kinetic_test::DimerKineticModel(kf, kr, M);
  kinetic_test::OneGroup(m);
  COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 0;
  COMMON_SPECIES::SPECIESNAME(1) = "A";
  COMMON_SPECIES::SPECIESNAME(2) = "A2";
  MODELINFO::MODEL.MODELNAME = "Dimer";
  MODELINFO::MODEL.RXNNAME(1) = "2A <-> A2";
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace calculator_test
