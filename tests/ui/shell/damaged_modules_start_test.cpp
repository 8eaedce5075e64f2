// An install whose modules were damaged: cut short (an interrupted copy, a
// full disk) or of the right size with one byte of code changed (a bad disk
// block, a faulty copy). The program, started as a user starts it from a copy
// of its folder with such a network module and an update site in its
// profile, reaches for the network module at once: it refuses the file, says
// which one is damaged and what to do, and goes on running (loading it as it
// is ends the program with a bus error or a segmentation fault where the
// changed code runs). Printing from the fit screen while a simulation runs,
// beside such a print module, says which file is damaged, and the simulation
// writes all its scans. The same copies with whole modules load them.
#include <gtest/gtest.h>

#include <elf.h>

#include <QPrintDialog>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app_profile.h"
#include "platform/paths.h"
#include "platform/update_index.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_simulation.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_screen.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

// Where in the shared library's file the code of its exported function name
// begins: the symbol's address in the dynamic symbol table, mapped to the
// file through the loadable segment that holds it. Npos when not found.
size_t EntryCodeOffset(const std::string& library, const std::string& name) {
  auto at = [&](uint64_t offset, auto& into) {
    if (offset > library.size() || library.size() - offset < sizeof into) return false;
    std::memcpy(&into, library.data() + offset, sizeof into);
    return true;
  };
  Elf64_Ehdr header{};
  if (!at(0, header)) return std::string::npos;
  for (int i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr symbols{}, names{};
    if (!at(header.e_shoff + uint64_t(i) * sizeof symbols, symbols) || symbols.sh_type != SHT_DYNSYM) continue;
    if (!at(header.e_shoff + uint64_t(symbols.sh_link) * sizeof names, names)) return std::string::npos;
    for (uint64_t entry = 0; entry < symbols.sh_size / sizeof(Elf64_Sym); ++entry) {
      Elf64_Sym symbol{};
      if (!at(symbols.sh_offset + entry * sizeof symbol, symbol)) return std::string::npos;
      const uint64_t named = names.sh_offset + symbol.st_name;
      if (named >= library.size() || library.compare(named, name.size() + 1, name.c_str(), name.size() + 1) != 0)
        continue;
      for (int j = 0; j < header.e_phnum; ++j) {
        Elf64_Phdr segment{};
        if (!at(header.e_phoff + uint64_t(j) * sizeof segment, segment) || segment.p_type != PT_LOAD) continue;
        if (symbol.st_value >= segment.p_vaddr && symbol.st_value < segment.p_vaddr + segment.p_filesz)
          return symbol.st_value - segment.p_vaddr + segment.p_offset;
      }
    }
  }
  return std::string::npos;
}

// How a test damages a module in its copy of the program's folder.
enum class Damage { None, Cut, CodeChanged };

// Copies the module from the program's folder into folder, whole, cut to its
// first 5,000 bytes, or with the first byte of its entry function's code
// made a privileged instruction (HLT), which ends the process with a
// segmentation fault when that function runs.
void ModuleCopy(const char* module, const char* entry, Damage damage, const fs::path& folder) {
  std::string bytes = testing::FileText(fs::path(BRUNVEL_PROGRAM_DIRECTORY) / module);
  ASSERT_GT(bytes.size(), 5000u) << module;
  if (damage == Damage::Cut) bytes.resize(5000);
  if (damage == Damage::CodeChanged) {
    const size_t code = EntryCodeOffset(bytes, entry);
    ASSERT_LT(code, bytes.size()) << entry << " in " << module;
    ASSERT_NE(bytes[code], '\xF4');
    bytes[code] = '\xF4';
  }
  std::ofstream(folder / module, std::ios::binary) << bytes;
}

const struct DamageCase {
  Damage damage;
  const char* what;
  std::string said;  // what follows "is damaged (it is " in the message
} kDamageCases[] = {
    {Damage::Cut, "cut to 5000 bytes", "5000 bytes long where its own headers need at least "},
    {Damage::CodeChanged, "one byte of its code changed",
     "not the file this program was built with: its SHA-256 checksum differs)"},
};

// Runs a program from folder to its end; what it wrote, standard output and
// error together, and whether it exited with 0.
struct Ended {
  std::string output;
  bool succeeded = false;
};
Ended RunToItsEnd(const fs::path& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(program.string()), arguments);
  child.waitForFinished(-1);
  return {child.readAll().toStdString(), child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0};
}

constexpr const char* kPrintingCopy = "BRUNVEL_PRINTING_COPY";

class DamagedModulesStart : public testing::JourneyTest {};

TEST_F(DamagedModulesStart, TheProgramRefusesADamagedModuleByNameAndGoesOnAndLoadsAWholeOne) {
  // The profile of a user who has run the program before and made a model.
  ASSERT_TRUE(Start());
  ModelAdd(testing::IdealSpeciesModelRecord("Ideal"));
  ASSERT_TRUE(AppProfile((UserConfigDirectory() / "Brunvel.ini").string())
                  .ProfileStringWrite(kUpdateProfileSection, kUpdateProfileSiteKey, "https://127.0.0.1:9"));

  const fs::path installed = BRUNVEL_PROGRAM_DIRECTORY;
  std::vector<DamageCase> cases(std::begin(kDamageCases), std::end(kDamageCases));
  cases.push_back({Damage::None, "whole", ""});
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TempDir copy;
    fs::copy_file(installed / "brunvel", copy / "brunvel");
    ASSERT_NO_FATAL_FAILURE(
        ModuleCopy("libbrunvel_network_module.so", "BrunvelHttpsFetcherCreate", c.damage, copy.path()));
    ASSERT_NO_FATAL_FAILURE(
        ModuleCopy("libbrunvel_print_module.so", "BrunvelLandscapePagePrint", c.damage, copy.path()));

    QProcess program;
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());  // this test's home
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromStdString((copy / "brunvel").string()), {});
    ASSERT_TRUE(program.waitForStarted(-1));
    // The download fails in any case (nothing serves that address): the
    // message says whether the module or the fetch failed.
    const std::string failed = "Update index download failed: ";
    std::string output;
    // Read until the line of the failure is whole or the program ends; a
    // program that ends fails the test below, so no time limit of ours is needed.
    auto lineWhole = [&] {
      const size_t at = output.find(failed);
      return at != std::string::npos && output.find('\n', at) != std::string::npos;
    };
    while (!lineWhole() && program.state() == QProcess::Running) {
      program.waitForReadyRead(1000);
      output += program.readAll().toStdString();
    }
    const std::string module = "the module " + (copy / "libbrunvel_network_module.so").string();
    if (c.damage == Damage::None) {
      EXPECT_NE(output.find(failed), std::string::npos) << output;
      EXPECT_EQ(output.find(failed + "the module"), std::string::npos) << "the module loads: " << output;
    } else {
      EXPECT_NE(output.find(failed + module + " is damaged (it is " + c.said), std::string::npos) << output;
      EXPECT_NE(output.find("install Brunvel again, or copy that file again from the installation"), std::string::npos)
          << output;
    }
    EXPECT_EQ(program.state(), QProcess::Running) << "exit " << program.exitCode() << ": " << output;
    program.kill();
    program.waitForFinished(-1);
  }
}

// Runs only in the copy of this test executable the test below starts, which
// lies beside a damaged or a whole print module: a user prints the fit
// screen (STOP's right click) while a simulation runs, and cancels the print
// dialog when it shows.
TEST_F(DamagedModulesStart, PrintingFromTheFitScreenInTheCopy) {
  if (std::getenv(kPrintingCopy) == nullptr) GTEST_SKIP() << "runs only in the copy the printing test starts";
  ASSERT_TRUE(Start());
  ModelAdd(testing::IdealSpeciesModelRecord("Ideal"));
  const fs::path folder = DataFolder() / "simulated";
  fs::create_directories(folder);
  testing::WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    testing::SimulationType(screen, folder / "printed.abc");
    testing::Child<QPushButton>(screen, CFitParamsDlg::kOkButton)->click();  // Store control file and simulate
    if (screen.isVisible()) screen.done(QDialog::Rejected);
  });
  testing::WhenShown<QPrintDialog>([](QPrintDialog& dialog) {
    std::printf("Print dialog shown\n");
    dialog.reject();
  });
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  Press('F');
  CFitScreen& fitScreen = CFitScreen::Of(menu);
  QTest::mouseClick(&fitScreen, Qt::RightButton, {}, fitScreen.stopButtonRect().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.mode == 2; }, 120000)) << "the simulation ends";
  EXPECT_EQ(testing::SimulatedScansFind(folder).size(), 8u) << "every scan of the simulation is written";
  for (const std::string& message : MessagesSinceStart()) std::printf("Message: %s\n", message.c_str());
  std::fflush(stdout);
  testing::WhenShownDropPending();
}

TEST_F(DamagedModulesStart, PrintingBesideADamagedPrintModuleNamesItAndTheSimulationGoesOn) {
  std::vector<DamageCase> cases(std::begin(kDamageCases), std::end(kDamageCases));
  cases.push_back({Damage::None, "whole", ""});
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TempDir copy;
    const fs::path tests = copy / "brunvel_ui_tests";
    fs::copy_file(ProgramFilePath(), tests);
    ASSERT_NO_FATAL_FAILURE(
        ModuleCopy("libbrunvel_print_module.so", "BrunvelLandscapePagePrint", c.damage, copy.path()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kPrintingCopy, "1");
    const Ended ended =
        RunToItsEnd(tests, {"--gtest_filter=DamagedModulesStart.PrintingFromTheFitScreenInTheCopy"}, environment);
    EXPECT_TRUE(ended.succeeded) << ended.output;
    const std::string cannot = "Message: Brunvel cannot print: the module ";
    if (c.damage == Damage::None) {
      EXPECT_NE(ended.output.find("Print dialog shown"), std::string::npos) << ended.output;
      EXPECT_EQ(ended.output.find(cannot), std::string::npos) << ended.output;
    } else {
      EXPECT_NE(
          ended.output.find(cannot + (copy / "libbrunvel_print_module.so").string() + " is damaged (it is " + c.said),
          std::string::npos)
          << ended.output;
      EXPECT_EQ(ended.output.find("Print dialog shown"), std::string::npos) << ended.output;
    }
  }
}

}  // namespace
}  // namespace brunvel
