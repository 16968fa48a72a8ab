#pragma once

// What the summary sheet and the cash offers need from outside the workbook, behind two small ports:
// the figures they read (each call reads afresh, in the order the builder asks) and the option buttons of
// the plan entry window.

#include <QString>

#include <cstdint>

class SummaryFiguresPort {
public:
    virtual ~SummaryFiguresPort() = default;
    // The engine's stored COEmployeeNI, then CCEmployeeNI, set to 0.
    virtual void ClearEmployeeNI() = 0;
    // The period's days as its year columns count them: 365 for each whole year, leap years too.
    virtual double PeriodDaysOn365Basis() = 0;
    virtual double EmployeeTotalCC() = 0;
    virtual double EmployeeTotalCO() = 0;
    virtual double EmployerTotalCC() = 0;
    virtual double EmployerTotalCO() = 0;
    // The plan's gross annual cash alternative, which the cash offers try other amounts of.
    virtual double CashAlternative() = 0;
    virtual void setCashAlternative(double annual) = 0;
};

// The plan's engine and report object (gPlanner) unless a port is installed.
SummaryFiguresPort& SummaryFigures();
void SetSummaryFiguresPort(SummaryFiguresPort* port); // not owned; null restores the plan's

// The four option buttons (original, B, C, D) and their four labels on the plan entry window.
class OptionButtonsPort {
public:
    enum Option : int16_t { Original = 0, B = 1, C = 2, D = 3 };
    virtual ~OptionButtonsPort() = default;
    virtual bool WindowVisible() = 0;
    virtual void setOptionVisible(Option option, bool visible) = 0;
    virtual void setOptionCaption(Option option, const QString& caption) = 0;
    virtual void setLabelVisible(int16_t index, bool visible) = 0; // lblOptions(0) to (3)
};

// Null while no plan entry window is open: then there is nothing to show or caption.
OptionButtonsPort* OptionButtons();
void SetOptionButtonsPort(OptionButtonsPort* port); // not owned
