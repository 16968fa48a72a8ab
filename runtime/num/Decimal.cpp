#include "runtime/num/Decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt::detail {

Decimal Decimal::Of(double value, int significant) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0 || !std::isfinite(value)) {
        d.negative = false;
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
    // buf: d.ddddde[+-]xx
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    d.digits = digits;
    d.pointPos = exponent + 1;
    return d;
}

void Decimal::RoundToFraction(int fractionDigits) {
    const int keep = pointPos + fractionDigits;
    if (keep >= static_cast<int>(digits.size()))
        return;
    if (keep < 0) {
        digits.clear();
        pointPos = 0;
        return;
    }
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty()) {
        pointPos = 0;
        negative = false;
    }
}

std::string Decimal::IntegerDigits() const {
    if (pointPos <= 0 || digits.empty())
        return {};
    std::string s = digits.substr(0, std::min<size_t>(pointPos, digits.size()));
    s.append(pointPos > static_cast<int>(s.size()) ? pointPos - s.size() : 0, '0');
    return s;
}

std::string Decimal::FractionDigits(int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) {
        const int idx = pointPos + i;
        s += (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[idx] : '0';
    }
    return s;
}

} // namespace rt::detail
