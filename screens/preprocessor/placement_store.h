// The five radial marks of a run (meniscus, cell base, jitter radius and
// integral-fringe radius per speed stage; one range to fit for the run):
// storing a placement from a drag or a typed value, and clearing them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brunvel {

struct CellInfo;

enum class PlacementKind { None = 0, Meniscus = 1, Jitter = 2, Fringe = 3, CellBase = 4, FitRange = 5 };

uint32_t PlacementChange(PlacementKind kind);

// Clears the mark of the kind at stage, or at every stage for stage < 0
// (-1: not chosen); the range clears both ends.
void PlacementClear(CellInfo& info, PlacementKind kind, int stage);

// The end of a drag: the release radius for a per-stage kind; for the range
// the press radius becomes "Fit from" and the release "Fit to", exchanged
// when the drag went from right to left. True when they were exchanged.
bool PlacementDragEnd(CellInfo& info, PlacementKind kind, int stage, float press, float release);

// Which edit box a typed value came from.
enum class PlacementBox { Meniscus, CellBase, FitFrom, FitTo, Jitter, Fringe };

// The name the screen shows beside the box ("Meniscus at", "Fit from", ...).
const char* PlacementBoxName(PlacementBox box);

// A typed text read for its box: the radius it stands for (-1, not chosen,
// for an empty text), or why it is refused, naming the box: a text that is
// not wholly one C decimal number, or a radius outside the scans' radii
// (lowest - highest, cm).
// A meniscus typed on the wrong side of the cell base of its speed stage (or
// a base on the wrong side of the meniscus, a range end on the wrong side of
// the other end) is taken, and the other mark, placed for other work such as
// the next channel of a multi-channel cell, is named to be taken away: so the
// marks stay in order, and the user typing the next channel's marks one box
// after the other is not stopped by a box that swallows the keys that follow.
struct TypedPlacement {
  float radius = -1.0f;
  std::string refusal;  // empty when the radius may be stored
  std::optional<PlacementBox> outOfOrder;  // the other mark, to be cleared
};
TypedPlacement TypedPlacementRead(PlacementBox box, const std::string& text, const CellInfo& info, int stage,
                                  float lowest, float highest);

// Stores a typed radius into the field of its box (range ends never
// exchanged; -1 clears it) and returns the change kind it sets.
uint32_t PlacementTyped(CellInfo& info, PlacementBox box, int stage, float radius);

// The text of a placement box: "%f" for 0 or more, empty for a negative value.
std::string PlacementText(float radius);

}  // namespace brunvel
