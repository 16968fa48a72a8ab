#include "calc/RunningCostFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& RunningCostFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
