#pragma once

// Every engine test starts here: a fresh keyed plan database, gDatabasePath on it, a plan object in
// gPlanner, a recording message box service, and the program-wide globals put back afterwards.

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace enginetest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    clsTVN& Plan() { return *gPlanner; }
    clsCalculations& Engine() { return gPlanner->Calculations(); }
    clsReport& Report() { return Engine().Report(); }
    clsCustomer& Customer() { return gPlanner->Customer(); }
    clsVehicle& Car() { return Customer().Quote().Vehicle(); }
    clsCusAssumptions& Assumptions() { return Customer().Quote().Assumptions(); }
    clsSystemAssumptions& Rates() { return gPlanner->Assumptions(); }

    // The car's period of review, from and to both counted; selects its first tax year.
    void SetPeriod(const QDate& from, const QDate& to);
    // A period of the one whole tax year starting in startYear, selected; returns FromTaxYear.
    int32_t SelectTaxYear(int startYear);
    // Selects position n of the period (1 = its first tax year); returns FromTaxYear.
    int32_t SelectPosition(int16_t n);
    // Selects the position just past a one-year period, where the car answers year 0.
    void SelectPastThePeriod();

    // A connection of the test's own to the plan database.
    std::unique_ptr<rt::db::Database> Db() const;
    // Replaces the CO2 benefit rows of one tax year: {Co2, TaxPetrol, TaxDiesel} per band.
    struct Band {
        int co2;
        int petrol;
        int diesel;
    };
    void SetBenefitBands(int yearStart, std::initializer_list<Band> bands);
    void DeleteBenefitYearsFrom(int yearStart);

    // Prompts of every box shown so far.
    QStringList Prompts() const;

    rt::ui::RecordingMessageBoxService boxes;

private:
    // A copy of a database that has been through the plan object's fixes once per test program.
    static QString TemplateDatabase();

    QTemporaryDir dir_;
    QString dbPath_;
};

} // namespace enginetest
