#include "app/ProgramApplication.h"

#include "core/modMain.h"
#include "runtime/error/RuntimeError.h"

#include <QPointer>
#include <QWidget>

#include <exception>

namespace app {

namespace {

// Where the failure happened, as the error box names it: the window whose handler it was.
QString WhereOf(QObject* receiver) {
    QObject* at = receiver;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        at = widget->window();
    if (!at)
        return QStringLiteral("event loop");
    return at->objectName().isEmpty() ? QString::fromLatin1(at->metaObject()->className()) : at->objectName();
}

} // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverReportingFailures(receiver, [&] { return QApplication::notify(receiver, event); });
}

bool DeliverReportingFailures(QObject* receiver, const std::function<bool()>& deliver) {
    // The handler may have deleted the receiver by the time it fails.
    const QPointer<QObject> kept(receiver);
    const auto where = [&kept] { return WhereOf(kept.data()); };
    try {
        return deliver();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, where());
    } catch (const std::exception& e) {
        modMain::ReportError(QVariant(), QString::fromLocal8Bit(e.what()), where());
    } catch (...) {
        modMain::ReportError(QVariant(), QStringLiteral("An unexpected error occurred."), where());
    }
    return false;
}

} // namespace app
