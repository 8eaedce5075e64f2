// Tick steps, tick positions, label spacing and label texts of plot axes,
// shared by the plot window and by the axis code of other screens.
#pragma once

#include <string>

// A step of 1, 2 or 5 times a power of ten that cuts [minimum, maximum] into 10 to
// 25 steps; exponent receives floor(log10(maximum - minimum)) (0 for an empty range).
double TickStepNice(double minimum, double maximum, int& exponent);

// floor(a / b) * b.
double FloorToMultiple(double a, double b);

// Adjusts the label interval (every interval-th tick carries a label) so that labels
// fall on round values of 10^exponent, and gives the running index of the first
// tick: a tick is labelled when its index is a multiple of the interval.
void AxisLabelStepAdjust(int exponent, double firstTick, double step, int& labelInterval, int& firstLabelOffset);

// The smallest label interval that keeps labels labelPixels apart on ticks
// tickPixels apart, among the intervals whose label spacing (interval x step)
// is round: it divides 10^exponent or is a multiple of it. 1 for ticks
// without spacing.
int LabelIntervalForRoom(double tickPixels, double labelPixels, double step, int exponent);

// Label of a tick value: "0" within tolerance of zero, else value * scale with the
// given significant digits, in exponent form ("1.5e5") only where it is shorter
// than the plain decimal form.
std::string AxisLabelText(double value, double scale, double tolerance, int significantDigits);

// Label of a tick value in the plain "%g" form; "0 " within tolerance of zero.
std::string AxisLabelTextAlt(double value, double scale, double tolerance, int significantDigits);
