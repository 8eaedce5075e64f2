// The "Integration" tool window: the area of every marked peak at every
// wavelength chosen for plotting, with the spectra written from it.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CListCtrlKeyboard;

// What the window needs of the dc/dt and WDA screen that owns it.
class PeakIntegrationOwner {
 public:
  virtual ~PeakIntegrationOwner() = default;
  virtual bool doWide() const = 0;
  virtual bool logBase10() const = 0;
  // (zero-based wavelength index, wavelength in 0.1 nm) of each wavelength chosen for plotting.
  virtual std::vector<std::pair<int32_t, uint16_t>> SelectedWavelengths() const = 0;
  // The screen's input file and run title, for the spectra files.
  virtual std::string InputPath() const = 0;
  virtual std::string RunTitle() const = 0;
  // The window that receives 33053 after "Clear all peaks".
  virtual QObject* OwnerWindow() = 0;
};

class CPeakIntegrationDlg : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kClearAllPeaksButton = 4415,
    kPeakTable = 5506,
    kWriteToFilesButton = 5521,
  };

  static constexpr int kPeaksClearedMessage = 33053;
  static constexpr int kMaxPeaks = 10;

  CPeakIntegrationDlg(PeakIntegrationOwner& owner, QWidget* parent = nullptr);

  void TableFill();
  void PeaksClear();
  void SpectraWrite();

  int32_t peakCount = 0;                                  // written by the owner
  std::array<std::array<float, 2>, kMaxPeaks> peakRanges{};  // from, to in plot units
  CListCtrlKeyboard* table() const { return table_; }
  bool isWDA() const { return isWDA_; }

 private:
  PeakIntegrationOwner& owner_;
  bool isWDA_;
  std::vector<std::pair<int32_t, uint16_t>> rows_;
  CListCtrlKeyboard* table_;
};
