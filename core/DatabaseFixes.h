#pragma once

// The fixes that bring a plan database of any earlier release forward to this one: a row for every tax
// year whose rates the program holds (core/TaxYearRates), the CO2 benefit table, the one-off renumbering of
// the period-of-review codes, four added columns, the firm's five logo columns, EmIncomeTax as single
// precision, the one-off restoring of the 2010/11 and 2011/12 5 % band and the indexes of the plan-keyed
// tables.

#include <QString>

#include <cstdint>
#include <functional>

namespace rt {
class RuntimeError;
}
namespace rt::db {
class Database;
}

namespace core {

// Runs every step, in the order of release, on the open plan database; the plan object calls it at
// each creation, right after opening its connection. No version number is kept: each step looks
// at the database itself and does nothing when its change is there, so it is safe on every run.
//
// Each step is one transaction that re-checks its condition inside it, so a failure, or a second
// copy of the program at the same step, leaves the whole step or none of it. On a failure the
// step is rolled back, the "Unable to update." box shows (see ShowFixesFailure) naming what the
// step does, no later step runs and the answer is false; nothing is thrown. The next run tries again.
// refusal, when given, is asked about the failing error first: true when it has told the error as the
// file's refusal itself, and then the box does not show.
//
// It does not set gMaxTaxYearID: read MaxTaxYearID() once this returns, success or not, so the
// per-year arrays match the tax years the database really holds.
bool RunDatedFixes(rt::db::Database& db, const std::function<bool(const rt::RuntimeError&)>& refusal = {});

// The box of a failed fix: "Unable to update. <number>: <description> - <what the step does>",
// critical icon, title "Torvane Error"; without a step text the box ends with the description.
void ShowFixesFailure(const rt::RuntimeError& error, const QString& stepText = QString());

// The highest TaxYearID of tblTaxYears as a 16-bit number. Raises 94 when the table is empty and
// 6 when the number does not fit.
int16_t MaxTaxYearID(rt::db::Database& db);

// Adds tax year n (6 April 2000+n to 5 April 2001+n) unless the table already has it.
void AddTaxYearRow(rt::db::Database& db, int16_t n);

} // namespace core
