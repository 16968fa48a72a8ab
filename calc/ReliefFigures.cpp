#include "calc/ReliefFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& ReliefFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
