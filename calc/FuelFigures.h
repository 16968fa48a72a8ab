#pragma once

class clsCalculations;

class FuelFigures {
protected:
    clsCalculations& E();
};
