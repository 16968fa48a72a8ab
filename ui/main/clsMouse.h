#pragma once

#include <cstdint>

class QWidget;

// The cursor and mouse buttons in one object. Positions are pixels in screen coordinates unless a member
// says otherwise. The desktop offers no portable way to confine the cursor, swap the buttons or ask the
// mouse's system facts: confining leaves the cursor free, swapping does nothing, and the mouse reads as
// present, unswapped, with three buttons.
class clsMouse {
public:
    void ButtonsSwap();
    void ButtonsUnswap();
    bool ButtonsSwapped() const;

    // Get: the cursor's x in the main window's client coordinates (91 when it is not loaded). Let: moves
    // the cursor to that screen x, keeping its screen y.
    int32_t CurrentX() const;
    void setCurrentX(int32_t x);
    // Get: the cursor's y in the client coordinates of the active window (91 when none is active). Let:
    // moves the cursor to that screen y, keeping its screen x.
    int32_t CurrentY() const;
    void setCurrentY(int32_t y);

    // The cursor's display count: shown while it is 0 or more.
    bool Visible() const;
    void setVisible(bool value);

    bool IsPresent() const;
    int32_t ButtonCount() const;
    bool ButtonDownLeft() const;
    bool ButtonDownMiddle() const;
    bool ButtonDownRight() const;

    void Move(int32_t X, int32_t Y);
    // Moves the cursor to the centre of the control's screen rectangle; no control, nothing happens.
    void ClipToControl(QWidget* control);
    // Moves the cursor to the centre of Left, Top to Left + Width, Top + Height (6 when that does not fit
    // in 32 bits); the centre's halves go to the even number.
    void ClipToRectangle(int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    // Gives the application's mouse pointer back its default shape.
    void Reset();
    // The native handle of the window under the cursor, 0 when there is none.
    int32_t IsOver() const;
};
