// Stores and clears the radial marks of a run.
#include "screens/preprocessor/placement_store.h"

#include <algorithm>
#include <cstdio>
#include <locale>
#include <sstream>

#include "files/cell_info.h"
#include "screens/preprocessor/preprocessor_texts.h"

namespace brunvel {
namespace {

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

bool ValidStage(int stage) { return stage >= 0 && stage < CellInfo::kMaxSpeeds; }

}  // namespace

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
    info.xFitRange0 = info.xFitRange1 = -1.0f;
    return;
  }
  float* field = StageField(info, kind);
  if (field == nullptr) return;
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
    if (info.xFitRange1 >= info.xFitRange0) return false;
    std::swap(info.xFitRange0, info.xFitRange1);
    return true;
  }
  float* field = StageField(info, kind);
  if (field != nullptr && ValidStage(stage)) field[stage] = release;
  return false;
}

float TypedRadius(const std::string& text) {
  if (text.empty()) return -1.0f;
  // A C decimal number whatever the user's locale: the leading part that is
  // a number counts, anything else is 0.
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  if (!(in >> value)) return 0.0f;
  return static_cast<float>(value);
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
  if (ValidStage(stage)) StageField(info, kind)[stage] = radius;
  return PlacementChange(kind);
}

std::string PlacementText(float radius) {
  if (radius < 0.0f) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(radius));
  return text;
}

}  // namespace brunvel
