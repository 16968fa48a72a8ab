#pragma once

class clsCalculations;

class RunningCostFigures {
protected:
    clsCalculations& E();
};
