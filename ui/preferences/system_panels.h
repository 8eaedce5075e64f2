// The facts the General preference page shows about the machine: processor
// and its topology, crash-dump settings, build tools and monitors, read from
// Linux sources (CPUID, the kernel's CPU topology, the core-dump settings,
// Qt's screens) and written as the page's panel texts.
#pragma once

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "util/system_information.h"

class QTextEdit;

namespace brunvel::pages {

struct CpuTopology {
  int packages = 0;
  int cores = 0;
  int logicalProcessors = 0;
  uint64_t activeMask = 0;              // the processors this process may run on (first 64)
  std::vector<std::string> coreLines;  // per core: its logical processors, "0, 4"
};

// Reads cpuN/topology/{physical_package_id,core_id} under cpuRoot (normally
// /sys/devices/system/cpu); at most kMaxCores cores are listed.
inline constexpr int kMaxCores = 256;
CpuTopology CpuTopologyRead(const std::string& cpuRoot);

// The processor's brand text from the extended CPUID leaves, without "(R)" and "(TM)".
std::string CpuBrandText();

std::string CpuPanelText(const std::string& hostName, const std::string& brand, const CpuTopology& topology,
                         const CpuIdInfo& cpu);
// core_pattern and the core-file size limit.
std::string CrashPanelText(const std::string& corePattern, long long coreLimit);
std::string CompilersPanelText(const PreferenceValues& set);

struct MonitorFacts {
  bool primary = false;
  std::string name;
  QRect geometry;  // left, top, width, height in pixels
  double scale = 1.0;
  std::string manufacturer;  // empty when the display gives no identification
  double widthCm = 0.0;
  double heightCm = 0.0;
};
std::vector<MonitorFacts> MonitorsRead();
std::string MonitorsPanelText(const std::vector<MonitorFacts>& monitors, const PreferenceValues& set);

// Writes a panel: the heading centred in bold 12 point, the body in a fixed
// 8-point font, on the given background.
void PanelWrite(QTextEdit& panel, const std::string& heading, const std::string& body, int32_t background);

}  // namespace brunvel::pages
