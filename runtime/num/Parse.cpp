#include "runtime/num/Parse.h"

#include "runtime/error/RuntimeError.h"

#include <charconv>
#include <optional>
#include <string>

namespace rt {

namespace {

bool IsDigit(QChar c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads sign, digits, one point and an exponent from position i; fills the plain ASCII number and moves i.
// groupingAllowed lets commas stand between the digits of the whole part.
bool ReadNumber(const QString& t, int& i, std::string& out, bool groupingAllowed) {
    const int n = t.size();
    bool digits = false;
    for (; i < n; ++i) {
        if (IsDigit(t[i])) {
            out += static_cast<char>(t[i].unicode());
            digits = true;
        } else if (!(groupingAllowed && digits && t[i] == ',')) {
            break;
        }
    }
    if (i < n && t[i] == '.') {
        out += '.';
        for (++i; i < n && IsDigit(t[i]); ++i) {
            out += static_cast<char>(t[i].unicode());
            digits = true;
        }
    }
    if (!digits)
        return false;
    // The exponent is taken only when a digit follows the "e" and any sign; "1e" or "1e+" leaves i
    // on the "e", so TryParse rejects it while Val returns 1.
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        int j = i + 1;
        std::string exponent = "e";
        if (j < n && (t[j] == '+' || t[j] == '-'))
            exponent += static_cast<char>(t[j++].unicode());
        if (j < n && IsDigit(t[j])) {
            for (; j < n && IsDigit(t[j]); ++j)
                exponent += static_cast<char>(t[j].unicode());
            out += exponent;
            i = j;
        }
    }
    return true;
}

// Locale-independent: the process locale may use "," as its point.
double ToDouble(const std::string& ascii) {
    double v = 0.0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (ec == std::errc::result_out_of_range) {
        const auto e = ascii.find('e');
        // Out of range with a minus after the "e", as "1e-999", is an underflow; anything else, as
        // "1e999", is too large.
        if (e != std::string::npos && ascii.find('-', e) != std::string::npos)
            return 0.0; // too small to tell from zero
        Raise(errOverflow);
    }
    return v;
}

std::optional<double> TryParse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    const int n = t.size();
    std::string ascii;
    bool pound = false, sign = false;
    for (; i < n; ++i) {
        // A "£" and one sign may each come once, in either order, before the digits: "£-5" and
        // "-£5" both give -5, and a plus adds nothing.
        if (t[i] == QChar(0x00A3) && !pound) {
            pound = true;
        } else if ((t[i] == '-' || t[i] == '+') && !sign) {
            sign = true;
            if (t[i] == '-')
                ascii += '-';
        } else {
            break;
        }
    }
    if (!ReadNumber(t, i, ascii, true) || i != n)
        return std::nullopt;
    return ToDouble(ascii);
}

} // namespace

double ParseNumber(const QString& text) {
    const std::optional<double> v = TryParse(text);
    if (!v)
        Raise(errTypeMismatch);
    return *v;
}

bool IsNumeric(const QString& text) {
    try {
        return TryParse(text).has_value();
    } catch (const RuntimeError&) {
        return true; // a number, only too large for a double
    }
}

double Val(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    std::string ascii;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            ascii += '-';
        ++i;
    }
    if (!ReadNumber(text, i, ascii, false))
        return 0.0;
    return ToDouble(ascii);
}

} // namespace rt
