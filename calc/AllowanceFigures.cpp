#include "calc/AllowanceFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& AllowanceFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
