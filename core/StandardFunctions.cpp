#include "core/StandardFunctions.h"

#include "runtime/date/Dates.h"
#include "runtime/num/NumberTypes.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <QStringList>

namespace StandardFunctions {

rt::Currency ToCurrency(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::Bool)
        return rt::Currency::FromRaw(value.toBool() ? -rt::Currency::kScale : 0);
    if (rt::IsNumberType(value))
        return rt::Currency::FromDouble(value.toDouble());
    return rt::Currency::FromDouble(rt::Val(value.toString()));
}

int16_t TaxYearOfDate(const QString& DateText) {
    const QDate date = rt::ParseUkDate(DateText);
    const int year = date.year();
    const bool beforeSixthApril = date.month() < 4 || (date.month() == 4 && date.day() <= 5);
    return rt::CheckedInt16(beforeSixthApril ? year - 1 : year);
}

int16_t RoundDown(double value) {
    const int16_t r = rt::CInt(value);
    return value - r < 0 ? rt::CheckedInt16(r - 1) : r;
}

void RemoveCharacter(QString& Text, const QString& Character) {
    if (Character.size() != 1) {
        rt::ui::MsgBox(QStringLiteral("String must be a single character"), rt::ui::Buttons::OKOnly,
                       rt::ui::Icon::Critical, QStringLiteral("Text box numeric validation"));
        return;
    }
    Text.remove(Character.at(0));
}

void ValidateNumericText(core::TextBoxPort& Box, bool AllowNegative, const QVariant& IgnoreChars,
                         bool ZeroWhenInvalid) {
    QString s = Box.Text();
    if (IgnoreChars.typeId() == QMetaType::QStringList || IgnoreChars.typeId() == QMetaType::QVariantList) {
        for (const QVariant& entry : IgnoreChars.toList())
            RemoveCharacter(s, entry.toString());
    } else if (IgnoreChars.isValid() && !IgnoreChars.toString().isEmpty()) {
        RemoveCharacter(s, IgnoreChars.toString());
    }
    if (AllowNegative) {
        if (s == QLatin1String("-")) {
            Box.SetText(QStringLiteral("-0"));
            Box.Select(1, 1);
            s = QStringLiteral("-0");
        } else if (s.startsWith(QLatin1Char('-'))) {
            s.remove(0, 1);
        }
    }
    if (!rt::IsNumeric(s))
        Box.SetText(ZeroWhenInvalid ? QStringLiteral("0") : QString());
}

} // namespace StandardFunctions
