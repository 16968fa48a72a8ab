#pragma once

#include <QString>

// What the component hands to its host: trace texts and the busy pointer.
namespace larkspur::hooks {

void ShowTrace(const QString& text);
void ShowBusyPointer(bool busy) noexcept;

} // namespace larkspur::hooks
