#include "ui/main/info/InfoWindow.h"

#include <QGuiApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace info {

namespace {
QHash<QString, QPointer<QWidget>>& Registry() {
    static QHash<QString, QPointer<QWidget>> windows;
    return windows;
}
} // namespace

QWidget* LoadedWindow(const QString& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->data();
}

void RegisterWindow(QWidget& window) {
    Registry().insert(window.objectName(), QPointer<QWidget>(&window));
}

void ForgetWindow(const QWidget& window) {
    auto it = Registry().find(window.objectName());
    if (it != Registry().end() && it->data() == &window)
        Registry().erase(it);
}

void UnloadAllWindows() {
    const auto windows = Registry().values();
    Registry().clear();
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            delete frame;
        else
            delete w.data();
    }
}

InfoWindow::InfoWindow(const char* name, const QString& caption, int widthTwips, int heightTwips,
                       Border border, Placement placement)
    : placement_(placement) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    if (border == Border::Fixed) {
        setFixedSize(Px(widthTwips), Px(heightTwips));
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    } else {
        resize(Px(widthTwips), Px(heightTwips));
    }
}

QPushButton* InfoWindow::MakeOkButton(const char* name, const QString& caption, bool hideOnly) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    if (hideOnly)
        connect(button, &QPushButton::clicked, this, &QWidget::hide);
    else
        connect(button, &QPushButton::clicked, this, &InfoWindow::Unload);
    return button;
}

void InfoWindow::Unload() {
    ForgetWindow(*this);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->hide();
        frame->deleteLater();
        return;
    }
    hide();
    deleteLater();
}

void InfoWindow::reject() {
    Unload();
}

void InfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placement_ != Placement::CentreScreen || placed_ || !isWindow())
        return;
    placed_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace info
