#include "report/ReportCopies.h"
#include "report/ReportEngine.h"

#include "calc/clsReport.h"
#include "report/workbook/Template.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ReportEngine::IncrementReportNo(const QString& ReportNewName) {
    const QString folder = report::CopyFolder();
    int16_t n = 1;
    auto candidate = [&] { return folder + ReportNewName + QString::number(n) + QStringLiteral(".xlsx"); };
    QString path = candidate();
    while (QFile::exists(path)) {
        n = rt::CheckedInt16(static_cast<long long>(n) + 1);
        path = candidate();
    }
    clearOldExcelFiles(ReportNewName);
    return path;
}

void ReportEngine::clearOldExcelFiles(const QString& ReportNewName) {
    report::ClearLeftovers(ReportNewName);
    const auto clear = [this](const QString& path) {
        if (handedOver_.contains(QFileInfo(path).absoluteFilePath()))
            return;
        try {
            report::DeleteIfAsWritten(path);
        } catch (...) {
        }
    };
    try {
        const QString last = Report().LastReportFileName();
        if (!last.isEmpty())
            clear(last);
    } catch (...) {
    }
    for (int i = 1; i <= report::kLastNumberCleared; ++i)
        clear(rt::UserDataPath() + ReportNewName + QString::number(i) + QStringLiteral(".xlsx"));
}

namespace {

// What a user reads of a template that cannot be used: the file, and what is wrong with it.
QString FaultText(const wb::TemplateError& e) {
    const QFileInfo file(e.File());
    if (e.Missing() && !file.exists()) {
        const QString folder = QDir::toNativeSeparators(file.absolutePath());
        return QStringLiteral("The report template %1 is missing.\r\nIt was looked for in %2%3.")
            .arg(file.fileName(), folder,
                 file.absoluteDir().exists() ? QString() : QStringLiteral(", a folder that does not exist"));
    }
    return QStringLiteral("The report template %1 cannot be used:\r\n%2.").arg(e.File(), e.Reason());
}

} // namespace

bool ReportEngine::OpenReportTemplate(const QString& templateName, const QString& copyName,
                                      const QStringList& sheets) {
    QString copyPath;
    QString templateFile;
    templateFault_.clear();
    try {
        templateFile = report::TemplatePath(Report().ReportFilePath(), templateName);
        const QString folderFault = rt::MakeUserDataPath();
        if (!folderFault.isEmpty()) {
            templateFault_ = QStringLiteral("The report cannot be written: %1.").arg(folderFault);
            rt::Raise(rt::errPathFileAccess, folderFault);
        }
        copyPath = IncrementReportNo(copyName);
        if (QFile::exists(copyPath) && !QFile::remove(copyPath))
            throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Path/File access error"));
        excelApp_.reset();
        std::unique_ptr<wb::Workbook> book = wb::LoadTemplate(templateFile);
        wb::RequireSheets(*book, templateFile, sheets);
        excelApp_ = std::move(book);
        copyPath_ = copyPath;
        Report().setLastReportFileName(copyPath);
        return true;
    } catch (const rt::RuntimeError& e) {
        CloseRun();
        if (const auto* fault = dynamic_cast<const wb::TemplateError*>(&e))
            templateFault_ = FaultText(*fault);
        report::LogFailedOpening(templateName, e, templateFile, copyPath);
        return false;
    }
}

void ReportEngine::SayOpeningFailed(const QString& otherwise, const QString& title) const {
    rt::ui::MsgBox(templateFault_.isEmpty() ? otherwise : templateFault_, rt::ui::Buttons::OKOnly,
                   rt::ui::Icon::Exclamation, title);
}
