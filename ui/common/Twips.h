#pragma once

namespace ui {

// Window designer places and sizes, in twips, as pixels: 15 twips a pixel, to the nearest pixel.
constexpr int Px(double twips) {
    const double pixels = twips / 15;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

} // namespace ui
