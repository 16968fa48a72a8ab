#include "runtime/ui/ProgramFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

// The windows' places and sizes were made for the condensed face: where it is missing, Qt takes a wider
// one and captions are clipped (fonts-dejavu-extra brings it).
TEST(ProgramFont, IsTheCondensedFaceTheWindowsWereMadeFor) {
    const QFont font = rt::ui::ProgramFont();
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans Condensed")) << "is fonts-dejavu-extra installed?";
    EXPECT_EQ(info.pointSize(), 8);
    // Asked for by name, not found by chance: the face is narrower than the desktop's usual sans-serif.
    QFont usual(QStringLiteral("DejaVu Sans"), 8);
    const QString caption = QStringLiteral("Transmission");
    EXPECT_LT(QFontMetrics(font).horizontalAdvance(caption), QFontMetrics(usual).horizontalAdvance(caption));
    // Tests lay windows out as the program does.
    EXPECT_EQ(QApplication::font(), font);
}

} // namespace
