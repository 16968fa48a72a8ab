#pragma once

#include <QString>
#include <stdexcept>

namespace rt {

// Run-time error numbers the program relies on.
enum ErrorNumber : int {
    errOverflow = 6,
    errSubscriptOutOfRange = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errObjectNotSet = 91,
    errInvalidUseOfNull = 94,
};

// The one run-time error type: a number and a description, as the error boxes and log show them.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description);
    explicit RuntimeError(int number); // standard description for the numbers above

    int Number() const { return number_; }
    const QString& Description() const { return description_; }

    static QString StandardDescription(int number);

private:
    int number_;
    QString description_;
};

[[noreturn]] void Raise(int number);
[[noreturn]] void Raise(int number, const QString& description);

} // namespace rt
