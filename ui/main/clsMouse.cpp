#include "ui/main/clsMouse.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/num/Rounding.h"
#include "ui/main/MainWindowAccess.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace {

// The cursor's display count, as the system keeps it: hidden while below 0.
int& DisplayCount() {
    static int count = 0;
    return count;
}

bool& BlankPushed() {
    static bool pushed = false;
    return pushed;
}

// Shows or hides the cursor one step and gives the new count.
int ShowCursorStep(bool show) {
    int& count = DisplayCount();
    count += show ? 1 : -1;
    const bool hidden = count < 0;
    if (hidden && !BlankPushed()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        BlankPushed() = true;
    } else if (!hidden && BlankPushed()) {
        QGuiApplication::restoreOverrideCursor();
        BlankPushed() = false;
    }
    return count;
}

int32_t CentreOf(int32_t low, int32_t extent) {
    const long long high = static_cast<long long>(low) + extent;
    rt::CheckedInt32(high);
    return rt::CLng(low + (static_cast<double>(high) - low) / 2.0);
}

} // namespace

void clsMouse::ButtonsSwap() {}
void clsMouse::ButtonsUnswap() {}
bool clsMouse::ButtonsSwapped() const {
    return false;
}

int32_t clsMouse::CurrentX() const {
    QWidget* main = ui::MainWindowWidget();
    if (!main)
        rt::Raise(rt::errObjectNotSet);
    return main->mapFromGlobal(QCursor::pos()).x();
}

void clsMouse::setCurrentX(int32_t x) {
    QCursor::setPos(x, QCursor::pos().y());
}

int32_t clsMouse::CurrentY() const {
    QWidget* active = QApplication::activeWindow();
    if (!active)
        rt::Raise(rt::errObjectNotSet);
    return active->mapFromGlobal(QCursor::pos()).y();
}

void clsMouse::setCurrentY(int32_t y) {
    QCursor::setPos(QCursor::pos().x(), y);
}

bool clsMouse::Visible() const {
    const int shown = ShowCursorStep(true);
    ShowCursorStep(false);
    return shown != 0;
}

void clsMouse::setVisible(bool value) {
    if (value)
        while (ShowCursorStep(true) < 1) {
        }
    else
        while (ShowCursorStep(false) >= 0) {
        }
}

bool clsMouse::IsPresent() const {
    return true;
}

int32_t clsMouse::ButtonCount() const {
    return 3;
}

bool clsMouse::ButtonDownLeft() const {
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool clsMouse::ButtonDownMiddle() const {
    return QGuiApplication::mouseButtons().testFlag(Qt::MiddleButton);
}

bool clsMouse::ButtonDownRight() const {
    return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
}

void clsMouse::Move(int32_t X, int32_t Y) {
    QCursor::setPos(X, Y);
}

void clsMouse::ClipToControl(QWidget* control) {
    if (!control)
        return;
    const QRect r(control->mapToGlobal(QPoint(0, 0)), control->size());
    try {
        ClipToRectangle(r.x(), r.y(), r.width(), r.height());
    } catch (const rt::RuntimeError&) {
    }
}

void clsMouse::ClipToRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
    const int32_t x = CentreOf(Left, Width);
    const int32_t y = CentreOf(Top, Height);
    QCursor::setPos(x, y);
}

void clsMouse::Reset() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    // A hidden cursor stays hidden: only the pointer's shape goes back to the default.
    BlankPushed() = false;
    if (DisplayCount() < 0) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        BlankPushed() = true;
    }
}

int32_t clsMouse::IsOver() const {
    QWidget* w = QApplication::widgetAt(QCursor::pos());
    return w ? static_cast<int32_t>(w->effectiveWinId()) : 0;
}
