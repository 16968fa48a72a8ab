#pragma once

// The report object: the workings text each figure leaves behind, the texts and rate factors the sheet
// builders compute from the plan, the alternative-offer results and the state of a report run.
// One per engine, made with it.

#include <QString>

#include <cstdint>

class clsCalculations;

class clsReport {
public:
    explicit clsReport(clsCalculations& engine);
    clsReport(const clsReport&) = delete;
    clsReport& operator=(const clsReport&) = delete;

    // Fuel prices a gallon, from the system rates a litre.
    double PerGallonPetrol();
    double PerGallonDiesel();
    // Employer's cost of a pound of gross pay after corporation-tax relief, tax year starting in Year.
    double EmployerRate(int16_t Year);
    // Value to the employee of a pound of gross pay after income tax and National Insurance.
    double EmployeeRate();

    // Workings composed here from the engine's figures, afresh on every read.
    QString CommCarBenefit();
    QString CommCCEmployerPrivFuel();
    QString CommCCEmployerPrivFuelVat();

    // Workings texts, each overwritten by its figure whenever the figure is computed.
    QString CommCCEmployeePAYE() const { return commCCEmployeePAYE_; }
    void setCommCCEmployeePAYE(const QString& text) { commCCEmployeePAYE_ = text; }
    QString CommCCEmployeeNI() const { return commCCEmployeeNI_; }
    void setCommCCEmployeeNI(const QString& text) { commCCEmployeeNI_ = text; }
    QString CommCCEmployeeCapCosts() const { return commCCEmployeeCapCosts_; }
    void setCommCCEmployeeCapCosts(const QString& text) { commCCEmployeeCapCosts_ = text; }
    QString CommCCEmployeeBusActualCosts() const { return commCCEmployeeBusActualCosts_; }
    void setCommCCEmployeeBusActualCosts(const QString& text) { commCCEmployeeBusActualCosts_ = text; }
    QString CommCCEmployeeBusMileCosts() const { return commCCEmployeeBusMileCosts_; }
    void setCommCCEmployeeBusMileCosts(const QString& text) { commCCEmployeeBusMileCosts_ = text; }
    QString CommCCEmployeePrivateActual() const { return commCCEmployeePrivateActual_; }
    void setCommCCEmployeePrivateActual(const QString& text) { commCCEmployeePrivateActual_ = text; }
    QString CommCOEmployeePAYE() const { return commCOEmployeePAYE_; }
    void setCommCOEmployeePAYE(const QString& text) { commCOEmployeePAYE_ = text; }
    QString CommCOEmployeeNI() const { return commCOEmployeeNI_; }
    void setCommCOEmployeeNI(const QString& text) { commCOEmployeeNI_ = text; }
    QString CommCOEmployeeBusMileCosts() const { return commCOEmployeeBusMileCosts_; }
    void setCommCOEmployeeBusMileCosts(const QString& text) { commCOEmployeeBusMileCosts_ = text; }
    QString CommCOEmployeeDepre() const { return commCOEmployeeDepre_; }
    void setCommCOEmployeeDepre(const QString& text) { commCOEmployeeDepre_ = text; }
    QString CommCOEmployeeFin() const { return commCOEmployeeFin_; }
    void setCommCOEmployeeFin(const QString& text) { commCOEmployeeFin_ = text; }
    QString CommCOEmployeePCH() const { return commCOEmployeePCH_; }
    void setCommCOEmployeePCH(const QString& text) { commCOEmployeePCH_ = text; }
    QString CommCOEmployeePCHExcess() const { return commCOEmployeePCHExcess_; }
    void setCommCOEmployeePCHExcess(const QString& text) { commCOEmployeePCHExcess_ = text; }
    QString CommFuelBenefit() const { return commFuelBenefit_; }
    void setCommFuelBenefit(const QString& text) { commFuelBenefit_ = text; }
    QString CommCCEmployerNI() const { return commCCEmployerNI_; }
    void setCommCCEmployerNI(const QString& text) { commCCEmployerNI_ = text; }
    QString CommCCEmployerClass1A() const { return commCCEmployerClass1A_; }
    void setCommCCEmployerClass1A(const QString& text) { commCCEmployerClass1A_ = text; }
    QString CommCCEmployerTaxRelief() const { return commCCEmployerTaxRelief_; }
    void setCommCCEmployerTaxRelief(const QString& text) { commCCEmployerTaxRelief_ = text; }
    QString CommCCEmployerWDA() const { return commCCEmployerWDA_; }
    void setCommCCEmployerWDA(const QString& text) { commCCEmployerWDA_ = text; }
    QString CommCCEmployerBusFuel() const { return commCCEmployerBusFuel_; }
    void setCommCCEmployerBusFuel(const QString& text) { commCCEmployerBusFuel_ = text; }
    QString CommCCEmployerFin() const { return commCCEmployerFin_; }
    void setCommCCEmployerFin(const QString& text) { commCCEmployerFin_ = text; }
    QString CommCCEmployerCH() const { return commCCEmployerCH_; }
    void setCommCCEmployerCH(const QString& text) { commCCEmployerCH_ = text; }
    QString CommCCEmployerCHService() const { return commCCEmployerCHService_; }
    void setCommCCEmployerCHService(const QString& text) { commCCEmployerCHService_ = text; }
    QString CommCCEmployerCHExcess() const { return commCCEmployerCHExcess_; }
    void setCommCCEmployerCHExcess(const QString& text) { commCCEmployerCHExcess_ = text; }
    QString CommCOEmployerNI() const { return commCOEmployerNI_; }
    void setCommCOEmployerNI(const QString& text) { commCOEmployerNI_ = text; }
    QString CommCOEmployerTaxRelief() const { return commCOEmployerTaxRelief_; }
    void setCommCOEmployerTaxRelief(const QString& text) { commCOEmployerTaxRelief_ = text; }
    QString CommCOEmployerBusFuel() const { return commCOEmployerBusFuel_; }
    void setCommCOEmployerBusFuel(const QString& text) { commCOEmployerBusFuel_ = text; }

    // Results of the alternative cash offers.
    double OptCEmployeeVariance() const { return optCEmployeeVariance_; }
    void setOptCEmployeeVariance(double value) { optCEmployeeVariance_ = value; }
    double OptNetBenefitEmployee() const { return optNetBenefitEmployee_; }
    void setOptNetBenefitEmployee(double value) { optNetBenefitEmployee_ = value; }
    double OptNetCostEmployer() const { return optNetCostEmployer_; }
    void setOptNetCostEmployer(double value) { optNetCostEmployer_ = value; }
    double OptEmployeeDifference() const { return optEmployeeDifference_; }
    void setOptEmployeeDifference(double value) { optEmployeeDifference_ = value; }
    double OptEmployerDifference() const { return optEmployerDifference_; }
    void setOptEmployerDifference(double value) { optEmployerDifference_ = value; }

    // Report run state.
    QString ReportFilePath() const { return reportFilePath_; }
    void setReportFilePath(const QString& text) { reportFilePath_ = text; }
    QString FilePassword() const { return filePassword_; }
    void setFilePassword(const QString& text) { filePassword_ = text; }
    QString LastReportFileName() const { return lastReportFileName_; }
    void setLastReportFileName(const QString& text) { lastReportFileName_ = text; }

private:
    clsCalculations& engine_;

    QString reportFilePath_;
    QString filePassword_;
    QString lastReportFileName_;
    double optCEmployeeVariance_ = 0;
    double optNetBenefitEmployee_ = 0;
    double optNetCostEmployer_ = 0;
    double optEmployeeDifference_ = 0;
    double optEmployerDifference_ = 0;
    QString commCCEmployeePAYE_;
    QString commCCEmployeeNI_;
    QString commCCEmployeeCapCosts_;
    QString commCCEmployeeBusActualCosts_;
    QString commCCEmployeeBusMileCosts_;
    QString commCCEmployeePrivateActual_;
    QString commCOEmployeePAYE_;
    QString commCOEmployeeNI_;
    QString commCOEmployeeBusMileCosts_;
    QString commCOEmployeeDepre_;
    QString commCOEmployeeFin_;
    QString commCOEmployeePCH_;
    QString commCOEmployeePCHExcess_;
    QString commFuelBenefit_;
    QString commCCEmployerNI_;
    QString commCCEmployerClass1A_;
    QString commCCEmployerTaxRelief_;
    QString commCCEmployerWDA_;
    QString commCCEmployerBusFuel_;
    QString commCCEmployerFin_;
    QString commCCEmployerCH_;
    QString commCCEmployerCHService_;
    QString commCCEmployerCHExcess_;
    QString commCOEmployerNI_;
    QString commCOEmployerTaxRelief_;
    QString commCOEmployerBusFuel_;
};
