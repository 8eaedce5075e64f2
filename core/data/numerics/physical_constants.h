// Physical constants and unit conversions shared by the computations and the
// files, and the rotor's angular velocity from its speed.
//
// The listings and reports are written with these very doubles: a changed
// digit changes stored files.
#pragma once

#include <numbers>

namespace brunvel {

inline constexpr double kPi = std::numbers::pi;  // 3.141592653589793

inline constexpr double kKelvinAtZeroCelsius = 273.15;  // K at 0 degrees Celsius

inline constexpr double kGasConstant = 83144720.0;  // erg / (mol K)
// Viscosity of water at 20 degrees Celsius, poise: the reference of viscosity ratios.
inline constexpr double kWaterViscosity = 0.01002;
// Density of water at 20 degrees Celsius, g/mL, and the partial specific
// volume (mL/g) of a typical protein: the solvent and solute that corrected
// sedimentation coefficients refer to.
inline constexpr double kWaterDensity = 0.99823;
inline constexpr double kReferencePartialSpecificVolume = 0.725;

// Sedimentation coefficients are held in seconds and shown in svedbergs
// (1 S = 1e-13 s).
inline constexpr double kSvedbergsPerSecond = 1e13;
inline constexpr double kSecondsPerSvedberg = 1e-13;
inline constexpr double kLnSvedbergsPerSecond = 29.933606208922594;  // ln 1e13

// Angular velocity in rad/s of a rotor turning at rpm revolutions per minute:
// omega = rpm pi / 30, evaluated in that order. (rpm pi) / 30 is bit for bit
// 2 pi rpm / 60, as both only scale by powers of two before their two
// roundings; rpm (pi / 30) rounds differently and is a different formula.
constexpr double AngularVelocityFromRpm(double rpm) { return rpm * kPi / 30.0; }

}  // namespace brunvel
