#include "ui/common/TextBoxHelpers.h"

#include "core/StandardFunctions.h"
#include "core/modMain.h"
#include "runtime/num/Parse.h"
#include "runtime/ui/MessageBox.h"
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
    // A number box takes no key that spoils its number, so a user's edit that is no number was pasted or
    // dropped: it is refused with a word and the box (and what it stores) keeps its last number.
    static const char* const kLastNumber = "lastNumberText";
    const QString text = Box.text();
    const bool number = text.isEmpty() || (AllowNegative && text == QLatin1String("-")) ||
                        (rt::IsNumeric(text) && (AllowNegative || !text.contains(QLatin1Char('-'))));
    if (number) {
        Box.setProperty(kLastNumber, text);
    } else if (Box.isModified()) {
        Box.setText(Box.property(kLastNumber).toString());
        rt::ui::MsgBox(QStringLiteral("Invalid entry"), rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                       QStringLiteral("Invalid entry"));
        return;
    }
    ui::LineEditTextBox box(Box);
    ValidateNumericText(box, AllowNegative, IgnoreChars, ZeroWhenInvalid);
}

} // namespace StandardFunctions
