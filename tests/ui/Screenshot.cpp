/*
 * Saves window pictures on request and checks that each control a user reads is shown whole.
 * CutOffControls walks the window's visible descendants. It skips those that show no text and the
 * line edits inside combo or spin boxes. For each remaining control it asks CuttingParent whether
 * an ancestor up to the window clips it, and TextWidth whether its text fits. Every failure
 * becomes one line naming the control through Describe. A window in which no control was checked
 * yields a fault of its own.
 */
#include "tests/ui/Screenshot.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QToolButton>

namespace test_support {

// Does nothing unless TORVANE_SHOTS is set and non-empty; the folder is created when missing.
void Screenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TORVANE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

namespace {

// The object name comes first; an unnamed label or button is named by its quoted caption, anything
// else by its class name, so an unnamed line edit reads as QLineEdit.
QString Describe(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (const auto* label = qobject_cast<const QLabel*>(w))
            name = u'"' + label->text() + u'"';
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            name = u'"' + button->text() + u'"';
        else
            name = QString::fromLatin1(w->metaObject()->className());
    }
    return name;
}

// The parent whose edge cuts the control off, or null when it lies whole inside all of them.
const QWidget* CuttingParent(const QWidget* control, const QWidget* window) {
    // The control's rectangle is mapped into each ancestor in turn and the nearest one that clips
    // it is reported: a box at x 150 and 120 wide reaches 270 in a 200-wide frame, so the frame is
    // named. The walk stops at the window, whatever lies above it.
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        const QRect inParent(control->mapTo(p, QPoint(0, 0)), control->size());
        if (!p->rect().contains(inParent))
            return p;
        if (p == window)
            break;
    }
    return nullptr;
}

// Width the control's text needs against the width it has; {0, 0} when it shows no plain text to check.
std::pair<int, int> TextWidth(QWidget* c) {
    const QFontMetrics fm = c->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(c)) {
        // Word-wrapped and rich text lay out differently from plain metrics, so they are not
        // measured.
        if (label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
            return {0, 0};
        // Each line of the caption, as wide as its widest line.
        const int margins =
            2 * label->margin() + label->contentsMargins().left() + label->contentsMargins().right();
        // The mnemonic flag keeps a lone & from being counted as a character.
        return {fm.size(Qt::TextShowMnemonic, label->text()).width() + margins, label->width()};
    }
    if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
        // Caption and indicator as the style lays them out.
        return {c->sizeHint().width(), c->width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(c)) {
        if (button->text().isEmpty())
            return {0, 0};
        QString caption = button->text();
        // The & only marks the mnemonic and is not drawn, so it is dropped before measuring.
        caption.remove(u'&');
        return {fm.horizontalAdvance(caption) + 4, button->width()};
    }
    if (auto* edit = qobject_cast<QLineEdit*>(c)) {
        // Password-style echo shows other characters than the text, so such edits are not
        // measured.
        if (edit->text().isEmpty() || edit->echoMode() != QLineEdit::Normal)
            return {0, 0};
        // The frame width counts once on each side.
        const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QMargins m = edit->textMargins();
        // A line edit keeps 2 pixels clear on each side of its text.
        return {fm.horizontalAdvance(edit->text()) + 2 * frame + m.left() + m.right() + 4, edit->width()};
    }
    if (auto* combo = qobject_cast<QComboBox*>(c)) {
        if (combo->currentText().isEmpty())
            return {0, 0};
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        // The style's edit field leaves out the drop-down arrow, so the text is compared against
        // the room it really has.
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        return {fm.horizontalAdvance(combo->currentText()), field.width()};
    }
    return {0, 0};
}

} // namespace

QStringList CutOffControls(QWidget& window) {
    QStringList faults;
    int checked = 0;
    // findChildren searches the whole tree, so controls inside frames are checked too.
    for (QWidget* c : window.findChildren<QWidget*>()) {
        // Controls hidden themselves or under a hidden parent are not in the picture and are
        // skipped.
        if (!c->isVisibleTo(&window))
            continue;
        const bool read = qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
                          qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                          qobject_cast<QAbstractSpinBox*>(c);
        // The line edit inside a combo box or date box is checked as that box.
        if (!read || qobject_cast<QComboBox*>(c->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(c->parentWidget()))
            continue;
        // Counted whether or not it shows a fault, since the count only proves that something was
        // checked.
        ++checked;
        if (const QWidget* p = CuttingParent(c, &window))
            faults << Describe(c) + QStringLiteral(" is cut off by ") + Describe(p);
        // A control that returns {0, 0} can never fault here, since 0 is not more than 0.
        const auto [needed, has] = TextWidth(c);
        if (needed > has)
            faults << Describe(c) +
                          QStringLiteral(" needs %1 pixels for its text and has %2").arg(needed).arg(has);
    }
    // Without this a window showing nothing would pass as whole.
    if (checked == 0)
        faults << QStringLiteral("no control of ") + Describe(&window) + QStringLiteral(" is shown");
    return faults;
}

} // namespace test_support
