#include "calc/EmployeeFigures.h"

#include "calc/clsCalculations.h"

clsCalculations& EmployeeFigures::E() {
    return static_cast<clsCalculations&>(*this);
}
