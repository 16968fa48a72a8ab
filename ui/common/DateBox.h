#pragma once

// The program's date box (dd/mm/yyyy), typed as a user expects of any date box. Tab and Shift+Tab leave
// it as they leave any box; Left, Right and "/" move between its parts. A click on a part, or the arrival
// of the focus, selects the part, so digits replace it; Ctrl+A selects the whole date, and typing then
// replaces it part by part. What is typed is held as typed (31/04 is not turned into 30/04) until it is
// finished: on Enter, as the focus leaves or when a command asks (editingFinished). A date that cannot
// be, or lies outside the box's range, is then refused with a box and the date before it comes back;
// nothing is ever adjusted in silence. Only a finished date changes date().
//
// dateChanged follows date(), a day stepped with the keys or browsed in the calendar too. dateFinished is
// the box's word that a date counts: at once for a date set by code; for the user's, once finished as
// above (or, from the calendar, as it closes), because the dates passed on the way are dates nobody meant.
// A date finished by Tab or a click elsewhere is said once the focus has gone, so a listener can tell
// where the user went (QApplication::focusWidget()).

#include <QDateEdit>

#include <array>

namespace ui {

class DateBox : public QDateEdit {
    Q_OBJECT

public:
    explicit DateBox(QWidget* parent = nullptr);

    // Puts the date being typed into the box, and says dateFinished for a date of the user's not yet
    // said. False when it was refused (and said so).
    bool FinishTyping();
    bool Typing() const { return typing_; }

signals:
    void dateFinished();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Puts the date being typed into the box without saying it finished: a step of the keys or the
    // calendar comes next. False when it was refused.
    bool PutTyping();
    void StartTyping();
    void TypeDigit(QChar digit);
    void Backspace();
    // Pads the part in hand; false for a part left empty.
    void CompletePart(int part);
    void MoveTo(int part);
    void Show();
    void SelectPart(int part);
    int PartAt(int position) const;
    void DropTyping();
    void DateChanged();
    // Says dateFinished for the user's date held back, unless the calendar is still open.
    void Announce();
    bool CalendarOpen() const;
    // False once a date set by code has taken the place of what was being typed.
    bool StillTyping();

    bool typing_ = false;
    int part_ = 0;                  // the part in hand: day, month, year
    std::array<QString, 3> digits_; // each part as typed
    std::array<bool, 3> fresh_{};   // the next digit replaces the part
    bool movedOn_ = false;          // the last digit filled its part and moved on: a "/" now is done
    QString shownText_;             // what the box shows of the typing
    bool held_ = false;             // a date of the user's not yet said finished
    bool announcing_ = false;       // a listener's own correction of the date is no new date
};

} // namespace ui
