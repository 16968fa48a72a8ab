// Every working of a written report, as its reader checks it: each line of the "Workings" sheet and each
// workings comment of the cost sheets is true arithmetic as written, ending in its figure, and that
// figure is the one its cost sheet shows for the year. The plans vary what the workings have to show:
// pools of allowances, contract hire with excess miles and restricted relief, contract purchase, part
// years of a leap tax year, the statutory mileage rates, a reducing balance in odd pence, and the cash
// option's employer NI on a part year's pay.

#include "tests/calc/SamplePlan.h"
#include "tests/report/RunFixture.h"
#include "tests/report/WorkingArithmetic.h"
#include "tests/report/XlsxProbe.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <map>

namespace reporttest {
namespace {

// ---- the written report -----------------------------------------------------------------------------

struct PlanCase {
    const char* name;
    std::function<void()> enter;
};

class WorkingsArithmetic : public RunFixture, public ::testing::WithParamInterface<PlanCase> {
protected:
    // The workbook the real report run wrote and handed to the spreadsheet application, read back.
    QJsonObject Written() {
        ReportEngine reports;
        reports.EmployeeReport(false);
        if (spreadsheet.shown.isEmpty())
            return {};
        // Kept for looking at, under the plan's name, when TORVANE_SHOTS names a folder.
        if (const QString folder = qEnvironmentVariable("TORVANE_SHOTS"); !folder.isEmpty()) {
            const QString target =
                folder + QStringLiteral("/Workings %1.xlsx").arg(QLatin1String(GetParam().name));
            QFile::remove(target);
            QFile::copy(spreadsheet.shown.back(), target);
        }
        return testxl::Probe(spreadsheet.shown.back());
    }
};

struct Place {
    const char* sheet;
    QStringList names; // the first named row holding a figure that year
    bool ownCar;
};

// The cost-sheet row a section of each block of the Workings sheet works out.
const std::map<QString, Place>& SectionPlaces(int block) {
    static const std::map<QString, Place> employeeCompanyCar{
        {QStringLiteral("Car Benefit - tax payable"), {"Employee", {"Carbenefit"}, false}},
        {QStringLiteral("Fuel Benefit - tax payable"), {"Employee", {"FuelBenefit"}, false}},
        {QStringLiteral("PAYE - Payable on Excess Fuel and Cash"), {"Employee", {"EmployeePAYE"}, false}},
        {QStringLiteral("NI - Payable on Excess Fuel and Cash"), {"Employee", {"EmployeeNI"}, false}},
        {QStringLiteral("Contribution to Capital Costs"), {"Employee", {"CapitalCosts"}, false}},
        {QStringLiteral("Business Mileage Actual costs"), {"Employee", {"BusinessActualCost"}, false}},
        {QStringLiteral("Business Mileage rate"), {"Employee", {"BusinessMileageRate"}, false}},
        {QStringLiteral("Private Mileage Actual costs"), {"Employee", {"PrivateFuelCost"}, false}},
    };
    static const std::map<QString, Place> employeeOwnCar{
        {QStringLiteral("PAYE - Payable on Excess Fuel and Cash"), {"Employee", {"EmployeePAYE"}, true}},
        {QStringLiteral("NI - Payable on Excess Fuel and Cash"), {"Employee", {"EmployeeNI"}, true}},
        {QStringLiteral("Business Mileage Actual costs"), {"Employee", {"BusinessActualCost"}, true}},
        {QStringLiteral("Business Mileage rate"), {"Employee", {"BusinessMileageRate"}, true}},
        {QStringLiteral("Private Mileage Actual costs"), {"Employee", {"PrivateFuelCost"}, true}},
        {QStringLiteral("Depreciation"), {"Employee", {"Depreciation"}, true}},
        {QStringLiteral("Finance Costs"), {"Employee", {"EeeFinance"}, true}},
        {QStringLiteral("Personal Contract Purchase charges"), {"Employee", {"PCPCharges"}, true}},
        {QStringLiteral("Personal Contract Purchase - Excess Mileage charge"),
         {"Employee", {"PCPExcessCharges"}, true}},
    };
    static const std::map<QString, Place> employerCompanyCar{
        {QStringLiteral("Employers NI"), {"Employer", {"EmployerNI"}, false}},
        {QStringLiteral("Class 1A NI"), {"Employer", {"Class1A"}, false}},
        {QStringLiteral("Business Tax - Allowable expenditure"), {"Employer", {"BusinessTax"}, false}},
        {QStringLiteral("Business Tax - WDA / Balancing Charge"), {"Employer", {"WDA"}, false}},
        {QStringLiteral("Contribution to Capital Costs"), {"Employer", {"CapitalCosts2"}, false}},
        {QStringLiteral("Fuel - Business Mileage"),
         {"Employer", {"BusinessActualReim2", "BusinessMileageRate2"}, false}},
        {QStringLiteral("Depreciation"), {"Employer", {"Depreciation2"}, false}},
        {QStringLiteral("Finance Costs"), {"Employer", {"EmpFinance"}, false}},
        {QStringLiteral("Contract hire - Finance"), {"Employer", {"ContractHireFinance"}, false}},
        {QStringLiteral("Contract hire - Service"), {"Employer", {"ContractHireService"}, false}},
        {QStringLiteral("Contract hire - Excess Mileage"), {"Employer", {"ContractHireExcess"}, false}},
    };
    static const std::map<QString, Place> employerOwnCar{
        {QStringLiteral("Employers NI"), {"Employer", {"EmployerNI"}, true}},
        {QStringLiteral("Business Tax - Allowable expenditure"), {"Employer", {"BusinessTax"}, true}},
        {QStringLiteral("Business Mileage Costs"),
         {"Employer", {"BusinessActualReim2", "BusinessMileageRate2"}, true}},
    };
    static const std::map<QString, Place>* blocks[] = {&employeeCompanyCar, &employeeOwnCar,
                                                       &employerCompanyCar, &employerOwnCar};
    return *blocks[block];
}

// The place of a section title: titles that say who pays are found by their start.
const Place* PlaceOf(int block, const QString& title) {
    for (const auto& [start, place] : SectionPlaces(block))
        if (title.startsWith(start))
            return &place;
    return nullptr;
}

QString Column(int col) {
    QString letters;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

int NamedRow(const QJsonObject& sheet, const QString& name) {
    static const QRegularExpression cell(QStringLiteral("\\$[A-Z]+\\$(\\d+)"));
    const QRegularExpressionMatch m = cell.match(sheet[u"names"].toObject()[name].toString());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QJsonObject Cell(const QJsonObject& sheet, int row, int col) {
    return sheet[u"cells"].toObject()[Column(col) + QString::number(row)].toObject();
}

QString Text(const QJsonObject& sheet, int row, int col) {
    return Cell(sheet, row, col)[u"value"].toObject()[u"text"].toString();
}

// A cost-sheet cell's figure as shown, without its sign (a deduction is shown negative).
std::optional<double> Shown(const QJsonObject& sheet, int row, int col) {
    const QJsonObject value = Cell(sheet, row, col)[u"value"].toObject();
    if (value.contains(u"num"))
        return std::fabs(value[u"num"].toDouble());
    return std::nullopt;
}

// A relief block's lines, from the label row down to the line that starts "= ": each amount line
// "label   amount" or "label: working", a rule, "Total   amount", then the tax applied to the total and
// its result. The amounts as shown add up to the total exactly, and the total at the rate is the figure.
// A line says "restricted" only where a share below 100 % qualifies.
std::optional<double> CheckReliefBlock(const QStringList& lines, QString& fault) {
    double sum = 0;
    qsizetype i = 0;
    static const QRegularExpression amountAtEnd(QStringLiteral("^(.*\\S)\\s+(-?[0-9][0-9,]*\\.\\d\\d)$"));
    const auto amountOf = [&](const QString& line) -> std::optional<double> {
        // A share "restricted" only where less than all of it qualifies.
        static const QRegularExpression share(QStringLiteral("(\\d+(\\.\\d+)?)% x"));
        if (line.contains(QStringLiteral("restricted"))) {
            const QRegularExpressionMatch m = share.match(line);
            if (!m.hasMatch() || m.captured(1).toDouble() >= 100) {
                fault = QStringLiteral("\"%1\" says restricted where all of it qualifies").arg(line);
                return std::nullopt;
            }
        }
        if (line.contains(QStringLiteral(": "))) {
            const CheckedWorking w = CheckWorking(line);
            if (!w.figure)
                fault = QStringLiteral("\"%1\": %2").arg(line, w.fault);
            return w.figure;
        }
        const QRegularExpressionMatch m = amountAtEnd.match(line);
        if (!m.hasMatch()) {
            fault = QStringLiteral("\"%1\" ends in no amount").arg(line);
            return std::nullopt;
        }
        const Evaluated e = EvaluateArithmetic(m.captured(2));
        if (!e.value)
            fault = QStringLiteral("\"%1\": %2").arg(line, e.fault);
        return e.value;
    };
    for (; i < lines.size() && !lines[i].startsWith(QStringLiteral("___")); ++i) {
        const auto amount = amountOf(lines[i]);
        if (!amount)
            return std::nullopt;
        sum += *amount;
    }
    if (i + 4 != lines.size()) {
        fault = QStringLiteral("the block does not close with a total, the tax and its result");
        return std::nullopt;
    }
    const auto total = amountOf(lines[i + 1]);
    if (!total)
        return std::nullopt;
    // The total is what a reader adding the amounts shown comes to, to the penny.
    if (std::fabs(sum - *total) > 1e-6) {
        fault = QStringLiteral("the amounts add up to %1, not the total %2")
                    .arg(sum, 0, 'f', 2)
                    .arg(*total, 0, 'f', 2);
        return std::nullopt;
    }
    // "Apply Employers Tax at 28%: 1,234.56 x 28%" and "= 345.68" read as one working.
    QString applied = lines[i + 2];
    const CheckedWorking w = CheckWorking(applied + u' ' + lines.value(i + 3));
    if (!w.figure) {
        fault = QStringLiteral("\"%1 %2\": %3").arg(applied, lines.value(i + 3), w.fault);
        return std::nullopt;
    }
    // The rate is applied to the total as shown.
    if (!applied.section(QStringLiteral(": "), 1).startsWith(lines[i + 1].section(u' ', -1) + u' ')) {
        fault = QStringLiteral("\"%1\" does not apply the rate to the total").arg(applied);
        return std::nullopt;
    }
    return w.figure;
}

TEST_P(WorkingsArithmetic, EveryWorkingIsTrueArithmeticEndingInItsSheetsFigure) {
    GetParam().enter();
    const QJsonObject book = Written();
    ASSERT_FALSE(book.isEmpty()) << Prompts().join(u'\n').toStdString();
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(u'\n').toStdString();
    const QJsonObject workings = testxl::Sheet(book, QStringLiteral("Workings"));
    const int anchors[] = {NamedRow(workings, QStringLiteral("WkEeeCarbenefit")),
                           NamedRow(workings, QStringLiteral("WkEeeOCPAYE")),
                           NamedRow(workings, QStringLiteral("WkErCCNI")),
                           NamedRow(workings, QStringLiteral("WkErOwnCar"))};
    for (int a : anchors)
        ASSERT_GT(a, 0);
    int last = 0;
    const QJsonObject cells = workings[u"cells"].toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it)
        last =
            std::max(last, QString(it.key()).remove(QRegularExpression(QStringLiteral("^[A-Z]+"))).toInt());

    // The years of the plan, in their order: a year row's label says which column is its.
    QStringList years;
    const QJsonObject employee = testxl::Sheet(book, QStringLiteral("Employee"));
    for (int n = 0; n < 21; ++n) {
        const QString label = Text(employee, NamedRow(employee, QStringLiteral("Taxyear")), 4 + n);
        if (label.isEmpty())
            break;
        years << label;
    }
    ASSERT_FALSE(years.isEmpty());

    static const QRegularExpression yearLabel(QStringLiteral("^\\d{4}/\\d{2}$"));
    const auto figureOnSheet = [&](const Place& place, const QString& year) -> std::optional<double> {
        const QJsonObject sheet = testxl::Sheet(book, QString::fromLatin1(place.sheet));
        const int col = (place.ownCar ? 17 : 4) + static_cast<int>(years.indexOf(year));
        // Of rows that take turns (a fuel repaid at cost or by a mileage allowance), the one in use holds
        // the figure and the other 0.
        std::optional<double> figure;
        for (const QString& name : place.names) {
            const int row = NamedRow(sheet, name);
            const std::optional<double> shown = row > 0 ? Shown(sheet, row, col) : std::nullopt;
            if (shown && (!figure || *figure == 0))
                figure = shown;
        }
        return figure;
    };

    int checked = 0;
    for (int block = 0; block < 4; ++block) {
        const int from = anchors[block];
        const int to = block < 3 ? anchors[block + 1] - 1 : last;
        QString title;
        for (int r = from; r <= to; ++r) {
            const QString label = Text(workings, r, 2);
            if (!label.isEmpty() && !yearLabel.match(label).hasMatch()) {
                title = label;
                continue;
            }
            if (label.isEmpty())
                continue;
            const QString where = QStringLiteral("%1 row %2, %3 %4").arg(title).arg(r).arg(label, QString());
            const Place* place = PlaceOf(block, title);
            std::optional<double> figure;
            QString fault;
            const QJsonObject text = Cell(workings, r, 5)[u"value"].toObject();
            if (title.startsWith(QLatin1String("Business Tax - Allowable"))) {
                QStringList lines;
                for (int l = r; l <= to; ++l) {
                    const QString line = Text(workings, l, 6).mid(1);
                    if (Text(workings, l, 6).isEmpty())
                        break;
                    lines << line;
                    if (line.startsWith(QStringLiteral("= ")))
                        break;
                }
                figure = CheckReliefBlock(lines, fault);
            } else if (text.contains(u"num")) {
                figure = text[u"num"].toDouble();
            } else {
                const CheckedWorking w = CheckWorking(text[u"text"].toString());
                figure = w.figure;
                fault = QStringLiteral("\"%1\": %2").arg(text[u"text"].toString(), w.fault);
            }
            ++checked;
            if (!figure) {
                ADD_FAILURE() << where.toStdString() << ": " << fault.toStdString();
                continue;
            }
            if (!place) {
                ADD_FAILURE() << where.toStdString() << ": no cost-sheet row known for this section";
                continue;
            }
            const std::optional<double> shown = figureOnSheet(*place, label);
            if (!shown) {
                if (std::fabs(*figure) > 0.005)
                    ADD_FAILURE() << where.toStdString() << ": the sheet shows no figure for " << *figure;
                continue;
            }
            EXPECT_NEAR(std::fabs(*figure), *shown, 0.005) << where.toStdString();
        }
    }
    EXPECT_GT(checked, 0);

    // The workings comments of the cost sheets, each on the cell of its figure.
    for (const char* name : {"Employee", "Employer"}) {
        const QJsonObject sheet = testxl::Sheet(book, QString::fromLatin1(name));
        const QJsonObject comments = sheet[u"comments"].toObject();
        for (auto it = comments.begin(); it != comments.end(); ++it) {
            const QString ref = it.key();
            const QString text = it.value()[u"text"].toString();
            const QJsonObject value = sheet[u"cells"].toObject()[ref].toObject()[u"value"].toObject();
            if (text.trimmed().isEmpty() || !value.contains(u"num"))
                continue;
            std::optional<double> figure;
            QString fault;
            if (text.contains(u'\n')) {
                figure = CheckReliefBlock(text.split(u'\n'), fault);
            } else {
                const CheckedWorking w = CheckWorking(text);
                figure = w.figure;
                fault = QStringLiteral("\"%1\": %2").arg(text, w.fault);
            }
            if (!figure) {
                ADD_FAILURE() << name << '!' << ref.toStdString() << ": " << fault.toStdString();
                continue;
            }
            EXPECT_NEAR(std::fabs(*figure), std::fabs(value[u"num"].toDouble()), 0.005)
                << name << '!' << ref.toStdString() << ": " << text.toStdString();
        }
    }
}

clsVehicle& TheCar() {
    return gPlanner->Customer().Quote().Vehicle();
}
clsCusAssumptions& Terms() {
    return gPlanner->Customer().Quote().Assumptions();
}

// A car registered, bought and made available on the same day, emitting 180 g/km.
void NewCarOf180gFrom(const QDate& day) {
    TheCar().setCarAvailableFrom(day);
    TheCar().setDatePurchased(day);
    TheCar().setRegDate(day);
    TheCar().setCO2EmissionActual(180);
    TheCar().setCO2Emission(180);
}

// The sample plan (a car bought in 2008 for over 12,000: a pool of its own under the 3,000 cap, sold at the
// end), the employee contributing to its cost and running and taking part of the allowance as pay.
void PurchaseWithPools() {
    enginetest::EnterPlan(QDate(2012, 4, 5));
    Terms().setEmpContCapitalcosts(2000);
    Terms().setEmpContributionToCar(300);
    Terms().setEmpContAsSalary(1000);
}

// A car bought in 2013 at 180 g/km (the special rate pool) over a period that starts and ends part way
// through tax years, the leap year 2015/16 among them; the company car's business miles paid at 13.5p and
// the own car's at the statutory rates, by an employer not registered for VAT.
void PartYearsAndStatutoryRates() {
    enginetest::EnterPlan(QDate(2016, 8, 31));
    gPlanner->Customer().setVatRegistered(false);
    NewCarOf180gFrom(QDate(2013, 10, 1));
    Terms().setBusinessMiles(12000);
    Terms().setERCCBusinessActualCost(QStringLiteral("0"));
    Terms().setERCCBusinessMileageRate(0.135f);
    Terms().setStatutoryRateApplied(true);
    Terms().setEmpContAsSalary(1500);
}

// Contract hire at 350 a month and 40 of service, 12,000 miles a year allowed of 15,000 driven: 2,000 miles
// at 8p, the rest at 10p; a car of 180 g/km, so from 2009/10 only 85 % of the rental qualifies for relief.
void ContractHireWithExcessMiles() {
    enginetest::EnterPlan(QDate(2015, 4, 5));
    NewCarOf180gFrom(QDate(2012, 4, 6));
    Terms().setCHSelected(true);
    Terms().setCHMonthlyCharge(350);
    Terms().setCHServiceCharge(40);
    Terms().setCHAnnualMileage(12000);
    Terms().setCHExcessFirstMiles(2000);
    Terms().setCHExcessFirstPence(0.08);
    Terms().setCHExcessSecondPence(0.10);
}

// Contract hire at 333.33 a month and 27.50 of service over part years, the leap year 2015/16 among them,
// for a car of 124 g/km (no restriction of the rental's relief), 15,000 miles allowed of 18,500 driven:
// odd pence in every line, so that lines round up and down.
void ContractHireOverPartYears() {
    enginetest::EnterPlan(QDate(2016, 10, 17));
    NewCarOf180gFrom(QDate(2013, 7, 23));
    TheCar().setCO2EmissionActual(124);
    TheCar().setCO2Emission(124);
    Terms().setCHSelected(true);
    Terms().setCHMonthlyCharge(333.33);
    Terms().setCHServiceCharge(27.5);
    Terms().setCHAnnualMileage(15000);
    Terms().setBusinessMiles(13500);
    Terms().setCHExcessFirstMiles(1500);
    Terms().setCHExcessFirstPence(0.07);
    Terms().setCHExcessSecondPence(0.11);
}

// The own car on a personal contract purchase of 300 a month, 10,000 miles a year allowed of 15,000
// driven: 1,000 at 6p, the rest at 8p; the own car's business miles paid at 55p, above the statutory rate.
void ContractPurchaseWithExcessMiles() {
    enginetest::EnterPlan(QDate(2013, 2, 15));
    TheCar().setCarAvailableFrom(QDate(2011, 10, 1));
    Terms().setPCPSelected(true);
    Terms().setPCPMonthlyCharge(300);
    Terms().setPCPAnnualMileage(10000);
    Terms().setPCPExcessFirstMiles(1000);
    Terms().setPCPExcessFirstPence(0.06);
    Terms().setPCPExcessSecondPence(0.08);
    Terms().setEROCBusinessMileageRate(0.55f);
}

// The own car's business miles paid at 25p, below the statutory rate: the employee gets relief on the
// shortfall.
void OwnCarRateBelowTheStatutoryRate() {
    enginetest::EnterPlan(QDate(2014, 4, 5));
    TheCar().setCarAvailableFrom(QDate(2011, 4, 6));
    Terms().setEROCBusinessMileageRate(0.25f);
    Terms().setEROCPrivateActualCost(true);
}

// A car of 21000 bought on 6 April 2005 and written down by 25 % reducing balance over four years, 3000 of
// its cost paid by the employee: odd pence from the third year (25 % of 11812.50 is 2953.125).
void ReducingBalanceWithAContribution() {
    enginetest::EnterPlan(QDate(2009, 4, 5));
    gPlanner->Customer().setEmStraightLine(false);
    gPlanner->Customer().setEmReducingBalance(true);
    TheCar().setRegDate(QDate(2005, 4, 6));
    TheCar().setDatePurchased(QDate(2005, 4, 6));
    TheCar().setCarAvailableFrom(QDate(2005, 4, 6));
    TheCar().setListPrice(21000);
    TheCar().setPurchaseCost(21000);
    gPlanner->Calculations().setListPriceTotal(21000);
    gPlanner->Calculations().setPurchaseCostTotal(21000);
    Terms().setEmpContCapitalcosts(3000);
}

// The own car on a personal contract purchase from 1 October 2019, 188 of the 366 days of 2019/20: its
// business miles paid at the statutory rates, the VAT on the fuel in them (11p a mile, a petrol car of
// 1,400 cc or less) reclaimed over the part year, and a cash alternative of 7,800 whose part year,
// 4,006.557..., is paid as 4,006.56, on which the employer's NI at 13.8 % is 552.91 (552.90 on the pay
// before it is rounded).
void ContractPurchaseOverALeapPartYear() {
    enginetest::EnterPlan(QDate(2021, 4, 5));
    NewCarOf180gFrom(QDate(2019, 10, 1));
    TheCar().setCubicCapacity(1398);
    Terms().setPCPSelected(true);
    Terms().setPCPMonthlyCharge(300);
    Terms().setPCPAnnualMileage(15000);
    Terms().setStatutoryRateApplied(true);
    Terms().setEmpGrossAnnual(7800);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, WorkingsArithmetic,
    ::testing::Values(PlanCase{"PurchaseWithPools", PurchaseWithPools},
                      PlanCase{"PartYearsAndStatutoryRates", PartYearsAndStatutoryRates},
                      PlanCase{"ContractHireWithExcessMiles", ContractHireWithExcessMiles},
                      PlanCase{"ContractHireOverPartYears", ContractHireOverPartYears},
                      PlanCase{"ContractPurchaseWithExcessMiles", ContractPurchaseWithExcessMiles},
                      PlanCase{"OwnCarRateBelowTheStatutoryRate", OwnCarRateBelowTheStatutoryRate},
                      PlanCase{"ReducingBalanceWithAContribution", ReducingBalanceWithAContribution},
                      PlanCase{"ContractPurchaseOverALeapPartYear", ContractPurchaseOverALeapPartYear}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace reporttest
