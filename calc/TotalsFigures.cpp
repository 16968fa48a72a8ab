#include "calc/TotalsFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& TotalsFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
