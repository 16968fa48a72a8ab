// The reader's arithmetic: a working is read as written (x and / before + and -, brackets, p and % as
// hundredths), each amount taken as printed, and the figure is what that comes to, to the penny.

#include "tests/report/WorkingArithmetic.h"

#include <gtest/gtest.h>

namespace reporttest {
namespace {

// ---- the evaluator itself ---------------------------------------------------------------------------

TEST(WorkingArithmetic, ReadsArithmeticAsWrittenAndRefusesWhatIsNot) {
    const struct {
        const char* text;
        double value; // when it is arithmetic
        const char* fault;
    } cases[] = {
        {"683.91 + 4000.00 x 13.8%", 1235.91, ""}, // "x" binds tighter than "+"
        {"(683.91 + 4000.00) x 13.8%", 646.37958, ""},
        {"(40.00p - 14.00p) x 10000", 2600, ""},
        {"1,250.18 - 10,000 / 4", -1249.82, ""},
        {"-5 + 2", -3, ""},
        {"((22% x 18000) - 0)  x (365/365)) x 20%", 0, "is not arithmetic"},
        {"(5.705355 x (6000/45.4) x (365/365)", 0, "carries 6 decimals"},
        {"(  +  ) / 1460", 0, "is not arithmetic"},
        {"(00.00 + 2,500.00)", 0, "is not written as a number"},
        {"7856.994 x 10%", 0, "carries 3 decimals"},
        {"61.2734 + 85% x 719.9766", 0, "carries 4 decimals"}, // money past the penny
        {"(1.10 x 4.5461) x 1000", 5000.71, ""},               // litres in a gallon
        {"1166.40 x 0.1664 / 1.1664", 166.4, ""},              // the VAT in a price
        {"1175.00 x 0.175 / 1.175", 175, ""},                  // at 17.5 %
        {"1136.53 VAT - 169.27", 0, "is not arithmetic"},
        {"12,50.00 + 1", 0, "is not written as a number"},
        {"(1 + 2", 0, "a bracket is not closed"},
        {"3 x", 0, "is not arithmetic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Evaluated e = EvaluateArithmetic(QString::fromLatin1(c.text));
        if (*c.fault == 0) {
            ASSERT_TRUE(e.value.has_value()) << e.fault.toStdString();
            EXPECT_NEAR(*e.value, c.value, 1e-9);
        } else {
            EXPECT_FALSE(e.value.has_value());
            EXPECT_TRUE(e.fault.contains(QString::fromLatin1(c.fault))) << e.fault.toStdString();
        }
    }
}

TEST(WorkingArithmetic, AWorkingIsWorthItsFigureToThePennyInEveryPart) {
    const struct {
        const char* line;
        double figure; // -1: refused
        const char* fault;
    } cases[] = {
        {"17250 x 18% = 3,105.00", 3105, ""},
        {"Business Fuel: (1.10 x 4.5461) x (10000/35) x (365/365) = 1,428.77", 1428.77, ""},
        {"(17250 x 18%) x 28% = 3,105.00 x 28% = 869.40", 869.40, ""},
        {"2,000.00 x 20% = 400.00; the cash given up is taxed", 400, ""},
        {"683.91 + 4000.00 x 13.8% = 646.38", -1, "is 1235.910000, not 646.38"},
        {"17250 x 18% = 3,000.00 (3105.00)", -1, "is not money"},
        {"17250 x 18% = 3,105.00 x 28% = 869.40", -1, "is 3105.000000, not 869.40"},
        // A line whose first amount was rounded before it was printed but not before it was used.
        {"2311.48 - (10000 x 11.00p) x (0.2 / 1.2) x (188 / 366) = 2,217.30", -1, "is 2217.308"},
        {"2311.48 - (10000 x 11.00p) x (0.2 / 1.2) x (188 / 366) = 2,217.31", 2217.31, ""},
        // A half penny goes up, as a reader rounds it.
        {"3479.88 - (534.07 / 2) = 3212.84", -1, "is 3212.845"},
        {"3479.88 - (534.07 / 2) = 3,212.85", 3212.85, ""},
        {"2500 x 10%", -1, "no figure"},
        {"2500 x 10% = 250", -1, "is not money"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CheckedWorking w = CheckWorking(QString::fromLatin1(c.line));
        if (c.figure >= 0) {
            ASSERT_TRUE(w.figure.has_value()) << w.fault.toStdString();
            EXPECT_DOUBLE_EQ(*w.figure, c.figure);
        } else {
            EXPECT_FALSE(w.figure.has_value());
            EXPECT_TRUE(w.fault.contains(QString::fromLatin1(c.fault))) << w.fault.toStdString();
        }
    }
}

} // namespace
} // namespace reporttest
