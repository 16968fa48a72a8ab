#include "model/StoredRow.h"

#include "runtime/db/Database.h"

#include <QHash>

StoredRow StoredRow::Of(rt::db::Recordset& rs, const QStringList& skip) {
    StoredRow row;
    row.read = true;
    row.exists = !rs.AtEOF();
    if (!row.exists)
        return row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const rt::db::Field& f = rs.FieldAt(i);
        if (!skip.contains(f.Name(), Qt::CaseInsensitive))
            row.values.emplace_back(f.Name(), f.Value());
    }
    return row;
}

StoredRow StoredRow::Read(rt::db::Database& db, const QString& sql, const QVariantList& params,
                          const QStringList& skip) {
    auto rs = db.OpenRecordset(sql, rt::db::RecordsetType::Snapshot, params);
    StoredRow row = Of(*rs, skip);
    rs->Close();
    return row;
}

QVariant StoredRow::Value(const QString& column) const {
    for (const auto& [name, value] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QStringList StoredRow::ChangedColumns(const StoredRow& now) const {
    QStringList changed;
    if (exists != now.exists) {
        for (const auto& [name, value] : (exists ? values : now.values))
            changed << name;
        return changed;
    }
    for (const auto& [name, value] : values) {
        const QVariant other = now.Value(name);
        // The same stored value reads back as the same type; Null is equal only to Null.
        if (value.isNull() != other.isNull() || (!value.isNull() && value != other))
            changed << name;
    }
    return changed;
}

namespace {

const QHash<QString, QString>& Captions() {
    static const QHash<QString, QString> captions = [] {
        const std::pair<const char*, const char*> rows[] = {
            // the plan's header
            {"cuname", "Employer's Name"},
            {"emname", "Employee's Name"},
            {"curef", "Ref"},
            {"cuvatregistered", "Registered for VAT"},
            {"cudisability", "Employee with a disability"},
            {"cucorptax", "Employer's Tax Rate"},
            {"cudepreciationrate", "Depreciation Rate"},
            {"cureducingbalance", "Depreciation method"},
            {"custraightline", "Depreciation method"},
            {"emincometax", "Marginal Income Tax Rate"},
            // the car and the plan's assumptions
            {"camanufacturer", "Car Details"},
            {"cavehiclemodel", "Car Details"},
            {"caregistrationno", "Registration No."},
            {"cavehiclemlp", "Manufacturers List Price"},
            {"cavehiclepurchaseprice", "Actual Purchase Price"},
            {"caregistrationdate", "Registration Date"},
            {"caenginesize", "Cylinder Capacity (cc)"},
            {"catransmission", "Transmission (Auto/Manual)"},
            {"cafueltype", "Type of Fuel"},
            {"caeuroiv", "Euro IV"},
            {"campg", "MPG Combined"},
            {"caco2", "CO2 Emission (g/km)"},
            {"canoapprovedco2", "No CO2"},
            {"canocc", "No cc"},
            {"cacapitalcosts", "Contribution to Capital Costs"},
            {"caannualcosts", "Contribution to Running Costs"},
            {"cagrossannual", "Gross Cash Alternative"},
            {"caunusedsalary", "Car allowance unused - paid as salary"},
            {"cabusinessmiles", "Total business mileage"},
            {"caprivatemiles", "Total private mileage"},
            {"caroadtax", "Road Tax"},
            {"caaarac", "Breakdown Insurance"},
            {"cainsurance", "Insurance"},
            {"camaintenance", "Service & Repairs"},
            {"caavailablefrom", "Period of Review"},
            {"caavailableto", "Period of Review"},
            {"cadatepoint", "Period of Review"},
            {"caccfinance", "Employer's Annual Cost of Finance"},
            {"cacofinance", "Employee's Annual Cost of Finance"},
            {"caresidual", "Expected Residual Value"},
            {"caresidualpolicy", "Expected Residual Value"},
            {"cafpcs", "Statutory Mileage Rates"},
            {"caccprivatefuel", "Fuel - Private Mileage"},
            {"cacoprivatefuel", "Fuel - Private Mileage"},
            {"caccbusinessfuel", "Fuel - Business Mileage"},
            {"cacobusinessfuel", "Fuel - Business Mileage"},
            {"caccmileagerate", "Fuel - Business Mileage"},
            {"cacomileagerate", "Fuel - Business Mileage"},
            {"cadispensation", "Dispensation"},
            {"caadvisory", "Advisory fuel rates"},
            // prices, accessories and the pre-existing car
            {"listprice", "MLP - Manufacturers List Price"},
            {"purchasecost", "Actual Purchase Price"},
            {"existingcar", "Pre-existing car"},
            {"nbv", "Pre-existing car"},
            {"taxwdv", "Pre-existing car"},
            {"existingcardate", "Pre-existing car"},
            {"autocalcnbv", "Pre-existing car"},
            {"autocalcexistingwdv", "Pre-existing car"},
            {"nbveee", "Pre-existing car"},
            {"datepurchased", "Pre-existing car"},
            // the firm
            {"fmname", "Firm name"},
            {"fmbusinessname", "Business name"},
            {"fmaddress1", "Address"},
            {"fmaddress2", "Address"},
            {"fmaddress3", "Address"},
            {"fmtown", "Town"},
            {"fmcounty", "County"},
            {"fmpostcode", "Post code"},
            {"fmtel", "Telephone"},
            {"fmfax", "Fax"},
            {"fmemail", "E-mail"},
            {"fmweb", "Web address"},
            {"fmcontactname", "Quick-start window setting"},
            // the user assumptions
            {"asspetrolprice", "Price of Petrol"},
            {"assdieselprice", "Price of Diesel"},
            {"assvat", "VAT Rate"},
            {"asscapitalallowances", "Capital Allowances"},
            {"assexpensivecar", "Expensive Car Limit"},
            {"assdepreciation", "Depreciation Rate"},
            {"assstraightline", "Depreciation method"},
            {"assreducingbalance", "Depreciation method"},
        };
        QHash<QString, QString> out;
        for (const auto& [column, caption] : rows)
            out.insert(QString::fromLatin1(column), QString::fromLatin1(caption));
        return out;
    }();
    return captions;
}

} // namespace

QString ColumnCaption(const QString& column) {
    const QString key = column.toLower();
    const auto it = Captions().find(key);
    if (it != Captions().end())
        return *it;
    if (key.startsWith(QLatin1String("cach")))
        return QStringLiteral("Contract Hire (CH)");
    if (key.startsWith(QLatin1String("capcp")))
        return QStringLiteral("Personal Contract Purchase (PCP)");
    if (key.startsWith(QLatin1String("acc")))
        return QStringLiteral("Accessories");
    if (key.startsWith(QLatin1String("ca")))
        return QStringLiteral("Car Details");
    return QStringLiteral("Employer's Details");
}

QString ColumnCaptions(const QStringList& columns) {
    QStringList captions;
    for (const QString& column : columns) {
        const QString caption = ColumnCaption(column);
        if (!captions.contains(caption))
            captions << caption;
    }
    return captions.join(QStringLiteral(", "));
}
