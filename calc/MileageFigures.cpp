#include "calc/MileageFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& MileageFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
