#pragma once

class clsCalculations;

class DepreciationFigures {
protected:
    clsCalculations& E();
};
