#pragma once

// The calculation engine of one plan object. Every figure is recomputed for the tax year selected on
// the car each time it is read and leaves its workings text in the report object. The figures live in
// cohesive groups, each in its own files; a group reaches every other member through E().

#include "calc/AllowanceFigures.h"
#include "calc/DepreciationFigures.h"
#include "calc/EmployeeFigures.h"
#include "calc/EngineCore.h"
#include "calc/FinanceFigures.h"
#include "calc/FuelFigures.h"
#include "calc/MileageFigures.h"
#include "calc/ReliefFigures.h"
#include "calc/RunningCostFigures.h"
#include "calc/TotalsFigures.h"

class clsTVN;

class clsCalculations final : public EngineCore,
                              public FuelFigures,
                              public MileageFigures,
                              public EmployeeFigures,
                              public FinanceFigures,
                              public RunningCostFigures,
                              public ReliefFigures,
                              public DepreciationFigures,
                              public AllowanceFigures,
                              public TotalsFigures {
public:
    // Made by the plan object once the database fixes have set gMaxTaxYearID; the per-year stores keep
    // that size for the engine's life.
    explicit clsCalculations(clsTVN& plan);
};

// Makes every plan object built from now on own a clsCalculations. The program, its test programs and
// its benchmarks call it at start-up, before the first plan object.
void InstallCalculationEngine();
