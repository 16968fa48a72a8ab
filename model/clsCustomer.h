#pragma once

#include "model/clsQuote.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsTVN;

// The header of the open plan: number and reference, employer and employee, the employer's VAT,
// corporation-tax and depreciation choices, the employee's disability, and the plan's quote.
class clsCustomer {
public:
    // Makes the quote, makes sure the defaults table exists and loads the employer and employee
    // defaults. Database failures rise to the caller.
    explicit clsCustomer(clsTVN* plan = nullptr);
    ~clsCustomer();
    clsCustomer(const clsCustomer&) = delete;
    clsCustomer& operator=(const clsCustomer&) = delete;

    int32_t ID() const { return id_; }
    void setID(int32_t v) { id_ = v; }
    float EmCorpTax() const { return emCorpTax_; }
    void setEmCorpTax(float v) { emCorpTax_ = v; }
    float EmDepreciation() const { return emDepreciation_; }
    void setEmDepreciation(float v) { emDepreciation_ = v; }
    bool EmStraightLine() const { return emStraightLine_; }
    void setEmStraightLine(bool v) { emStraightLine_ = v; }
    bool EmReducingBalance() const { return emReducingBalance_; }
    void setEmReducingBalance(bool v) { emReducingBalance_ = v; }
    bool VatRegistered() const { return vatRegistered_; }
    void setVatRegistered(bool v) { vatRegistered_ = v; }
    bool Disability() const { return disability_; }
    void setDisability(bool v) { disability_ = v; }
    clsQuote& Quote();
    const QString& CustomerRef() const { return customerRef_; }
    void setCustomerRef(const QString& v) { customerRef_ = v; }
    const QString& EmployeeName() const { return employeeName_; }
    void setEmployeeName(const QString& v) { employeeName_ = v; }
    const QString& CustomerName() const { return customerName_; }
    void setCustomerName(const QString& v) { customerName_ = v; }

    // Builds CustomerRef when empty (two letters of the employer, the plan number, the day of
    // the month) and makes it unique among the stored references. Failures rise to the caller.
    void GenerateReference();
    // Creates the empty defaults table tblEmployerEmployee when the database lacks it.
    void SearchForTable();
    // Stores this plan's employer and employee settings as the defaults row. A failure is
    // reported through the error reporter and answered with false.
    bool SaveDefaultCustomerData();

private:
    int32_t id_ = 0;
    float emCorpTax_ = 0;
    float emDepreciation_ = 0;
    bool emStraightLine_ = false;
    bool emReducingBalance_ = false;
    bool vatRegistered_ = false;
    bool disability_ = false;
    QString customerRef_;
    QString employeeName_;
    QString customerName_;
    std::unique_ptr<clsQuote> quote_;
};
