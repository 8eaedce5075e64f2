// How long a simulated velocity run takes: the time for the slowest species
// to reach the base, and the time to approach equilibrium, from the species'
// hydrodynamic values completed by the Svedberg relation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// One species' values in computing units (s in seconds, D in cm²/s, M in
// g/mol); NO_VALUE when unknown. b is the buoyancy factor 1 - rho vbar or
// the density increment.
struct SpeciesHydro {
  double s;
  double D;
  double M;
  double b;
};

// Which of the quantities the parameter table holds as rows; the others are
// completed from the Svedberg relation s R T = M b D.
struct HydroRows {
  bool s = false;
  bool D = false;
  bool M = false;
  bool buoyancy = false;  // density increment or partial specific volume
};

struct RunGeometry {
  double meniscus;     // cm
  double base;         // cm
  double speed;        // rpm
  double temperature;  // °C
};

struct TimeEstimate {
  double seconds = -1.0;       // time for the slowest species to reach the base; -1 none
  int slowestSpecies = -1;
  bool equilibriumKnown = false;
  double equilibriumSeconds = 0.0;  // time to approach equilibrium, when known
};

TimeEstimate TimeEstimateCompute(std::vector<SpeciesHydro> species, const HydroRows& rows,
                                 const RunGeometry& run);

// The viscosity of water at t °C relative to that at 20 °C.
double WaterViscosityRatio(double celsius);

// Whole seconds, halves away from zero, as "%d", and as "%d hr %d min".
std::string SecondsText(double seconds);
std::string HoursMinutesText(double seconds);

// The group caption with the species name between its first "(" and last ")".
std::string SlowestSpeciesCaption(const std::string& caption, const std::string& speciesName);

}  // namespace brunvel
