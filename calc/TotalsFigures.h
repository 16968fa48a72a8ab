#pragma once

class clsCalculations;

class TotalsFigures {
protected:
    clsCalculations& E();
};
