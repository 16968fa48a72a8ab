#pragma once

#include <QString>
#include <QVariant>

class QAbstractButton;
class QLineEdit;

// The shared text-box helpers, called with the windows' own controls.
namespace modMain {

void FormatMoneyBox(QLineEdit& Box);
void BlankToZero(QLineEdit& Box);
void FormatWholeBox(QLineEdit& Box);
void FormatAmountBox(QLineEdit& Box);
void ShowInputError(const QVariant& number, const QString& description, QLineEdit& Box);

// Mode 1 reads (true when OptYes is selected); mode 2 selects OptYes or OptNo after Value and returns
// Value; any other mode returns false and changes nothing.
bool YesNoOptionPair(int Mode, QAbstractButton& OptYes, QAbstractButton& OptNo, bool Value);

} // namespace modMain

namespace StandardFunctions {

void ValidateNumericText(QLineEdit& Box, bool AllowNegative, const QVariant& IgnoreChars,
                         bool ZeroWhenInvalid);

} // namespace StandardFunctions
