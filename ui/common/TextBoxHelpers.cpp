#include "ui/common/TextBoxHelpers.h"

#include "core/StandardFunctions.h"
#include "core/modMain.h"
#include "ui/common/LineEditTextBox.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {
// Runs a helper of the text-box port on a line edit.
void Through(QLineEdit& edit, void (*helper)(core::TextBoxPort&)) {
    ui::LineEditTextBox box(edit);
    helper(box);
}
} // namespace

namespace modMain {

void FormatMoneyBox(QLineEdit& Box) {
    Through(Box, &FormatMoneyBox);
}
void BlankToZero(QLineEdit& Box) {
    Through(Box, &BlankToZero);
}
void FormatWholeBox(QLineEdit& Box) {
    Through(Box, &FormatWholeBox);
}
void FormatAmountBox(QLineEdit& Box) {
    Through(Box, &FormatAmountBox);
}

void ShowInputError(const QVariant& number, const QString& description, QLineEdit& Box) {
    ui::LineEditTextBox box(Box);
    ShowInputError(number, description, static_cast<core::TextBoxPort&>(box));
}

bool YesNoOptionPair(int Mode, QAbstractButton& OptYes, QAbstractButton& OptNo, bool Value) {
    switch (Mode) {
    case 1:
        return OptYes.isChecked();
    case 2:
        // Clear before select: an exclusive pair refuses to clear its checked button, but selecting the
        // other one clears it.
        if (Value) {
            OptNo.setChecked(false);
            OptYes.setChecked(true);
            return true;
        }
        OptYes.setChecked(false);
        OptNo.setChecked(true);
        return false;
    default:
        return false;
    }
}

} // namespace modMain

namespace StandardFunctions {

void ValidateNumericText(QLineEdit& Box, bool AllowNegative, const QVariant& IgnoreChars,
                         bool ZeroWhenInvalid) {
    ui::LineEditTextBox box(Box);
    ValidateNumericText(box, AllowNegative, IgnoreChars, ZeroWhenInvalid);
}

} // namespace StandardFunctions
