#pragma once

class clsCalculations;

class EmployeeFigures {
protected:
    clsCalculations& E();
};
