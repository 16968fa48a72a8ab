#pragma once

#include "model/StoredRow.h"

#include <cstdint>

namespace rt::db {
class Database;
}

// System-wide rates shared by every plan: fuel prices, VAT rate, capital allowance rate,
// expensive-car limit and the default depreciation settings.
class clsSystemAssumptions {
public:
    // Loads the rates row (assID 1). Any failure, a missing row included, rises to the caller.
    clsSystemAssumptions();

    // What the system assumptions window edits.
    struct Rates {
        float petrol = 0, diesel = 0, vatRate = 0, capitalAllowances = 0;
        double expensiveCarLimit = 0;
        float depreciation = 0;
        bool straightLine = false, reducingBalance = false;
    };
    // Writes the rates of the columns given into the rates row; the caller holds the transaction
    // (clsTVN::SaveSystemRates and a plan's save, with the shared file's checks).
    static void WriteRates(rt::db::Database& db, const Rates& rates, const QStringList& columns);
    // Takes the rates into the object.
    void TakeRates(const Rates& rates);
    // The object's rates as they stand.
    Rates CurrentRates() const;

    // The rates row's eight columns (assID the one parameter): the System Assumptions window writes them
    // all; a plan's save writes, and the plan object loads, the first five (PlanColumns).
    static QString RowSql();
    static const QStringList& Columns();
    static const QStringList& PlanColumns();
    // The row as this copy last read or wrote it.
    const StoredRow& Stored() const { return stored_; }
    void setStored(StoredRow row) { stored_ = std::move(row); }
    // Those of the columns given whose values in rates differ from the row kept.
    QStringList ChangedFrom(const Rates& rates, const QStringList& columns) const;
    // Takes the values of the columns given from the row (as the loader does), and keeps the row.
    void Take(const StoredRow& row, const QStringList& columns);

    float UADepreciation() const { return uADepreciation_; }
    void setUADepreciation(float v) { uADepreciation_ = v; }
    bool UAStraightLine() const { return uAStraightLine_; }
    void setUAStraightLine(bool v) { uAStraightLine_ = v; }
    bool UAReducingBalance() const { return uAReducingBalance_; }
    void setUAReducingBalance(bool v) { uAReducingBalance_ = v; }
    double ExpensiveCarLimit() const { return expensiveCarLimit_; }
    void setExpensiveCarLimit(double v) { expensiveCarLimit_ = v; }
    float CapitalAllowances() const { return capitalAllowances_; }
    void setCapitalAllowances(float v) { capitalAllowances_ = v; }
    float VatRate() const { return vatRate_; }
    void setVatRate(float v) { vatRate_ = v; }
    float Diesel() const { return diesel_; }
    void setDiesel(float v) { diesel_ = v; }
    float Petrol() const { return petrol_; }
    void setPetrol(float v) { petrol_ = v; }

private:
    void LoadSystemAssumptions();

    StoredRow stored_;

    float uADepreciation_ = 0;
    bool uAStraightLine_ = false;
    bool uAReducingBalance_ = false;
    double expensiveCarLimit_ = 0;
    float capitalAllowances_ = 0;
    float vatRate_ = 0;
    float diesel_ = 0;
    float petrol_ = 0;
};
