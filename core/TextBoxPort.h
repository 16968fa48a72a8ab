#pragma once

#include <QString>

namespace core {

// What the shared helpers touch of a text box; the windows hand in an adapter over their control.
class TextBoxPort {
public:
    virtual ~TextBoxPort() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void Select(int start, int length) = 0;
};

} // namespace core
