#include "ui/common/DateBox.h"

#include "runtime/ui/MessageBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy");
constexpr int kLength[3] = {2, 2, 4}; // day, month, year

bool IsSeparator(const QString& text) {
    return text == QLatin1String("/") || text == QLatin1String(".") || text == QLatin1String("-");
}

} // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(kFormat);
    lineEdit()->installEventFilter(this);
    // Before anyone else hears that the entry is finished (a command asks through this signal too).
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { FinishTyping(); });
    connect(this, &QDateEdit::dateChanged, this, &DateBox::DateChanged);
}

void DateBox::DateChanged() {
    // A date set by code, or picked from the calendar, replaces whatever was being typed.
    typing_ = false;
    if (announcing_)
        return;
    // The user types and steps with the focus in the box, or browses its calendar; code sets the date
    // with the focus elsewhere, and a date picked from the calendar has the calendar closing.
    held_ = hasFocus() || CalendarOpen();
    if (!held_) {
        const QScopedValueRollback<bool> saying(announcing_, true);
        emit dateFinished();
    }
}

void DateBox::Announce() {
    if (!held_ || CalendarOpen())
        return;
    held_ = false;
    const QScopedValueRollback<bool> saying(announcing_, true);
    emit dateFinished();
}

bool DateBox::CalendarOpen() const {
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && calendarPopup() && calendarWidget() && popup->isAncestorOf(calendarWidget());
}

bool DateBox::FinishTyping() {
    if (!PutTyping())
        return false;
    Announce();
    return true;
}

bool DateBox::PutTyping() {
    if (!StillTyping())
        return true;
    for (int part = 0; part < 3; ++part)
        CompletePart(part);
    typing_ = false;
    movedOn_ = false;
    const QString typedText = digits_[0] + u'/' + digits_[1] + u'/' + digits_[2];
    const QDate typed(digits_[2].toInt(), digits_[1].toInt(), digits_[0].toInt());
    const bool valid = typed.isValid() && digits_[0].size() == 2 && digits_[1].size() == 2;
    if (valid && typed >= minimumDate() && typed <= maximumDate()) {
        if (typed != date())
            setDate(typed);
        else
            DropTyping();
        return true;
    }
    const QString kept = date().toString(kFormat);
    DropTyping();
    const QString why =
        valid ? QStringLiteral("%1 is outside the dates this box takes, %2 to %3.")
                    .arg(typedText, minimumDate().toString(kFormat), maximumDate().toString(kFormat))
              : QStringLiteral("%1 is not a date.").arg(typedText);
    rt::ui::MsgBox(why + QStringLiteral(" The box keeps ") + kept + u'.', rt::ui::Buttons::OKOnly,
                   rt::ui::Icon::Exclamation, QStringLiteral("Date"));
    return false;
}

bool DateBox::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Tab leaves the box, as it leaves any other; the parts are the arrow keys' and "/"'s.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // The date is said finished as the focus leaves, so that its listeners know where the user
            // went; a date refused keeps the focus.
            if (PutTyping() && !QWidget::focusNextPrevChild(forward))
                Announce();
            key->accept();
            return true;
        }
    } else if (event->type() == QEvent::Wheel && !PutTyping()) {
        return true;
    }
    return QDateEdit::event(event);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lineEdit())
        return QDateEdit::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (mouse && StillTyping()) {
        // The line edit must not move its caret under a half-typed date: a click moves to the part clicked.
        if (type == QEvent::MouseButtonPress) {
            const auto* click = static_cast<QMouseEvent*>(event);
            CompletePart(part_);
            movedOn_ = false;
            MoveTo(PartAt(lineEdit()->cursorPositionAt(click->position().toPoint())));
        }
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        // After the release has placed the caret: the part under it is selected, so digits replace it.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !typing_ && currentSection() != QDateTimeEdit::NoSection)
                setSelectedSection(currentSection());
        });
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        DropTyping();
        lineEdit()->selectAll();
        event->accept();
        return;
    }
    StillTyping();
    const int key = event->key();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!FinishTyping()) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (typing_) {
            DropTyping();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const QLineEdit* text = lineEdit();
        const int from =
            typing_ ? part_
                    : PartAt(text->hasSelectedText() ? text->selectionStart() : text->cursorPosition());
        int to = key == Qt::Key_Home ? 0 : key == Qt::Key_End ? 2 : from + (key == Qt::Key_Left ? -1 : 1);
        to = std::clamp(to, 0, 2);
        if (typing_) {
            CompletePart(part_);
            movedOn_ = false;
            MoveTo(to);
        } else {
            setSelectedSection(sectionAt(to));
        }
        event->accept();
        return;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (!typing_)
            StartTyping();
        Backspace();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!PutTyping()) {
            event->accept();
            return;
        }
        break;
    default: {
        const QString text = event->text();
        if (command || text.isEmpty())
            break;
        if (text.size() == 1 && text[0].isDigit()) {
            if (!typing_)
                StartTyping();
            TypeDigit(text[0]);
        } else if (IsSeparator(text)) {
            // A part filled by its last digit has already moved on: the "/" typed after it is done.
            if (!typing_)
                StartTyping();
            if (movedOn_) {
                movedOn_ = false;
            } else {
                CompletePart(part_);
                MoveTo(std::min(part_ + 1, 2));
            }
        } // any other character has no place in a date
        event->accept();
        return;
    }
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::PopupFocusReason) {
        // The calendar closes; the date it leaves counts once it has gone.
        QMetaObject::invokeMethod(
            this, [this] { Announce(); }, Qt::QueuedConnection);
    }
    QDateEdit::focusInEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    FinishTyping();
    QDateEdit::focusOutEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    // The calendar's button: the date typed is finished before the calendar shows one.
    if (!PutTyping()) {
        event->accept();
        return;
    }
    QDateEdit::mousePressEvent(event);
}

void DateBox::StartTyping() {
    const QDate shown = date();
    digits_ = {shown.toString(QStringLiteral("dd")), shown.toString(QStringLiteral("MM")),
               shown.toString(QStringLiteral("yyyy"))};
    fresh_ = {true, true, true};
    const QLineEdit* text = lineEdit();
    const bool whole = text->hasSelectedText() && text->selectedText() == text->text();
    part_ = whole ? 0 : PartAt(text->hasSelectedText() ? text->selectionStart() : text->cursorPosition());
    movedOn_ = false;
    typing_ = true;
}

void DateBox::TypeDigit(QChar digit) {
    movedOn_ = false;
    QString& typed = digits_[part_];
    if (fresh_[part_]) {
        typed.clear();
        fresh_[part_] = false;
    }
    if (typed.size() >= kLength[part_]) {
        rt::ui::Beep(); // a full year takes no more
        return;
    }
    typed += digit;
    // No day starts with 4 or more, no month with 2 or more: such a digit fills its part.
    const bool full =
        typed.size() == kLength[part_] || (part_ == 0 && digit > u'3') || (part_ == 1 && digit > u'1');
    if (full && part_ < 2) {
        CompletePart(part_);
        MoveTo(part_ + 1);
        movedOn_ = true;
        return;
    }
    Show();
}

void DateBox::Backspace() {
    movedOn_ = false;
    QString& typed = digits_[part_];
    if (fresh_[part_]) {
        typed.clear();
        fresh_[part_] = false;
    } else if (!typed.isEmpty()) {
        typed.chop(1);
    } else if (part_ > 0) {
        --part_;
        fresh_[part_] = false;
        digits_[part_].chop(1);
    }
    Show();
}

void DateBox::CompletePart(int part) {
    QString& typed = digits_[part];
    if (typed.isEmpty())
        return;
    if (part < 2) {
        typed = typed.rightJustified(2, u'0');
    } else if (typed.size() <= 2) {
        // Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
        const int year = typed.toInt();
        typed = QString::number(year + (year < 30 ? 2000 : 1900));
    }
}

void DateBox::MoveTo(int part) {
    part_ = part;
    fresh_[part] = true;
    Show();
}

// The line edit is written with its signals blocked and without its validator: the spin box would read, and
// put right, a half-typed date at every change of the text or of the cursor.
void DateBox::Show() {
    QLineEdit* text = lineEdit();
    const QSignalBlocker quiet(text);
    shownText_ = digits_[0] + u'/' + digits_[1] + u'/' + digits_[2];
    const QValidator* validator = text->validator();
    text->setValidator(nullptr);
    text->setText(shownText_);
    text->setValidator(validator);
    if (fresh_[part_]) {
        SelectPart(part_);
    } else {
        int end = 0;
        for (int part = 0; part <= part_; ++part)
            end += static_cast<int>(digits_[part].size()) + (part ? 1 : 0);
        text->setCursorPosition(end);
    }
}

void DateBox::SelectPart(int part) {
    QLineEdit* text = lineEdit();
    const QSignalBlocker quiet(text);
    const QString shown = text->text();
    int start = 0;
    for (int i = 0; i < part; ++i)
        start = static_cast<int>(shown.indexOf(u'/', start)) + 1;
    int end = static_cast<int>(shown.indexOf(u'/', start));
    if (end < 0)
        end = static_cast<int>(shown.size());
    text->setSelection(start, end - start);
}

int DateBox::PartAt(int position) const {
    return std::min(2, static_cast<int>(lineEdit()->text().left(position).count(u'/')));
}

bool DateBox::StillTyping() {
    // A date set by code (its signals blocked or not) shows itself in place of what was typed.
    if (typing_ && lineEdit()->text() != shownText_) {
        typing_ = false;
        movedOn_ = false;
    }
    return typing_;
}

void DateBox::DropTyping() {
    typing_ = false;
    movedOn_ = false;
    // The same date set again is shown again, through the spin box, so that it knows its text once more.
    setDate(date());
}

} // namespace ui
