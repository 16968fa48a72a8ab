#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace rt {

// Years 0-29 mean 2000-2029 and 30-99 mean 1930-1999; months and days outside their range roll over
// (month 13 is January of the next year, day 0 the last day of the month before).
QDate DateSerial(int year, int month, int day);

// Whole days from a to b (b - a).
int DateDiffDays(const QDate& a, const QDate& b);

// Calendar steps; a day past the end of the target month becomes its last day (31/01 + 1 month = 28/02).
QDate DateAddMonths(const QDate& date, int months);
QDate DateAddYears(const QDate& date, int years);

// UK date text: d/m/yy or d/m/yyyy (also "-" or "." between the parts, or a month name such as
// 05-Apr-2012); two-digit years as DateSerial. Anything else raises 13.
QDate ParseUkDate(const QString& text);

// Serial days from 30/12/1899; the fraction is the time of day.
double ToSerial(const QDate& date);
double ToSerial(const QDateTime& dateTime);
QDateTime FromSerial(double serial);

// Storage form: "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS".
QString ToIsoDate(const QDate& date);
QString ToIsoDateTime(const QDateTime& dateTime);
// Reads either storage form (a date alone gives midnight); raises 13 for any other text.
QDateTime FromIso(const QString& text);
// As FromIso, but empty when the text is not in a storage form.
std::optional<QDateTime> TryFromIso(const QString& text);

} // namespace rt
