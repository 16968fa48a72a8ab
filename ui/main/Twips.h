#pragma once

namespace ui {

// Window designer places and sizes, in twips, as pixels (15 twips a pixel).
constexpr int px(int twips) {
    return twips / 15;
}

} // namespace ui
