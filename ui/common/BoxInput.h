#pragma once

// What a user may type into a text box, apart from what the program puts there.

class QLineEdit;

namespace ui {

// Limits typing and pasting to `length` characters (0 lifts the limit). Text that the program puts into the
// box is shown whole: a formatted number or a loaded text is never cut to the limit.
void LimitTyping(QLineEdit* box, int length);
// The box's typing limit; 0 for none.
int TypingLimit(const QLineEdit* box);

// The box takes only the keys that leave a number in it (a leading "-" only where negatives are allowed);
// any other key is ignored and the box keeps what it holds. A pasted or dropped text that is no number is
// answered by StandardFunctions::ValidateNumericText on the box.
void TakeNumbersOnly(QLineEdit* box, bool allowNegative);
// As TakeNumbersOnly, without a decimal point: a box that keeps whole numbers never shows a fraction it
// would drop.
void TakeWholeNumbersOnly(QLineEdit* box);

} // namespace ui
