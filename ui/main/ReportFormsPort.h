#pragma once

// The report engine's blank forms, as the Report menu starts them.
class ReportFormsPort {
public:
    virtual ~ReportFormsPort() = default;
    // Produces the information request form from its template in the report folder; shown, or
    // printed when PrintReport.
    virtual void InfoRequest(bool PrintReport) = 0;
};
