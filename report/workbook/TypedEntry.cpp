/*
 * Reads what a user types into a cell as a spreadsheet would: a leading apostrophe keeps the rest
 * as text, and "=" followed by more starts a formula. Otherwise the text is tried as a number,
 * then as a UK date, then as TRUE or FALSE, and is kept as text when none fits. Numbers and dates
 * also get a number format matching how they were typed. NumberFromText shares the number reading
 * but drops the format.
 */
#include "report/workbook/TypedEntry.h"

#include "runtime/date/Dates.h"

#include <QRegularExpression>

namespace wb {

namespace {

// What the typed form says about the format; decimals counts the digits typed after the point.
struct NumberReading {
    double value = 0;
    bool currency = false;
    bool percent = false;
    bool grouped = false;
    int decimals = 0;
};

std::optional<NumberReading> ReadNumber(const QString& text) {
    // sign and "£" either way round, or brackets; digits grouped by threes or not at all
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\()?\\s*([+-])?\\s*(£)?\\s*([+-])?"
                       "((?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]+)(?:\\.([0-9]*))?|\\.([0-9]+))"
                       "(?:[eE]([+-]?[0-9]+))?\\s*(%)?\\s*(\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool brackets = m.capturedLength(1) > 0;
    // Brackets must both open and close, so "(5" is not a number.
    if (brackets != (m.capturedLength(10) > 0))
        return std::nullopt;
    const bool sign1 = m.capturedLength(2) > 0, sign2 = m.capturedLength(4) > 0;
    // A sign both before and after the pound sign, as in "-£-5", is refused.
    if (sign1 && sign2)
        return std::nullopt;
    const QString sign = sign1 ? m.captured(2) : m.captured(4);
    // Brackets already mean negative, so a sign inside them is refused.
    if (brackets && !sign.isEmpty())
        return std::nullopt;
    QString digits = m.captured(5);
    NumberReading r;
    r.grouped = digits.contains(u',');
    digits.remove(u',');
    if (m.capturedLength(8) > 0)
        digits += QStringLiteral("e") + m.captured(8);
    bool ok = false;
    r.value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(r.value))
        return std::nullopt;
    if (sign == QLatin1String("-") || brackets)
        r.value = -r.value;
    r.currency = m.capturedLength(3) > 0;
    r.percent = m.capturedLength(9) > 0;
    // "12.5%" gives 0.125.
    if (r.percent)
        r.value /= 100;
    // Only one of the two decimal groups can match: ".5" counts 1 digit and "3.25" counts 2.
    r.decimals = static_cast<int>(m.capturedLength(6) + m.capturedLength(7));
    return r;
}

std::optional<Entry> ReadDate(const QString& text) {
    static const QRegularExpression slashes(
        QStringLiteral("^\\s*[0-9]{1,2}/[0-9]{1,2}/([0-9]{2}|[0-9]{4})\\s*$"));
    static const QRegularExpression named(
        QStringLiteral("^\\s*[0-9]{1,2}[- ][A-Za-z]{3,9}[- ]([0-9]{2}|[0-9]{4})\\s*$"));
    const bool isSlashes = slashes.match(text).hasMatch();
    if (!isSlashes && !named.match(text).hasMatch())
        return std::nullopt;
    QDate date;
    try {
        // A parser that throws, or a date that is not valid, leaves the text to the later
        // readings.
        date = rt::ParseUkDate(text.trimmed());
    } catch (...) {
        return std::nullopt;
    }
    if (!date.isValid())
        return std::nullopt;
    Entry e;
    e.kind = Entry::Kind::Value;
    e.value = CellValue::Num(rt::ToSerial(date));
    e.numberFormat = isSlashes ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd-mmm-yy");
    return e;
}

} // namespace

std::optional<double> NumberFromText(const QString& text) {
    const auto r = ReadNumber(text);
    if (!r)
        return std::nullopt;
    return r->value;
}

Entry InterpretEntry(const QString& text) {
    Entry e;
    if (text.isEmpty())
        return e;
    if (text.startsWith(u'\'')) {
        e.kind = Entry::Kind::Value;
        e.value = CellValue::Str(text.mid(1));
        return e;
    }
    // A lone "=" is not a formula and ends up as text.
    if (text.startsWith(u'=') && text.size() > 1) {
        e.kind = Entry::Kind::Formula;
        e.formula = text;
        return e;
    }
    e.kind = Entry::Kind::Value;
    if (const auto r = ReadNumber(text)) {
        e.value = CellValue::Num(r->value);
        // Any typed decimals give two places, so "£1,234.5" takes "£#,##0.00"; currency wins over
        // percent, and a plain ungrouped number gets no format.
        const QString decimals = r->decimals > 0 ? QStringLiteral(".00") : QString();
        if (r->currency)
            e.numberFormat = QStringLiteral("£#,##0") + decimals;
        else if (r->percent)
            e.numberFormat = QStringLiteral("0") + decimals + QStringLiteral("%");
        else if (r->grouped)
            e.numberFormat = QStringLiteral("#,##0") + decimals;
        return e;
    }
    if (auto date = ReadDate(text))
        return *date;
    if (text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 ||
        text.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0) {
        e.value = CellValue::Boolean(text.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0);
        return e;
    }
    e.value = CellValue::Str(text);
    return e;
}

} // namespace wb
