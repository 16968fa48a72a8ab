#include "model/clsQuote.h"

#include "core/Globals.h"
#include "runtime/error/RuntimeError.h"

clsQuote::clsQuote(clsTVN* plan) {
    vehicle_ = std::make_unique<clsVehicle>(plan);
    assumptions_ = std::make_unique<clsCusAssumptions>();
    if (gMaxTaxYearID < 1)
        rt::Raise(rt::errSubscriptOutOfRange);
    assumption_.assign(static_cast<size_t>(gMaxTaxYearID), 0);
}

clsQuote::~clsQuote() = default;

int32_t clsQuote::Assumption(int16_t Index) const {
    if (Index < 1 || static_cast<size_t>(Index) > assumption_.size())
        rt::Raise(rt::errSubscriptOutOfRange);
    return assumption_[static_cast<size_t>(Index - 1)];
}

void clsQuote::setAssumption(int16_t Index, int32_t v) {
    if (Index < 1 || static_cast<size_t>(Index) > assumption_.size())
        rt::Raise(rt::errSubscriptOutOfRange);
    assumption_[static_cast<size_t>(Index - 1)] = v;
}

clsCusAssumptions& clsQuote::Assumptions() {
    return *assumptions_;
}

clsVehicle& clsQuote::Vehicle() {
    return *vehicle_;
}
