#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The splash window of start-up: makes the plan object at its first activation and opens the main window
// at the first timer tick after start-up has completed, or at once on a click on its picture. The main
// window's load unloads it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    static frmSplash& Load();   // loads it when it is not loaded
    static frmSplash* Loaded(); // nullptr when not loaded
    static void Unload();       // hides it, stops its timer and releases it

    // The tick interval of windows loaded from now on (8000 ms unless changed; 0 restores it). Only the
    // program's own start-up test shortens it.
    static void SetTimerInterval(int milliseconds);

    // Shows it modeless, centred; its activation has run when this returns.
    void ShowSplash();

    QLabel* Picture1 = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void Form_Activate();
    void Picture1_Click();
    void Timer1_Timer();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    frmSplash();
    void Form_Load();
    bool planMade_ = false;
};
