// The program's own colours: the screen background colours, four single
// colours, a pale table for grouped list entries and a series table of
// twenty colours for legend fields, with the text colour that reads on each.
// Colours are 0x00BBGGRR words (red in the lowest byte).
#pragma once

#include <cstdint>

namespace brunvel {

struct PreferenceValues;

inline constexpr int32_t RgbColour(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

inline constexpr int32_t kWhite = RgbColour(255, 255, 255);
inline constexpr int32_t kBlack = RgbColour(0, 0, 0);
// The shared light-green background of notes and keys (panel colour 3).
inline constexpr int32_t kNoticeBackColour = RgbColour(224, 255, 224);

// The text colour drawn on series colour i.
inline constexpr int32_t kSeriesTextColours[20] = {kWhite, kBlack, kWhite, kWhite, kWhite, kBlack, kWhite,
                                                   kWhite, kWhite, kBlack, kWhite, kWhite, kBlack, kBlack,
                                                   kBlack, kBlack, kBlack, kBlack, kBlack, kBlack};

// Fills the set's panel, single, pale and series colours; buttonFace is the
// system's button-face colour, single colour 2.
void ColoursInit(PreferenceValues& values, int32_t buttonFace);

}  // namespace brunvel
