// A field's typed reads and writes, and the conversions between the program's values, stored values and
// default-value literals that they and the rest of the layer use.

#include "runtime/db/Field.h"

#include "runtime/db/DbInternal.h"

#include "runtime/date/Dates.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/NumberTypes.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace rt::db {

namespace {

std::optional<double> NumberFromText(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// A number for the numeric conversions; dates count as day serials and True as -1.
double NumberOf(const QVariant& v) {
    if (v.isNull())
        rt::Raise(rt::errInvalidUseOfNull);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (rt::IsNumberType(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QDateTime)
        return rt::ToSerial(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return rt::ToSerial(v.toDate());
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1.0;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0.0;
        if (auto d = NumberFromText(s))
            return *d;
    }
    rt::Raise(rt::errTypeMismatch);
}

// Half to even, with overflow past the target's range.
long long WholeNumber(double d, long long lo, long long hi) {
    const double r = std::nearbyint(d);
    if (!(r >= double(lo) && r <= double(hi)))
        rt::Raise(rt::errOverflow);
    return static_cast<long long>(r);
}

QString GeneralNumber(double d, int digits) {
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<long long>(d));
    QString s = QString::number(d, 'g', digits);
    return s.replace(QLatin1String("e+"), QLatin1String("E+"))
        .replace(QLatin1String("e-"), QLatin1String("E-"));
}

} // namespace

QString IsoText(const QDateTime& dt) {
    return dt.time() == QTime(0, 0) ? rt::ToIsoDate(dt.date()) : rt::ToIsoDateTime(dt);
}

std::optional<QDateTime> ParseDateText(const QString& text) {
    if (auto iso = rt::TryFromIso(text.trimmed()))
        return iso;
    try {
        return rt::ParseUkDate(text.trimmed()).startOfDay();
    } catch (const rt::RuntimeError&) {
        return std::nullopt;
    }
}

QVariant FromStorage(const QVariant& raw, int type) {
    if (raw.isNull())
        return QVariant();
    switch (type) {
    case dbBoolean:
        return QVariant(NumberOf(raw) != 0.0);
    case dbInteger:
    case dbLong:
        if (raw.typeId() == QMetaType::LongLong) {
            const qint64 v = raw.toLongLong();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return QVariant(int(v));
        }
        return raw;
    case dbSingle:
        return rt::IsNumberType(raw) ? QVariant(float(raw.toDouble())) : raw;
    case dbDouble:
        return rt::IsNumberType(raw) ? QVariant(raw.toDouble()) : raw;
    case dbDate:
        if (raw.typeId() == QMetaType::QString) {
            if (auto dt = ParseDateText(raw.toString()))
                return QVariant(*dt);
            return raw;
        }
        if (rt::IsNumberType(raw)) {
            // A number no date can be stays as stored: reading the field as a date fails, not the row.
            try {
                return QVariant(rt::FromSerial(raw.toDouble()));
            } catch (const rt::RuntimeError&) {
                return raw;
            }
        }
        return raw;
    case dbText:
    case dbMemo:
        if (raw.typeId() == QMetaType::LongLong) {
            const qint64 v = raw.toLongLong();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return QVariant(int(v));
        }
        return raw;
    default:
        return raw;
    }
}

bool WiderThanItsColumn(const QString& text, int type, int size) {
    return type == dbText && size > 0 && text.size() > size;
}

QVariant Coerce(const QVariant& v, int type, int size, const QString& fieldName) {
    if (v.isNull())
        return QVariant();
    switch (type) {
    case dbBoolean:
        return QVariant(NumberOf(v) != 0.0);
    case dbInteger:
        return QVariant(int(WholeNumber(NumberOf(v), -32768, 32767)));
    case dbLong:
        return QVariant(int(WholeNumber(NumberOf(v), std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max())));
    case dbSingle: {
        const double d = NumberOf(v);
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            rt::Raise(rt::errOverflow);
        return QVariant(float(d));
    }
    case dbDouble:
        return QVariant(NumberOf(v));
    case dbDate: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QVariant(v.toDate().startOfDay());
        if (v.typeId() == QMetaType::QString) {
            if (auto dt = ParseDateText(v.toString()))
                return QVariant(*dt);
            rt::Raise(rt::errTypeMismatch);
        }
        return QVariant(rt::FromSerial(NumberOf(v)));
    }
    case dbLongBinary:
        if (v.typeId() == QMetaType::QByteArray)
            return v;
        rt::Raise(rt::errTypeMismatch);
    default: {
        const QString text = Field::TextOf(v);
        if (WiderThanItsColumn(text, type, size))
            RaiseDb(errDbFieldTooSmall, QStringLiteral("The field '%1' is too small to accept the amount of "
                                                       "data you attempted to add.")
                                            .arg(fieldName));
        return QVariant(text);
    }
    }
}

QVariant ToBindable(const QVariant& v) {
    if (v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QVariant(qint64(v.toBool() ? 1 : 0));
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case QMetaType::QDateTime:
        return QVariant(IsoText(v.toDateTime()));
    case QMetaType::Float:
        return QVariant(double(v.toFloat()));
    default:
        return v;
    }
}

namespace {

// The longest DEFAULT a file may give a column: the program gives none longer than a field's 255
// characters.
constexpr qsizetype kLongestDefault = 1000;

struct PlainDefault {
    QString sql;    // as the program writes it
    QVariant value; // as SQLite gives it, before the column's affinity
};

// A whole string in single quotes, each quote inside it doubled.
bool IsQuoted(QStringView s) {
    if (s.size() < 2 || s.front() != QLatin1Char('\'') || s.back() != QLatin1Char('\''))
        return false;
    for (qsizetype i = 1; i < s.size() - 1; ++i) {
        if (s[i] != QLatin1Char('\''))
            continue;
        if (i + 1 >= s.size() - 1 || s[i + 1] != QLatin1Char('\''))
            return false;
        ++i;
    }
    return true;
}

// A DEFAULT of the only kinds the program writes: a number, signed or not, a string in single quotes, TRUE,
// FALSE or NULL, in brackets or not. Anything else SQLite would read as a name, a blob, the clock or an
// expression: nothing. text is as SQLite tells a column's default, or as a field definition gives it.
std::optional<PlainDefault> ReadPlainDefault(const QString& text) {
    QStringView inside = QStringView(text).trimmed();
    // A pair around the whole is a pair: a number or a string has no bracket of its own outside quotes.
    while (inside.size() >= 2 && inside.front() == QLatin1Char('(') && inside.back() == QLatin1Char(')'))
        inside = inside.mid(1, inside.size() - 2).trimmed();
    const QString s = inside.toString();
    if (IsQuoted(s))
        return PlainDefault{s, s.mid(1, s.size() - 2).replace(QLatin1String("''"), QLatin1String("'"))};
    static const QRegularExpression whole(QStringLiteral(R"(^[+-]?\d+$)"));
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    if (number.match(s).hasMatch()) {
        bool isInt = false;
        const qlonglong i = s.toLongLong(&isInt);
        if (isInt && whole.match(s).hasMatch())
            return PlainDefault{s, QVariant(i)};
        // Past the largest whole number SQLite keeps it as a real, as it does 1e2; past the largest real it
        // would be infinite, which no figure of the program may be.
        const auto d = NumberFromText(s);
        if (!d)
            return std::nullopt;
        return PlainDefault{s, QVariant(*d)};
    }
    const QString upper = s.toUpper();
    if (upper == QLatin1String("TRUE"))
        return PlainDefault{QStringLiteral("1"), QVariant(qlonglong(1))};
    if (upper == QLatin1String("FALSE"))
        return PlainDefault{QStringLiteral("0"), QVariant(qlonglong(0))};
    if (upper == QLatin1String("NULL"))
        return PlainDefault{QStringLiteral("NULL"), QVariant()};
    return std::nullopt;
}

// A field definition's default, which may also be spelt as the program's older definitions spell it: a
// string in double quotes, Yes or No.
PlainDefault ProgramDefault(const QString& literal) {
    QString s = literal.trimmed();
    static const QRegularExpression dquoted(QStringLiteral(R"(^"([^"]|"")*"$)"));
    if (dquoted.match(s).hasMatch()) {
        QString inner = s.mid(1, s.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        s = QLatin1Char('\'') + inner.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    } else if (s.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0) {
        s = QStringLiteral("1");
    } else if (s.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0) {
        s = QStringLiteral("0");
    }
    if (auto plain = ReadPlainDefault(s))
        return *plain;
    RaiseDb(errDbSqlError, QStringLiteral("Invalid default value %1.").arg(Shortened(literal.trimmed())));
}

// Whether a plain DEFAULT's value is one the column's kind holds as the program stores it: text or a number
// in a text column, a whole number in range in a whole-number column, 1 or 0 in a yes/no column, a date as
// ISO text; a picture's column takes none.
bool OfTheColumnsKind(const QVariant& value, int type) {
    const bool whole = value.typeId() == QMetaType::LongLong;
    const bool number = whole || value.typeId() == QMetaType::Double;
    const double d = number ? value.toDouble() : 0.0;
    switch (type) {
    case dbText:
    case dbMemo:
        return true;
    case dbBoolean:
        return whole && (d == 0.0 || d == 1.0);
    case dbInteger:
        return whole && d >= -32768.0 && d <= 32767.0;
    case dbLong:
        return whole && d >= double(std::numeric_limits<int32_t>::min()) &&
               d <= double(std::numeric_limits<int32_t>::max());
    case dbSingle:
        return number && std::fabs(d) <= double(std::numeric_limits<float>::max());
    case dbDouble:
        return number;
    case dbDate:
        return !number && rt::TryFromIso(value.toString()).has_value();
    default:
        return false;
    }
}

} // namespace

QString DefaultRefusal(const QString& text, const std::optional<QString>& declaredType) {
    const std::optional<PlainDefault> plain = ReadPlainDefault(text);
    if (!plain)
        return QStringLiteral("a DEFAULT that is not a plain value");
    if (text.toUtf8().size() > kLongestDefault)
        return QStringLiteral("a DEFAULT of more than %1 bytes").arg(kLongestDefault);
    if (!declaredType || plain->value.isNull())
        return QString();
    int size = 0;
    const int type = TypeFromDeclared(*declaredType, &size);
    if (!OfTheColumnsKind(plain->value, type))
        return QStringLiteral("a DEFAULT not of its column's kind");
    // Counted as a value typed into the field is, which a longer one AddNew showed could not be.
    if (WiderThanItsColumn(Field::TextOf(plain->value), type, size))
        return QStringLiteral("a DEFAULT wider than its column");
    return QString();
}

QString DefaultSql(const QString& literal) {
    return ProgramDefault(literal).sql;
}

QVariant DefaultValue(const QString& literal) {
    return ProgramDefault(literal).value;
}

// Field reads ---------------------------------------------------------------------------------

QString Field::TextOf(const QVariant& v) {
    if (v.isNull())
        rt::Raise(rt::errInvalidUseOfNull);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return GeneralNumber(v.toDouble(), 15);
    case QMetaType::Float:
        return GeneralNumber(double(v.toFloat()), 7);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString();
    }
}

bool Field::AsBool() const {
    return NumberOf(value_) != 0.0;
}

int16_t Field::AsInteger() const {
    return int16_t(WholeNumber(NumberOf(value_), -32768, 32767));
}

int32_t Field::AsLong() const {
    return int32_t(WholeNumber(NumberOf(value_), std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max()));
}

float Field::AsSingle() const {
    if (value_.typeId() == QMetaType::Float)
        return value_.toFloat();
    const double d = NumberOf(value_);
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        rt::Raise(rt::errOverflow);
    return float(d);
}

double Field::AsDouble() const {
    return NumberOf(value_);
}

QString Field::AsString() const {
    return TextOf(value_);
}

QDateTime Field::AsDate() const {
    if (value_.isNull())
        rt::Raise(rt::errInvalidUseOfNull);
    return Coerce(value_, dbDate, 0, name_).toDateTime();
}

void Field::SetValue(const QVariant& v) {
    if (!editable_)
        RaiseDb(errDbUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (autoNumber_)
        RaiseDb(errDbFieldNotUpdatable, QStringLiteral("Field '%1' cannot be updated.").arg(name_));
    value_ = Coerce(v, type_, size_, name_);
    dirty_ = true;
}

} // namespace rt::db
