#pragma once

class clsCalculations;

class ReliefFigures {
protected:
    clsCalculations& E();
};
