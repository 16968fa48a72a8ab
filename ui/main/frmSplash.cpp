/*
 * Shows the start-up splash as one shared window, held by a guarded pointer so that Loaded returns
 * null once it is gone. Loading fits the window to its picture and starts the tick timer; showing
 * centres it and runs the activation, which makes the plan object once per window. Each tick opens
 * the main window once start-up has completed, and a left click on the picture opens it at once.
 * Unload stops the timer, hides the window and deletes it later.
 */
#include "ui/main/frmSplash.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "model/modMain_Plan.h"
#include "ui/common/FormHelpers.h"
#include "ui/main/MainWindowAccess.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kDesignInterval = 8000;

QPointer<frmSplash>& Instance() {
    // QPointer clears itself when the window is deleted, so Load builds a new one after an Unload.
    static QPointer<frmSplash> instance;
    return instance;
}

int& Interval() {
    // Held outside any instance: the constructor copies it into the timer, so a change takes
    // effect only for windows loaded afterwards.
    static int interval = kDesignInterval;
    return interval;
}

} // namespace

frmSplash& frmSplash::Load() {
    if (!Instance()) {
        Instance() = new frmSplash();
        Instance()->Form_Load();
    }
    return *Instance();
}

frmSplash* frmSplash::Loaded() {
    return Instance().data();
}

void frmSplash::Unload() {
    frmSplash* splash = Instance().data();
    if (!splash)
        return;
    // Cleared first so that Loaded reports nothing at once, and the stopped timer cannot tick
    // again before the deferred delete.
    Instance().clear();
    splash->Timer1->stop();
    splash->hide();
    // The unload may come from inside the splash's own click or tick.
    splash->deleteLater();
}

void frmSplash::SetTimerInterval(int milliseconds) {
    // Any value of zero or below restores the 8000 ms default; for example, -5 gives 8000.
    Interval() = milliseconds > 0 ? milliseconds : kDesignInterval;
}

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // Closing does not delete the window; its lifetime runs only through Unload.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(ui::Px(5985), ui::Px(4230));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, ui::Px(5985), ui::Px(4245));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.png")));
    // A QLabel has no click signal, so the window watches the label's mouse events through
    // eventFilter.
    Picture1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Interval());
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::Form_Load() {
    StandardFunctions::FitFormToPicture(*this, *Picture1);
    // The timer starts at load, before the window is shown.
    Timer1->start();
}

void frmSplash::ShowSplash() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    Form_Activate();
}

void frmSplash::Form_Activate() {
    try {
        // One plan object for the whole start: later activations (after a box over the splash) keep it.
        if (!planMade_) {
            // Set before the call, so a failed creation is reported once and not retried on later
            // activations.
            planMade_ = true;
            modMain::CreatePlanObject();
        }
        if (!Timer1->isActive())
            Timer1->start();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::SplashActivate));
    }
}

void frmSplash::Picture1_Click() {
    ui::ShowMainWindow();
}

void frmSplash::Timer1_Timer() {
    try {
        // Ticks do nothing until start-up has completed; the timer keeps running meanwhile.
        if (gStartupComplete)
            ui::ShowMainWindow();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::SplashTimer));
    }
}

bool frmSplash::event(QEvent* e) {
    // Activation can also run straight from ShowSplash, so it may run twice; planMade_ keeps that
    // to one plan object.
    if (e->type() == QEvent::WindowActivate && isVisible())
        Form_Activate();
    return QWidget::event(e);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Picture1 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        Picture1->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
        Picture1_Click();
        // The click is consumed, so the label sees no release.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
