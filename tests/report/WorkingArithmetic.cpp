#include "tests/report/WorkingArithmetic.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace reporttest {

namespace {

// A number as a reader writes one: no leading zeros, commas only between groups of three, and at most
// two decimals (money) or one (a rate such as 12.8 or 45.4 mpg). Only a share and one plus a share (the
// VAT in a price, 0.1664 / 1.1664 or 0.175 / 1.175) carry three or four, and the 4.5461 litres in a gallon
// four: an amount of money is never shown past the penny.
QString NumberFault(const QString& token) {
    static const QRegularExpression shape(
        QStringLiteral("^(0|[1-9]\\d{0,2}(,\\d{3})+|[1-9]\\d*)(\\.\\d+)?$"));
    if (!shape.match(token).hasMatch())
        return QStringLiteral("\"%1\" is not written as a number").arg(token);
    const qsizetype point = token.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : token.size() - point - 1;
    const bool share = token.startsWith(QLatin1String("0.")) || token.startsWith(QLatin1String("1."));
    if (decimals > 4 || (decimals >= 3 && !share && token != QLatin1String("4.5461")))
        return QStringLiteral("\"%1\" carries %2 decimals").arg(token).arg(decimals);
    return {};
}

// A value as the text tells it. A reader takes each amount as printed, so lo and hi stay equal; the range
// keeps the evaluator able to carry an uncertain amount should one ever need it.
struct Range {
    double lo = 0;
    double hi = 0;
};

Range Times(Range a, Range b) {
    const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}

class Parser {
public:
    explicit Parser(const QString& text) : text_(text) {}

    Evaluated Run() {
        Evaluated out;
        const Range v = Sum();
        Skip();
        if (fault_.isEmpty() && pos_ < text_.size())
            Fail(QStringLiteral("\"%1\" is not arithmetic").arg(text_.mid(pos_)));
        if (fault_.isEmpty()) {
            out.value = (v.lo + v.hi) / 2;
            out.lo = v.lo;
            out.hi = v.hi;
        }
        out.fault = fault_;
        return out;
    }

private:
    void Skip() {
        while (pos_ < text_.size() && text_[pos_] == u' ')
            ++pos_;
    }
    bool At(QChar c) {
        Skip();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    // "x" is a multiplication only as a word of its own.
    bool AtTimes() {
        Skip();
        return pos_ + 1 < text_.size() && text_[pos_] == u'x' && text_[pos_ + 1] == u' ';
    }
    void Fail(const QString& why) {
        if (fault_.isEmpty())
            fault_ = why;
        pos_ = text_.size();
    }

    Range Sum() {
        Range v = Product();
        while (fault_.isEmpty()) {
            if (At(u'+')) {
                ++pos_;
                const Range r = Product();
                v = {v.lo + r.lo, v.hi + r.hi};
            } else if (At(u'-')) {
                ++pos_;
                const Range r = Product();
                v = {v.lo - r.hi, v.hi - r.lo};
            } else {
                break;
            }
        }
        return v;
    }
    Range Product() {
        Range v = Unary();
        while (fault_.isEmpty()) {
            if (AtTimes()) {
                ++pos_;
                v = Times(v, Unary());
            } else if (At(u'/')) {
                ++pos_;
                const Range d = Unary();
                if (d.lo <= 0 && d.hi >= 0)
                    Fail(QStringLiteral("a division by 0"));
                else
                    v = Times(v, Range{1 / d.hi, 1 / d.lo});
            } else {
                break;
            }
        }
        return v;
    }
    Range Unary() {
        if (At(u'-')) {
            ++pos_;
            const Range r = Unary();
            return {-r.hi, -r.lo};
        }
        return Primary();
    }
    Range Primary() {
        if (At(u'(')) {
            ++pos_;
            const Range v = Sum();
            if (!At(u')')) {
                Fail(QStringLiteral("a bracket is not closed"));
                return {};
            }
            ++pos_;
            return v;
        }
        Skip();
        static const QRegularExpression number(QStringLiteral("[0-9][0-9,]*(\\.[0-9]+)?"));
        const QRegularExpressionMatch m = number.match(text_, pos_, QRegularExpression::NormalMatch,
                                                       QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            Fail(pos_ < text_.size() ? QStringLiteral("\"%1\" is not arithmetic").arg(text_.mid(pos_))
                                     : QStringLiteral("a number is missing at the end"));
            return {};
        }
        const QString token = m.captured(0);
        pos_ += token.size();
        if (const QString fault = NumberFault(token); !fault.isEmpty()) {
            Fail(fault);
            return {};
        }
        const double v = QString(token).remove(u',').toDouble();
        if (pos_ < text_.size() && (text_[pos_] == u'p' || text_[pos_] == u'%')) {
            ++pos_;
            return {v / 100, v / 100}; // a rate, exact as written
        }
        return {v, v}; // an amount as printed: a reader has no other
    }

    QString text_;
    qsizetype pos_ = 0;
    QString fault_;
};

} // namespace

Evaluated EvaluateArithmetic(const QString& text) {
    if (text.trimmed().isEmpty()) {
        Evaluated nothing;
        nothing.fault = QStringLiteral("nothing to work out");
        return nothing;
    }
    return Parser(text).Run();
}

CheckedWorking CheckWorking(const QString& line) {
    CheckedWorking out;
    QString text = line.trimmed();
    if (const qsizetype note = text.indexOf(QStringLiteral("; ")); note >= 0)
        text = text.left(note);
    if (const qsizetype label = text.indexOf(QStringLiteral(": ")); label >= 0)
        text = text.mid(label + 2);
    static const QRegularExpression money(
        QStringLiteral("^-?(0|[1-9]\\d{0,2}(,\\d{3})*|[1-9]\\d*)\\.\\d\\d$"));
    const QStringList parts = text.split(u'=');
    // A plain amount is its own figure.
    if (parts.size() == 1 && money.match(text.trimmed()).hasMatch()) {
        out.figure = QString(text.trimmed()).remove(u',').toDouble();
        return out;
    }
    if (parts.size() < 2) {
        out.fault = QStringLiteral("no figure after an \"=\"");
        return out;
    }
    const QString last = parts.last().trimmed();
    if (!money.match(last).hasMatch()) {
        out.fault = QStringLiteral("the figure \"%1\" is not money").arg(last);
        return out;
    }
    const double figure = QString(last).remove(u',').toDouble();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const Evaluated e = EvaluateArithmetic(parts[i]);
        if (!e.value) {
            out.fault = e.fault + QStringLiteral(" in \"") + parts[i].trimmed() + u'"';
            return out;
        }
        // Worth the figure once rounded to the penny, each amount taken as printed and a half penny
        // rounded away from nothing, as a reader rounds it.
        const auto rounds = [figure](double v) {
            const double off = figure - v;
            return std::fabs(off) < 0.005 - 1e-9 || (std::fabs(off) < 0.005 + 1e-9 && off * v > 0);
        };
        if (!rounds(e.lo) || !rounds(e.hi)) {
            out.fault = QStringLiteral("\"%1\" is %2, not %3")
                            .arg(parts[i].trimmed())
                            .arg(*e.value, 0, 'f', 6)
                            .arg(last);
            return out;
        }
    }
    out.figure = figure;
    return out;
}

} // namespace reporttest
