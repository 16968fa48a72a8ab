/*
 * Makes and styles the plan windows' controls, with sizes given in twips and converted to pixels
 * by Px. Each maker names the control, sets its parent and fixes the shared 315-twip height where
 * it applies. Fonts are not set while controls are built: MarkFont only tags a control with
 * properties. ApplyFonts later walks every child of the window and gives each one an explicit font
 * from those tags, so it must run after the controls exist.
 */
#include "ui/plan/PlanLayout.h"

#include "ui/common/BoxInput.h"
#include "ui/common/DateBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui::layout {

// Every value goes through Px; at 15 twips to a pixel, (150, 300, 1500, 315) places the widget at
// 10, 20 with a size of 100 by 21.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// The top is given from the tab control, so the strip's 345 twips are taken off: a top of 600
// lands at 255 twips on the page. The caption turns bold in ApplyFonts because the frame is a
// QGroupBox.
QGroupBox* TabFrame(QWidget* page, const QString& name, const QString& caption, int left, int top, int width,
                    int height) {
    auto* frame = new QGroupBox(caption, page);
    frame->setObjectName(name);
    Place(frame, left, top - kTabStripTwips, width, height);
    return frame;
}

// Margins and spacing here are in pixels, not twips.
QGridLayout* Grid(QWidget* frame) {
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    return grid;
}

// A null cell still advances the column, so later cells keep their places.
void Row(QGridLayout* grid, int row, std::initializer_list<QWidget*> cells) {
    int column = 0;
    for (QWidget* cell : cells) {
        if (cell)
            grid->addWidget(cell, row, column);
        ++column;
    }
}

// A maxLength of 0 or less leaves typing unlimited; every box is 315 twips high.
QLineEdit* Box(QWidget* parent, const QString& name, int maxLength, bool rightAligned, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    if (maxLength > 0)
        ui::LimitTyping(box, maxLength);
    if (rightAligned)
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFixedHeight(Px(315));
    return box;
}

// The read-only state and the grey Base colour go together; the palette keeps the window's font,
// unlike a style sheet.
QLineEdit* LockedBox(QWidget* parent, const QString& name, int maxLength, bool rightAligned) {
    QLineEdit* box = Box(parent, name, maxLength, rightAligned);
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    box->setPalette(p);
    return box;
}

// Plain text keeps a caption containing markup from being shown as rich text.
QLabel* Label(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLabel* BoldLabel(QWidget* parent, const QString& text, const QString& name) {
    QLabel* label = Label(parent, text, name);
    MarkFont(label, true);
    return label;
}

QLabel* Star(QWidget* parent) {
    QLabel* star = Label(parent, QStringLiteral("*"));
    TextColour(star, Qt::red);
    MarkFont(star, true);
    return star;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedHeight(Px(315));
    return button;
}

// The button is fixed at 350 twips wide and bold through MarkFont.
QPushButton* InfoButton(QWidget* parent, const QString& name, const QString& tip) {
    QPushButton* button = Button(parent, name, QStringLiteral("i"));
    button->setToolTip(tip);
    MarkFont(button, true);
    button->setFixedWidth(Px(350));
    // Enter in a dialog's box must not open a note.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

QRadioButton* Option(QWidget* parent, const QString& name, const QString& caption) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

// pair[1] is "Yes" and pair[0] is "No", named name(1) and name(0). As the frame's only radio
// buttons, they exclude each other under Qt's default auto-exclusivity. Yes is added first, so it
// sits on the left.
QWidget* Pair(QWidget* parent, OptionPair& pair, const QString& name, const QString& frameName,
              const QString& yes, const QString& no) {
    auto* frame = new QWidget(parent);
    if (!frameName.isEmpty())
        frame->setObjectName(frameName);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    pair[1] = Option(frame, name + QStringLiteral("(1)"), yes);
    pair[0] = Option(frame, name + QStringLiteral("(0)"), no);
    row->addWidget(pair[1]);
    row->addWidget(pair[0]);
    row->addStretch();
    return frame;
}

// Editable, but typed text is never added as an item; index -1 starts the box empty.
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setFixedHeight(Px(315));
    return combo;
}

// Dates before 1 January 1900 cannot be chosen.
QDateEdit* DatePicker(QWidget* parent, const QString& name) {
    auto* picker = new ui::DateBox(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setMinimumDate(QDate(1900, 1, 1));
    picker->setFixedHeight(Px(315));
    return picker;
}

void TextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// A pointSize of 0 leaves any size tagged earlier in place.
void MarkFont(QWidget* w, bool bold, qreal pointSize) {
    w->setProperty("planFontBold", bold);
    if (pointSize > 0)
        w->setProperty("planFontPoints", pointSize);
}

void ApplyFonts(QWidget* window, const QFont& base) {
    // Both weights set explicitly: a weight left unset would follow the (bold) frame around the control.
    QFont normal = base, bold = base;
    normal.setBold(false);
    bold.setBold(true);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Marked controls and every frame get the bold font; all others get the explicitly
        // non-bold one.
        QFont f = w->property("planFontBold").toBool() || qobject_cast<QGroupBox*>(w) ? bold : normal;
        if (const qreal points = w->property("planFontPoints").toReal(); points > 0)
            f.setPointSizeF(points);
        w->setFont(f);
    }
}

// Unlike Row, a null widget here leaves no gap.
QWidget* Beside(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QWidget* w : widgets)
        if (w)
            row->addWidget(w);
    return holder;
}

// Each control follows the one before it, e.g. {a, b, c} gives a then b then c.
void TabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* before = nullptr;
    for (QWidget* control : controls) {
        if (before)
            QWidget::setTabOrder(before, control);
        before = control;
    }
}

} // namespace ui::layout
