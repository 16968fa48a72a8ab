/*
 * Forwards each text-box port call to the referenced line edit, which must outlive this adapter.
 */
#include "ui/common/LineEditTextBox.h"

#include <QLineEdit>

namespace ui {

QString LineEditTextBox::Text() const {
    return edit_.text();
}
void LineEditTextBox::SetText(const QString& text) {
    edit_.setText(text);
}
void LineEditTextBox::Select(int start, int length) {
    edit_.setSelection(start, length);
}

} // namespace ui
