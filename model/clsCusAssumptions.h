#pragma once

#include <QString>

#include <cstdint>

// The plan's assumptions: finance rates, contract hire and contract purchase terms, the employee's
// contributions and cash alternatives, fuel and mileage choices, mileage and the income-tax rate.
// Plain holders; only construction does work (it reads the income-tax default).
//
// ERCCBusinessActualCost and EROCBusinessActualCost are texts: "True", "False", "0" or "None";
// only "True" means actual cost.
class clsCusAssumptions {
public:
    // Reads the employee's income-tax default from tblEmployerEmployee through a short-lived
    // connection; a database failure rises to the caller.
    clsCusAssumptions();

    float CCFinance() const { return ccFinance_; }
    void setCCFinance(float v) { ccFinance_ = v; }
    float COFinance() const { return coFinance_; }
    void setCOFinance(float v) { coFinance_ = v; }
    bool CHSelected() const { return chSelected_; }
    void setCHSelected(bool v) { chSelected_ = v; }
    double CHMonthlyCharge() const { return chMonthlyCharge_; }
    void setCHMonthlyCharge(double v) { chMonthlyCharge_ = v; }
    double CHServiceCharge() const { return chServiceCharge_; }
    void setCHServiceCharge(double v) { chServiceCharge_ = v; }
    bool CHIncludeBreakDown() const { return chIncludeBreakDown_; }
    void setCHIncludeBreakDown(bool v) { chIncludeBreakDown_ = v; }
    bool CHIncludeRoadTax() const { return chIncludeRoadTax_; }
    void setCHIncludeRoadTax(bool v) { chIncludeRoadTax_ = v; }
    bool CHIncludeInsurance() const { return chIncludeInsurance_; }
    void setCHIncludeInsurance(bool v) { chIncludeInsurance_ = v; }
    bool CHPersonalUse() const { return chPersonalUse_; }
    void setCHPersonalUse(bool v) { chPersonalUse_ = v; }
    int32_t CHAnnualMileage() const { return chAnnualMileage_; }
    void setCHAnnualMileage(int32_t v) { chAnnualMileage_ = v; }
    double CHExcessFirstMiles() const { return chExcessFirstMiles_; }
    void setCHExcessFirstMiles(double v) { chExcessFirstMiles_ = v; }
    double CHExcessFirstPence() const { return chExcessFirstPence_; }
    void setCHExcessFirstPence(double v) { chExcessFirstPence_ = v; }
    double CHExcessSecondPence() const { return chExcessSecondPence_; }
    void setCHExcessSecondPence(double v) { chExcessSecondPence_ = v; }
    bool PCPSelected() const { return pcpSelected_; }
    void setPCPSelected(bool v) { pcpSelected_ = v; }
    double PCPMonthlyCharge() const { return pcpMonthlyCharge_; }
    void setPCPMonthlyCharge(double v) { pcpMonthlyCharge_ = v; }
    bool PCPIncludeInsurance() const { return pcpIncludeInsurance_; }
    void setPCPIncludeInsurance(bool v) { pcpIncludeInsurance_ = v; }
    bool PCPIncludeRoadTax() const { return pcpIncludeRoadTax_; }
    void setPCPIncludeRoadTax(bool v) { pcpIncludeRoadTax_ = v; }
    bool PCPService() const { return pcpService_; }
    void setPCPService(bool v) { pcpService_ = v; }
    bool PCPBreakD() const { return pcpBreakD_; }
    void setPCPBreakD(bool v) { pcpBreakD_ = v; }
    int32_t PCPAnnualMileage() const { return pcpAnnualMileage_; }
    void setPCPAnnualMileage(int32_t v) { pcpAnnualMileage_ = v; }
    double PCPExcessFirstMiles() const { return pcpExcessFirstMiles_; }
    void setPCPExcessFirstMiles(double v) { pcpExcessFirstMiles_ = v; }
    double PCPExcessFirstPence() const { return pcpExcessFirstPence_; }
    void setPCPExcessFirstPence(double v) { pcpExcessFirstPence_ = v; }
    double PCPExcessSecondPence() const { return pcpExcessSecondPence_; }
    void setPCPExcessSecondPence(double v) { pcpExcessSecondPence_ = v; }
    double EmpContCapitalcosts() const { return empContCapitalcosts_; }
    void setEmpContCapitalcosts(double v) { empContCapitalcosts_ = v; }
    double EmpContributionToCar() const { return empContributionToCar_; }
    void setEmpContributionToCar(double v) { empContributionToCar_ = v; }
    double EmpGrossAnnual() const { return empGrossAnnual_; }
    void setEmpGrossAnnual(double v) { empGrossAnnual_ = v; }
    double EmpGrossOptionB() const { return empGrossOptionB_; }
    void setEmpGrossOptionB(double v) { empGrossOptionB_ = v; }
    double EmpGrossOptionC() const { return empGrossOptionC_; }
    void setEmpGrossOptionC(double v) { empGrossOptionC_ = v; }
    double EmpGrossOptionD() const { return empGrossOptionD_; }
    void setEmpGrossOptionD(double v) { empGrossOptionD_ = v; }
    double EmpGrossOriginal() const { return empGrossOriginal_; }
    void setEmpGrossOriginal(double v) { empGrossOriginal_ = v; }
    double EmpContAsSalary() const { return empContAsSalary_; }
    void setEmpContAsSalary(double v) { empContAsSalary_ = v; }
    const QString& ERCCBusinessActualCost() const { return erccBusinessActualCost_; }
    void setERCCBusinessActualCost(const QString& v) { erccBusinessActualCost_ = v; }
    float ERCCBusinessMileageRate() const { return erccBusinessMileageRate_; }
    void setERCCBusinessMileageRate(float v) { erccBusinessMileageRate_ = v; }
    bool ERCCPrivateActualCost() const { return erccPrivateActualCost_; }
    void setERCCPrivateActualCost(bool v) { erccPrivateActualCost_ = v; }
    const QString& EROCBusinessActualCost() const { return erocBusinessActualCost_; }
    void setEROCBusinessActualCost(const QString& v) { erocBusinessActualCost_ = v; }
    float EROCBusinessMileageRate() const { return erocBusinessMileageRate_; }
    void setEROCBusinessMileageRate(float v) { erocBusinessMileageRate_ = v; }
    bool EROCPrivateActualCost() const { return erocPrivateActualCost_; }
    void setEROCPrivateActualCost(bool v) { erocPrivateActualCost_ = v; }
    const QString& Name() const { return name_; }
    void setName(const QString& v) { name_ = v; }
    int32_t BusinessMiles() const { return businessMiles_; }
    void setBusinessMiles(int32_t v) { businessMiles_ = v; }
    int32_t PrivateMiles() const { return privateMiles_; }
    void setPrivateMiles(int32_t v) { privateMiles_ = v; }
    int32_t ID() const { return id_; }
    void setID(int32_t v) { id_ = v; }
    float IncomeTax() const { return incomeTax_; }
    void setIncomeTax(float v) { incomeTax_ = v; }
    bool BusinessReimburse() const { return businessReimburse_; }
    void setBusinessReimburse(bool v) { businessReimburse_ = v; }
    float RateBusMileage() const { return rateBusMileage_; }
    void setRateBusMileage(float v) { rateBusMileage_ = v; }
    bool PrivateReimburse() const { return privateReimburse_; }
    void setPrivateReimburse(bool v) { privateReimburse_ = v; }
    float RatePrivateMileage() const { return ratePrivateMileage_; }
    void setRatePrivateMileage(float v) { ratePrivateMileage_ = v; }
    bool StatutoryRateApplied() const { return statutoryRateApplied_; }
    void setStatutoryRateApplied(bool v) { statutoryRateApplied_ = v; }
    bool ERCCDispensation() const { return erccDispensation_; }
    void setERCCDispensation(bool v) { erccDispensation_ = v; }
    bool ERCCAdvisory() const { return erccAdvisory_; }
    void setERCCAdvisory(bool v) { erccAdvisory_ = v; }

private:
    float ccFinance_ = 0;
    float coFinance_ = 0;
    bool chSelected_ = false;
    double chMonthlyCharge_ = 0;
    double chServiceCharge_ = 0;
    bool chIncludeBreakDown_ = false;
    bool chIncludeRoadTax_ = false;
    bool chIncludeInsurance_ = false;
    bool chPersonalUse_ = false;
    int32_t chAnnualMileage_ = 0;
    double chExcessFirstMiles_ = 0;
    double chExcessFirstPence_ = 0;
    double chExcessSecondPence_ = 0;
    bool pcpSelected_ = false;
    double pcpMonthlyCharge_ = 0;
    bool pcpIncludeInsurance_ = false;
    bool pcpIncludeRoadTax_ = false;
    bool pcpService_ = false;
    bool pcpBreakD_ = false;
    int32_t pcpAnnualMileage_ = 0;
    double pcpExcessFirstMiles_ = 0;
    double pcpExcessFirstPence_ = 0;
    double pcpExcessSecondPence_ = 0;
    double empContCapitalcosts_ = 0;
    double empContributionToCar_ = 0;
    double empGrossAnnual_ = 0;
    double empGrossOptionB_ = 0;
    double empGrossOptionC_ = 0;
    double empGrossOptionD_ = 0;
    double empGrossOriginal_ = 0;
    double empContAsSalary_ = 0;
    QString erccBusinessActualCost_;
    float erccBusinessMileageRate_ = 0;
    bool erccPrivateActualCost_ = false;
    QString erocBusinessActualCost_;
    float erocBusinessMileageRate_ = 0;
    bool erocPrivateActualCost_ = false;
    QString name_;
    int32_t businessMiles_ = 0;
    int32_t privateMiles_ = 0;
    int32_t id_ = 0;
    float incomeTax_ = 0;
    bool businessReimburse_ = false;
    float rateBusMileage_ = 0;
    bool privateReimburse_ = false;
    float ratePrivateMileage_ = 0;
    bool statutoryRateApplied_ = false;
    bool erccDispensation_ = false;
    bool erccAdvisory_ = false;
};
