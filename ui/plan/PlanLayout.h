#pragma once

// Small makers for the plan windows' controls, placed in twips (15 twips to a pixel) or put in a grid.

#include "ui/common/Twips.h"
#include "ui/plan/frmVehicle.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QGridLayout;

namespace ui::layout {

using ui::Px;
// Frames on a tab are given from the top of the tab control; the page starts below the tab strip.
constexpr int kTabStripTwips = 345;

void Place(QWidget* w, int left, int top, int width, int height);
// Frame on a tab page, bold caption, placed from the top of the tab control.
QGroupBox* TabFrame(QWidget* page, const QString& name, const QString& caption, int left, int top, int width,
                    int height);
// A grid inside a frame, for frames whose inner places are free.
QGridLayout* Grid(QWidget* frame);
// Puts the cells of one row into the grid from column 0; a null cell leaves its column empty.
void Row(QGridLayout* grid, int row, std::initializer_list<QWidget*> cells);

QLineEdit* Box(QWidget* parent, const QString& name, int maxLength = 0, bool rightAligned = false,
               const QString& text = QString());
// A box the user cannot type into, with a grey background.
QLineEdit* LockedBox(QWidget* parent, const QString& name, int maxLength = 0, bool rightAligned = false);
QLabel* Label(QWidget* parent, const QString& text, const QString& name = QString());
QLabel* BoldLabel(QWidget* parent, const QString& text, const QString& name = QString());
QLabel* Star(QWidget* parent); // the red "*" of a mandatory figure
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);
QPushButton* InfoButton(QWidget* parent, const QString& name, const QString& tip); // "i"
QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* Option(QWidget* parent, const QString& name, const QString& caption);
// A Yes/No pair in a borderless frame of its own ("Yes" left, "No" right); the frame is returned.
QWidget* Pair(QWidget* parent, OptionPair& pair, const QString& name, const QString& frameName = QString(),
              const QString& yes = QStringLiteral("Yes"), const QString& no = QStringLiteral("No"));
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items);
QDateEdit* DatePicker(QWidget* parent, const QString& name);
// Text in a colour of its own (through the palette: a style sheet would cut the control off from the
// window's font).
void TextColour(QWidget* w, const QColor& colour);
// Asks for a bold face, or another size, when the window's font is handed out (ApplyFonts).
void MarkFont(QWidget* w, bool bold, qreal pointSize = 0);
// Gives every control under window the base font, bold where marked and for frame captions. Each control
// gets its font explicitly, so a frame's bold caption does not pass on to what the frame holds.
void ApplyFonts(QWidget* window, const QFont& base);
// A row of widgets side by side, for one grid cell.
QWidget* Beside(QWidget* parent, std::initializer_list<QWidget*> widgets);
// Tab goes through the controls in the order given, each after the one before.
void TabOrder(std::initializer_list<QWidget*> controls);

} // namespace ui::layout
