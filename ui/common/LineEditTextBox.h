#pragma once

#include "core/TextBoxPort.h"

class QLineEdit;

namespace ui {

// A line edit seen through the text-box port of the shared helpers.
class LineEditTextBox : public core::TextBoxPort {
public:
    explicit LineEditTextBox(QLineEdit& edit) : edit_(edit) {}
    QString Text() const override;
    void SetText(const QString& text) override;
    void Select(int start, int length) override;

private:
    QLineEdit& edit_;
};

} // namespace ui
