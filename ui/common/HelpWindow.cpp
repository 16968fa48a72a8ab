#include "ui/common/HelpWindow.h"

#include "runtime/app/AppInfo.h"

#include <QFileInfo>
#include <QPointer>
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
    const QString page = rt::AppPath() + QStringLiteral("/Help/%1.html").arg(topic);
    if (QFileInfo(page).isFile()) {
        browser_->setSource(QUrl::fromLocalFile(page));
    } else {
        browser_->setSource(QUrl());
        browser_->setHtml(QStringLiteral("<p>There is no help page for topic %1.</p>").arg(topic));
    }
    show();
    raise();
    activateWindow();
}

} // namespace ui
