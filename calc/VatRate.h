#pragma once

class clsVehicle;

namespace calc {

// The VAT rate r of the selected year and 1 + r, both formed on the car's fixed-point rate.
struct VatRate {
    double rate = 0;
    double onePlusRate = 1;
    // The part of an amount including VAT that is VAT: r / (1 + r).
    double Share() const;
    // An amount including VAT, less the VAT in it.
    double NetOf(double amount) const { return amount - Share() * amount; }
};
VatRate SelectedYearVatRate(clsVehicle& car);

} // namespace calc
