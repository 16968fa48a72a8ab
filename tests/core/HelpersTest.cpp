#include "FakeTextBox.h"
#include "core/StandardFunctions.h"
#include "core/modDatePointFunctions.h"
#include "core/modMain.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

TEST(DatePoint, SplitsIntoFirstAndLastBoxWeights) {
    struct Row {
        int32_t datePoint, start, end;
    };
    const Row rows[] = {
        {36, 4, 32}, {48, 16, 32}, {16, 8, 8},   {2, 1, 1},         {3, 1, 2},
        {1, 1, 1},   {0, 0, 0},    {-1, -1, -1}, {2 + 256, 2, 256}, {32768, 16384, 16384},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(modDatePointFunctions::GetDatePointStart(r.datePoint), r.start)
            << "start of " << r.datePoint;
        EXPECT_EQ(modDatePointFunctions::GetDatePointEnd(r.datePoint), r.end) << "end of " << r.datePoint;
    }
}

struct FakePlanWindow : core::DatePointPort {
    int TaxYearBoxCount() const override { return 8; }
    void TickTaxYearBox(int index) override { ticked.insert(index); }
    void SelectActualDates() override { actualDates = true; }
    void SetFromDate(const QDate& d) override { from = d; }
    void SetToDate(const QDate& d) override { to = d; }
    QDate CarAvailableFrom() const override { return QDate(2011, 6, 1); }
    QDate CarAvailableTo() const override { return QDate(2014, 5, 31); }
    std::set<int> ticked;
    bool actualDates = false;
    QDate from, to;
};

TEST(DatePoint, ShowsTicksOrTheCarsDates) {
    struct Row {
        int16_t datePoint;
        std::set<int> ticked;
        bool actualDates;
    };
    const Row rows[] = {
        {36, {2, 3, 4, 5}, false}, {16, {3}, false}, {2, {0}, false}, {3, {0, 1}, false},
        {1, {0}, false},           {0, {}, true},    {-1, {}, true},
    };
    for (const Row& r : rows) {
        FakePlanWindow window;
        modMain::ShowDatePoint(r.datePoint, window);
        EXPECT_EQ(window.ticked, r.ticked) << "date point " << r.datePoint;
        EXPECT_EQ(window.actualDates, r.actualDates) << "date point " << r.datePoint;
        if (r.actualDates) {
            EXPECT_EQ(window.from, QDate(2011, 6, 1)) << "date point " << r.datePoint;
            EXPECT_EQ(window.to, QDate(2014, 5, 31)) << "date point " << r.datePoint;
        } else {
            EXPECT_FALSE(window.from.isValid()) << "date point " << r.datePoint;
        }
    }
}

TEST(StandardFunctions, TaxYearOfDate) {
    struct Row {
        const char* text;
        int expected;
    };
    const Row rows[] = {
        {"05/04/2012", 2011}, {"06/04/2012", 2012}, {"31/03/2013", 2012}, {"31/12/2012", 2012},
        {"01/01/2013", 2012}, {"06/04/01", 2001},   {"05/04/02", 2001},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StandardFunctions::TaxYearOfDate(QString::fromLatin1(r.text)), r.expected) << r.text;
    try {
        StandardFunctions::TaxYearOfDate(QStringLiteral("not a date"));
        FAIL() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errTypeMismatch);
    }
}

TEST(StandardFunctions, RoundDownIsTheWholeNumberNotAbove) {
    struct Row {
        double value;
        int expected; // 0x10000: raises 6
    };
    const Row rows[] = {
        {2.5, 2},
        {2.9, 2},
        {-2.5, -3},
        {3, 3},
        {-0.5, -1},
        {0.5, 0},
        {3.5, 3},
        {-32767.5, -32768},
        {32767.4, 32767},
        {-32768, -32768},
        {-32768.2, 0x10000},
        {32767.5, 0x10000},
        {1e6, 0x10000},
    };
    for (const Row& r : rows) {
        try {
            const int got = StandardFunctions::RoundDown(r.value);
            EXPECT_EQ(got, r.expected) << "RoundDown(" << r.value << ")";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(r.expected, 0x10000) << "RoundDown(" << r.value << ") raised " << e.Number();
            EXPECT_EQ(e.Number(), rt::errOverflow) << "RoundDown(" << r.value << ")";
        }
    }
}

TEST(StandardFunctions, ToCurrency) {
    struct Row {
        QVariant value;
        double expected;
    };
    const Row rows[] = {
        {QVariant(true), -1},
        {QVariant(false), 0},
        {QVariant(), 0},
        {QVariant(QStringLiteral("")), 0},
        {QVariant(QStringLiteral("12.345678")), 12.3457},
        {QVariant(QStringLiteral("12.5 litres")), 12.5},
        {QVariant(QStringLiteral("1,234")), 1},
        {QVariant(QStringLiteral("  3.5")), 3.5},
        {QVariant(QStringLiteral("abc")), 0},
        {QVariant(7), 7},
        {QVariant(0.98766), 0.9877},
    };
    for (const Row& r : rows)
        EXPECT_EQ(StandardFunctions::ToCurrency(r.value), rt::Currency::FromDouble(r.expected))
            << "ToCurrency(" << r.value.toString().toStdString() << ")";
}

TEST(StandardFunctions, RemoveCharacterTakesOneCharacterOnly) {
    rt::ui::RecordingMessageBoxService boxes;
    QString text = QStringLiteral("1,234,567");
    StandardFunctions::RemoveCharacter(text, QStringLiteral(","));
    EXPECT_EQ(text, QStringLiteral("1234567"));
    StandardFunctions::RemoveCharacter(text, QStringLiteral("23"));
    EXPECT_EQ(text, QStringLiteral("1234567"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("String must be a single character"));
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Text box numeric validation"));
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Critical);
}

TEST(StandardFunctions, NumericFilter) {
    struct Row {
        const char* text;
        bool allowNegative;
        QVariant ignore;
        bool zeroWhenInvalid;
        const char* expected;
        int selStart;
    };
    const QVariant none = QStringLiteral("");
    const Row rows[] = {
        // what every present caller passes
        {"12a", false, none, false, "", -1},
        {"1,000", false, none, false, "1,000", -1},
        {"-5", false, none, false, "-5", -1},
        {"12.5", false, none, false, "12.5", -1},
        {"£12", false, none, false, "£12", -1},
        {"", false, none, false, "", -1},
        {".", false, none, false, "", -1},
        {"x", false, none, true, "0", -1},
        {"-", true, none, false, "-0", 1},
        {"-12", true, none, false, "-12", -1},
        {"-x", true, none, false, "", -1},
        {"12%", false, QStringLiteral("%"), false, "12%", -1},
        {"12%p", false, QStringList{QStringLiteral("%"), QStringLiteral("p")}, false, "12%p", -1},
        {"12%", false, QVariant(), false, "", -1},
    };
    for (const Row& r : rows) {
        FakeTextBox box(QString::fromUtf8(r.text));
        StandardFunctions::ValidateNumericText(box, r.allowNegative, r.ignore, r.zeroWhenInvalid);
        EXPECT_EQ(box.text, QString::fromUtf8(r.expected))
            << "\"" << r.text << "\" negative " << r.allowNegative << " ignore "
            << r.ignore.toString().toStdString() << " zero " << r.zeroWhenInvalid;
        EXPECT_EQ(box.selStart, r.selStart) << "\"" << r.text << "\"";
        if (r.selStart >= 0) {
            EXPECT_EQ(box.selLength, 1) << "\"" << r.text << "\"";
        }
    }
}

TEST(modMainBoxes, FormattersInUkForm) {
    using Formatter = std::function<void(core::TextBoxPort&)>;
    struct Row {
        const char* name;
        Formatter format;
        const char* text;
        const char* expected;
    };
    const Formatter amount = modMain::FormatAmountBox, money = modMain::FormatMoneyBox,
                    whole = modMain::FormatWholeBox, blank = modMain::BlankToZero;
    const Row rows[] = {
        {"FormatAmountBox", amount, "", "0.00"},         {"FormatAmountBox", amount, "1234.5", "1,234.50"},
        {"FormatAmountBox", amount, "abc", "abc"},       {"FormatMoneyBox", money, "", ""},
        {"FormatMoneyBox", money, "1234.5", "1,234.50"}, {"FormatMoneyBox", money, "£1,234.555", "1,234.56"},
        {"FormatMoneyBox", money, "-0.5", "-0.50"},      {"FormatMoneyBox", money, "12a", "12a"},
        {"FormatWholeBox", whole, "1234", "1,234"},      {"FormatWholeBox", whole, "", "0"},
        {"FormatWholeBox", whole, "1,234.5", "1,235"},   {"BlankToZero", blank, "", "0"},
        {"BlankToZero", blank, "1234.5", "1234.5"},
    };
    for (const Row& r : rows) {
        FakeTextBox box(QString::fromUtf8(r.text));
        r.format(box);
        EXPECT_EQ(box.text, QString::fromUtf8(r.expected)) << r.name << "(\"" << r.text << "\")";
    }
}

} // namespace
