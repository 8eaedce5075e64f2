// Stores and clears the radial marks of a run.
#include "screens/preprocessor/placement_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

#include "files/cell_info.h"
#include "files/read_diagnostics.h"
#include "screens/preprocessor/preprocessor_texts.h"

namespace brunvel {
namespace {

// Gives the array holding one radius per speed stage for the kind. None and FitRange have no such
// array and give nullptr, which a caller must test for unless it has ruled them out; the range is
// kept in two single fields of the run.
float* StageField(CellInfo& info, PlacementKind kind) {
  switch (kind) {
    case PlacementKind::Meniscus:
      return info.xMeniscus;
    case PlacementKind::Jitter:
      return info.xJitterAdjust;
    case PlacementKind::Fringe:
      return info.xFringeLocate;
    case PlacementKind::CellBase:
      return info.xCellBase;
    default:
      return nullptr;
  }
}

// Every index into the per-stage arrays below is checked with this first, so a stage of -1 or
// kMaxSpeeds touches no memory.
bool ValidStage(int stage) { return stage >= 0 && stage < CellInfo::kMaxSpeeds; }

}  // namespace

// None gives 0, so adding the result to a set of change bits with "or" leaves the set as it was.
uint32_t PlacementChange(PlacementKind kind) {
  switch (kind) {
    case PlacementKind::Meniscus:
      return kChangeMeniscus;
    case PlacementKind::Jitter:
      return kChangeJitter;
    case PlacementKind::Fringe:
      return kChangeFringes;
    case PlacementKind::CellBase:
      return kChangeCellBase;
    case PlacementKind::FitRange:
      return kChangeFitRange;
    default:
      return 0;
  }
}

void PlacementClear(CellInfo& info, PlacementKind kind, int stage) {
  if (kind == PlacementKind::FitRange) {
    // The range belongs to the whole run, so the stage plays no part here.
    info.xFitRange0 = info.xFitRange1 = -1.0f;
    return;
  }
  float* field = StageField(info, kind);
  if (field == nullptr) return;
  // Any negative stage clears the whole array; a stage of kMaxSpeeds or more falls through both
  // branches and clears nothing.
  if (stage < 0) {
    std::fill(field, field + CellInfo::kMaxSpeeds, -1.0f);
  } else if (ValidStage(stage)) {
    field[stage] = -1.0f;
  }
}

bool PlacementDragEnd(CellInfo& info, PlacementKind kind, int stage, float press, float release) {
  if (kind == PlacementKind::FitRange) {
    info.xFitRange0 = press;
    info.xFitRange1 = release;
    // Equal ends count as being in order. A press at 7.0 and a release at 6.2 are stored as 6.2
    // and 7.0, and the result is true.
    if (info.xFitRange1 >= info.xFitRange0) return false;
    std::swap(info.xFitRange0, info.xFitRange1);
    return true;
  }
  float* field = StageField(info, kind);
  // The press radius is not used for these kinds. None or a stage out of range stores nothing, and
  // the result is false as for a stored mark.
  if (field != nullptr && ValidStage(stage)) field[stage] = release;
  return false;
}

const char* PlacementBoxName(PlacementBox box) {
  switch (box) {
    case PlacementBox::Meniscus:
      return "Meniscus at";
    case PlacementBox::CellBase:
      return "Cell base at";
    case PlacementBox::FitFrom:
      return "Fit from";
    case PlacementBox::FitTo:
      return "Fit to";
    case PlacementBox::Jitter:
      return "Jitter adjust at";
    case PlacementBox::Fringe:
      return "Integral fringe subtract at";
  }
  return "";
}

// Only reads and judges: the run's marks are not touched here. The caller shows the refusal, or
// stores the radius with PlacementTyped and then clears the mark named in outOfOrder with a radius
// of -1.
TypedPlacement TypedPlacementRead(PlacementBox box, const std::string& text, const CellInfo& info, int stage,
                                  float lowest, float highest) {
  TypedPlacement typed;
  // An empty text is no error: the default radius of -1 with no refusal tells the caller to clear
  // the mark.
  if (text.empty()) return typed;
  const std::string named = std::string("the box \"") + PlacementBoxName(box) + "\"";
  // A C decimal number whatever the user's locale, and nothing else: a text
  // that only begins with one would store a radius the user did not mean.
  const std::string_view number = text.front() == '+' ? std::string_view(text).substr(1) : std::string_view(text);
  // The plus sign is taken off above because from_chars does not accept one.
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The end must be the end of the text, so "6.5cm" and "6,5" are refused, and so is a leading
  // blank, which from_chars does not skip. It does read "inf" and "nan", hence the finite test.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    typed.refusal = "\"" + BytesShown(text, QuotedText::Name) + "\" in " + named +
                    " is not a number of centimetres, so it is not taken.";
    return typed;
  }
  // Narrowed before the comparison because the limits are floats. The float nearest 5.9 is
  // slightly above 5.9, so the double would be refused as lying below a lowest radius of 5.9.
  typed.radius = static_cast<float>(value);
  const auto shown = [](double radius) { return fmt::format("{:g}", radius); };
  // For a run without points the caller passes infinity as lowest and minus infinity as highest,
  // and any radius is refused.
  if (!(typed.radius >= lowest && typed.radius <= highest)) {
    typed.refusal = "The radius " + shown(value) + " cm in " + named + " lies outside the scans' radii (" +
                    shown(lowest) + " - " + shown(highest) + " cm): it is not taken.";
    return typed;
  }
  // The meniscus lies inside the cell base at each speed: the other way round
  // the run has no solution column, and every analysis of the file fails.
  // A mark not placed yet is 0 or -1.
  const float meniscus = ValidStage(stage) ? info.xMeniscus[stage] : -1.0f;
  const float base = ValidStage(stage) ? info.xCellBase[stage] : -1.0f;
  // Equal radii count as out of order. With a base at 7.1, a meniscus typed as 7.2 is taken and
  // the base is named for clearing. Jitter and fringe radii have no partner, so for them nothing
  // is named.
  if (box == PlacementBox::Meniscus && base > 0.0f && typed.radius >= base) {
    typed.outOfOrder = PlacementBox::CellBase;
  } else if (box == PlacementBox::CellBase && meniscus > 0.0f && typed.radius <= meniscus) {
    typed.outOfOrder = PlacementBox::Meniscus;
  } else if (box == PlacementBox::FitFrom && info.xFitRange1 >= 0.0f && typed.radius >= info.xFitRange1) {
    typed.outOfOrder = PlacementBox::FitTo;
  } else if (box == PlacementBox::FitTo && info.xFitRange0 >= 0.0f && typed.radius <= info.xFitRange0) {
    typed.outOfOrder = PlacementBox::FitFrom;
  }
  return typed;
}

uint32_t PlacementTyped(CellInfo& info, PlacementBox box, int stage, float radius) {
  switch (box) {
    case PlacementBox::FitFrom:
      info.xFitRange0 = radius;
      return kChangeFitRange;
    case PlacementBox::FitTo:
      info.xFitRange1 = radius;
      return kChangeFitRange;
    default:
      break;
  }
  const PlacementKind kind = box == PlacementBox::Meniscus ? PlacementKind::Meniscus
                             : box == PlacementBox::CellBase ? PlacementKind::CellBase
                             : box == PlacementBox::Jitter   ? PlacementKind::Jitter
                                                             : PlacementKind::Fringe;
  // StageField cannot give nullptr here, because each of the four kinds chosen above has an array.
  if (ValidStage(stage)) StageField(info, kind)[stage] = radius;
  return PlacementChange(kind);
}

std::string PlacementText(float radius) {
  // The counterpart of reading an empty text as -1: a cleared mark shows an empty box, and reading
  // that box gives -1 again.
  if (radius < 0.0f) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(radius));
  return text;
}

}  // namespace brunvel
