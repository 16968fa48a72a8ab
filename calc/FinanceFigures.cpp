#include "calc/FinanceFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& FinanceFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
