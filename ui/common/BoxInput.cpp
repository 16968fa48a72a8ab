#include "ui/common/BoxInput.h"

#include "runtime/num/Parse.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace ui {

namespace {

// Text the program sets (the box not modified by the user) always passes: refused, it would leave the box
// without a valid state to return to, and from then on every key would be taken. A user's edit passes
// when it leaves the text within the limit, or no longer than it was, so a longer text can be shortened.
class TypedLength : public QValidator {
public:
    TypedLength(int limit, QLineEdit* box)
        : QValidator(box), box_(box), limit_(limit), before_(static_cast<int>(box->text().size())) {
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { before_ = static_cast<int>(text.size()); });
    }
    State validate(QString& input, int&) const override {
        if (!box_->isModified())
            return Acceptable;
        return input.size() <= limit_ || input.size() <= before_ ? Acceptable : Invalid;
    }
    int Limit() const { return limit_; }

private:
    QLineEdit* box_; // the parent
    int limit_;
    int before_; // the length before the edit under validation
};

const char* const kWholeOnly = "takesWholeNumbersOnly";

bool NumberSoFar(const QString& text, bool allowNegative) {
    if (text.isEmpty() || (allowNegative && text == QLatin1String("-")))
        return true;
    if (!allowNegative && text.contains(QLatin1Char('-')))
        return false;
    return rt::IsNumeric(text);
}

class NumberKeys : public QObject {
public:
    NumberKeys(QLineEdit* box, bool allowNegative) : QObject(box), box_(box), allowNegative_(allowNegative) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() || box_->isReadOnly() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false; // editing and moving keys, Enter, Tab, shortcuts
        QString after = box_->text();
        if (box_->hasSelectedText())
            after.replace(box_->selectionStart(), box_->selectedText().size(), typed);
        else
            after.insert(box_->cursorPosition(), typed);
        if (box_->property(kWholeOnly).toBool() && after.contains(QLatin1Char('.')))
            return true;
        return !NumberSoFar(after, allowNegative_);
    }

private:
    QLineEdit* box_;
    bool allowNegative_;
};

} // namespace

void LimitTyping(QLineEdit* box, int length) {
    // QLineEdit's own maximum length would cut what the program sets as well.
    box->setMaxLength(32767);
    if (const auto* before = dynamic_cast<const TypedLength*>(box->validator()))
        delete before;
    box->setValidator(length > 0 ? new TypedLength(length, box) : nullptr);
}

int TypingLimit(const QLineEdit* box) {
    const auto* limit = dynamic_cast<const TypedLength*>(box->validator());
    return limit ? limit->Limit() : 0;
}

void TakeNumbersOnly(QLineEdit* box, bool allowNegative) {
    static const char* const kTaken = "takesNumbersOnly";
    if (box->property(kTaken).toBool())
        return;
    box->setProperty(kTaken, true);
    new NumberKeys(box, allowNegative);
}

void TakeWholeNumbersOnly(QLineEdit* box) {
    TakeNumbersOnly(box, false);
    box->setProperty(kWholeOnly, true);
}

} // namespace ui
