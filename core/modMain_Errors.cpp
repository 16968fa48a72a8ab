#include "core/ErrorLocation.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/ui/MessageBox.h"

#include <QFile>

namespace modMain {

namespace {

std::function<void()>& DiscardPlanAction() {
    static std::function<void()> action;
    return action;
}

std::function<bool()>& CloseMainWindowAction() {
    static std::function<bool()> action;
    return action;
}

QString NumberText(const QVariant& number) {
    if (!number.isValid() || number.isNull())
        return QString();
    bool ok = false;
    const double d = number.toDouble(&ok);
    return ok ? rt::Str(d) : number.toString();
}

QString Stamp() {
    const QDateTime now = rt::Now();
    return rt::Format(now, QStringLiteral("dd/mm/yyyy")) + QLatin1Char(' ') +
           rt::Format(now, QStringLiteral("hh:mm:ss"));
}

// Writes the entry; on failure leaves the file as it was and raises the failure.
void AppendToLog(const QString& message) {
    const QString path = rt::AppPath() + QStringLiteral("/Error log.txt");
    QFile file(path);
    const bool exists = file.exists();
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (!exists)
        text =
            QStringLiteral("Log start date -") + rt::Format(rt::Today(), QStringLiteral("dd/mm/yyyy")) + crlf;
    text += Stamp() + QLatin1Char(' ') + message + crlf;
    if (exists)
        text += QStringLiteral("App ver. ") + rt::AppVersionText() + crlf;

    const QIODevice::OpenMode mode = exists
                                         ? QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly
                                         : QIODevice::WriteOnly | QIODevice::NewOnly;
    if (!file.open(mode))
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Path/File access error"));
    const qint64 before = file.size();
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        // Put the file back the way it was found.
        if (exists)
            file.resize(before);
        file.close();
        if (!exists)
            QFile::remove(path);
        throw rt::RuntimeError(rt::errDeviceIO, QStringLiteral("Device I/O error"));
    }
    file.close();
}

// Shows the box and acts on the answer. The log is written by the caller, if at all. Enter takes Ignore:
// ending the program is never one key away.
void ShowErrorBox(const QString& message) {
    const rt::ui::Answer answer =
        rt::ui::MsgBox(message, rt::ui::Buttons::AbortRetryIgnore, rt::ui::Icon::Critical,
                       QStringLiteral("Torvane - error "), 3);
    if (answer != rt::ui::Answer::Abort)
        return;
    // The normal closing asks to save the plan first; a Cancel there keeps the program and the plan.
    if (CloseMainWindowAction() && !CloseMainWindowAction()())
        return;
    if (DiscardPlanAction())
        DiscardPlanAction()();
    rt::EndProgram();
}

QString Message(const QVariant& number, const QString& description, const QString& location) {
    return QStringLiteral("The following error has occurred in procedure/module (") + location +
           QStringLiteral(")-") + NumberText(number) + QLatin1Char(' ') + description;
}

} // namespace

void ReportError(const QVariant& number, const QString& description, const QString& location) {
    try {
        const QString message = Message(number, description, location);
        WriteErrorLog(message);
        ShowErrorBox(message);
    } catch (...) {
        // The reporter's own failures end it quietly.
    }
}

void ReportError(const rt::RuntimeError& e, const QString& location) {
    ReportError(QVariant(e.Number()), e.Description(), location);
}

void WriteErrorLog(const QString& message) {
    try {
        AppendToLog(message);
    } catch (const rt::RuntimeError& e) {
        // Reported once, without another attempt at the log.
        try {
            ShowErrorBox(
                Message(e.Number(), e.Description(), QString::fromLatin1(ErrorLocation::WriteErrorLog)));
        } catch (...) {
        }
    }
}

void SetDiscardPlanAction(std::function<void()> action) {
    DiscardPlanAction() = std::move(action);
}
void SetCloseMainWindowAction(std::function<bool()> action) {
    CloseMainWindowAction() = std::move(action);
}

void ShowInputError(const QVariant& number, const QString& description, core::TextBoxPort& box) {
    const QString title = QStringLiteral("Error- ") + NumberText(number);
    if (number.isValid() && !number.isNull() && number.toInt() == rt::errTypeMismatch) {
        rt::ui::MsgBox(QStringLiteral("Invalid entry"), rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical,
                       title);
        box.SetText(QStringLiteral("0"));
        return;
    }
    rt::ui::MsgBox(QStringLiteral("Error: ") + description, rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical,
                   title);
}

} // namespace modMain
