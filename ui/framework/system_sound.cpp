// Beeps and the question sound, counted.
#include "ui/framework/system_sound.h"

#include <QApplication>

#include <atomic>

namespace brunvel {

namespace {
std::atomic<int> beeps{0};
std::atomic<int> questions{0};
}  // namespace

void SystemSoundPlay(SystemSound sound) {
  (sound == SystemSound::Beep ? beeps : questions).fetch_add(1);
  QApplication::beep();
}

int SystemSoundCount(SystemSound sound) { return (sound == SystemSound::Beep ? beeps : questions).load(); }

}  // namespace brunvel
