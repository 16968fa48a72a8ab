// Texts cut between characters as a reader counts them.

#include "runtime/text/Characters.h"

#include <gtest/gtest.h>

namespace {

const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");                 // U+1F600: two units
const QString kAccented = QStringLiteral("e\u0301");                         // e and a combining acute
const QString kFlag = QString::fromUtf8("\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7"); // GB: four units

TEST(Characters, CountsAndCutsFallBetweenCharacters) {
    const QString mixed = QStringLiteral("ab") + kGrin + kAccented + kFlag + QStringLiteral("z"); // 6
    const struct {
        const char* what;
        QString text;
        qsizetype count;
        QString leading, trailing;
    } rows[] = {
        {"plain", QStringLiteral("abcdef"), 3, QStringLiteral("abc"), QStringLiteral("def")},
        {"none", QStringLiteral("abc"), 0, QString(), QString()},
        {"more than there are", QStringLiteral("abc"), 9, QStringLiteral("abc"), QStringLiteral("abc")},
        {"empty", QString(), 2, QString(), QString()},
        {"mixed, three", mixed, 3, QStringLiteral("ab") + kGrin, kAccented + kFlag + QStringLiteral("z")},
        {"mixed, four", mixed, 4, QStringLiteral("ab") + kGrin + kAccented,
         kGrin + kAccented + kFlag + QStringLiteral("z")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(rt::LeadingCharacters(r.text, r.count), r.leading);
        EXPECT_EQ(rt::TrailingCharacters(r.text, r.count), r.trailing);
    }
    EXPECT_EQ(rt::CharacterCount(mixed), 6);
    EXPECT_EQ(mixed.size(), 11);
    EXPECT_EQ(rt::CharacterCount(QString()), 0);
}

TEST(Characters, LeadingUnitsEndsBeforeACharacterTheWidthWouldPart) {
    const QString mixed = QStringLiteral("ab") + kGrin + kAccented + kFlag + QStringLiteral("z"); // 11 units
    const struct {
        qsizetype units;
        QString leading;
    } rows[] = {
        {0, QString()},
        {2, QStringLiteral("ab")},
        {3, QStringLiteral("ab")}, // half the grin
        {4, QStringLiteral("ab") + kGrin},
        {5, QStringLiteral("ab") + kGrin}, // the e without its accent
        {6, QStringLiteral("ab") + kGrin + kAccented},
        {8, QStringLiteral("ab") + kGrin + kAccented}, // half the flag
        {9, QStringLiteral("ab") + kGrin + kAccented}, // three units of the flag's four
        {10, QStringLiteral("ab") + kGrin + kAccented + kFlag},
        {11, mixed},
        {40, mixed},
    };
    for (const auto& r : rows)
        EXPECT_EQ(rt::LeadingUnits(mixed, r.units), r.leading) << r.units;
}

} // namespace
