#pragma once

// The sample plan of the whole-plan tests and benchmarks, entered as the plan entry window would.

#include <QDate>

namespace enginetest {

// Enters a sample plan into gPlanner: a petrol car listed at 20000 (bought for 18000 on 06/04/2008),
// 160 g/km, 1598 cc, 35 mpg, available from 06/04/2008 to availableTo; 10000 business and 5000 private
// miles a year, all fuel paid by a VAT-registered employer at 28% corporation tax who writes cars off by
// 25% a year, straight line; an employee paying 40% income tax offered 5000 a year cash, with a 40p a
// mile allowance for the own car's business miles; finance at 6% for both; petrol at 1.10 a litre.
void EnterPlan(const QDate& availableTo);

} // namespace enginetest
