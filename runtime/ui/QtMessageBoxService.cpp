#include "runtime/ui/QtMessageBoxService.h"

#include "runtime/ui/TitleWidth.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace rt::ui {

namespace {

QMessageBox::StandardButton ToStandard(Answer a) {
    switch (a) {
    case Answer::OK:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Answer QtMessageBoxService::Show(const MessageBoxRequest& request) {
    QMessageBox box(ToQtIcon(request.icon), request.title, request.prompt, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<Answer> answers = AnswersOf(request.buttons);
    for (Answer a : answers)
        box.addButton(ToStandard(a));
    box.setDefaultButton(ToStandard(DefaultAnswer(request)));
    // A short prompt makes a narrow box whose title the window manager would cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(TitleWidth(request.title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    // Closing the box with Esc or its close button commits to nothing: Cancel, No or Ignore, whichever
    // the box has (left to Qt, Abort would be Escape's answer).
    box.setEscapeButton(ToStandard(PassiveAnswer(request.buttons)));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (Answer a : answers)
        if (clicked && box.standardButton(clicked) == ToStandard(a))
            return a;
    return PassiveAnswer(request.buttons);
}

void QtMessageBoxService::Beep() {
    QApplication::beep();
}

} // namespace rt::ui
