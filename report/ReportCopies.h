#pragma once

// Numbered report copies, and the record of what the program wrote to each, so that the clean-up deletes
// only copies still exactly as written. Both are each user's own, in rt::UserDataPath(): the program folder
// may be shared by several users.

#include "report/workbook/Workbook.h"

#include <QString>

namespace rt {
class RuntimeError;
}

namespace report {

// Copies 1 to this of a base name are cleared before a new one is numbered.
constexpr int kLastNumberCleared = 199;

// The folder of the copies, made when missing. Raises 75 saying why it cannot be.
QString CopyFolder();

// Saves the workbook as the copy and records what was written. The record is never written through a
// link.
void WriteCopy(const wb::Workbook& book, const QString& path);

// Deletes the copy when it is this user's plain file, as the program wrote it, and the spreadsheet
// application does not have it open (LibreOffice keeps a lock file beside an open file). Answers whether it
// is gone.
bool DeleteIfAsWritten(const QString& path);

// Removes what a run stopped half-way leaves among the copies: the partial workbook of a numbered
// copy ("TVN Report4.xlsx.part" for copyName "/TVN Report") and the half-written record of the copies
// (the private folder ".Report copies.txt.<16 letters or digits>" it is written in, or
// "Report copies.txt.<6 letters or digits>" of earlier versions). Nothing else is touched.
void ClearLeftovers(const QString& copyName);

// Adds the two lines of a failed opening to the error log, after the start line of a new log. A log that
// cannot be written gets its own box, and the opening's box still follows.
void LogFailedOpening(const QString& templateName, const rt::RuntimeError& e, const QString& templateFile,
                      const QString& copyPath);

// The file of the templates, for a name such as "/TVN".
QString TemplatePath(const QString& folder, const QString& templateName);

} // namespace report
