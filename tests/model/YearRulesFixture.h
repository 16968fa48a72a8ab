#pragma once

// A car over a fresh keyed plan database whose tax-year table runs from 2001/02 to a chosen last
// year, with the globals it depends on saved and restored.

#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "tests/support/PlanDbFixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

namespace yearrules_test {

inline QDate D(int day, int month, int year) {
    return QDate(year, month, day);
}

class TaxYearTableTest : public ::testing::Test {
protected:
    explicit TaxYearTableTest(int lastTaxYear = 2021) : lastTaxYear_(lastTaxYear) {}

    void SetUp() override {
        savedPath_ = gDatabasePath;
        savedMax_ = gMaxTaxYearID;
        gDatabasePath = db_.Path();
        AddTaxYearsUpTo(lastTaxYear_);
        gMaxTaxYearID = static_cast<int16_t>(lastTaxYear_ - 2000);
    }

    void TearDown() override {
        gDatabasePath = savedPath_;
        gMaxTaxYearID = savedMax_;
    }

    // Fills tblTaxYears with every tax year from 2001/02 to lastTaxYear that it lacks.
    static void AddTaxYearsUpTo(int lastTaxYear) {
        const auto db = core::OpenPlanDatabase();
        for (int year = 2001; year <= lastTaxYear; ++year) {
            const int id = year - 2000;
            auto rs =
                db->OpenRecordset(QStringLiteral("SELECT TaxYearID FROM tblTaxYears WHERE TaxYearID = ?"),
                                  rt::db::RecordsetType::Snapshot, {id});
            const bool present = !rs->AtEOF();
            rs->Close();
            if (!present)
                db->Execute(
                    QStringLiteral("INSERT INTO tblTaxYears (TaxYearID, TaxFromYear, TaxToYear, TaxYear)"
                                   " VALUES (?, ?, ?, ?)"),
                    {id, QDate(year, 4, 6), QDate(year + 1, 4, 5), year});
        }
    }

    // Puts the car's period on the whole tax year starting in the given year and selects it.
    static void SelectWholeTaxYear(clsVehicle& car, int year) {
        car.setCarAvailableFrom(QDate(year, 4, 6));
        car.setCarAvailableTo(QDate(year + 1, 4, 5));
        car.setTaxYearSelector(1);
    }

    // Selects the whole tax year starting in the given year; 0 selects the position just past a
    // one-year period, where the car answers year 0.
    static void SelectYear(clsVehicle& car, int year) {
        if (year != 0) {
            SelectWholeTaxYear(car, year);
            return;
        }
        SelectWholeTaxYear(car, 2005);
        car.setTaxYearSelector(2);
    }

    test_support::PlanDbFixture db_;

private:
    int lastTaxYear_;
    QString savedPath_;
    int16_t savedMax_ = 0;
};

} // namespace yearrules_test
