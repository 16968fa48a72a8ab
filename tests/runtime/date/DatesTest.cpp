#include "runtime/date/Dates.h"
#include "runtime/error/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

TEST(Dates, DateSerialRollsOverAndReadsTwoDigitYears) {
    struct Row {
        int y, m, d;
        QDate expected;
    };
    const Row rows[] = {
        {2012, 4, 6, QDate(2012, 4, 6)},  {2012, 13, 1, QDate(2013, 1, 1)}, {2012, 3, 0, QDate(2012, 2, 29)},
        {2012, 0, 1, QDate(2011, 12, 1)}, {2012, 1, 32, QDate(2012, 2, 1)}, {12, 4, 6, QDate(2012, 4, 6)},
        {29, 1, 1, QDate(2029, 1, 1)},    {30, 1, 1, QDate(1930, 1, 1)},    {0, 1, 1, QDate(2000, 1, 1)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rt::DateSerial(r.y, r.m, r.d), r.expected)
            << "DateSerial(" << r.y << ", " << r.m << ", " << r.d << ")";
}

TEST(Dates, DayDifferencesAndCalendarSteps) {
    EXPECT_EQ(rt::DateDiffDays(QDate(2012, 4, 6), QDate(2013, 4, 5)), 364);
    EXPECT_EQ(rt::DateDiffDays(QDate(2013, 4, 5), QDate(2012, 4, 6)), -364);
    EXPECT_EQ(rt::DateAddMonths(QDate(2012, 1, 31), 1), QDate(2012, 2, 29));
    EXPECT_EQ(rt::DateAddMonths(QDate(2012, 3, 31), -1), QDate(2012, 2, 29));
    EXPECT_EQ(rt::DateAddYears(QDate(2012, 2, 29), 1), QDate(2013, 2, 28));
    EXPECT_EQ(rt::DateAddYears(QDate(2012, 4, 6), -3), QDate(2009, 4, 6));
}

TEST(Dates, UkDateTexts) {
    struct Row {
        const char* text;
        QDate expected; // invalid: raises 13
    };
    const Row rows[] = {
        {"05/04/12", QDate(2012, 4, 5)},
        {"5/4/2012", QDate(2012, 4, 5)},
        {"06/04/29", QDate(2029, 4, 6)},
        {"06/04/30", QDate(1930, 4, 6)},
        {"05-Apr-2012", QDate(2012, 4, 5)},
        {"31.12.2001", QDate(2001, 12, 31)},
        {" 6 April 2012 ", QDate(2012, 4, 6)},
        {"31/02/2012", QDate()},
        {"04/31/2012", QDate()},
        {"2012-04-05", QDate()},
        {"05/04", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    for (const Row& r : rows) {
        try {
            const QDate got = rt::ParseUkDate(QString::fromLatin1(r.text));
            EXPECT_TRUE(r.expected.isValid()) << "\"" << r.text << "\" gave " << got.toString().toStdString();
            EXPECT_EQ(got, r.expected) << "\"" << r.text << "\"";
        } catch (const rt::RuntimeError& e) {
            EXPECT_FALSE(r.expected.isValid()) << "\"" << r.text << "\" raised " << e.Number();
            EXPECT_EQ(e.Number(), rt::errTypeMismatch) << "\"" << r.text << "\"";
        }
    }
}

TEST(Dates, SerialDaysFrom30December1899) {
    EXPECT_EQ(rt::ToSerial(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(rt::ToSerial(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(rt::ToSerial(QDate(2012, 4, 6)), 41005.0);
    EXPECT_EQ(rt::ToSerial(QDateTime(QDate(2012, 4, 6), QTime(18, 0))), 41005.75);
    EXPECT_EQ(rt::FromSerial(41005.5), QDateTime(QDate(2012, 4, 6), QTime(12, 0)));
    // Before the epoch the whole part counts back and the fraction is still the time of day.
    EXPECT_EQ(rt::FromSerial(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(rt::ToSerial(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(Dates, IsoStorageForm) {
    EXPECT_EQ(rt::ToIsoDate(QDate(2012, 4, 6)), QStringLiteral("2012-04-06"));
    EXPECT_EQ(rt::ToIsoDateTime(QDateTime(QDate(2012, 4, 6), QTime(9, 5, 7))),
              QStringLiteral("2012-04-06 09:05:07"));
    EXPECT_EQ(rt::FromIso(QStringLiteral("2012-04-06")), QDateTime(QDate(2012, 4, 6), QTime(0, 0)));
    EXPECT_EQ(rt::FromIso(QStringLiteral("2012-04-06 09:05:07")),
              QDateTime(QDate(2012, 4, 6), QTime(9, 5, 7)));
    EXPECT_FALSE(rt::TryFromIso(QStringLiteral("06/04/2012")));
    EXPECT_FALSE(rt::TryFromIso(QStringLiteral("2012-02-30")));
    EXPECT_THROW(rt::FromIso(QStringLiteral("x")), rt::RuntimeError);
}

} // namespace
