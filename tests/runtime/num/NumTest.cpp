#include "runtime/error/RuntimeError.h"
#include "runtime/num/Currency.h"
#include "runtime/num/Format.h"
#include "runtime/num/NumberTypes.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <optional>

namespace {

// The error number a call raises, or nothing.
std::optional<int> ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::RuntimeError& e) {
        return e.Number();
    }
    return std::nullopt;
}

// Whole-number conversions round half to even and overflow with 6.
TEST(Rounding, WholeNumberConversionsRoundHalfToEven) {
    struct Row {
        double value;
        std::optional<int> expected; // nothing: raises 6
    };
    const Row rows[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {-0.5, 0},
        {3.5, 4},
        {2.4999, 2},
        {-1.6, -2},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {1e300, std::nullopt},
    };
    for (const Row& r : rows) {
        int16_t got = 0;
        const std::optional<int> error = ErrorOf([&] { got = rt::CInt(r.value); });
        if (r.expected) {
            EXPECT_FALSE(error) << "CInt(" << r.value << ") raised " << *error;
            EXPECT_EQ(got, *r.expected) << "CInt(" << r.value << ")";
        } else {
            EXPECT_EQ(error, std::optional<int>(rt::errOverflow)) << "CInt(" << r.value << ") gave " << got;
        }
    }
    EXPECT_EQ(rt::CLng(2147483646.5), 2147483646);
    EXPECT_EQ(ErrorOf([] { rt::CLng(2147483647.5); }), rt::errOverflow);
    EXPECT_EQ(rt::RoundHalfEven(-3.5), -4.0);
}

TEST(Rounding, CheckedArithmeticRaisesInsteadOfInfOrNaN) {
    struct Row {
        double a, b;
        std::optional<int> error;
        double expected;
    };
    const Row rows[] = {
        {1, 0, rt::errDivisionByZero, 0},   {-1, 0, rt::errDivisionByZero, 0}, {0, 0, rt::errOverflow, 0},
        {1e308, 1e-10, rt::errOverflow, 0}, {6, 3, std::nullopt, 2},           {1, 8, std::nullopt, 0.125},
    };
    for (const Row& r : rows) {
        double got = 0;
        const std::optional<int> error = ErrorOf([&] { got = rt::CheckedDivide(r.a, r.b); });
        EXPECT_EQ(error, r.error) << r.a << " / " << r.b;
        if (!r.error) {
            EXPECT_EQ(got, r.expected) << r.a << " / " << r.b;
        }
    }
    EXPECT_EQ(rt::CheckedInt16(-32768), -32768);
    EXPECT_EQ(ErrorOf([] { rt::CheckedInt16(32768); }), rt::errOverflow);
    EXPECT_EQ(ErrorOf([] { rt::CheckedInt32(1LL << 31); }), rt::errOverflow);
    EXPECT_EQ(rt::CSng(19.9), 19.9f);
    EXPECT_EQ(ErrorOf([] { rt::CSng(1e40); }), rt::errOverflow);
    EXPECT_EQ(ErrorOf([] { rt::CSng(std::nan("")); }), rt::errOverflow);
}

TEST(Currency, HoldsFourDecimalsAndRoundsHalfToEven) {
    EXPECT_EQ(rt::Currency::FromDouble(12.345678).Raw(), 123457);
    EXPECT_EQ(rt::Currency::FromDouble(-1).Raw(), -10000);
    EXPECT_DOUBLE_EQ(rt::Currency::FromDouble(1234.5678).ToDouble(), 1234.5678);
    // 0.0001 x 0.5 is half a ten-thousandth: to the even neighbour, 0; 0.0003 x 0.5 goes to 0.0002.
    const rt::Currency half = rt::Currency::FromDouble(0.5);
    EXPECT_EQ((rt::Currency::FromRaw(1) * half).Raw(), 0);
    EXPECT_EQ((rt::Currency::FromRaw(3) * half).Raw(), 2);
    EXPECT_EQ((rt::Currency::FromDouble(10) / rt::Currency::FromDouble(3)).Raw(), 33333);
    EXPECT_EQ(rt::Currency::FromDouble(0.1) + rt::Currency::FromDouble(0.2), rt::Currency::FromDouble(0.3));
    EXPECT_LT(rt::Currency::FromDouble(-0.0001), rt::Currency());
    EXPECT_EQ(ErrorOf([] { rt::Currency::FromDouble(1e18); }), rt::errOverflow);
    EXPECT_EQ(ErrorOf([] { (void)(rt::Currency::FromDouble(1) / rt::Currency()); }), rt::errDivisionByZero);
    EXPECT_EQ(ErrorOf([] { (void)(rt::Currency() / rt::Currency()); }), rt::errOverflow);
    EXPECT_EQ(ErrorOf([] { (void)(rt::Currency::FromRaw(INT64_MAX) + rt::Currency::FromRaw(1)); }),
              rt::errOverflow);
}

// Patterns round half away from zero on the 15-digit decimal form (2.675 is 2.67499999... in binary).
TEST(Format, NumberPatternsInUkForm) {
    struct Row {
        double value;
        const char* pattern;
        const char* expected;
    };
    const Row rows[] = {
        {2.675, "#0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {-0.125, "0.00", "-0.13"},
        {-0.001, "0.00", "0.00"},
        {0, "##,#00.00", "00.00"},
        {1234.5, "##,#00.00", "1,234.50"},
        {1234567.891, "#,0.00", "1,234,567.89"},
        {-1234.5, "##,0.00", "-1,234.50"},
        {0, "##,0", "0"},
        {1234.5, "##,0", "1,235"},
        {2.5, "#,0", "3"},
        {-2.5, "#,0", "-3"},
        {0, "#,#", ""},
        {1234, "#,#", "1,234"},
        {999.996, "#0.00", "1000.00"},
        {12.3, "£##,0.00", "£12.30"},
        {-5, "£##,0.00", "-£5.00"},
        {45.678, "#0.00p", "45.68p"},
        {7, "00", "07"},
        {123, "00", "123"},
        {0.12345, "0.#0000", "0.12345"},
        {1.5, "0.#0000", "1.50000"},
        {3.14159, "#0.#000", "3.1416"},
        {0.5, "#.##", ".5"},
        {0.125, "0.0%", "12.5%"},
        {1e15, "#,0", "1,000,000,000,000,000"},
        {-5, "0.00;(0.00)", "(5.00)"},
        {0, "0.00;(0.00);\"nil\"", "nil"},
        {1000.0 / 3, "", "333.333333333333"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rt::Format(r.value, QString::fromUtf8(r.pattern)), QString::fromUtf8(r.expected))
            << "Format(" << r.value << ", \"" << r.pattern << "\")";
}

TEST(Format, DatePatternsInUkForm) {
    const QDateTime when(QDate(2012, 4, 5), QTime(14, 3, 9));
    struct Row {
        const char* pattern;
        const char* expected;
    };
    const Row rows[] = {
        {"dd/mm/yy", "05/04/12"},
        {"dd/mm/yyyy", "05/04/2012"},
        {"dd-mmm-yyyy", "05-Apr-2012"},
        {"d/m/yy", "5/4/12"},
        {"hh:mm:ss", "14:03:09"},
        {"dddd d mmmm yyyy", "Thursday 5 April 2012"},
        {"yyyy-mm-dd hh:nn", "2012-04-05 14:03"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rt::Format(when, QString::fromUtf8(r.pattern)), QString::fromUtf8(r.expected)) << r.pattern;
    EXPECT_EQ(rt::Format(QDate(2001, 12, 31), QStringLiteral("dd-mmm-yyyy")), QStringLiteral("31-Dec-2001"));
    EXPECT_EQ(rt::Format(QDate(), QStringLiteral("dd-mmm-yyyy")), QString());
}

TEST(Str, GeneralNumberForm) {
    struct Row {
        double value;
        const char* expected;
    };
    const Row rows[] = {
        {0.11 * 100, "11"},
        {0.128 * 100, "12.8"},
        {1000.0 / 3, "333.333333333333"},
        {static_cast<double>(19.9f), "19.8999996185303"},
        {2.0 / 3, "0.666666666666667"},
        {-0.5, "-0.5"},
        {0, "0"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {-1.5e20, "-1.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(rt::Str(r.value), QString::fromLatin1(r.expected)) << "Str(" << r.expected << ")";
    EXPECT_EQ(rt::Str(19.9f), QStringLiteral("19.9"));
    EXPECT_EQ(rt::Str(12345678.0f), QStringLiteral("1.234568E+07"));
    EXPECT_EQ(rt::Str(-42), QStringLiteral("-42"));
}

TEST(Parse, WholeTextAndLeadingNumber) {
    struct Row {
        const char* text;
        std::optional<double> whole; // nothing: raises 13
        double leading;
    };
    const Row rows[] = {
        {"12,500.00", 12500, 12},
        {"£1,234.5", 1234.5, 0},
        {" -3.25 ", -3.25, -3.25},
        {"-£3", -3, 0},
        {"1e3", 1000, 1000},
        {"12x", std::nullopt, 12},
        {"12.5 litres", std::nullopt, 12.5},
        {"1,234", 1234, 1},
        {".5", 0.5, 0.5},
        {"-7.5e2x", std::nullopt, -750},
        {"1e", std::nullopt, 1},
        {"", std::nullopt, 0},
        {"-", std::nullopt, 0},
        {".", std::nullopt, 0},
        {",5", std::nullopt, 0},
        {"1.2.3", std::nullopt, 1.2},
        {"abc", std::nullopt, 0},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromUtf8(r.text);
        double got = 0;
        const std::optional<int> error = ErrorOf([&] { got = rt::ParseNumber(text); });
        if (r.whole) {
            EXPECT_FALSE(error) << "ParseNumber(\"" << r.text << "\") raised " << *error;
            EXPECT_EQ(got, *r.whole) << "ParseNumber(\"" << r.text << "\")";
        } else {
            EXPECT_EQ(error, std::optional<int>(rt::errTypeMismatch))
                << "ParseNumber(\"" << r.text << "\") gave " << got;
        }
        EXPECT_EQ(rt::IsNumeric(text), r.whole.has_value()) << "IsNumeric(\"" << r.text << "\")";
        EXPECT_EQ(rt::Val(text), r.leading) << "Val(\"" << r.text << "\")";
    }
    EXPECT_EQ(ErrorOf([] { rt::ParseNumber(QStringLiteral("1e999")); }), rt::errOverflow);
}

} // namespace

TEST(NumberTypes, WholeNumbersNumbersAndTheRest) {
    struct Row {
        QVariant value;
        bool whole, number;
    };
    const Row rows[] = {
        {QVariant(int16_t(3)), true, true},
        {QVariant(qlonglong(1) << 40), true, true},
        {QVariant(2.5), false, true},
        {QVariant(2.5f), false, true},
        {QVariant(QStringLiteral("12")), false, false},
        {QVariant(true), false, false},
        {QVariant(), false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(rt::IsWholeNumberType(r.value), r.whole) << r.value.typeName();
        EXPECT_EQ(rt::IsNumberType(r.value), r.number) << r.value.typeName();
    }
}
