#pragma once

// Reads a working as its reader checks one with a calculator: numbers (thousands separated by commas), a
// number followed by "p" is pence and by "%" hundredths; "x" and "/" bind tighter than "+" and "-";
// brackets group. Nothing else is arithmetic.

#include <QString>

#include <optional>

namespace reporttest {

// An amount written with two decimals stands for any value that rounds to it: the result is the range lo
// to hi it may take, value its middle.
struct Evaluated {
    std::optional<double> value;
    double lo = 0;
    double hi = 0;
    QString fault; // why the text is not arithmetic, or a number is not written as one
};

Evaluated EvaluateArithmetic(const QString& text);

// A working line: "[label: ]expression = ... = figure[; note]". Every part between the "=" signs is worth
// the figure to the penny (within the rounding of the amounts it shows), and the figure is money, two
// decimals.
struct CheckedWorking {
    std::optional<double> figure;
    QString fault;
};

CheckedWorking CheckWorking(const QString& line);

} // namespace reporttest
