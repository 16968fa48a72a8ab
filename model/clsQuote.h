#pragma once

#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"

#include <cstdint>
#include <memory>
#include <vector>

class clsTVN;

// Holder of the plan's car and assumptions, with one value per tax year.
class clsQuote {
public:
    // Makes the car, then the assumptions, then sizes the per-year values to 1..gMaxTaxYearID.
    explicit clsQuote(clsTVN* plan = nullptr);
    ~clsQuote();
    clsQuote(const clsQuote&) = delete;
    clsQuote& operator=(const clsQuote&) = delete;

    int32_t CarID() const { return carID_; }
    void setCarID(int32_t v) { carID_ = v; }

    // Elements 1..gMaxTaxYearID as sized at construction; any other index raises 9.
    int32_t Assumption(int16_t Index) const;
    void setAssumption(int16_t Index, int32_t v);

    clsCusAssumptions& Assumptions();
    clsVehicle& Vehicle();

private:
    int32_t carID_ = 0;
    std::vector<int32_t> assumption_;
    std::unique_ptr<clsVehicle> vehicle_;
    std::unique_ptr<clsCusAssumptions> assumptions_;
};
