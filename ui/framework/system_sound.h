// The program's one road to the system's sounds: the short beep of a refused
// click and the question sound of an empty choice. Tests count them.
#pragma once

namespace brunvel {

enum class SystemSound { Beep, Question };

void SystemSoundPlay(SystemSound sound);
// How many sounds of that kind were played since the program started.
int SystemSoundCount(SystemSound sound);

}  // namespace brunvel
