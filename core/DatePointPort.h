#pragma once

#include <QDate>

namespace core {

// The parts of the plan entry window that showing a date point touches, and the plan car's
// availability dates it shows for a period chosen as two dates.
class DatePointPort {
public:
    virtual ~DatePointPort() = default;
    virtual int TaxYearBoxCount() const = 0;         // boxes chkTaxYear(0) .. chkTaxYear(count - 1)
    virtual void TickTaxYearBox(int index) = 0;      // ticks chkTaxYear(index)
    virtual void SelectActualDates() = 0;            // OptAvailable(1)
    virtual void SetFromDate(const QDate& date) = 0; // dtpFromDate
    virtual void SetToDate(const QDate& date) = 0;   // dtpToDate
    virtual QDate CarAvailableFrom() const = 0;
    virtual QDate CarAvailableTo() const = 0;
};

} // namespace core
