#include "runtime/num/Format.h"

#include "runtime/num/Decimal.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace rt {

namespace {

using detail::Decimal;

// Splits a pattern at ";" outside quotes and escapes.
QStringList Sections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '"')
            quoted = !quoted;
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (!quoted && c == ';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

struct NumberPattern {
    QString prefix, suffix;
    int minInt = 0;  // digits always shown before the point
    int maxFrac = 0; // placeholders after the point
    int minFrac = 0; // up to the last "0" after the point
    bool point = false;
    bool grouping = false;
    bool percent = false;
};

NumberPattern ParseNumberPattern(const QString& section) {
    NumberPattern p;
    bool inNumber = false, afterNumber = false, seenZero = false;
    int fracIndex = 0;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        QString literal;
        if (c == '"') {
            int j = section.indexOf('"', i + 1);
            if (j < 0)
                j = section.size();
            literal = section.mid(i + 1, j - i - 1);
            i = j;
        } else if (c == '\\' && i + 1 < section.size()) {
            literal = section[++i];
        } else if (!afterNumber && (c == '0' || c == '#')) {
            inNumber = true;
            if (p.point) {
                ++fracIndex;
                ++p.maxFrac;
                if (c == '0')
                    p.minFrac = fracIndex;
            } else {
                if (c == '0')
                    seenZero = true;
                if (seenZero)
                    ++p.minInt;
            }
            continue;
        } else if (!afterNumber && c == '.' && !p.point) {
            inNumber = true;
            p.point = true;
            continue;
        } else if (!afterNumber && c == ',' && inNumber && !p.point) {
            p.grouping = true;
            continue;
        } else if (c == '%') {
            p.percent = true;
            literal = c;
        } else {
            literal = c;
        }
        if (inNumber)
            afterNumber = true;
        (afterNumber ? p.suffix : p.prefix) += literal;
    }
    return p;
}

QString Group(const std::string& digits) {
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += QChar(digits[i]);
    }
    return out;
}

QString FormatSection(const Decimal& value, const NumberPattern& p, bool withSign) {
    Decimal d = value;
    if (p.percent && !d.IsZero())
        d.pointPos += 2;
    d.RoundToFraction(p.maxFrac);
    std::string whole = d.IntegerDigits();
    if (static_cast<int>(whole.size()) < p.minInt)
        whole.insert(0, p.minInt - whole.size(), '0');
    std::string frac = d.FractionDigits(p.maxFrac);
    while (static_cast<int>(frac.size()) > p.minFrac && frac.back() == '0')
        frac.pop_back();
    QString out = withSign && d.negative ? QStringLiteral("-") : QString();
    out += p.prefix;
    out += p.grouping ? Group(whole) : QString::fromStdString(whole);
    if (p.point)
        out += '.' + QString::fromStdString(frac);
    out += p.suffix;
    return out;
}

bool IsDateLetter(QChar c) {
    const QChar l = c.toLower();
    return l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 'n' || l == 's';
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString Two(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString Format(double value, const QString& pattern) {
    if (pattern.isEmpty())
        return Str(value);
    const QStringList sections = Sections(pattern);
    Decimal d = Decimal::Of(value, 15);
    if (sections.size() >= 3 && d.IsZero() && !sections[2].isEmpty())
        return FormatSection(d, ParseNumberPattern(sections[2]), false);
    if (sections.size() >= 2 && d.negative && !sections[1].isEmpty()) {
        d.negative = false;
        return FormatSection(d, ParseNumberPattern(sections[1]), false);
    }
    return FormatSection(d, ParseNumberPattern(sections[0]), true);
}

QString Format(const QDateTime& dateTime, const QString& pattern) {
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    if (!date.isValid())
        return QString(); // no date, nothing to show
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == '"') {
            const int j = pattern.indexOf('"', i + 1);
            const int end = j < 0 ? pattern.size() : j;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (!IsDateLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        const QChar letter = c.toLower();
        int n = 0;
        while (i + n < pattern.size() && pattern[i + n].toLower() == letter)
            ++n;
        // "m" right after hours, or right before seconds, means minutes.
        bool minutes = letter == 'n';
        if (letter == 'm') {
            int k = i + n;
            while (k < pattern.size() && !IsDateLetter(pattern[k]))
                ++k;
            minutes = lastWasHour || (k < pattern.size() && pattern[k].toLower() == 's');
        }
        if (letter == 'd') {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += Two(date.day());
            else if (n == 3)
                out += QString::fromLatin1(kDays[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(kDays[date.dayOfWeek() - 1]);
        } else if (minutes) {
            out += n == 1 ? QString::number(time.minute()) : Two(time.minute());
        } else if (letter == 'm') {
            if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += Two(date.month());
            else if (n == 3)
                out += QString::fromLatin1(kMonths[date.month() - 1]).left(3);
            else
                out += QString::fromLatin1(kMonths[date.month() - 1]);
        } else if (letter == 'y') {
            out += n <= 2 ? Two(date.year() % 100)
                          : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (letter == 'h') {
            out += n == 1 ? QString::number(time.hour()) : Two(time.hour());
        } else if (letter == 's') {
            out += n == 1 ? QString::number(time.second()) : Two(time.second());
        }
        lastWasHour = letter == 'h';
        i += n;
    }
    return out;
}

QString Format(const QDate& date, const QString& pattern) {
    return Format(QDateTime(date, QTime(0, 0)), pattern);
}

namespace {
QString General(double value, int significant) {
    Decimal d = Decimal::Of(value, significant);
    if (d.IsZero())
        return QStringLiteral("0");
    const int exponent = d.pointPos - 1;
    QString out = d.negative ? QStringLiteral("-") : QString();
    if (exponent < -4 || exponent >= significant) {
        out += QChar(d.digits[0]);
        if (d.digits.size() > 1)
            out += '.' + QString::fromStdString(d.digits.substr(1));
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + QString::fromLatin1(buf);
    }
    const std::string whole = d.IntegerDigits();
    out += whole.empty() ? QStringLiteral("0") : QString::fromStdString(whole);
    const int fracLen = static_cast<int>(d.digits.size()) - d.pointPos;
    if (fracLen > 0)
        out += '.' + QString::fromStdString(d.FractionDigits(fracLen));
    return out;
}
} // namespace

QString Str(double value) {
    return General(value, 15);
}
QString Str(float value) {
    return General(static_cast<double>(value), 7);
}
QString Str(int value) {
    return QString::number(value);
}
QString Str(long long value) {
    return QString::number(value);
}

} // namespace rt
