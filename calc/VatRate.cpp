#include "calc/VatRate.h"

#include "model/clsVehicle.h"
#include "runtime/num/Currency.h"
#include "runtime/num/Rounding.h"

namespace calc {

double VatRate::Share() const {
    return rt::CheckedDivide(rate, onePlusRate);
}

VatRate SelectedYearVatRate(clsVehicle& car) {
    const rt::Currency r = car.GetVatRate();
    return {r.ToDouble(), (r + rt::Currency::FromRaw(rt::Currency::kScale)).ToDouble()};
}

} // namespace calc
