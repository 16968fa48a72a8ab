#include "calc/FuelFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& FuelFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
