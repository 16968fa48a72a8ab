#pragma once

class clsCalculations;

class AllowanceFigures {
protected:
    clsCalculations& E();
};
