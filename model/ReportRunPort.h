#pragma once

#include <cstdint>

// The kinds of report a request may ask for.
enum ReportRequest : int16_t { rrEmployeeReport = 1, rrEmployeeQuickReport = 4 };

// The report engine's entry points, as the checks before a report start them.
class ReportRunPort {
public:
    virtual ~ReportRunPort() = default;
    virtual void EmployeeReport(bool PrintReport) = 0;
    virtual void EmployeeQuickReport(bool PrintReport) = 0;
};

ReportRunPort* ReportRun();
void SetReportRunPort(ReportRunPort* port); // not owned; null removes it
