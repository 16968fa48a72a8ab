#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace wb {

enum class HAlign { General, Left, Center, Right, CenterAcross };
enum class VAlign { Bottom, Center, Top };
enum class BorderLine { None, Thin, Medium, Thick, Double, Hair, Dotted, Dashed };

struct Border {
    BorderLine line = BorderLine::None;
    uint32_t color = 0; // 0xRRGGBB; 0 is black
    bool operator==(const Border&) const = default;
};

// How a cell looks. Unset members take the workbook's defaults (Arial 10 is not assumed: the saved file's
// default font). Colours are 0xRRGGBB.
struct CellStyle {
    QString numberFormat; // empty: General
    QString fontName;     // empty: default
    double fontSize = 0;  // 0: default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<uint32_t> fontColor;
    std::optional<uint32_t> fill;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Bottom;
    bool wrap = false;
    int indent = 0;
    Border top, bottom, left, right;

    bool operator==(const CellStyle&) const = default;
    // One text per distinct look, for sharing saved formats.
    QString Key() const;
};

} // namespace wb
