#pragma once

// Workbook templates: our own declarative JSON files (see data/templates/README.md for the format).

#include "report/workbook/Workbook.h"
#include "runtime/error/RuntimeError.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace wb {

// A template that cannot be used, with the file at fault and the reason in words a user can act on.
// Raised as run-time error 53 for a missing file ("File not found: <file>") and 1004 for a file that is
// not a template ("Template <file>: <reason>").
class TemplateError : public rt::RuntimeError {
public:
    TemplateError(int number, const QString& description, const QString& file, const QString& reason)
        : rt::RuntimeError(number, description), file_(file), reason_(reason) {}
    const QString& File() const { return file_; }
    const QString& Reason() const { return reason_; }
    bool Missing() const;

private:
    QString file_;
    QString reason_;
};

// Builds the workbook a template file describes. A missing file (the template, a sheet or styles file it
// names, a picture) raises 53; a file that is not a template (bad JSON, an unknown key, style or cell
// address, styles in a circle or without end) raises 1004 naming the file and the place. Both are
// TemplateErrors.
std::unique_ptr<Workbook> LoadTemplate(const QString& path);

// Raises a TemplateError naming the first of the sheets the book lacks; path is its template's file.
void RequireSheets(const Workbook& book, const QString& path, const QStringList& sheets);

} // namespace wb
