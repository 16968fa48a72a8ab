/*
 * Gives the report code one place to reach two ports: a progress window, which stays null until
 * one is installed, and a spreadsheet application, which falls back to a desktop implementation
 * that launches external programs. That implementation shows a workbook with xdg-open after asking
 * xdg-mime whether any program handles workbooks, and prints it by starting the office executable
 * headless. Both programs are started detached, so only a missing program or a failed start raises
 * a run-time error. Installed ports are held as plain pointers and are not owned.
 */
#include "report/ProgressWindowPort.h"
#include "report/SpreadsheetAppPort.h"
#include "runtime/error/RuntimeError.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Opens with the desktop's default application for the file's type; prints through LibreOffice.
class DesktopSpreadsheetApp : public SpreadsheetAppPort {
public:
    void Show(const QString& path) override {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // The default-application query runs only once xdg-open has been found, because || stops
        // at the first true test.
        if (opener.isEmpty() || !HasDefaultApplication())
            throw rt::RuntimeError(rt::errNoApplication,
                                   QStringLiteral("No application is set up to open spreadsheet workbooks"));
        if (!QProcess::startDetached(opener, {path}))
            throw rt::RuntimeError(rt::errNoApplication,
                                   QStringLiteral("The spreadsheet application did not start"));
    }

    void Print(const QString& path) override {
        // soffice is tried first, then libreoffice, each looked up on the executable search path.
        QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty())
            office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (office.isEmpty())
            throw rt::RuntimeError(
                rt::errNoApplication,
                QStringLiteral("No spreadsheet application is installed to print the workbook"));
        // startDetached returns as soon as the process starts, so a print that fails later raises
        // nothing here.
        if (!QProcess::startDetached(office, {QStringLiteral("--headless"), QStringLiteral("-p"), path}))
            throw rt::RuntimeError(rt::errNoApplication,
                                   QStringLiteral("The spreadsheet application did not start"));
    }

private:
    // Answers false only when xdg-mime finished within 10 seconds and printed nothing for the xlsx
    // type. With no xdg-mime, or on a timeout, it answers true and leaves Show to try.
    static bool HasDefaultApplication() {
        const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (mime.isEmpty())
            return true; // cannot ask; let the opener try
        QProcess query;
        query.start(mime,
                    {QStringLiteral("query"), QStringLiteral("default"),
                     QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")});
        if (!query.waitForFinished(10000))
            return true;
        return !query.readAllStandardOutput().trimmed().isEmpty();
    }
};

ProgressWindowPort* progressWindow = nullptr;
SpreadsheetAppPort* spreadsheetApp = nullptr;

} // namespace

ProgressWindowPort* ProgressWindow() {
    return progressWindow;
}

void SetProgressWindowPort(ProgressWindowPort* port) {
    progressWindow = port;
}

SpreadsheetAppPort& SpreadsheetApp() {
    // Built on the first call and returned whenever no port is installed, so a null port restores
    // it.
    static DesktopSpreadsheetApp desktop;
    return spreadsheetApp ? *spreadsheetApp : desktop;
}

void SetSpreadsheetAppPort(SpreadsheetAppPort* port) {
    spreadsheetApp = port;
}
