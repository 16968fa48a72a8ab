/*
 * Reads spreadsheet formulas in A1 form. It splits the text into tokens, evaluates them by
 * recursive descent against cells supplied by a caller's reader, checks syntax without reading
 * cells, rewrites row references when rows are inserted or deleted, and converts R1C1 references
 * to A1. Every entry point tokenizes first. Evaluate and CheckSyntax pass the tokens to an
 * Evaluator, while ShiftRows edits only the reference tokens. Text that cannot be read raises a
 * sheet error, whereas a bad value inside a readable formula becomes an error value such as
 * #VALUE!.
 */
#include "report/workbook/Formula.h"

#include "report/workbook/SheetError.h"
#include "report/workbook/TypedEntry.h"
#include "runtime/num/Format.h"

#include <QRegularExpression>

#include <cmath>

namespace wb::formula {

namespace {

// Space tokens are kept so that ShiftRows can copy every character between references; the
// Evaluator drops them.
enum class Tok { Number, String, Ref, Func, Op, LParen, RParen, Comma, Bool, Error, Space };

struct Token {
    // start and length index the original formula. text holds a literal's unescaped content, an
    // upper-cased function or truth name, an operator, or a number as written.
    Token(Tok t, int s, int l, QString x = {}) : type(t), start(s), length(l), text(std::move(x)) {}
    Tok type;
    int start;
    int length;
    QString text;
    // References only.
    QString sheet;     // as written, without quotes and "!"; empty for the formula's own sheet
    QString sheetText; // the prefix as written, including "!"
    CellRef a, b;      // b == a for a single cell
    bool absRowA = false, absColA = false, absRowB = false, absColB = false;
    bool range = false;
};

// \G ties each match to the given offset, so a reference is found only where the tokenizer stands.
// The sheet prefix is either quoted, with '' standing for a quote, or a bare name. The closing
// look-ahead keeps LOG10( and A1B from being read as references.
const QRegularExpression& RefPattern() {
    static const QRegularExpression re(QStringLiteral(
        "\\G((?:'(?:[^']|'')+'|[A-Za-z_][A-Za-z0-9_.]*)!)?(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})"
        "(?::(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7}))?(?![A-Za-z0-9_(!])"));
    return re;
}

// Letters count from A as 1, so "AB" is 1*26+2 = 28. It is only called on letters the patterns
// matched.
int ColumnNumber(const QString& letters) {
    int col = 0;
    for (const QChar c : letters.toUpper())
        col = col * 26 + (c.unicode() - u'A' + 1);
    return col;
}

// Drops the trailing "!" and, for a quoted name, the outer quotes and the doubling, so 'It''s'!
// gives It's.
QString UnquoteSheet(const QString& prefix) {
    QString name = prefix.left(prefix.size() - 1); // drop "!"
    if (name.startsWith(u'\'')) {
        name = name.mid(1, name.size() - 2);
        name.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    return name;
}

// Marked noreturn so that Primary and Function can end on it without a return value.
[[noreturn]] void Bad(const QString& formula) {
    RaiseSheetError(QStringLiteral("The formula %1 cannot be read").arg(formula));
}

// Index 0 holds the leading "=" and is skipped. The branches are tried in a fixed order: quoted
// text, then references before numbers and names. So "A1" becomes a reference, while "SUM" has no
// digits and falls through to the name rule.
std::vector<Token> Tokenize(const QString& formula) {
    if (!formula.startsWith(u'=') || formula.size() < 2)
        Bad(formula);
    std::vector<Token> tokens;
    static const QRegularExpression number(
        QStringLiteral("\\G(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?"));
    static const QRegularExpression ident(QStringLiteral("\\G[A-Za-z_][A-Za-z0-9_.]*"));
    static const QRegularExpression error(
        QStringLiteral("\\G#(?:REF!|VALUE!|DIV/0!|NAME\\?|N/A|NUM!|NULL!)"));
    int i = 1;
    const int n = formula.size();
    while (i < n) {
        const QChar c = formula[i];
        // t starts as a one-character token, which the bracket, comma and single-character
        // operator branches keep as it is.
        Token t(Tok::Space, i, 1);
        if (c.isSpace()) {
            int j = i;
            while (j < n && formula[j].isSpace())
                ++j;
            t.length = j - i;
        } else if (c == u'"') {
            int j = i + 1;
            QString text;
            // A doubled quote inside a literal stands for one quote, so "a""b" gives a"b. Reaching
            // the end without a closing quote is a syntax error.
            for (;;) {
                if (j >= n)
                    Bad(formula);
                if (formula[j] == u'"') {
                    if (j + 1 < n && formula[j + 1] == u'"') {
                        text += u'"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += formula[j++];
            }
            // The token spans both quotes, so its length is j + 1 - i.
            t = Token(Tok::String, i, j + 1 - i, text);
        } else if (auto m = RefPattern().match(formula, i); m.hasMatch()) {
            t.type = Tok::Ref;
            t.length = m.capturedLength();
            t.sheetText = m.captured(1);
            t.sheet = t.sheetText.isEmpty() ? QString() : UnquoteSheet(t.sheetText);
            t.absColA = !m.captured(2).isEmpty();
            t.a.col = ColumnNumber(m.captured(3));
            t.absRowA = !m.captured(4).isEmpty();
            t.a.row = m.captured(5).toInt();
            t.range = m.capturedLength(7) > 0;
            if (t.range) {
                t.absColB = !m.captured(6).isEmpty();
                t.b.col = ColumnNumber(m.captured(7));
                t.absRowB = !m.captured(8).isEmpty();
                t.b.row = m.captured(9).toInt();
            } else {
                t.b = t.a;
                t.absColB = t.absColA;
                t.absRowB = t.absRowA;
            }
            // Columns are not tested against 1 because at least one letter always matched. A
            // column past XFD, such as XFE1 (16385), or a row past kMaxRows raises instead of
            // being read as a name.
            if (t.a.row < 1 || t.b.row < 1 || t.a.row > kMaxRows || t.b.row > kMaxRows ||
                t.a.col > kMaxColumns || t.b.col > kMaxColumns)
                Bad(formula);
        } else if (auto m = number.match(formula, i); m.hasMatch()) {
            t = Token(Tok::Number, i, static_cast<int>(m.capturedLength()), m.captured(0));
        } else if (auto m = error.match(formula, i); m.hasMatch()) {
            t = Token(Tok::Error, i, static_cast<int>(m.capturedLength()), m.captured(0));
        } else if (auto m = ident.match(formula, i); m.hasMatch()) {
            const QString word = m.captured(0);
            const int end = i + m.capturedLength();
            // A name is a function only when "(" follows at once, so "SUM (1)" with a space is
            // rejected.
            if (end < n && formula[end] == u'(') {
                t = Token(Tok::Func, i, static_cast<int>(m.capturedLength()), word.toUpper());
            } else if (word.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0 ||
                       word.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0) {
                t = Token(Tok::Bool, i, static_cast<int>(m.capturedLength()), word.toUpper());
            } else {
                Bad(formula); // defined names inside formulas are not kept
            }
        } else if (c == u'(') {
            t.type = Tok::LParen;
        } else if (c == u')') {
            t.type = Tok::RParen;
        } else if (c == u',') {
            t.type = Tok::Comma;
        } else if (c == u'<' || c == u'>') {
            t.type = Tok::Op;
            // Two-character operators are <=, >= and <>; "><" stays two separate operators.
            if (i + 1 < n && (formula[i + 1] == u'=' || (c == u'<' && formula[i + 1] == u'>')))
                t.length = 2;
            t.text = formula.mid(i, t.length);
        } else if (QStringLiteral("+-*/^&=%").contains(c)) {
            t.type = Tok::Op;
            t.text = c;
        } else {
            Bad(formula);
        }
        if (t.type == Tok::Space)
            t.text = formula.mid(i, t.length);
        tokens.push_back(t);
        i += t.length;
    }
    return tokens;
}

// Rebuilds a reference from its corners and dollar flags, keeping the sheet prefix exactly as
// written so its quoting is unchanged.
QString RefText(const Token& t) {
    auto cell = [](const CellRef& r, bool absRow, bool absCol) {
        return (absCol ? QStringLiteral("$") : QString()) + ColumnLetters(r.col) +
               (absRow ? QStringLiteral("$") : QString()) + QString::number(r.row);
    };
    QString text = t.sheetText + cell(t.a, t.absRowA, t.absColA);
    if (t.range)
        text += u':' + cell(t.b, t.absRowB, t.absColB);
    return text;
}

// ---------------------------------------------------------------------------------------------------
// Evaluation

// A value inside the evaluator: one value or a block of cells.
struct Operand {
    // A reference stays a block until Scalar reads it. This lets SUM and its kin walk every cell,
    // while operators see a single value.
    Operand() = default;
    Operand(CellValue v) : value(std::move(v)) {} // NOLINT: a value is an operand
    CellValue value;
    bool isRange = false;
    QString sheet;
    CellRange range;
};

class Evaluator {
public:
    // Spaces are dropped here, so the grammar never sees them.
    Evaluator(const QString& formula, std::vector<Token> tokens, const CellReader& read)
        : formula_(formula), read_(read) {
        for (Token& t : tokens)
            if (t.type != Tok::Space)
                tokens_.push_back(std::move(t));
    }

    // Tokens left over after one whole expression, as in "=1 2", make the formula unreadable.
    CellValue Run() {
        Operand result = Expression();
        if (pos_ != tokens_.size())
            Bad(formula_);
        const CellValue value = Scalar(result);
        // A formula showing an empty cell shows 0.
        return value.IsEmpty() ? CellValue::Num(0) : value;
    }

    // Checks the syntax only: every function known, every bracket closed.
    void Check() {
        // While checking, every cell and every block reads as 0, so the reader is never called and
        // only parse failures raise. Value errors such as #DIV/0! from =1/A1 are discarded.
        checking_ = true;
        Run();
    }

private:
    const Token* Peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }
    bool PeekOp(const char* op) const {
        const Token* t = Peek();
        return t && t->type == Tok::Op && t->text == QLatin1String(op);
    }

    CellValue Cell(const QString& sheet, int row, int col) const {
        if (checking_)
            return CellValue::Num(0);
        return read_(sheet, row, col);
    }

    // A one-cell block reads that cell. A larger block used where one value is needed gives
    // #VALUE!, as in =A1:A3+1.
    CellValue Scalar(const Operand& op) const {
        if (!op.isRange)
            return op.value;
        if (op.range.first == op.range.last)
            return Cell(op.sheet, op.range.first.row, op.range.first.col);
        return checking_ ? CellValue::Num(0) : CellValue::Err(QStringLiteral("#VALUE!"));
    }

    static bool IsErr(const CellValue& v) { return v.kind == CellValue::Kind::Error; }

    // Overflow to infinity and NaN from pow both become #NUM!, for example (-8)^(1/3).
    static CellValue NumberOrError(double v) {
        if (!std::isfinite(v))
            return CellValue::Err(QStringLiteral("#NUM!"));
        return CellValue::Num(v);
    }

    // Precedence from loosest to tightest is: comparison, &, + and -, * and /, ^, then a prefix
    // sign and postfix %. Each binary level loops, so operators of one level group to the left:
    // 2^3^2 is 64.
    Operand Expression() { return Comparison(); }

    // Chains group to the left: =1<2<3 compares TRUE with 3, and truth values rank above numbers,
    // so the result is FALSE.
    Operand Comparison() {
        Operand left = Concat();
        static const char* ops[] = {"=", "<>", "<=", ">=", "<", ">"};
        for (;;) {
            const char* found = nullptr;
            for (const char* op : ops)
                if (PeekOp(op)) {
                    found = op;
                    break;
                }
            if (!found)
                return left;
            ++pos_;
            Operand right = Concat();
            left = Operand{Compare(Scalar(left), Scalar(right), QLatin1String(found))};
        }
    }

    // Errors pass through, the left one first. Texts compare without case, so "abc"="ABC" is TRUE.
    // Across kinds, 1<"a" and "z"<TRUE are both TRUE. Two empty cells both become 0 and compare
    // equal.
    static CellValue Compare(const CellValue& a, const CellValue& b, QLatin1String op) {
        if (IsErr(a))
            return a;
        if (IsErr(b))
            return b;
        // Type order: numbers, then texts, then truth values; an empty cell takes the other side's kind.
        auto rank = [](const CellValue& v) {
            switch (v.kind) {
            case CellValue::Kind::Text:
                return 1;
            case CellValue::Kind::Bool:
                return 2;
            default:
                return 0;
            }
        };
        CellValue x = a, y = b;
        if (x.IsEmpty())
            x = y.IsText()                        ? CellValue::Str({})
                : y.kind == CellValue::Kind::Bool ? CellValue::Boolean(false)
                                                  : CellValue::Num(0);
        if (y.IsEmpty())
            y = x.IsText()                        ? CellValue::Str({})
                : x.kind == CellValue::Kind::Bool ? CellValue::Boolean(false)
                                                  : CellValue::Num(0);
        int cmp = 0;
        if (rank(x) != rank(y)) {
            cmp = rank(x) < rank(y) ? -1 : 1;
        } else if (x.IsText()) {
            cmp = x.text.compare(y.text, Qt::CaseInsensitive);
        } else {
            // Both sides now share a kind, and a truth value compares as 0 or 1.
            const double p = x.IsNumber() ? x.number : x.truth;
            const double q = y.IsNumber() ? y.number : y.truth;
            cmp = p < q ? -1 : p > q ? 1 : 0;
        }
        bool r = false;
        if (op == QLatin1String("="))
            r = cmp == 0;
        else if (op == QLatin1String("<>"))
            r = cmp != 0;
        else if (op == QLatin1String("<"))
            r = cmp < 0;
        else if (op == QLatin1String(">"))
            r = cmp > 0;
        else if (op == QLatin1String("<="))
            r = cmp <= 0;
        else
            r = cmp >= 0;
        return CellValue::Boolean(r);
    }

    // Both sides are reduced to one value before joining. & binds looser than +, so ="a"&1+2 joins
    // "a" with the sum 3.
    Operand Concat() {
        Operand left = Additive();
        while (PeekOp("&")) {
            ++pos_;
            const CellValue a = Scalar(left);
            const CellValue b = Scalar(Additive());
            if (IsErr(a))
                left = Operand{a};
            else if (IsErr(b))
                left = Operand{b};
            else
                left = Operand{CellValue::Str(TextOf(a) + TextOf(b))};
        }
        return left;
    }

    // Truth values join as TRUE or FALSE in capitals, unlike CellValue::ToText. An empty cell
    // joins as empty text through the default branch.
    static QString TextOf(const CellValue& v) {
        switch (v.kind) {
        case CellValue::Kind::Number:
            return rt::Str(v.number);
        case CellValue::Kind::Bool:
            return v.truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        default:
            return v.text;
        }
    }

    // An empty cell counts as 0 and a truth value as 1 or 0; a text that ToNumber cannot read
    // gives #VALUE!. Division tests for zero first, so 1/0 gives #DIV/0!, while 0^-1 gives
    // infinity and so #NUM!.
    CellValue Arithmetic(const CellValue& a, const CellValue& b, QChar op) const {
        if (IsErr(a))
            return a;
        if (IsErr(b))
            return b;
        const auto x = ToNumber(a);
        const auto y = ToNumber(b);
        if (!x || !y)
            return CellValue::Err(QStringLiteral("#VALUE!"));
        switch (op.unicode()) {
        case u'+':
            return NumberOrError(*x + *y);
        case u'-':
            return NumberOrError(*x - *y);
        case u'*':
            return NumberOrError(*x * *y);
        case u'/':
            if (*y == 0)
                return CellValue::Err(QStringLiteral("#DIV/0!"));
            return NumberOrError(*x / *y);
        default:
            return NumberOrError(std::pow(*x, *y));
        }
    }

    Operand Additive() {
        Operand left = Term();
        while (PeekOp("+") || PeekOp("-")) {
            // The operator is taken before Term runs, because Term moves pos_ on.
            const QChar op = tokens_[pos_++].text[0];
            const Operand right = Term();
            left = Operand{Arithmetic(Scalar(left), Scalar(right), op)};
        }
        return left;
    }

    Operand Term() {
        Operand left = Power();
        while (PeekOp("*") || PeekOp("/")) {
            const QChar op = tokens_[pos_++].text[0];
            const Operand right = Power();
            left = Operand{Arithmetic(Scalar(left), Scalar(right), op)};
        }
        return left;
    }

    Operand Power() {
        Operand left = Unary();
        while (PeekOp("^")) {
            ++pos_;
            const Operand right = Unary();
            left = Operand{Arithmetic(Scalar(left), Scalar(right), u'^')};
        }
        return left;
    }

    // A sign binds tighter than ^ because Power calls Unary for its operands, so -2^2 is (-2)^2 =
    // 4. Negation is 0 minus the value, so -TRUE is -1 and -"x" is #VALUE!.
    Operand Unary() {
        if (PeekOp("-") || PeekOp("+")) {
            const bool negate = tokens_[pos_++].text == QLatin1String("-");
            const Operand inner = Unary();
            // A unary plus returns the operand untouched, even a block.
            if (!negate)
                return inner;
            return Operand{Arithmetic(CellValue::Num(0), Scalar(inner), u'-')};
        }
        Operand value = Primary();
        // Percent applies before the sign, so -50% is -0.5, and 50%% is 0.005.
        while (PeekOp("%")) {
            ++pos_;
            value = Operand{Arithmetic(Scalar(value), CellValue::Num(100), u'/')};
        }
        return value;
    }

    // pos_ moves past the token before the switch, so brackets and functions continue from the
    // next token. A token that cannot start a value, such as ")" or "*", is a syntax error.
    Operand Primary() {
        const Token* t = Peek();
        if (!t)
            Bad(formula_);
        ++pos_;
        switch (t->type) {
        case Tok::Number:
            return Operand{CellValue::Num(t->text.toDouble())};
        case Tok::String:
            return Operand{CellValue::Str(t->text)};
        case Tok::Bool:
            return Operand{CellValue::Boolean(t->text == QLatin1String("TRUE"))};
        case Tok::Error:
            return Operand{CellValue::Err(t->text)};
        case Tok::Ref: {
            Operand op;
            op.isRange = true;
            op.sheet = t->sheet;
            // Corners are normalised, so B4:A2 covers A2 to B4.
            op.range = CellRange{{std::min(t->a.row, t->b.row), std::min(t->a.col, t->b.col)},
                                 {std::max(t->a.row, t->b.row), std::max(t->a.col, t->b.col)}};
            return op;
        }
        case Tok::LParen: {
            Operand inner = Expression();
            Expect(Tok::RParen);
            return inner;
        }
        case Tok::Func:
            return Function(t->text);
        default:
            Bad(formula_);
        }
    }

    void Expect(Tok type) {
        const Token* t = Peek();
        if (!t || t->type != type)
            Bad(formula_);
        ++pos_;
    }

    // Empty brackets give no arguments, which every known function's count then rejects. An empty
    // argument, as in SUM(1,), reaches Primary at ")" and raises.
    std::vector<Operand> Arguments() {
        Expect(Tok::LParen);
        std::vector<Operand> args;
        if (Peek() && Peek()->type == Tok::RParen) {
            ++pos_;
            return args;
        }
        for (;;) {
            args.push_back(Expression());
            const Token* t = Peek();
            if (t && t->type == Tok::Comma) {
                ++pos_;
                continue;
            }
            Expect(Tok::RParen);
            return args;
        }
    }

    // Every value of the arguments for SUM and its kin: numbers of blocks (texts, truth values and empty
    // cells of a block pass), numbers written out (texts that read as numbers count). The first error
    // found is returned in err.
    std::vector<double> Numbers(const std::vector<Operand>& args, CellValue& err) const {
        std::vector<double> out;
        for (const Operand& a : args) {
            // A one-cell reference is a block too, so =SUM(A1) skips the text "5" in A1, while
            // =SUM("5") adds 5.
            if (a.isRange) {
                for (int r = a.range.first.row; r <= a.range.last.row; ++r)
                    for (int c = a.range.first.col; c <= a.range.last.col; ++c) {
                        const CellValue v = Cell(a.sheet, r, c);
                        if (IsErr(v) && !IsErr(err))
                            err = v;
                        if (v.IsNumber())
                            out.push_back(v.number);
                    }
            } else if (IsErr(a.value)) {
                if (!IsErr(err))
                    err = a.value;
            } else if (const auto x = ToNumber(a.value); x && !a.value.IsEmpty()) {
                out.push_back(*x);
            } else if (!a.value.IsEmpty()) {
                if (!IsErr(err))
                    err = CellValue::Err(QStringLiteral("#VALUE!"));
            }
        }
        return out;
    }

    // Text, even "TRUE", is not a truth value here and leads to #VALUE!. Numbers are true when
    // they are not zero, and an empty cell is false.
    std::optional<double> Truth(const CellValue& v) const {
        if (v.kind == CellValue::Kind::Bool)
            return v.truth ? 1 : 0;
        if (v.IsText())
            return std::nullopt;
        return ToNumber(v);
    }

    Operand Function(const QString& name) {
        // All arguments are evaluated before the name is looked at. So a syntax error in an IF
        // branch that is not taken still raises.
        const std::vector<Operand> args = Arguments();
        auto count = [&](size_t lo, size_t hi) {
            if (args.size() < lo || args.size() > hi)
                Bad(formula_);
        };
        CellValue err;
        if (name == QLatin1String("SUM") || name == QLatin1String("MIN") || name == QLatin1String("MAX") ||
            name == QLatin1String("AVERAGE") || name == QLatin1String("COUNT")) {
            count(1, 255);
            const std::vector<double> xs = Numbers(args, err);
            // COUNT returns before the error test, so error cells and unreadable texts are simply
            // left out of the count.
            if (name == QLatin1String("COUNT"))
                return Operand{CellValue::Num(static_cast<double>(xs.size()))};
            if (IsErr(err))
                return Operand{err};
            if (name == QLatin1String("SUM")) {
                double s = 0;
                for (double x : xs)
                    s += x;
                return Operand{NumberOrError(s)};
            }
            if (name == QLatin1String("AVERAGE")) {
                if (xs.empty())
                    return Operand{CellValue::Err(QStringLiteral("#DIV/0!"))};
                double s = 0;
                for (double x : xs)
                    s += x;
                return Operand{NumberOrError(s / static_cast<double>(xs.size()))};
            }
            // MIN and MAX of no numbers give 0, whereas AVERAGE of none gives #DIV/0!.
            if (xs.empty())
                return Operand{CellValue::Num(0)};
            double m = xs.front();
            for (double x : xs)
                m = name == QLatin1String("MIN") ? std::min(m, x) : std::max(m, x);
            return Operand{CellValue::Num(m)};
        }
        if (name == QLatin1String("ROUND") || name == QLatin1String("ROUNDUP") ||
            name == QLatin1String("ROUNDDOWN")) {
            count(2, 2);
            const CellValue v = Scalar(args[0]);
            const CellValue d = Scalar(args[1]);
            if (IsErr(v))
                return Operand{v};
            if (IsErr(d))
                return Operand{d};
            const auto x = ToNumber(v);
            const auto digits = ToNumber(d);
            if (!x || !digits)
                return Operand{CellValue::Err(QStringLiteral("#VALUE!"))};
            // Digits are truncated toward zero, so ROUND(x, 1.9) rounds to one place, and negative
            // digits round to tens, hundreds and so on.
            return Operand{NumberOrError(Round(*x, static_cast<int>(std::trunc(*digits)), name))};
        }
        if (name == QLatin1String("INT") || name == QLatin1String("ABS")) {
            count(1, 1);
            const CellValue v = Scalar(args[0]);
            if (IsErr(v))
                return Operand{v};
            const auto x = ToNumber(v);
            if (!x)
                return Operand{CellValue::Err(QStringLiteral("#VALUE!"))};
            // INT floors, so INT(-2.5) is -3.
            return Operand{CellValue::Num(name == QLatin1String("INT") ? std::floor(*x) : std::fabs(*x))};
        }
        if (name == QLatin1String("IF")) {
            count(2, 3);
            const CellValue c = Scalar(args[0]);
            if (IsErr(c))
                return Operand{c};
            const auto t = Truth(c);
            if (!t)
                return Operand{CellValue::Err(QStringLiteral("#VALUE!"))};
            if (*t != 0)
                return Operand{Scalar(args[1])};
            // Without a third argument the false case is FALSE. The chosen branch goes through
            // Scalar, so a block of several cells there gives #VALUE!.
            return Operand{args.size() == 3 ? Scalar(args[2]) : CellValue::Boolean(false)};
        }
        if (name == QLatin1String("AND") || name == QLatin1String("OR") || name == QLatin1String("NOT")) {
            count(1, name == QLatin1String("NOT") ? 1 : 255);
            // all starts true and any starts false. NOT takes exactly one argument, so !any is its
            // negation.
            bool all = true, any = false;
            for (const Operand& a : args) {
                const CellValue v = Scalar(a);
                if (IsErr(v))
                    return Operand{v};
                const auto t = Truth(v);
                if (!t)
                    return Operand{CellValue::Err(QStringLiteral("#VALUE!"))};
                all = all && *t != 0;
                any = any || *t != 0;
            }
            if (name == QLatin1String("NOT"))
                return Operand{CellValue::Boolean(!any)};
            return Operand{CellValue::Boolean(name == QLatin1String("AND") ? all : any)};
        }
        Bad(formula_); // a function the workbook cannot compute
    }

    // Rounding on the value's 15-significant-digit decimal form, half away from zero.
    static double Round(double x, int digits, const QString& how) {
        const double scale = std::pow(10.0, digits);
        // Taking 15 significant digits removes the binary tail. 1.005 * 100 is 100.49999999999999
        // in binary, prints as 100.5 and rounds to 101, so ROUND(1.005, 2) is 1.01.
        const double scaled = QString::number(x * scale, 'g', 15).toDouble();
        double r;
        // ROUNDUP goes away from zero, so ROUNDUP(-2.1, 0) is -3; ROUNDDOWN goes toward zero.
        if (how == QLatin1String("ROUNDUP"))
            r = scaled < 0 ? -std::ceil(-scaled) : std::ceil(scaled);
        else if (how == QLatin1String("ROUNDDOWN"))
            r = std::trunc(scaled);
        else
            r = std::round(scaled);
        return r / scale;
    }

    QString formula_;
    std::vector<Token> tokens_;
    // Held by reference, so the reader must outlive the Evaluator.
    const CellReader& read_;
    size_t pos_ = 0;
    bool checking_ = false;
};

} // namespace

// An empty cell is 0 and a truth value is 1 or 0. Text is read by NumberFromText. An error value
// has no number.
std::optional<double> ToNumber(const CellValue& value) {
    switch (value.kind) {
    case CellValue::Kind::Empty:
        return 0.0;
    case CellValue::Kind::Number:
        return value.number;
    case CellValue::Kind::Bool:
        return value.truth ? 1.0 : 0.0;
    case CellValue::Kind::Text:
        return NumberFromText(value.text);
    default:
        return std::nullopt;
    }
}

// Converts R1C1 references relative to the cell at (row, col). R[n] and C[n] are offsets from it,
// Rn and Cn are absolute and gain a $, and a bare R or C means the cell's own row or column. At
// row 10, column 3, =R[-1]C+R2C1 becomes =C9+$A$2.
QString FromR1C1(const QString& formula, int row, int col) {
    // The look-behind and look-ahead stop an R...C inside a longer name, such as ARC1, or one
    // followed by "(" from being converted.
    static const QRegularExpression re(QStringLiteral(
        "(?<![A-Za-z0-9_$.])R(\\[-?[0-9]+\\]|[0-9]+)?C(\\[-?[0-9]+\\]|[0-9]+)?(?![A-Za-z0-9_(.])"));
    QString out;
    int last = 0;
    bool inString = false;
    // Only the parts outside string literals are converted.
    for (int i = 0; i < formula.size();) {
        // A doubled quote inside a literal toggles the state twice and so leaves it unchanged.
        if (formula[i] == u'"') {
            inString = !inString;
            ++i;
            continue;
        }
        if (inString) {
            ++i;
            continue;
        }
        const QRegularExpressionMatch m = re.match(formula, i, QRegularExpression::NormalMatch,
                                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            ++i;
            continue;
        }
        auto part = [](const QString& p, int base, bool& absolute) {
            absolute = false;
            if (p.isEmpty())
                return base;
            if (p.startsWith(u'['))
                return base + p.mid(1, p.size() - 2).toInt();
            absolute = true;
            return p.toInt();
        };
        bool absRow = false, absCol = false;
        const int r = part(m.captured(1), row, absRow);
        const int c = part(m.captured(2), col, absCol);
        // A relative offset that lands outside the sheet, such as R[-1]C from row 1, raises a
        // sheet error.
        if (r < 1 || r > kMaxRows || c < 1 || c > kMaxColumns)
            RaiseSheetError(
                QStringLiteral("The formula %1 refers outside the sheet from %2").arg(formula, A1(row, col)));
        // The text since the last reference is copied unchanged, then the converted reference is
        // added.
        out += formula.mid(last, i - last);
        out += (absCol ? QStringLiteral("$") : QString()) + ColumnLetters(c) +
               (absRow ? QStringLiteral("$") : QString()) + QString::number(r);
        i += m.capturedLength();
        last = i;
    }
    out += formula.mid(last);
    return out;
}

// The default reader is never called, because Check makes every cell read as 0.
void CheckSyntax(const QString& formula) {
    Evaluator(formula, Tokenize(formula), CellReader()).Check();
}

// Moves the row numbers of references to targetSheet when count rows are inserted (count > 0) or
// -count rows are deleted (count < 0) at atRow. References without a sheet prefix belong to
// ownSheet, and sheet names match without case. Columns, dollar signs and all other text are kept.
QString ShiftRows(const QString& formula, const QString& ownSheet, const QString& targetSheet, int atRow,
                  int count) {
    std::vector<Token> tokens = Tokenize(formula);
    // Tokenize skips the leading "=", so it is put back here.
    QString out = QStringLiteral("=");
    bool changed = false;
    for (Token& t : tokens) {
        if (t.type != Tok::Ref) {
            out += formula.mid(t.start, t.length);
            continue;
        }
        const QString sheet = t.sheet.isEmpty() ? ownSheet : t.sheet;
        if (sheet.compare(targetSheet, Qt::CaseInsensitive) != 0) {
            out += formula.mid(t.start, t.length);
            continue;
        }
        int top = std::min(t.a.row, t.b.row);
        int bottom = std::max(t.a.row, t.b.row);
        if (count > 0) {
            // Inserting 2 rows at row 5 turns B5:B10 into B7:B12 and B3:B6 into B3:B8.
            if (top >= atRow)
                top += count;
            if (bottom >= atRow)
                bottom += count;
        } else {
            const int gone = -count;
            const int lastGone = atRow + gone - 1;
            // Deleting rows 5 to 7 (atRow 5, count -3): B5:B7 lies wholly inside and becomes
            // #REF!, prefix included. B3:B6 becomes B3:B4, and B6:B10 becomes B5:B7.
            if (top >= atRow && bottom <= lastGone) {
                out += QStringLiteral("#REF!");
                changed = true;
                continue;
            }
            if (top > lastGone)
                top -= gone;
            else if (top >= atRow)
                top = atRow;
            if (bottom > lastGone)
                bottom -= gone;
            else if (bottom >= atRow)
                bottom = atRow - 1;
        }
        // The shifted rows go back to the corners in their written order, so B10:B5 stays written
        // bottom first.
        const bool aOnTop = t.a.row <= t.b.row;
        (aOnTop ? t.a : t.b).row = top;
        (aOnTop ? t.b : t.a).row = bottom;
        const QString text = RefText(t);
        changed = changed || text != formula.mid(t.start, t.length);
        out += text;
    }
    // When no reference changed, the original string itself is returned.
    return changed ? out : formula;
}

// Tokenizes and evaluates in one call. Syntax errors raise, value errors come back as error
// values, and an empty result reads as 0.
CellValue Evaluate(const QString& formula, const CellReader& read) {
    return Evaluator(formula, Tokenize(formula), read).Run();
}

} // namespace wb::formula
