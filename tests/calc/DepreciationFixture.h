#pragma once

// Shared ground for the depreciation, pre-existing car and capital allowance tests: a car over a period of
// review, the employer's depreciation choice, and a recording stand-in for the plan window's label.

#include "calc/ResidualLabelPort.h"
#include "core/Globals.h"
#include "tests/calc/EngineFixture.h"

#include <QStringList>

namespace enginetest {

class RecordingResidualLabel : public calc::ResidualLabelPort {
public:
    void SetValueCaption(const QString& caption) override { Captions << caption; }
    QStringList Captions;
};

class DepreciationFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calc::SetResidualLabelPort(&label);
    }
    void TearDown() override {
        calc::SetResidualLabelPort(nullptr);
        EngineFixture::TearDown();
    }

    // A new car of the given price available over [from, to], depreciated by the employer at rate percent.
    void NewCar(double price, const QDate& from, const QDate& to, float rate, bool reducingBalance = false) {
        Car().setPurchaseCost(price);
        Customer().setEmDepreciation(rate);
        Customer().setEmReducingBalance(reducingBalance);
        Customer().setEmCorpTax(30);
        SetPeriod(from, to);
    }

    // Number of tax years in the car's period.
    int16_t PeriodYears() {
        int16_t count = 0;
        for (int16_t n = 1; n <= gMaxTaxYearID; ++n)
            if (SelectPosition(n) > 0)
                ++count;
        return count;
    }

    RecordingResidualLabel label;
};

} // namespace enginetest
