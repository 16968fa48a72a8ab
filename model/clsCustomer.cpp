#include "model/clsCustomer.h"

#include "core/ErrorLocation.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "runtime/app/Clock.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/text/Characters.h"

#include <vector>

namespace {

const QString kDefaultsTable = QStringLiteral("tblEmployerEmployee");
const QString kDefaultsQuery = QStringLiteral("SELECT * FROM tblEmployerEmployee ");

} // namespace

clsCustomer::clsCustomer(clsTVN* plan) {
    quote_ = std::make_unique<clsQuote>(plan);
    SearchForTable();

    auto db = core::OpenPlanDatabase();
    auto rs = db->OpenRecordset(kDefaultsQuery, rt::db::RecordsetType::Snapshot);
    if (rs->AtEOF()) {
        customerName_ = QStringLiteral("Employer(1)");
        employeeName_ = QStringLiteral("Employee");
        vatRegistered_ = false;
        emCorpTax_ = 0;
        emDepreciation_ = 0;
        emStraightLine_ = true;
        disability_ = false;
    } else {
        customerName_ = rs->Fields(QStringLiteral("EEmployerName")).AsString();
        employeeName_ = rs->Fields(QStringLiteral("EEmployeeName")).AsString();
        vatRegistered_ = rs->Fields(QStringLiteral("ERegisteredforVat")).AsBool();
        emCorpTax_ = rs->Fields(QStringLiteral("EEmployersTaxRate")).AsSingle();
        emDepreciation_ = rs->Fields(QStringLiteral("EDepreciationRate")).AsSingle();
        emStraightLine_ = rs->Fields(QStringLiteral("EStraightLine")).AsBool();
        emReducingBalance_ = rs->Fields(QStringLiteral("EReducingBalance")).AsBool();
        disability_ = rs->Fields(QStringLiteral("EDisability")).AsBool();
    }
    rs->Close();
}

clsCustomer::~clsCustomer() = default;

clsQuote& clsCustomer::Quote() {
    return *quote_;
}

void clsCustomer::SearchForTable() {
    auto db = core::OpenPlanDatabase();
    if (db->TableNames().contains(kDefaultsTable, Qt::CaseSensitive))
        return;
    using namespace rt::db;
    auto field = [](const char* name, int type) {
        FieldDef f;
        f.Name = QString::fromLatin1(name);
        f.Type = type;
        return f;
    };
    db->CreateTableDef(kDefaultsTable,
                       {field("EDefaultID", dbLong), field("EMarginalTaxRate", dbDouble),
                        field("ERegisteredforVat", dbBoolean), field("EDisability", dbBoolean),
                        field("EEmployersTaxRate", dbDouble), field("EDepreciationRate", dbDouble),
                        field("EReducingBalance", dbBoolean), field("EStraightLine", dbBoolean),
                        field("EEmployerName", dbText), field("EEmployeeName", dbText)},
                       QStringLiteral("EDefaultID"));
}

void clsCustomer::GenerateReference() {
    auto db = core::OpenPlanDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT CuRef FROM tblCustomer ORDER BY tblCustomer.CuRef "),
                                rt::db::RecordsetType::Snapshot);
    if (customerRef_.isEmpty()) {
        // Two characters of the employer, the plan number and the day of the month.
        customerRef_ = rt::LeadingCharacters(customerName_, 2) + QString::number(id_) +
                       rt::Today().toString(QStringLiteral("dd"));
    }
    std::vector<QString> stored;
    for (; !rs->AtEOF(); rs->MoveNext()) {
        const auto& f = rs->Fields(QStringLiteral("CuRef"));
        stored.push_back(f.IsNull() ? QString() : f.AsString());
    }
    rs->Close();

    int cut = 1;
    for (size_t i = 0; i < stored.size();) {
        if (stored[i].isEmpty() || stored[i] != customerRef_) {
            ++i;
            continue;
        }
        const QChar last = customerRef_.back();
        if (last >= u'0' && last <= u'9') {
            const int next = last.digitValue() + 1;
            if (next > 9)
                cut = 2;
            const qsizetype characters = rt::CharacterCount(customerRef_);
            if (characters < cut)
                rt::Raise(rt::errInvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
            customerRef_ = rt::LeadingCharacters(customerRef_, characters - cut) + QString::number(next);
        } else {
            customerRef_ += u'2';
        }
        i = 0; // the changed reference is checked against every stored one again
    }
}

bool clsCustomer::SaveDefaultCustomerData() {
    try {
        auto db = core::OpenPlanDatabase();
        auto rs = db->OpenRecordset(kDefaultsQuery, rt::db::RecordsetType::Dynaset);
        if (rs->AtEOF())
            rs->AddNew();
        else
            rs->Edit();
        rs->Fields(QStringLiteral("EDefaultID")).SetValue(1);
        rs->Fields(QStringLiteral("EMarginalTaxRate"))
            .SetValue(static_cast<double>(Quote().Assumptions().IncomeTax()));
        rs->Fields(QStringLiteral("ERegisteredforVat")).SetValue(vatRegistered_);
        rs->Fields(QStringLiteral("EDisability")).SetValue(disability_);
        rs->Fields(QStringLiteral("EEmployersTaxRate")).SetValue(static_cast<double>(emCorpTax_));
        rs->Fields(QStringLiteral("EDepreciationRate")).SetValue(static_cast<double>(emDepreciation_));
        rs->Fields(QStringLiteral("EReducingBalance")).SetValue(emReducingBalance_);
        rs->Fields(QStringLiteral("EStraightLine")).SetValue(emStraightLine_);
        rs->Fields(QStringLiteral("EEmployerName")).SetValue(QStringLiteral("Employer(1)"));
        rs->Fields(QStringLiteral("EEmployeeName")).SetValue(QStringLiteral("Employee(1)"));
        rs->Update();
        rs->Close();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::SaveDefaultCustomerData));
        return false;
    }
    return true;
}
