#include "model/clsTVN.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/clsCustomer.h"
#include "runtime/app/Clock.h"
#include "runtime/date/Dates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <vector>

using rt::db::RecordsetType;
using namespace rt::ui;

namespace {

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
