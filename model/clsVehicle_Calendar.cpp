// The car's tax-year calendar: the tax years of the period of review, year selection, and the day
// ratios that spread amounts over the period.

#include "model/clsVehicle.h"

#include "core/PlanDatabase.h"
#include "core/StandardFunctions.h"
#include "model/PlanEngine.h"
#include "model/clsTVN.h"
#include "runtime/date/Dates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>

namespace {

int TaxYearOf(const QDate& date) {
    return StandardFunctions::TaxYearOfDate(rt::Format(date, QStringLiteral("dd/mm/yyyy")));
}

QString CalendarKey(const QDate& from, const QDate& to) {
    return rt::ToIsoDate(from) + QLatin1Char(' ') + rt::ToIsoDate(to);
}

struct TaxYearRow {
    QDate from;
    QDate to;
    int32_t year;
};

// The tax years of the table that lie between the 6 April opening the period's first tax year and the
// 5 April closing its last one, oldest first.
std::vector<TaxYearRow> ReadTaxYears(const QDate& opening, const QDate& closing) {
    const auto db = core::OpenPlanDatabase();
    const auto rs =
        db->OpenRecordset(QStringLiteral("SELECT TaxFromYear, TaxToYear, TaxYear FROM tblTaxYears"
                                         " WHERE date(TaxFromYear) >= date(?) AND date(TaxToYear) <= date(?)"
                                         " ORDER BY date(TaxFromYear)"),
                          rt::db::RecordsetType::Snapshot, {rt::ToIsoDate(opening), rt::ToIsoDate(closing)});
    std::vector<TaxYearRow> rows;
    while (!rs->AtEOF()) {
        rows.push_back({rs->Fields(QStringLiteral("TaxFromYear")).AsDate().date(),
                        rs->Fields(QStringLiteral("TaxToYear")).AsDate().date(),
                        rs->Fields(QStringLiteral("TaxYear")).AsLong()});
        rs->MoveNext();
    }
    rs->Close();
    return rows;
}

struct PeriodYears {
    std::vector<int16_t> starts;  // start year of the tax year at each position, 0 past the period
    std::vector<int16_t> days;    // days of that year inside the period
    std::vector<int16_t> lengths; // days of that year, 365 or 366
};

// The tax years of the period at positions 0, 1, ... as the tax-year table lists them. A period that
// reaches outside the calendar's bounds has none.
PeriodYears YearsOfPeriod(const QDate& from, const QDate& to, const std::vector<QDate>& bounds,
                          std::size_t positions) {
    PeriodYears years{std::vector<int16_t>(positions, 0), std::vector<int16_t>(positions, 0),
                      std::vector<int16_t>(positions, 0)};
    if (bounds.empty())
        rt::Raise(rt::errSubscriptOutOfRange);
    if (from < bounds.front() || to > bounds.back())
        return years;
    const std::vector<TaxYearRow> rows =
        ReadTaxYears(QDate(TaxYearOf(from), 4, 6), QDate(TaxYearOf(to) + 1, 4, 5));
    if (rows.size() > positions)
        rt::Raise(rt::errSubscriptOutOfRange);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        years.starts[j] = rt::CheckedInt16(rows[j].year);
        years.lengths[j] = rt::CheckedInt16(rows[j].from.daysTo(rows[j].to) + 1);
        years.days[j] = years.lengths[j];
    }
    // The first and last years count only their days inside the period.
    if (!rows.empty()) {
        const QDate& firstEnd = rows.front().to;
        years.days[0] = rt::CheckedInt16(from.daysTo(to <= firstEnd ? to : firstEnd) + 1);
    }
    if (rows.size() > 1)
        years.days[rows.size() - 1] = rt::CheckedInt16(rows.back().from.daysTo(to) + 1);
    return years;
}

// Days of the period, less each 29 February that falls after its first day and on or before its last.
int32_t CountedDays(const QDate& from, const QDate& to) {
    int64_t days = from.daysTo(to) + 1;
    for (int year = 2004; to > QDate(year, 2, 28); year += 4)
        if (QDate::isLeapYear(year) && from < QDate(year, 2, 29))
            --days;
    return rt::CheckedInt32(days);
}

void ShowSelectionError(const rt::RuntimeError& e, const QString& step) {
    const QString number = QString::number(e.Number());
    rt::ui::MsgBox(QStringLiteral("Error occurred at property SelectTaxYear - (") + number +
                       QLatin1Char(' ') + step + QStringLiteral(") ") + e.Description(),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, number);
}

} // namespace

int16_t clsVehicle::TaxYearSelector() const {
    return taxYearSelector_;
}

void clsVehicle::setTaxYearSelector(int16_t intNum) {
    taxYearSelector_ = rt::CheckedInt16(intNum - 1);
}

int32_t clsVehicle::FromTaxYear() {
    SelectTaxYear(taxYearSelector_);
    return fromTaxYear_;
}

void clsVehicle::setFromTaxYear(int32_t v) {
    fromTaxYear_ = v;
}

void clsVehicle::FillTaxYearBounds() {
    // The calendar keeps the size it was given when the car was made, whatever the table holds later.
    for (std::size_t n = 0; n < yearStarts_.size(); ++n) {
        const int startYear = 2001 + static_cast<int>(n);
        taxYearBounds_[2 * n] = QDate(startYear, 4, 6);
        taxYearBounds_[2 * n + 1] = QDate(startYear + 1, 4, 5);
        yearStarts_[n] = 0;
        yearDays_[n] = 0;
        yearLengths_[n] = 0;
    }
}

void clsVehicle::SelectTaxYear(int16_t iYears) {
    QString step;
    try {
        const QDate from = CarAvailableFrom();
        const QDate to = CarAvailableTo();
        const QString key = CalendarKey(from, to);
        if (key != TaxYearFilter) {
            // Built aside: a rebuild that fails leaves the last good calendar and its key, and runs
            // again on the next selection.
            PeriodYears built = YearsOfPeriod(from, to, taxYearBounds_, yearStarts_.size());
            yearStarts_ = std::move(built.starts);
            yearDays_ = std::move(built.days);
            yearLengths_ = std::move(built.lengths);
            TaxYearFilter = key;
        }

        if (iYears < 0 || static_cast<std::size_t>(iYears) >= yearDays_.size())
            rt::Raise(rt::errSubscriptOutOfRange);
        const int32_t yearDays = yearDays_[iYears];
        const int32_t yearLength = yearLengths_[iYears] > 0 ? yearLengths_[iYears] : 365;

        step = QStringLiteral("Line 25");
        const int32_t totalDays = CountedDays(from, to);

        step = QStringLiteral("Line 26");
        setNumberDaysAvailable(yearDays);
        setDaysInTaxYear(yearLength);
        setFromTaxYear(yearStarts_[iYears]);
        if (plan_)
            plan_->Engine().setTotalNumberofDays(totalDays);
    } catch (const rt::RuntimeError& e) {
        ShowSelectionError(e, step);
    }
}

clsVehicle::PeriodDaysByLength clsVehicle::PeriodDaysByYearLength() const {
    PeriodDaysByLength days;
    for (std::size_t n = 0; n < yearDays_.size() && n < yearLengths_.size(); ++n)
        (yearLengths_[n] == 366 ? days.inLeapYears : days.inYearsOf365) +=
            yearLengths_[n] > 0 ? yearDays_[n] : 0;
    return days;
}

double clsVehicle::PeriodDaysOn365Basis() const {
    const PeriodDaysByLength days = PeriodDaysByYearLength();
    return static_cast<double>(days.inYearsOf365) + static_cast<double>(days.inLeapYears) * 365 / 366;
}

clsVehicle::DaysOfPeriod clsVehicle::DaysHeld(const QDate& StartDate, int16_t YearsData) {
    const QDate to = CarAvailableTo();
    const int startYear = TaxYearOf(StartDate);
    const int endYear = TaxYearOf(to);
    const int64_t first = std::min<int64_t>(StartDate.daysTo(QDate(startYear + 1, 4, 6)), 365);
    const int span = endYear - startYear;
    int64_t last = 0;
    double total = static_cast<double>(first);
    if (span >= 1) {
        last = std::min<int64_t>(QDate(endYear, 4, 5).daysTo(to), 365);
        total = static_cast<double>(first) + (span - 1) * 365.0 + static_cast<double>(last);
    }
    // Whole years in between count 365 days, leap years included.
    double days = 365;
    if (YearsData == 0)
        days = static_cast<double>(first);
    else if (span >= 1 && YearsData == span)
        days = static_cast<double>(last);
    return {days, total};
}

double clsVehicle::DaysHeldRatio(const QDate& StartDate, int16_t YearsData) {
    const DaysOfPeriod held = DaysHeld(StartDate, YearsData);
    return rt::CheckedDivide(held.inYear, held.inPeriod);
}

double clsVehicle::DaysVehicleHeldInYearAsRatioOfWhole(int16_t YearsData) {
    return DaysHeldRatio(std::min(RegDate(), CarAvailableFrom()), YearsData);
}

double clsVehicle::DaysVehicleHeldInYearAsRatioOfCCOwnedPeriod(int16_t YearsData) {
    return DaysHeldRatio(CarAvailableFrom(), YearsData);
}

clsVehicle::DaysOfPeriod clsVehicle::DaysVehicleHeldInYearOfCCOwnedPeriod(int16_t YearsData) {
    return DaysHeld(CarAvailableFrom(), YearsData);
}

double clsVehicle::RatioOfTimeCarPreviouslyEmployeeOwned() const {
    const QDate from = CarAvailableFrom();
    const QDate bought = NetBookValueDate();
    const QDate earlier = std::min(bought, from);
    return rt::CheckedDivide(static_cast<double>(bought.daysTo(from)),
                             static_cast<double>(earlier.daysTo(CarAvailableTo())));
}

void clsVehicle::TaxYearDataIntoXML() {}

void clsVehicle::TaxYearApplied() {
    try {
        const long long slot = 2LL * (TaxYearOf(CarAvailableFrom()) - 2001) + 1;
        if (slot < 0 || slot >= static_cast<long long>(taxYearBounds_.size()))
            rt::Raise(rt::errSubscriptOutOfRange);
        setFromTaxYear(CarAvailableTo() <= taxYearBounds_[slot] ? 2001 : 0);
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(e.Description() + QStringLiteral("Error occurred at property TaxYearApplied- "),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QString::number(e.Number()));
    }
}
