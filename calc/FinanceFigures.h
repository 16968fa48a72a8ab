#pragma once

class clsCalculations;

class FinanceFigures {
protected:
    clsCalculations& E();
};
