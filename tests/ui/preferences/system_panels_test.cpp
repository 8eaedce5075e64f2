// The machine facts of the General page: processor topology from a kernel
// tree, and the texts of the processor and crash panels.
#include "ui/preferences/system_panels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace brunvel::pages {
namespace {

// Checks the processor facts from both ends. The first test builds a small fake sysfs-style tree
// in a temporary folder and reads it back as counts and core lines. The second fills the
// structures by hand and compares the finished panel texts, so its result doesn't depend on the
// machine it runs on.
TEST(SystemPanels, TopologyCountsPackagesCoresAndTheirLogicalProcessors) {
  testing::TempDir dir;
  // Two packages; package 0 has two cores with two threads each, package 1 one core.
  const int layout[][3] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 1}, {10, 1, 0}};
  // Each row is processor number, package, core id. Core id 0 occurs in both packages, so a core
  // is known only by the pair: (0,0), (0,1) and (1,0) make three cores, and processors 0 and 2
  // share the line "0, 2".
  for (const auto& cpu : layout) {
    const auto topology = dir / ("cpu" + std::to_string(cpu[0])) / "topology";
    std::filesystem::create_directories(topology);
    std::ofstream(topology / "physical_package_id") << cpu[1] << "\n";
    std::ofstream(topology / "core_id") << cpu[2] << "\n";
  }
  std::filesystem::create_directories(dir / "cpufreq");
  std::filesystem::create_directories(dir / "cpu7");  // offline: no topology
  const CpuTopology topology = CpuTopologyRead(dir.path().string());
  EXPECT_EQ(topology.packages, 2);
  EXPECT_EQ(topology.cores, 3);
  EXPECT_EQ(topology.logicalProcessors, 5);
  EXPECT_EQ(topology.coreLines, (std::vector<std::string>{"0, 2", "1, 3", "10"}));
  EXPECT_NE(topology.activeMask, 0u);
}

TEST(SystemPanels, PanelTexts) {
  CpuTopology topology;
  topology.packages = 1;
  topology.cores = 4;
  topology.logicalProcessors = 8;
  topology.activeMask = 0xFF;
  CpuIdInfo cpu;
  std::snprintf(cpu.name, sizeof cpu.name, "%s", "Test CPU");
  cpu.family = 0x19;
  cpu.model = 33;
  cpu.stepping = 2;
  // Bits 24 and 28 of CPUID leaf 1 EDX are FXSR and HTT. They are absent from the features below,
  // yet the expected line lists them between the others.
  cpu.edx1 = (1u << 24) | (1u << 28);
  cpu.features = CPU_MMX | CPU_SSE2 | CPU_AVX2;
  cpu.checks = 31;
  const std::string text = CpuPanelText("host", "Brand 5", topology, cpu);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this header.
  EXPECT_EQ(text.rfind("\n\n Host name: host    CPU: Brand 5\n Number of packages = 1   Number of cores = 4   Number "
                       "of logical processors = 8   Active processor mask: FF\n\n",
                       0),
            0u);
  EXPECT_NE(text.find("Processor: Test CPU     Family 0x19      Model 33      Stepping 2"), std::string::npos);
  EXPECT_NE(text.find("\n MMX   FXSR   SSE2   HTT   AVX2   \n"), std::string::npos);
  EXPECT_EQ(CrashPanelText("core", 0), "\n\n Core dumps are not enabled for this program (core file size limit 0).");
  EXPECT_EQ(CrashPanelText("|/usr/lib/systemd/systemd-coredump %P", -1),
            "\n\n Core file size limit: unlimited\n Core pattern: |/usr/lib/systemd/systemd-coredump %P");
}

}  // namespace
}  // namespace brunvel::pages
