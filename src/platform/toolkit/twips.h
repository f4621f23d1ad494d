// Positions and sizes of the forms are given in twips: 1440 to the inch, 15 to
// a pixel at 96 dots per inch. Every conversion goes through here.
#pragma once

#include <cmath>

inline constexpr int TwipsPerPixel = 15;

// Pixels for a twips value, rounded to the nearest pixel (half away from zero).
inline int TwipsToPixels(double twips) {
  return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

inline double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * TwipsPerPixel; }
