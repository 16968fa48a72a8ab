#include "calc/DepreciationFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& DepreciationFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
