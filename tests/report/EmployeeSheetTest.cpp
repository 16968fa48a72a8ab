// The "Employee" cost sheet: year columns, value forms, conditional rows, comments and their tidying, the
// header line, the depreciation pass, the error box that lets the run go on, and the totals as a reader
// and LibreOffice's recalculation get them.

#include "report/ReportCopies.h"
#include "report/workbook/CellRef.h"
#include "report/workbook/Template.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "tests/report/CostSheetFixture.h"
#include "tests/report/XlsxProbe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace reporttest {
namespace {

using report::Block;
using report::CostSheetFrame;

class EmployeeSheet : public CostSheetFixture {
protected:
    EmployeeSheet() : CostSheetFixture(QStringLiteral("Employee"), QStringLiteral("CreatEmployeeReport")) {}

    void SetUp() override {
        CostSheetFixture::SetUp();
        rt::SetClockForTests(QDateTime(QDate(2008, 4, 5), QTime(10, 0)));
        // A small petrol car driven on business and privately, a taxpayer at 40 %, a cash allowance.
        Car().setFuel(QStringLiteral("Petrol"));
        Car().setMPG(40);
        Car().setCO2Emission(180);
        Car().setListPrice(20000);
        Car().setPurchaseCost(18000);
        Car().setCarInsurance(600);
        Customer().setEmDepreciation(25);
        Engine().setListPriceTotal(20000);
        Engine().setPurchaseCostTotal(18000);
        Rates().setPetrol(1.0f);
        Rates().setDiesel(2.0f);
        Assumptions().setIncomeTax(40);
        Assumptions().setBusinessMiles(10000);
        Assumptions().setPrivateMiles(5000);
        Assumptions().setERCCBusinessActualCost(QStringLiteral("True"));
        Assumptions().setEROCBusinessActualCost(QStringLiteral("True"));
        Assumptions().setERCCBusinessMileageRate(0.25f);
        Assumptions().setEROCBusinessMileageRate(0.40f);
        Assumptions().setERCCPrivateActualCost(true);
        Assumptions().setEROCPrivateActualCost(true);
        Assumptions().setEmpGrossAnnual(5000);
        Assumptions().setCOFinance(6);
        SetPeriod(QDate(2007, 4, 6), QDate(2010, 4, 5));
        Reopen();
    }
};

const Block CC = Block::CompanyCar;
const Block OC = Block::OwnCar;

TEST_F(EmployeeSheet, AOneYearPeriodWritesColumnsDAndQOnlyAndTheHeaderLine) {
    SetPeriod(QDate(2008, 4, 6), QDate(2009, 4, 5));
    Car().setTaxYearSelector(3);
    sheets.CreatEmployeeReport(true);

    wb::Worksheet& ws = Ws();
    for (const QString& name : ws.Names()) {
        if (name == QLatin1String("Prepared"))
            continue;
        const int row = ws.Row(name);
        // An item that does not apply to one block shares its row with one that applies to the other.
        if (!name.startsWith(QLatin1String("Orv"))) {
            EXPECT_FALSE(ws.IsEmpty(row, 4)) << name.toStdString();
            EXPECT_FALSE(ws.IsEmpty(row, 17)) << name.toStdString();
        }
        for (int col : {5, 13, 18, 26})
            EXPECT_TRUE(ws.IsEmpty(row, col)) << name.toStdString() << " column " << col;
    }
    EXPECT_EQ(At(QStringLiteral("Taxyear"), CC, 1), wb::CellValue::Str(QStringLiteral("2008/09")));
    EXPECT_EQ(Num(QStringLiteral("Numberofdays"), OC, 1), 365);
    EXPECT_EQ(At(QStringLiteral("Poundsign3"), OC, 1), wb::CellValue::Str(QStringLiteral("£")));
    EXPECT_EQ(At(QStringLiteral("Orv1"), CC, 1), wb::CellValue::Str(QStringLiteral("X")));
    EXPECT_EQ(At(QStringLiteral("Orv12"), OC, 1), wb::CellValue::Str(QStringLiteral("X")));
    EXPECT_EQ(At(QStringLiteral("FuelMilesLabel"), OC, 1), wb::CellValue::Str(QStringLiteral("Miles")));
    ExpectNamesOnTheirLabels(
        ws, {{"Taxyear", "Tax year"},
             {"Numberofdays", "Days the car is available"},
             {"BusinessActualCost", "Fuel for business miles"},
             {"BusinessActualReim", "Less business fuel repaid at cost"},
             {"BusinessMileageRate", "Less business mileage allowance"},
             {"PrivateFuelCost", "Fuel for private miles"},
             {"PrivateFuelReim", "Less private fuel paid by the employer"},
             {"Carbenefit", "Tax on the car benefit"},
             {"Orv9_", "Tax on the car benefit"},
             {"FuelBenefit", "Tax on the fuel benefit"},
             {"Orv10_", "Tax on the fuel benefit"},
             {"CapitalCosts", "Contribution to the capital cost"},
             {"Orv11_", "Contribution to the capital cost"},
             {"Annualcosts", "Annual contribution for private use"},
             {"Orv12_", "Annual contribution for private use"},
             {"GrossAnnual", "Less cash allowance received"},
             {"Orv1_", "Less cash allowance received"},
             {"UnusedPaidAsSalary", "Less unused allowance paid as salary"},
             {"EmployeePAYE", "Income tax (PAYE)"},
             {"EmployeeNI", "Employee's National Insurance"},
             {"Taxyear3", "Own car"},
             {"Insurance1", "Insurance"},
             {"Orv2_", "Insurance"},
             {"Roadtax", "Road tax"},
             {"Orv3_", "Road tax"},
             {"Maintenance", "Servicing and repairs"},
             {"Orv4_", "Servicing and repairs"},
             {"Breakdown", "Breakdown cover"},
             {"Orv5_", "Breakdown cover"},
             {"EeeFinance", "Cost of finance"},
             {"Orv6_", "Cost of finance"},
             {"PCPCharges", "Personal contract purchase payments"},
             {"PCPExcessCharges", "Contract purchase excess mileage"},
             {"Depreciation", "Depreciation"},
             {"Orv7_", "Depreciation"},
             {"EeeAllTotals", "Net cost to the employee"},
             {"Taxyear4", "Private fuel paid by the employer"},
             {"FuelActualCosts", "Private fuel provided"},
             {"FuelX", "Less tax on the fuel benefit"},
             {"FuelNI", "Less National Insurance on the fuel provided"},
             {"FuelPAYE", "Less tax on the fuel provided"},
             {"FsAllTotals", "Net value of the private fuel"},
             {"FuelMilesLabel", "Private mileage the tax and National Insurance on fuel would buy"},
             {"FuelNumMiles", "Private miles at the car's fuel consumption"}});
    // Each total adds the rows from its first labelled one down to the row above it.
    EXPECT_EQ(ws.Formula(ws.Row(QStringLiteral("EeeAllTotals")), 17),
              "=SUM(" + LabelledCell(ws, "Fuel for business miles", 17) + u':' +
                  LabelledCell(ws, "Net cost to the employee", 17, -1) + u')');
    EXPECT_EQ(ws.Formula(ws.Row(QStringLiteral("FuelActualCosts")), 4),
              "=-" + LabelledCell(ws, "Less private fuel paid by the employer", 4));
    EXPECT_EQ(ws.Formula(ws.Row(QStringLiteral("FsAllTotals")), 4),
              "=SUM(" + LabelledCell(ws, "Private fuel provided", 4) + u':' +
                  LabelledCell(ws, "Net value of the private fuel", 4, -1) + u')');

    const int header = ws.Row(QStringLiteral("Prepared"));
    EXPECT_EQ(ws.Text(header, 2), QStringLiteral("Prepared by Orv Advisers      05-Apr-2008"));
    // The line below the header row, printed whichever year columns are shown.
    EXPECT_EQ(ws.Text(header + 1, 2), QStringLiteral("Employer: A      Employee: B     Ref:R"));
    EXPECT_EQ(Car().TaxYearSelector(), 0); // index 1, kept as 0
    EXPECT_EQ(ws.CurrentSelection().firstRow, 1);
    EXPECT_EQ(ws.CurrentSelection().col, 1);
    EXPECT_TRUE(SheetBoxes().isEmpty()) << SheetBoxes().join(u'\n').toStdString();
}

TEST_F(EmployeeSheet, OnlyTheTextTrueRepaysBusinessFuelAtCost) {
    struct Row {
        const char* flag;
        bool repaid;
    };
    for (const Row& row : {Row{"True", true}, Row{"False", false}, Row{"0", false}, Row{"true", false}}) {
        Assumptions().setERCCBusinessActualCost(QString::fromLatin1(row.flag));
        Assumptions().setEROCBusinessActualCost(QString::fromLatin1(row.flag));
        Reopen();
        sheets.CreatEmployeeReport(false);
        for (Block b : {CC, OC})
            for (int16_t year = 1; year <= 3; ++year) {
                const double cost = Num(QStringLiteral("BusinessActualCost"), b, year);
                ASSERT_GT(cost, 0);
                EXPECT_EQ(Num(QStringLiteral("BusinessActualReim"), b, year), row.repaid ? -cost : 0)
                    << row.flag << " year " << year;
                EXPECT_LT(Num(QStringLiteral("BusinessMileageRate"), b, year), 0) << row.flag;
            }
    }
}

TEST_F(EmployeeSheet, PrivateFuelIsDeductedOnlyWhereTheEmployerPaysIt) {
    Assumptions().setERCCPrivateActualCost(false);
    sheets.CreatEmployeeReport(false);
    const double cost = Num(QStringLiteral("PrivateFuelCost"), CC, 1);
    EXPECT_GT(cost, 0);
    EXPECT_EQ(Num(QStringLiteral("PrivateFuelReim"), CC, 1), 0);
    EXPECT_EQ(Num(QStringLiteral("PrivateFuelReim"), OC, 1), -cost);
    // What the employer's fuel is worth, less the tax and NI on it.
    EXPECT_EQ(Ws().Value(Ws().Row(QStringLiteral("FuelActualCosts")), 17).number, cost);
}

TEST_F(EmployeeSheet, CommentsCarryTheWorkingsAndAreTidiedOnlyInTheReportWithWorkings) {
    for (bool withComments : {true, false}) {
        Reopen();
        // A comment the template might hold.
        wb::Comment& own = Ws().AddComment(2, 2);
        own.visible = true;
        sheets.CreatEmployeeReport(withComments);

        if (!withComments) {
            EXPECT_EQ(Ws().Comments().size(), 1u);
            EXPECT_TRUE(own.visible);
            EXPECT_EQ(own.width, 96);
            continue;
        }
        EXPECT_FALSE(own.visible);
        EXPECT_EQ(own.width, 200);
        for (int16_t year = 1; year <= 3; ++year) {
            const wb::Comment* c = CommentAt(QStringLiteral("Carbenefit"), CC, year);
            ASSERT_NE(c, nullptr) << "year " << year;
            EXPECT_TRUE(c->text.startsWith(QStringLiteral("(("))) << c->text.toStdString();
            EXPECT_EQ(c->width, 200);
            EXPECT_EQ(c->height, 50);
            EXPECT_FALSE(c->visible);
            EXPECT_EQ(c->fontSize, 10);
            // No capital contribution: its workings are empty, so no comment.
            EXPECT_EQ(CommentAt(QStringLiteral("CapitalCosts"), CC, year), nullptr);
            const wb::Comment* finance = CommentAt(QStringLiteral("EeeFinance"), OC, year);
            ASSERT_NE(finance, nullptr);
            // A whole year, of 366 days in a tax year holding 29 February.
            EXPECT_TRUE(finance->text.contains(QStringLiteral("(365/365) = ")) ||
                        finance->text.contains(QStringLiteral("(366/366) = ")))
                << finance->text.toStdString();
            EXPECT_NE(CommentAt(QStringLiteral("PrivateFuelCost"), CC, year), nullptr);
            EXPECT_NE(CommentAt(QStringLiteral("PrivateFuelCost"), OC, year), nullptr);
        }
        EXPECT_EQ(CommentAt(QStringLiteral("Carbenefit"), CC, 4), nullptr);
    }
}

TEST_F(EmployeeSheet, ContractPurchaseLeavesTheOwnCarUndepreciated) {
    for (bool pcp : {false, true}) {
        Assumptions().setPCPSelected(pcp);
        Assumptions().setPCPMonthlyCharge(300);
        Reopen();
        sheets.CreatEmployeeReport(true);
        double total = 0;
        for (int16_t year = 1; year <= 3; ++year) {
            total += Num(QStringLiteral("Depreciation"), OC, year);
            EXPECT_EQ(Num(QStringLiteral("PCPCharges"), OC, year) > 0, pcp);
            EXPECT_EQ(At(QStringLiteral("PCPCharges"), CC, year), wb::CellValue::Str(QStringLiteral("X")));
        }
        if (pcp)
            EXPECT_EQ(total, 0);
        else
            EXPECT_GT(total, 0);
        EXPECT_EQ(Car().TaxYearSelector(), 0);
    }
}

TEST_F(EmployeeSheet, AMissingNamedCellGivesOneBoxPerWriteAndTheRestIsWritten) {
    // The template without the row of "Roadtax" (and of the company car's "Orv3" beside it); a blank row
    // takes its place.
    const int row = Ws().Row(QStringLiteral("Roadtax"));
    Ws().DeleteRows(row);
    Ws().InsertRows(row);
    ASSERT_FALSE(Ws().HasName(QStringLiteral("Roadtax")));

    sheets.CreatEmployeeReport(true);
    const QString box = QStringLiteral("1004 Error occurred at property CreatEmployeeReport- ");
    const QStringList shown = SheetBoxes();
    ASSERT_EQ(shown.size(), 6) << shown.join(u'\n').toStdString();
    for (const QString& b : shown)
        EXPECT_TRUE(b.startsWith(box)) << b.toStdString();
    for (int16_t year = 1; year <= 3; ++year) {
        EXPECT_GT(Num(QStringLiteral("Maintenance"), OC, year), -1);
        EXPECT_NE(CommentAt(QStringLiteral("Carbenefit"), CC, year), nullptr);
    }
    EXPECT_FALSE(Ws().Text(Ws().Row(QStringLiteral("Prepared")) + 1, 2).isEmpty());
}

TEST_F(EmployeeSheet, FuelMilesArePricedByTheCarsFuel) {
    // Miles the fuel deductions would buy: amount / price a gallon x miles per gallon.
    struct Row {
        const char* fuel;
        float mpg;
        float petrol;
        double perLitre; // the price the sheet must use; 0: none, each write fails
    };
    for (const Row& row :
         {Row{"Petrol", 40, 1.0f, 1.0}, Row{"Diesel", 40, 1.0f, 2.0}, Row{"LPG", 40, 1.0f, 2.0},
          Row{"Petrol", 0, 1.0f, 1.0}, Row{"Petrol", 40, 0.0f, 0}}) {
        Car().setFuel(QString::fromLatin1(row.fuel));
        Car().setMPG(row.mpg);
        Rates().setPetrol(row.petrol);
        Reopen();
        sheets.CreatEmployeeReport(false);
        const int milesRow = Ws().Row(QStringLiteral("FuelNumMiles"));
        if (row.perLitre == 0) {
            EXPECT_EQ(SheetBoxes().size(), 6) << row.fuel;
            EXPECT_TRUE(Ws().IsEmpty(milesRow, 4));
            EXPECT_TRUE(Ws().IsEmpty(milesRow, 17));
            continue;
        }
        EXPECT_TRUE(SheetBoxes().isEmpty()) << row.fuel;
        const double tax = -Num(QStringLiteral("FuelX"), CC, 1);
        const double miles = Num(QStringLiteral("FuelNumMiles"), CC, 1);
        if (row.mpg == 0) {
            EXPECT_EQ(miles, 0);
            continue;
        }
        ASSERT_GT(tax, 0) << row.fuel;
        EXPECT_NEAR(miles, tax / (row.perLitre * 4.5461) * row.mpg, 0.01) << row.fuel;
    }
}

TEST_F(EmployeeSheet, ANegativeDeductionIsANumberThatTheTotalsAdd) {
    Assumptions().setEmpGrossAnnual(-1234);
    sheets.CreatEmployeeReport(true);
    EXPECT_EQ(At(QStringLiteral("GrossAnnual"), OC, 1), wb::CellValue::Num(1234));

    const QString path = AppFile(QStringLiteral("Employee.xlsx"));
    report::WriteCopy(sheets.ExcelApp(), path);
    const QJsonObject sheet = testxl::Sheet(testxl::Probe(path), QStringLiteral("Employee"));
    ASSERT_FALSE(sheet.isEmpty());
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(cells.value(QStringLiteral("Q23")).toObject().value(QStringLiteral("value")).toObject(),
              (QJsonObject{{QStringLiteral("num"), 1234}}));
    // The total of each own-car year, added up here from the cells as a reader gets them.
    for (const char* col : {"Q", "R", "S"}) {
        double sum = 0;
        for (int r = 8; r <= 42; ++r) {
            const QJsonValue v = cells.value(QString::fromLatin1(col) + QString::number(r))
                                     .toObject()
                                     .value(QStringLiteral("value"))
                                     .toObject()
                                     .value(QStringLiteral("num"));
            if (v.isDouble())
                sum += v.toDouble();
        }
        const QJsonObject total = cells.value(QString::fromLatin1(col) + QStringLiteral("44")).toObject();
        EXPECT_NEAR(total.value(QStringLiteral("value")).toObject().value(QStringLiteral("num")).toDouble(),
                    sum, 1e-6)
            << col;
    }
    const testxl::Recalculation recalc = testxl::Recalculate(path);
    EXPECT_EQ(recalc.exitCode, 0) << recalc.output.toStdString();
}

// The staged Employee sheet template, and its bytes put back.
QString StagedEmployeeSheet(const QString& appFolder) {
    return appFolder + QStringLiteral("/Templates/TVN/Employee.json");
}
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
void PutBack(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What a row moved in the template leaves behind: nothing, its names, its style blocks (the entries that
// give a look and no value), or those of its own-car block alone (from column Q).
enum class LeftBehind { Nothing, Names, Styles, OwnCarStyles };

// The staged template with one row's cells, style blocks and names exchanged with another row's (a move,
// when that row is empty), less what is left behind.
void MoveTemplateRow(const QString& path, int from, int to, LeftBehind left = LeftBehind::Nothing) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject sheet = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const auto onRow = [](int row) {
        return QRegularExpression(QStringLiteral("^([A-Z]+)%1(?::([A-Z]+)%1)?$").arg(row));
    };
    const QRegularExpression onFrom = onRow(from), onTo = onRow(to);
    const auto moved = [&](const QString& ref) {
        QRegularExpressionMatch m = onFrom.match(ref);
        int target = to;
        if (!m.hasMatch()) {
            m = onTo.match(ref);
            target = from;
        }
        if (!m.hasMatch())
            return ref;
        QString out = m.captured(1) + QString::number(target);
        if (m.hasCaptured(2))
            out += u':' + m.captured(2) + QString::number(target);
        return out;
    };
    const auto stays = [left](const QString& ref) {
        if (left == LeftBehind::Styles)
            return true;
        const auto first = wb::ParseA1(ref.section(u':', 0, 0));
        return left == LeftBehind::OwnCarStyles && first && first->col >= 17;
    };
    QJsonArray cells;
    for (const QJsonValue& c : sheet.value(QStringLiteral("cells")).toArray()) {
        if (c.isArray()) {
            QJsonArray entry = c.toArray();
            if (entry.size() > 1 || !stays(entry[0].toString()))
                entry[0] = moved(entry[0].toString());
            cells.append(entry);
        } else {
            QJsonObject entry = c.toObject();
            const QString ref = entry.value(QStringLiteral("ref")).toString();
            if (entry.contains(QStringLiteral("value")) || !stays(ref))
                entry[QStringLiteral("ref")] = moved(ref);
            cells.append(entry);
        }
    }
    sheet[QStringLiteral("cells")] = cells;
    QJsonObject named = sheet.value(QStringLiteral("names")).toObject();
    for (auto it = named.begin(); it != named.end() && left != LeftBehind::Names; ++it)
        it.value() = moved(it.value().toString());
    sheet[QStringLiteral("names")] = named;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(sheet).toJson());
}

// The first row below `row` that the template leaves wholly empty: no value, no look.
int FirstEmptyRowBelow(const wb::Worksheet& ws, int row) {
    const auto empty = [&ws](int r) {
        const auto it = ws.Cells().find(r);
        if (it == ws.Cells().end())
            return true;
        for (const auto& [col, cell] : it->second)
            if (!ws.IsEmpty(r, col) || cell.style)
                return false;
        return true;
    };
    while (!empty(++row)) {
    }
    return row;
}

// Why the report template staged in the program folder is refused, or empty when it loads.
QString TemplateRefusal(const QString& appFolder) {
    try {
        wb::LoadTemplate(appFolder + QStringLiteral("/Templates/TVN.json"));
    } catch (const rt::RuntimeError& e) {
        return e.Description();
    }
    return QString();
}

// Each total adds the rows its label heads, wherever the template puts them: "Less tax on the fuel
// provided" exchanged with the row above it stays in "Net value of the private fuel"; moved to the first
// empty row below that total it leaves it, and the total shows the other three rows alone. The rows are
// taken from the template as it stands, so a template with its rows laid out otherwise passes alike.
TEST_F(EmployeeSheet, EachTotalAddsTheRowsItsLabelHeadsWhereverTheTemplatePutsThem) {
    const QString path = StagedEmployeeSheet(AppFolder());
    const QByteArray delivered = ReadBytes(path);
    ASSERT_FALSE(delivered.isEmpty());
    const int taxRow = LabelledRow(Ws(), "Less tax on the fuel provided");
    const int firstRow = LabelledRow(Ws(), "Private fuel provided");
    const int totalRow = LabelledRow(Ws(), "Net value of the private fuel");
    ASSERT_LT(firstRow, taxRow - 1) << "a row above it inside the block";
    ASSERT_LT(taxRow, totalRow);
    struct Row {
        const char* what;
        int moveTo; // the row "Less tax on the fuel provided" is moved to; 0: left
        bool inTotal;
    };
    for (const Row& r :
         {Row{"as delivered", 0, true}, Row{"exchanged with the row above it", taxRow - 1, true},
          Row{"moved below its total", FirstEmptyRowBelow(Ws(), totalRow), false}}) {
        SCOPED_TRACE(r.what);
        PutBack(path, delivered);
        if (r.moveTo)
            MoveTemplateRow(path, taxRow, r.moveTo);
        Reopen();
        sheets.CreatEmployeeReport(false);
        EXPECT_TRUE(SheetBoxes().isEmpty()) << SheetBoxes().join(u'\n').toStdString();
        EXPECT_EQ(ExpectTotalsAddTheirRows(
                      Ws(), {{"Net cost to the employee", "Fuel for business miles"},
                             {"Private fuel provided", "Less private fuel paid by the employer", true},
                             {"Net value of the private fuel", "Private fuel provided"}}),
                  18); // three totals, two blocks, three years
        // "X" (the item does not apply) adds nothing.
        const auto figure = [this](const char* name, Block b, int16_t year) {
            return wb::formula::ToNumber(At(QString::fromLatin1(name), b, year)).value_or(0);
        };
        double moved = 0;
        for (Block b : {CC, OC}) {
            for (int16_t year = 1; year <= 3; ++year) {
                const double others =
                    figure("FuelActualCosts", b, year) + figure("FuelX", b, year) + figure("FuelNI", b, year);
                const double tax = figure("FuelPAYE", b, year);
                moved += std::abs(tax);
                EXPECT_NEAR(figure("FsAllTotals", b, year), others + (r.inTotal ? tax : 0), 1e-6);
            }
        }
        EXPECT_GT(moved, 0) << "the moved row holds figures";
    }
}

// A row moved in the template without its name leaves the name on an unlabelled row: the template is
// refused, naming the cell, and no report is written from it.
TEST_F(EmployeeSheet, ARowMovedWithoutItsNameIsRefusedNamingTheCell) {
    const QString path = StagedEmployeeSheet(AppFolder());
    const QByteArray delivered = ReadBytes(path);
    ASSERT_FALSE(delivered.isEmpty());
    const int taxRow = LabelledRow(Ws(), "Less tax on the fuel provided");
    MoveTemplateRow(path, taxRow, FirstEmptyRowBelow(Ws(), taxRow), LeftBehind::Names);

    const QString error = TemplateRefusal(AppFolder());
    PutBack(path, delivered);
    EXPECT_TRUE(error.contains(
        QStringLiteral("the named cell FuelPAYE at Employee!D%1 has no label on its row").arg(taxRow)))
        << error.toStdString();
}

// A row moved with its label and name but without its styles, or without those of one block, leaves its
// figures without the look the template gives them: the template is refused, naming the first cell of the
// row's figures that has none where the name now stands.
TEST_F(EmployeeSheet, ARowMovedWithoutItsStylesIsRefusedNamingTheCell) {
    const QString path = StagedEmployeeSheet(AppFolder());
    const QByteArray delivered = ReadBytes(path);
    ASSERT_FALSE(delivered.isEmpty());
    const int taxRow = LabelledRow(Ws(), "Less tax on the fuel provided");
    const int to = FirstEmptyRowBelow(Ws(), taxRow);
    const struct {
        LeftBehind left;
        QString named;
    } rows[] = {
        {LeftBehind::Styles,
         QStringLiteral("the named cell FuelPAYE at Employee!D%1 has no style of its own").arg(to)},
        {LeftBehind::OwnCarStyles,
         QStringLiteral("the cell Employee!Q%1 of the row of the named cell FuelPAYE has no style of its own")
             .arg(to)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.named.toStdString());
        MoveTemplateRow(path, taxRow, to, row.left);
        const QString error = TemplateRefusal(AppFolder());
        PutBack(path, delivered);
        EXPECT_TRUE(error.contains(row.named)) << error.toStdString();
    }
    EXPECT_TRUE(TemplateRefusal(AppFolder()).isEmpty());
}

TEST(CostSheetForms, MoneyAndDeductionTexts) {
    struct Row {
        double value;
        const char* money;
        const char* deduction;
    };
    for (const Row& row :
         {Row{1234.565, "1,234.57", "-1,234.57"}, Row{0, "0.00", "0.00"}, Row{-1234, "-1,234.00", "1,234.00"},
          Row{0.004, "0.00", "0.00"}, Row{1e6, "1,000,000.00", "-1,000,000.00"}}) {
        EXPECT_EQ(CostSheetFrame::MoneyText(row.value), QString::fromLatin1(row.money)) << row.value;
        EXPECT_EQ(CostSheetFrame::DeductionText(row.value), QString::fromLatin1(row.deduction)) << row.value;
    }
    EXPECT_EQ(CostSheetFrame::MoneyText(1234.565f), QStringLiteral("1,234.57"));
    EXPECT_EQ(CostSheetFrame::Column(Block::CompanyCar, 1), 4);
    EXPECT_EQ(CostSheetFrame::Column(Block::OwnCar, 1), 17);
}

// A cost sheet's page breaks on a sheet of rows of known heights, the page A4 portrait with the default
// margins: 10.19 inches, 733.68 points, of which the breaking fills 98 %, 719.01 points.
class CostSheetPages : public ::testing::Test {
protected:
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));

    // A row of the given height: a heading (its label bold), a figure (a number in the first year
    // column), or a total (bold, with the rule over it, and a figure).
    enum Kind { Plain, Heading, Figure, Total };
    void Put(int row, Kind kind, double height) {
        ws.SetRowHeight(row, height);
        ws.Enter(row, 2, QStringLiteral("row %1").arg(row));
        wb::CellStyle label;
        label.bold = kind == Heading || kind == Total;
        if (kind == Total)
            label.top.line = wb::BorderLine::Thin;
        ws.SetStyle(row, 2, label);
        if (kind == Figure || kind == Total)
            ws.SetNumber(row, CostSheetFrame::Column(Block::CompanyCar, 1), row);
    }
    std::vector<int> Breaks() {
        CostSheetFrame::KeepHeadingsWithTheirRows(ws);
        std::vector<int> rows;
        for (int row = 1; row <= ws.LastRow(); ++row)
            if (ws.PageBreakAt(row) == wb::PageBreak::Manual)
                rows.push_back(row);
        return rows;
    }
};

// A total is bold too, but under its rule it ends its section rather than start one: a section of a
// heading, four rows and their total (600 points) after one of 200 does not fit the first page and starts
// the second whole, its total with it.
TEST_F(CostSheetPages, ATotalStaysWithTheRowsItAdds) {
    Put(1, Heading, 100);
    Put(2, Figure, 100);
    Put(3, Heading, 100);
    for (int row = 4; row <= 7; ++row)
        Put(row, Figure, 100);
    Put(8, Total, 100);
    EXPECT_EQ(Breaks(), std::vector<int>{3});
}

// A repeated row (100 points) takes its room again on each later page, not on the first: sections of 320
// points (a heading of 20 and a row of 300) fit one to a page after it, so each starts its own page; the
// first page holds the repeated row and the first section.
TEST_F(CostSheetPages, RepeatedRowsTakeTheirRoomOnEachLaterPage) {
    ws.Page().repeatFirstRow = 1;
    ws.Page().repeatLastRow = 1;
    Put(1, Plain, 100);
    for (int row = 2; row <= 9; row += 2) {
        Put(row, Heading, 20);
        Put(row + 1, Figure, 300);
    }
    EXPECT_EQ(Breaks(), (std::vector<int>{4, 6, 8}));
}

} // namespace
} // namespace reporttest
