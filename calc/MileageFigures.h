#pragma once

class clsCalculations;

class MileageFigures {
protected:
    clsCalculations& E();
};
