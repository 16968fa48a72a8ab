#include "report/ReportCopies.h"
#include "report/ReportEngine.h"

#include "calc/clsReport.h"
#include "report/workbook/Template.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Rounding.h"

#include <QFile>

QString ReportEngine::IncrementReportNo(const QString& ReportNewName) {
    int16_t n = 1;
    auto candidate = [&] {
        return rt::AppPath() + ReportNewName + QString::number(n) + QStringLiteral(".xlsx");
    };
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
    try {
        const QString last = Report().LastReportFileName();
        if (!last.isEmpty())
            report::DeleteIfAsWritten(last);
    } catch (...) {
    }
    for (int i = 1; i <= report::kLastNumberCleared; ++i) {
        try {
            report::DeleteIfAsWritten(rt::AppPath() + ReportNewName + QString::number(i) +
                                      QStringLiteral(".xlsx"));
        } catch (...) {
        }
    }
}

bool ReportEngine::OpenReportTemplate(const QString& templateName, const QString& copyName) {
    QString copyPath;
    QString templateFile;
    try {
        templateFile = report::TemplatePath(Report().ReportFilePath(), templateName);
        copyPath = IncrementReportNo(copyName);
        if (QFile::exists(copyPath) && !QFile::remove(copyPath))
            throw rt::RuntimeError(report::errPathFileAccess, QStringLiteral("Path/File access error"));
        excelApp_.reset();
        std::unique_ptr<wb::Workbook> book = wb::LoadTemplate(templateFile);
        excelApp_ = std::move(book);
        copyPath_ = copyPath;
        Report().setLastReportFileName(copyPath);
        return true;
    } catch (const rt::RuntimeError& e) {
        CloseRun();
        report::LogFailedOpening(templateName, e, templateFile, copyPath);
        return false;
    }
}
