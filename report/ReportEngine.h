#pragma once

// The report run: copies a template to the next numbered report in the program folder, has the sheet
// builders fill it while the progress window advances, and hands it to the spreadsheet application on
// screen or to print. The workings texts, option results and run settings it shares with the engine live
// in the plan's report object (clsReport, reached through gPlanner).
//
// Sheet builders: each is a member defined in its own source file (ReportEngine_DataSheet.cpp ...). A builder
// works on ExcelApp(), the workbook of the current run:
//     wb::Workbook& book = ExcelApp();
//     book.Select(QStringLiteral("Data"));
//     wb::Worksheet& ws = book.ActiveSheet();
//     ws.Enter(ws.Row(QStringLiteral("Petrol")), 6, text);   // column 6 of the row named "Petrol"
// and handles its own errors as its sheet's rules say; an error it lets rise ends the run.

#include "model/ReportRunPort.h"
#include "report/workbook/Workbook.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class clsReport;
namespace offers {
struct SharedOffers;
}

class ReportEngine : public ReportRunPort {
public:
    ReportEngine() = default;
    ~ReportEngine() override;
    ReportEngine(const ReportEngine&) = delete;
    ReportEngine& operator=(const ReportEngine&) = delete;

    // The report with workings, and the one without (its "Workings" sheet hidden).
    void EmployeeReport(bool PrintReport = false) override;
    void EmployeeQuickReport(bool PrintReport = false) override;
    // The cost sheets without progress window, front sheet or workings.
    void EmployerReport(bool PrintReport = false);
    // A numbered copy of the blank information request form.
    void InfoRequest(bool PrintReport = false);
    // Only says that the report cannot be made.
    void MainReport(bool PrintReport = false);
    // Prints a copy of the CO2 list; the argument is not read.
    void OpenCo2_120(bool PrintSheet = false);

    // The full path of the next copy of the given base name ("/TVN Report"), after clearing earlier copies.
    QString IncrementReportNo(const QString& ReportNewName);
    // Deletes the copy opened last and copies 1 to 199 of the base name, each only when it is still as the
    // program wrote it, not open in the spreadsheet application and not handed to it by this engine (the
    // application may not have opened it yet).
    void clearOldExcelFiles(const QString& ReportNewName);

    // Puts NumberOfRows blank rows at RowToSelect of the active sheet, which moves down with what lies below.
    void InsertRow(int16_t RowToSelect, int16_t NumberOfRows = 0);

    // Shows the option buttons of the plan entry window and captions the original offer. The flag becomes
    // true when the window is visible.
    void ShowOptionsButtons(bool& visibleTog);

    // No effect.
    void CreateClaimsSection();
    void IndexationReport() {}
    void TaperReliefReport() {}

protected:
    // The workbook of the current run; raises 91 between runs.
    wb::Workbook& ExcelApp();
    // The plan's report object; raises 91 when no plan object exists.
    static clsReport& Report();

    // Sheet builders, one source file each.
    virtual void CreateDataSheet();
    virtual void CreateSummarySheet();
    virtual void CreateOptimisation(const offers::SharedOffers& offers);
    virtual void CreateFrontSheet();
    virtual void CreatEmployeeReport(bool withComments);
    virtual void CreatEmployerReport(bool withComments);
    virtual void CreateWorkingsReport();

    // Row arithmetic of the workings sheet (ReportEngine_WorkingsLayout.cpp).
    int16_t CountActiveTaxYears(int16_t reselectYear);
    void WriteWorkingsTitle(int32_t& rowOffset, const QString& anchorName, const QString& title,
                            bool advance);
    void DeleteBlankRows(int16_t startRow, int16_t column, int16_t keepRows);

    // Workbook utilities nothing calls (ReportEngine_WorkbookUtilities.cpp).
    void SelectMainSheet();
    void HideRows(int16_t firstRow, int16_t lastRow);
    void FixSectionPageBreaks();
    void MovePageBreakToSection(int16_t& row);

    // Loads the template (templateName and copyName begin with "/" and carry no extension) as the
    // workbook of a new run under the next copy name. On failure logs two lines and answers false.
    // The sheets named must be in the template. A fault of the template, or a folder for the copy that
    // cannot be made, is kept for SayOpeningFailed.
    bool OpenReportTemplate(const QString& templateName, const QString& copyName,
                            const QStringList& sheets = {});
    // The box of a failed opening: the template's or the folder's fault in words when it was theirs, else
    // otherwise.
    void SayOpeningFailed(const QString& otherwise, const QString& title) const;

private:
    // Opens the report template, or says it cannot.
    bool OpenMainTemplate();
    // Writes the copy, then shows or prints it; the run's workbook is let go either way. A copy that cannot
    // be written is logged and gets a box saying so, and nothing is shown or printed.
    void Finish(bool PrintReport);
    // Hands the written copy on; a missing application gets a box saying where the copy is.
    void HandOver(const QString& path, bool print);
    void CloseRun();

    std::unique_ptr<wb::Workbook> excelApp_;
    QString copyPath_;
    QString templateFault_;  // of the last opening that failed by its template's or its folder's fault
    QStringList handedOver_; // copies handed to the spreadsheet application, kept until the next start
};

// The one report engine of the program (also the model's report-run port once installed).
ReportEngine& Reports();
