#pragma once

#include <QString>

// The spreadsheet application a written report is handed to.
class SpreadsheetAppPort {
public:
    virtual ~SpreadsheetAppPort() = default;
    // Opens the workbook file for the user. Raises a run-time error when nothing can show it.
    virtual void Show(const QString& path) = 0;
    // Prints the whole workbook file with default settings. Raises a run-time error when nothing can.
    virtual void Print(const QString& path) = 0;
};

// The desktop's: the default application for the file shows it, LibreOffice prints it.
SpreadsheetAppPort& SpreadsheetApp();
void SetSpreadsheetAppPort(SpreadsheetAppPort* port); // not owned; null restores the desktop's
