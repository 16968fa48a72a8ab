#include "runtime/date/Dates.h"

#include "runtime/error/RuntimeError.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace rt {

namespace {

const QDate kEpoch(1899, 12, 30);

int FullYear(int year) {
    if (year >= 0 && year <= 29)
        return 2000 + year;
    if (year >= 30 && year <= 99)
        return 1900 + year;
    return year;
}

int MonthFromName(const QString& name) {
    static const char* const kNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    static const char* const kFull[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};
    const QString l = name.toLower();
    for (int i = 0; i < 12; ++i)
        if (l == QLatin1String(kNames[i]) || l == QLatin1String(kFull[i]) ||
            (l == QLatin1String("sept") && i == 8))
            return i + 1;
    return 0;
}

} // namespace

QDate DateSerial(int year, int month, int day) {
    const int y = FullYear(year);
    // Months roll over into years, then days roll over from the first of that month.
    const int monthIndex = y * 12 + (month - 1);
    const int yy = static_cast<int>(std::floor(monthIndex / 12.0));
    const int mm = monthIndex - yy * 12 + 1;
    const QDate first(yy, mm, 1);
    if (!first.isValid())
        Raise(errOverflow);
    return first.addDays(day - 1);
}

int DateDiffDays(const QDate& a, const QDate& b) {
    return static_cast<int>(a.daysTo(b));
}

QDate DateAddMonths(const QDate& date, int months) {
    return date.addMonths(months);
}
QDate DateAddYears(const QDate& date, int years) {
    return date.addYears(years);
}

QDate ParseUkDate(const QString& text) {
    static const QRegularExpression kForm(
        QStringLiteral(R"(^\s*(\d{1,2})\s*([/\-. ])\s*(\d{1,2}|[A-Za-z]{3,9})\s*\2\s*(\d{2}|\d{4})\s*$)"));
    const QRegularExpressionMatch m = kForm.match(text);
    if (!m.hasMatch())
        Raise(errTypeMismatch);
    const int day = m.captured(1).toInt();
    const QString monthText = m.captured(3);
    const int month = monthText.at(0).isDigit() ? monthText.toInt() : MonthFromName(monthText);
    const QString yearText = m.captured(4);
    const int year = yearText.size() == 2 ? FullYear(yearText.toInt()) : yearText.toInt();
    const QDate date(year, month, day);
    if (!date.isValid())
        Raise(errTypeMismatch);
    return date;
}

double ToSerial(const QDate& date) {
    return static_cast<double>(kEpoch.daysTo(date));
}

double ToSerial(const QDateTime& dateTime) {
    const double days = ToSerial(dateTime.date());
    const double fraction = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime FromSerial(double serial) {
    // Far beyond any day a date can name (and beyond what a day count holds).
    if (!std::isfinite(serial) || std::fabs(serial) > 1e12)
        Raise(errOverflow);
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    qint64 ms = std::llround(fraction * 86400000.0);
    qint64 days = static_cast<qint64>(whole);
    if (ms >= 86400000) {
        ms -= 86400000;
        days += serial < 0 ? -1 : 1;
    }
    const QDate date = kEpoch.addDays(days);
    if (!date.isValid())
        Raise(errOverflow);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QString ToIsoDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString ToIsoDateTime(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> TryFromIso(const QString& text) {
    static const QRegularExpression kIso(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch m = kIso.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QDateTime FromIso(const QString& text) {
    const std::optional<QDateTime> v = TryFromIso(text);
    if (!v)
        Raise(errTypeMismatch);
    return *v;
}

} // namespace rt
