#include "model/clsTVN.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/PlanWindowPort.h"
#include "model/ReportRunPort.h"
#include "model/clsCustomer.h"
#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "runtime/date/Dates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <vector>

using rt::db::RecordsetType;
using namespace rt::ui;

namespace {

// Outcomes of the checks before a report, besides the report requests themselves.
enum : int16_t { outcomeIncomplete = 0, outcomeCapitalTooHigh = 3, outcomeBoughtBeforeRegistration = 5 };

QDate DateOf(const rt::db::Field& field) {
    return field.AsDate().date();
}

} // namespace

bool clsTVN::LoadCustomer(int32_t lngID) {
    QString marker = QStringLiteral("Line0");
    auto step = [&marker](int n) { marker = QStringLiteral("Line") + QString::number(n); };
    try {
        auto db = core::OpenPlanDatabase();
        step(1);
        step(2);
        step(3);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM tblCustomer WHERE CuID = ?"),
                                    RecordsetType::Snapshot, {lngID});
        step(4);
        step(5);
        if (rs->AtEOF()) {
            MsgBox(QStringLiteral("Customer ID (") + QString::number(lngID) +
                       QStringLiteral(") is not present in the database"),
                   Buttons::OKOnly, Icon::Critical, QStringLiteral("Internal Error"));
            return false;
        }
        step(6);
        clsCustomer& c = Customer();
        step(7);
        c.setCustomerName(rs->Fields(QStringLiteral("cuName")).AsString());
        step(8);
        c.setEmployeeName(rs->Fields(QStringLiteral("EmName")).AsString());
        step(9);
        c.setVatRegistered(rs->Fields(QStringLiteral("cuVatRegistered")).AsBool());
        step(10);
        c.setCustomerRef(rs->Fields(QStringLiteral("cuRef")).AsString());
        step(11);
        c.setID(rs->Fields(QStringLiteral("CuID")).AsLong());
        step(12);
        c.setEmDepreciation(rs->Fields(QStringLiteral("cuDepreciationRate")).AsSingle());
        step(13);
        c.setDisability(rs->Fields(QStringLiteral("CuDisability")).AsBool());
        step(14);
        // A Null flag is not False: it leaves the method as it was.
        const auto& straightLine = rs->Fields(QStringLiteral("CuStraightLine"));
        if (!straightLine.IsNull() && !straightLine.AsBool()) {
            step(15);
            c.setEmReducingBalance(true);
            c.setEmStraightLine(false);
        }
        step(16);
        const auto& reducingBalance = rs->Fields(QStringLiteral("CuReducingBalance"));
        if (!reducingBalance.IsNull() && !reducingBalance.AsBool()) {
            c.setEmStraightLine(true);
            c.setEmReducingBalance(false);
        }
        step(17);
        c.setEmCorpTax(rs->Fields(QStringLiteral("CuCorpTax")).AsSingle());
        step(18);
        step(19);
        c.Quote().Assumptions().setIncomeTax(rs->Fields(QStringLiteral("EmIncomeTax")).AsSingle());
        step(20);
        step(21);
        const QDateTime created = rs->Fields(QStringLiteral("CuCreated")).AsDate();
        step(22);
        // More than a day after the creation date's midnight: made on an earlier calendar day.
        if (rt::ToSerial(rt::Now()) - rt::ToSerial(created) > 1.0)
            gPlanNotNew = true;
        step(23);
        rs->Close();
        step(24);
        return true;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, ErrorLocation::LoadCustomer(marker));
        return false;
    }
}

bool clsTVN::LoadAccData(int32_t lngID) {
    try {
        if (!PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        auto rs = PlanDatabase->OpenRecordset(QStringLiteral("SELECT * FROM tblAccessories WHERE CuID = ?"),
                                              RecordsetType::Snapshot, {lngID});
        if (!rs->AtEOF()) {
            clsVehicle& v = Customer().Quote().Vehicle();
            auto field = [&rs](const char* column) -> const rt::db::Field& {
                return rs->Fields(QString::fromLatin1(column));
            };
            auto valueOrZero = [&field](const char* column) {
                const auto& f = field(column);
                return f.IsNull() ? 0.0 : f.AsDouble();
            };
            v.setEmpNetbookvalue(0);
            v.setListPrice(field("ListPrice").AsDouble());
            v.setPurchaseCost(field("PurchaseCost").AsDouble());
            v.setAccessoryAfter(field("AccessoryAfter").AsDouble());
            v.setAccessoryBefore(field("AccessoryBefore").AsDouble());
            v.setAccessoryAfterPP(field("AccessoryAfterPP").AsDouble());
            v.setAccessoryBeforePP(field("AccessoryBeforePP").AsDouble());
            v.setAccAfterPPVAT(field("AccAfterPPVAT").AsDouble());
            v.setExistingCar(field("ExistingCar").AsBool());
            v.setAutoCalcExistingCar(field("AutoCalcNBV").AsBool());
            v.setAutoCalcExistingCarWDV(field("AutoCalcExistingWDV").AsBool());
            const auto& purchased = field("DatePurchased");
            v.setDatePurchased(purchased.IsNull() ? QDate(1899, 12, 30) : DateOf(purchased));
            v.setNetBookValue(valueOrZero("NBV"));
            v.setEmpNetbookvalue(valueOrZero("NBVEee"));
            v.setTaxWrittenDownValue(valueOrZero("taxwdv"));
            const auto& bought = field("ExistingCarDate");
            v.setNetBookValueDate(bought.IsNull() ? v.CarAvailableFrom() : DateOf(bought));
        }
        rs->Close();
        return true;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::LoadAccData));
        return false;
    }
}

void clsTVN::DataValidations(int16_t Index) {
    try {
        int16_t outcome = Index;
        clsVehicle& v = Customer().Quote().Vehicle();
        clsCusAssumptions& a = Customer().Quote().Assumptions();
        const double capital = a.EmpContCapitalcosts();

        if (v.MPG() == 0 || (v.ListPrice() == 0 && capital == 0) || (v.PurchaseCost() == 0 && capital == 0))
            outcome = outcomeIncomplete;
        if (v.CarAvailableTo().year() - v.CarAvailableFrom().year() > 8) {
            MsgBox(
                QStringLiteral("The period review is restricted to 8 years in order to maintain the report's "
                               "format."),
                Buttons::OKOnly, Icon::Information, QStringLiteral("Period Review"));
            return;
        }
        const PlanWindowPort* window = PlanWindow();
        if (!window || window->CubicCapacityText().isEmpty())
            outcome = outcomeIncomplete;
        if (capital > 5000)
            outcome = outcomeCapitalTooHigh;
        if (v.ExistingCar() && v.NetBookValueDate() < v.RegDate())
            outcome = outcomeBoughtBeforeRegistration;

        switch (outcome) {
        case outcomeIncomplete:
            MsgBox(QStringLiteral(
                       "Please complete all mandatory fields one or more mandatory fields contain a zero"),
                   Buttons::OKOnly, Icon::Critical, QStringLiteral("Incomplete Entry"));
            break;
        case rrEmployeeReport:
        case rrEmployeeQuickReport: {
            Calculations().Report().setReportFilePath(rt::AppPath());
            ReportRunPort* report = ReportRun();
            if (!report)
                rt::Raise(rt::errObjectNotSet);
            if (outcome == rrEmployeeReport)
                report->EmployeeReport(false);
            else
                report->EmployeeQuickReport(false);
            break;
        }
        case outcomeCapitalTooHigh:
            MsgBox(QStringLiteral(
                       "The maximum allowed for Contribution to capital costs is £5,000 please amend"),
                   Buttons::OKOnly, Icon::Information, QStringLiteral("Maximum exceeded"));
            if (auto* w = PlanWindow()) {
                w->ShowTab(3);
                w->FocusCapitalCost();
            }
            break;
        case outcomeBoughtBeforeRegistration:
            MsgBox(QStringLiteral(
                       "The Pre-existing car purchase date must fall between the registration date and "
                       "the start of the selected period of review."),
                   Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Warning"));
            break;
        default:
            break;
        }
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::DataValidations));
    }
}

void clsTVN::Cleanup() {
    QString currentId;
    try {
        if (!PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        std::vector<int32_t> neverSaved;
        {
            auto rs = PlanDatabase->OpenRecordset(
                QStringLiteral("SELECT CuID FROM tblCustomer WHERE CuModified IS NULL ORDER BY CuID"),
                RecordsetType::Snapshot);
            for (; !rs->AtEOF(); rs->MoveNext())
                neverSaved.push_back(rs->Fields(QStringLiteral("CuID")).AsLong());
        }
        for (const int32_t id : neverSaved) {
            currentId = QString::number(id);
            // One plan at a time under the write lock, asking again whether it is still never saved:
            // another workstation may have saved it since the list was read, and its assumptions row
            // must then stay.
            rt::db::Transaction transaction(*PlanDatabase);
            if (PlanDatabase->Execute(
                    QStringLiteral("DELETE FROM tblCustomer WHERE CuID = ? AND CuModified IS NULL"), {id}) ==
                0)
                continue;
            auto ca = PlanDatabase->OpenRecordset(
                QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE CuID = ?"), RecordsetType::Dynaset,
                {id});
            if (!ca->AtEOF())
                ca->Delete();
            ca->Close();
            transaction.Commit();
        }
    } catch (const rt::RuntimeError& e) {
        const QString number = QString::number(e.Number());
        MsgBox(QStringLiteral("An Error has occurred while clearing up record id ") + currentId +
                   QStringLiteral("\r") + number + QStringLiteral(" ") + e.Description(),
               Buttons::OKOnly, Icon::Critical, QStringLiteral("Please quote Error No. ") + number);
    }
}

std::unique_ptr<clsCusAssumptions> clsTVN::LoadCustomerAssumption(int32_t ID) {
    try {
        if (!PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        auto rs =
            PlanDatabase->OpenRecordset(QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE caID = ?"),
                                        RecordsetType::Snapshot, {ID});
        if (rs->AtEOF()) {
            MsgBox(QStringLiteral("Customer assumption ID (") + QString::number(ID) +
                       QStringLiteral(") is not present in database"),
                   Buttons::OKOnly, Icon::Critical, QStringLiteral("Internal Error"));
            return nullptr;
        }
        auto assumptions = std::make_unique<clsCusAssumptions>();
        assumptions->setID(rs->Fields(QStringLiteral("caID")).AsLong());
        const auto& name = rs->Fields(QStringLiteral("caName"));
        assumptions->setName(name.IsNull() ? QString() : name.AsString());
        rs->Close();
        return assumptions;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::LoadCustomerAssumption));
        return nullptr;
    }
}

bool clsTVN::AskSaveData(const QString& text) {
    return MsgBox(QStringLiteral("The ") + text + QStringLiteral("have not been saved to the system.") +
                      QStringLiteral("\r\nDo you wish to save them now?"),
                  Buttons::YesNo, Icon::Question, QStringLiteral("Save Data?")) == Answer::Yes;
}
