// Machine facts of the General preference page and their panel texts.
#include "ui/preferences/system_panels.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QtGlobal>

#include <cpuid.h>
#include <gnu/libc-version.h>
#include <sched.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <fmt/printf.h>

#include "ui/controls/colour_ref.h"

namespace brunvel::pages {

namespace {

// Gathers facts about processors and monitors and sets them out as text for the panels.
// CpuTopologyRead, CpuBrandText and MonitorsRead ask the system; the functions ending in PanelText
// format what they are given, some adding library or compiler versions; PanelWrite puts a heading
// and such a text into a text box. The functions share no state, so the caller carries the results
// from one to the next. The texts open with line breaks because PanelWrite begins the body in the
// heading's own paragraph.
bool NumberRead(const std::filesystem::path& file, int& value) {
  std::ifstream in(file);
  return static_cast<bool>(in >> value);
}

// Searches from the start after each removal, so a match formed by the joined ends goes too. The
// text to remove must not be empty: it would be found at 0 without end.
void Erase(std::string& text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what)) text.erase(at, what.size());
}

}  // namespace

// Counts processors from the numbered cpu directories under cpuRoot. Core numbers may repeat
// between packages, so a core is known by the pair: if cpu0 and cpu4 both report package 0, core
// 0, they make one core with the line "0, 4".
CpuTopology CpuTopologyRead(const std::string& cpuRoot) {
  CpuTopology topology;
  std::map<std::pair<int, int>, std::vector<int>> cores;  // (package, core) -> logical processors
  std::set<int> packages;
  std::error_code error;
  // With the error code, a directory that cannot be opened gives an empty loop and zero counts,
  // not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(cpuRoot, error)) {
    const std::string name = entry.path().filename().string();
    // Requires at least one digit after "cpu" and nothing else, which leaves out entries such as
    // cpufreq and makes the later stoi valid.
    if (name.size() < 4 || name.compare(0, 3, "cpu") != 0 ||
        !std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    int package = 0;
    int core = 0;
    // A processor lacking either number is left out of all the counts, so they stay consistent
    // with each other.
    if (!NumberRead(entry.path() / "topology" / "physical_package_id", package) ||
        !NumberRead(entry.path() / "topology" / "core_id", core))
      continue;
    ++topology.logicalProcessors;
    packages.insert(package);
    cores[{package, core}].push_back(std::stoi(name.substr(3)));
  }
  topology.packages = static_cast<int>(packages.size());
  topology.cores = static_cast<int>(cores.size());
  for (auto& [place, processors] : cores) {
    // Limits only the lines listed; the core count above still covers every core found. The map's
    // order puts them by package, then core.
    if (static_cast<int>(topology.coreLines.size()) == kMaxCores) break;
    // Directory entries come in no fixed order.
    std::sort(processors.begin(), processors.end());
    std::string line;
    for (int processor : processors) line += (line.empty() ? "" : ", ") + std::to_string(processor);
    topology.coreLines.push_back(line);
  }
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Process id 0 means the calling thread. If the call fails, the mask keeps its initial value.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    for (int k = 0; k < 64; ++k) {
      // The mask has 64 bits, so processors from 64 on do not appear. Processors 0 to 3 give F.
      // The one must be 64 bits wide before it is shifted.
      if (CPU_ISSET(k, &allowed)) topology.activeMask |= uint64_t{1} << k;
    }
  }
  return topology;
}

std::string CpuBrandText() {
  unsigned int words[12] = {};
  unsigned int highest = __get_cpuid_max(0x80000000u, nullptr);
  // The brand text takes three extended leaves, the last being 0x80000004; a processor that stops
  // short of it gives an empty text.
  if (highest < 0x80000004u) return std::string();
  for (unsigned int leaf = 0; leaf < 3; ++leaf) {
    // Each leaf fills four words, in the order EAX, EBX, ECX, EDX, so three leaves make the 48
    // characters of the text.
    __get_cpuid(0x80000002u + leaf, &words[leaf * 4], &words[leaf * 4 + 1], &words[leaf * 4 + 2],
                &words[leaf * 4 + 3]);
  }
  std::string brand(reinterpret_cast<const char*>(words), sizeof words);
  // Cuts the zero padding; if there is no zero, find returns npos and all 48 characters stay.
  brand = brand.substr(0, brand.find('\0'));
  Erase(brand, "(R)");
  Erase(brand, "(TM)");
  return brand;
}

std::string CpuPanelText(const std::string& hostName, const std::string& brand, const CpuTopology& topology,
                         const CpuIdInfo& cpu) {
  std::string text = fmt::sprintf("\n\n Host name: %s    CPU: %s", hostName, brand);
  text += fmt::sprintf(
      "\n Number of packages = %d   Number of cores = %d   Number of logical processors = %d   Active processor "
      "mask: %llX",
      topology.packages, topology.cores, topology.logicalProcessors,
      static_cast<unsigned long long>(topology.activeMask));
  text += fmt::sprintf("\n\n Processor: %s     Family 0x%X      Model %d      Stepping %d", cpu.name, cpu.family,
                       cpu.model, cpu.stepping);
  text += fmt::sprintf("\n Features: %08X  %03X     Addl: %08X      OS support: %08X      Checks: %08X", cpu.edx1,
                       static_cast<unsigned>(cpu.features), cpu.ecx1, cpu.osSupport, cpu.checks);
  struct Named {
    const char* name;
    bool present;
  };
  const uint32_t features = static_cast<uint32_t>(cpu.features);
  // FXSR and HTT are read straight from bits 24 and 28 of the CPUID word edx1; the other names
  // come from the program's own feature flags.
  const Named names[] = {{"MMX", (features & CPU_MMX) != 0},
                         {"FXSR", (cpu.edx1 & (1u << 24)) != 0},
                         {"SSE", (features & CPU_SSE) != 0},
                         {"SSE2", (features & CPU_SSE2) != 0},
                         {"HTT", (cpu.edx1 & (1u << 28)) != 0},
                         {"SSE3", (features & CPU_SSE3) != 0},
                         {"AVX", (features & CPU_AVX) != 0},
                         {"AVX2", (features & CPU_AVX2) != 0},
                         {"AVX512F", (features & CPU_AVX512F) != 0},
                         {"AVX512DQ", (features & CPU_AVX512DQ) != 0},
                         {"AVX512_IFMA", (features & CPU_AVX512_IFMA) != 0},
                         {"AVX512CD", (features & CPU_AVX512CD) != 0},
                         {"AVX512BW", (features & CPU_AVX512BW) != 0},
                         {"AVX512VL", (features & CPU_AVX512VL) != 0}};
  text += "\n ";
  for (const Named& feature : names) {
    if (feature.present) text += std::string(feature.name) + "   ";
  }
  text += fmt::sprintf("\n Feature indicator of the numerical routines: %X", static_cast<unsigned>(cpu.features));
  text += fmt::sprintf("\n\n Qt v%s     glibc v%s", qVersion(), gnu_get_libc_version());
  return text;
}

// A limit of 0 means that no core file is written, a negative one means unlimited, and a positive
// one is a number of bytes.
std::string CrashPanelText(const std::string& corePattern, long long coreLimit) {
  if (coreLimit == 0) return "\n\n Core dumps are not enabled for this program (core file size limit 0).";
  const std::string limit = coreLimit < 0 ? std::string("unlimited") : std::to_string(coreLimit) + " bytes";
  return fmt::sprintf("\n\n Core file size limit: %s\n Core pattern: %s", limit, corePattern);
}

std::string CompilersPanelText(const PreferenceValues& set) {
  // The first four entries are read without a check: three parts of the compiler version, then the
  // C++ number.
  const int32_t* build = set.buildIdentification;
  std::string text = fmt::sprintf("\n\n Interface: GCC %d.%d.%d, C++ %d, Qt %s", build[0], build[1], build[2],
                                  build[3], QT_VERSION_STR);
#ifdef _OPENMP
  // The compiler defines _OPENMP as the year and month of the specification it supports, such as
  // 201511; 0 stands for a build without OpenMP.
  const int openMp = _OPENMP;
#else
  const int openMp = 0;
#endif
  // These macros describe the compilation of this source file, while the line above comes from the
  // preference values.
  text += fmt::sprintf("\n Numerical core: GCC %s, built %s, target %s, OpenMP %d", __VERSION__, __DATE__,
#if defined(__x86_64__)
                       "x86-64",
#elif defined(__aarch64__)
                       "aarch64",
#else
                       "other",
#endif
                       openMp);
  return text;
}

std::vector<MonitorFacts> MonitorsRead() {
  std::vector<MonitorFacts> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    MonitorFacts facts;
    facts.primary = screen == primary;
    facts.name = screen->name().toStdString();
    facts.geometry = screen->geometry();
    facts.scale = screen->devicePixelRatio();
    facts.manufacturer = screen->manufacturer().toStdString();
    // Qt gives the physical size in millimetres, so 527 becomes 52.7 cm.
    facts.widthCm = screen->physicalSize().width() / 10.0;
    facts.heightCm = screen->physicalSize().height() / 10.0;
    monitors.push_back(facts);
  }
  return monitors;
}

std::string MonitorsPanelText(const std::vector<MonitorFacts>& monitors, const PreferenceValues& set) {
  std::string text = "\n";
  bool first = true;
  for (const MonitorFacts& m : monitors) {
    const QRect& g = m.geometry;
    // The far corner is computed because QRect's right() and bottom() are one less than left plus
    // width and top plus height: a screen 1920 wide at 0 shows 1920, not 1919.
    text += fmt::sprintf("\n%s %s\t%dx%d (%d, %d) - (%d, %d)", m.primary ? "Primary" : "       ", m.name, g.width(),
                         g.height(), g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    // Scale and dpi come from the preference values and not from a monitor, so they appear once,
    // on the first line, whether or not that monitor is the primary one.
    if (first) text += fmt::sprintf("  scale = %.2f  x=%d dpi  y=%d dpi", set.displayScale, set.dpiX, set.dpiY);
    first = false;
  }
  return text;
}

// Replaces the whole content of the panel, so it can be called again with new text.
void PanelWrite(QTextEdit& panel, const std::string& heading, const std::string& body, int32_t background) {
  panel.clear();
  panel.setReadOnly(true);
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(background)));
  palette.setColor(QPalette::Text, Qt::black);
  panel.setPalette(palette);
  QTextCursor cursor(panel.document());
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontPointSize(12);
  cursor.setBlockFormat(centred);
  cursor.insertText(QString::fromStdString(heading), bold);
  QTextBlockFormat left;
  left.setAlignment(Qt::AlignLeft);
  QTextCharFormat fixed;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(8);
  fixed.setFont(font);
  // Every line break of the body starts a left-aligned block.
  const QStringList lines = QString::fromStdString(body).split('\n');
  for (qsizetype k = 0; k < lines.size(); ++k) {
    // The first piece gets no block of its own and would stand centred beside the heading; a body
    // that starts with a line break makes that piece empty.
    if (k > 0) cursor.insertBlock(left, fixed);
    cursor.insertText(lines[k], fixed);
  }
  // Moves the panel's own cursor, not the one used for writing, so that a long text is shown from
  // its heading.
  panel.moveCursor(QTextCursor::Start);
}

}  // namespace brunvel::pages
