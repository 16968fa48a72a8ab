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

    float CCFinance() const { return cCFinance_; }
    void setCCFinance(float v) { cCFinance_ = v; }
    float COFinance() const { return cOFinance_; }
    void setCOFinance(float v) { cOFinance_ = v; }
    bool CHSelected() const { return cHSelected_; }
    void setCHSelected(bool v) { cHSelected_ = v; }
    double CHMonthlyCharge() const { return cHMonthlyCharge_; }
    void setCHMonthlyCharge(double v) { cHMonthlyCharge_ = v; }
    double CHServiceCharge() const { return cHServiceCharge_; }
    void setCHServiceCharge(double v) { cHServiceCharge_ = v; }
    bool CHIncludeBreakDown() const { return cHIncludeBreakDown_; }
    void setCHIncludeBreakDown(bool v) { cHIncludeBreakDown_ = v; }
    bool CHIncludeRoadTax() const { return cHIncludeRoadTax_; }
    void setCHIncludeRoadTax(bool v) { cHIncludeRoadTax_ = v; }
    bool CHIncludeInsurance() const { return cHIncludeInsurance_; }
    void setCHIncludeInsurance(bool v) { cHIncludeInsurance_ = v; }
    bool CHPersonalUse() const { return cHPersonalUse_; }
    void setCHPersonalUse(bool v) { cHPersonalUse_ = v; }
    int32_t CHAnnualMileage() const { return cHAnnualMileage_; }
    void setCHAnnualMileage(int32_t v) { cHAnnualMileage_ = v; }
    double CHExcessFirstMiles() const { return cHExcessFirstMiles_; }
    void setCHExcessFirstMiles(double v) { cHExcessFirstMiles_ = v; }
    double CHExcessFirstPence() const { return cHExcessFirstPence_; }
    void setCHExcessFirstPence(double v) { cHExcessFirstPence_ = v; }
    double CHExcessSecondPence() const { return cHExcessSecondPence_; }
    void setCHExcessSecondPence(double v) { cHExcessSecondPence_ = v; }
    bool PCPSelected() const { return pCPSelected_; }
    void setPCPSelected(bool v) { pCPSelected_ = v; }
    double PCPMonthlyCharge() const { return pCPMonthlyCharge_; }
    void setPCPMonthlyCharge(double v) { pCPMonthlyCharge_ = v; }
    bool PCPIncludeInsurance() const { return pCPIncludeInsurance_; }
    void setPCPIncludeInsurance(bool v) { pCPIncludeInsurance_ = v; }
    bool PCPIncludeRoadTax() const { return pCPIncludeRoadTax_; }
    void setPCPIncludeRoadTax(bool v) { pCPIncludeRoadTax_ = v; }
    bool PCPService() const { return pCPService_; }
    void setPCPService(bool v) { pCPService_ = v; }
    bool PCPBreakD() const { return pCPBreakD_; }
    void setPCPBreakD(bool v) { pCPBreakD_ = v; }
    int32_t PCPAnnualMileage() const { return pCPAnnualMileage_; }
    void setPCPAnnualMileage(int32_t v) { pCPAnnualMileage_ = v; }
    double PCPExcessFirstMiles() const { return pCPExcessFirstMiles_; }
    void setPCPExcessFirstMiles(double v) { pCPExcessFirstMiles_ = v; }
    double PCPExcessFirstPence() const { return pCPExcessFirstPence_; }
    void setPCPExcessFirstPence(double v) { pCPExcessFirstPence_ = v; }
    double PCPExcessSecondPence() const { return pCPExcessSecondPence_; }
    void setPCPExcessSecondPence(double v) { pCPExcessSecondPence_ = v; }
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
    const QString& ERCCBusinessActualCost() const { return eRCCBusinessActualCost_; }
    void setERCCBusinessActualCost(const QString& v) { eRCCBusinessActualCost_ = v; }
    float ERCCBusinessMileageRate() const { return eRCCBusinessMileageRate_; }
    void setERCCBusinessMileageRate(float v) { eRCCBusinessMileageRate_ = v; }
    bool ERCCPrivateActualCost() const { return eRCCPrivateActualCost_; }
    void setERCCPrivateActualCost(bool v) { eRCCPrivateActualCost_ = v; }
    const QString& EROCBusinessActualCost() const { return eROCBusinessActualCost_; }
    void setEROCBusinessActualCost(const QString& v) { eROCBusinessActualCost_ = v; }
    float EROCBusinessMileageRate() const { return eROCBusinessMileageRate_; }
    void setEROCBusinessMileageRate(float v) { eROCBusinessMileageRate_ = v; }
    bool EROCPrivateActualCost() const { return eROCPrivateActualCost_; }
    void setEROCPrivateActualCost(bool v) { eROCPrivateActualCost_ = v; }
    const QString& Name() const { return name_; }
    void setName(const QString& v) { name_ = v; }
    int32_t BusinessMiles() const { return businessMiles_; }
    void setBusinessMiles(int32_t v) { businessMiles_ = v; }
    int32_t PrivateMiles() const { return privateMiles_; }
    void setPrivateMiles(int32_t v) { privateMiles_ = v; }
    int32_t ID() const { return iD_; }
    void setID(int32_t v) { iD_ = v; }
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
    bool ERCCDispensation() const { return eRCCDispensation_; }
    void setERCCDispensation(bool v) { eRCCDispensation_ = v; }
    bool ERCCAdvisory() const { return eRCCAdvisory_; }
    void setERCCAdvisory(bool v) { eRCCAdvisory_ = v; }

private:
    float cCFinance_ = 0;
    float cOFinance_ = 0;
    bool cHSelected_ = false;
    double cHMonthlyCharge_ = 0;
    double cHServiceCharge_ = 0;
    bool cHIncludeBreakDown_ = false;
    bool cHIncludeRoadTax_ = false;
    bool cHIncludeInsurance_ = false;
    bool cHPersonalUse_ = false;
    int32_t cHAnnualMileage_ = 0;
    double cHExcessFirstMiles_ = 0;
    double cHExcessFirstPence_ = 0;
    double cHExcessSecondPence_ = 0;
    bool pCPSelected_ = false;
    double pCPMonthlyCharge_ = 0;
    bool pCPIncludeInsurance_ = false;
    bool pCPIncludeRoadTax_ = false;
    bool pCPService_ = false;
    bool pCPBreakD_ = false;
    int32_t pCPAnnualMileage_ = 0;
    double pCPExcessFirstMiles_ = 0;
    double pCPExcessFirstPence_ = 0;
    double pCPExcessSecondPence_ = 0;
    double empContCapitalcosts_ = 0;
    double empContributionToCar_ = 0;
    double empGrossAnnual_ = 0;
    double empGrossOptionB_ = 0;
    double empGrossOptionC_ = 0;
    double empGrossOptionD_ = 0;
    double empGrossOriginal_ = 0;
    double empContAsSalary_ = 0;
    QString eRCCBusinessActualCost_;
    float eRCCBusinessMileageRate_ = 0;
    bool eRCCPrivateActualCost_ = false;
    QString eROCBusinessActualCost_;
    float eROCBusinessMileageRate_ = 0;
    bool eROCPrivateActualCost_ = false;
    QString name_;
    int32_t businessMiles_ = 0;
    int32_t privateMiles_ = 0;
    int32_t iD_ = 0;
    float incomeTax_ = 0;
    bool businessReimburse_ = false;
    float rateBusMileage_ = 0;
    bool privateReimburse_ = false;
    float ratePrivateMileage_ = 0;
    bool statutoryRateApplied_ = false;
    bool eRCCDispensation_ = false;
    bool eRCCAdvisory_ = false;
};
