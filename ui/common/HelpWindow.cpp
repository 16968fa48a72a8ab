#include "ui/common/HelpWindow.h"

#include "runtime/app/AppInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ui {

HelpWindow& HelpWindow::Instance() {
    // Made again should it have been deleted.
    static QPointer<HelpWindow> window;
    if (!window)
        window = new HelpWindow();
    return *window;
}

HelpWindow::HelpWindow() : browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Torvane Help"));
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName(QStringLiteral("Browser"));
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 620);
}

void HelpWindow::ShowTopic(int topic) {
    topic_ = topic;
    // A modal dialog blocks every window but its own: the page its Help button opens must be one of them,
    // or it could be neither read nor closed until the dialog goes.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal != this ? modal : nullptr;
    if (parentWidget() != owner) {
        const QPoint at = pos();
        setParent(owner, Qt::Window);
        move(at);
    }
    const QString page = rt::AppPath() + QStringLiteral("/Help/%1.html").arg(topic);
    if (QFileInfo(page).isFile()) {
        browser_->setSource(QUrl::fromLocalFile(page));
    } else {
        browser_->setSource(QUrl());
        browser_->setHtml(QStringLiteral("<p>There is no help page for topic %1.</p>").arg(topic));
    }
    PlaceFirstTime();
    show();
    raise();
    activateWindow();
}

// Beside the program's window, not over its menu bar at the screen's top-left corner.
void HelpWindow::PlaceFirstTime() {
    if (placed_)
        return;
    placed_ = true;
    const QWidget* beside = QApplication::activeWindow();
    const QScreen* screen = beside ? beside->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    constexpr int kBelowMenus = 80; // clear of a title bar, a menu bar and a toolbar
    move(qMax(area.left(), area.right() - width() - 20), area.top() + kBelowMenus);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace ui
