#pragma once

// Extending and refreshing tblPostBenefit, the company-car benefit percentages by tax year
// (named by the calendar year it starts in) and CO2 band. The dated fixes call these inside
// their own transaction; none of them catches errors.

#include <cstdint>

namespace rt::db {
class Database;
}

namespace core {

// Upsert by year and band: an existing row keeps its YearID and takes the two percentages.
void SaveBenefitRow(rt::db::Database& db, int16_t yearId, int16_t yearStart, int16_t co2, int16_t taxPetrol,
                    int16_t taxDiesel);
// Upsert by year and row number: the row found (or added) takes the band and both percentages.
void SaveBenefitRowById(rt::db::Database& db, int16_t yearId, int16_t yearStart, int16_t co2,
                        int16_t taxPetrol, int16_t taxDiesel);

// Makes year yearStart from the year before, bands moved by offset (but for 120 g/km), row numbers
// plus 100. Does nothing when the year has rows already or the year before has none.
void CopyBenefitYear(rt::db::Database& db, int16_t yearStart, int16_t offset);

void SeedBenefit2012(rt::db::Database& db);       // only when 2012 has no row
void SeedBenefit2013(rt::db::Database& db);       // 2013 when missing, and the 0/50/94 g/km rows of 2010-2012
void SeedBenefit2014To2015(rt::db::Database& db); // each year only when missing
void SeedBenefit2016(rt::db::Database& db);       // at every run, with rows of 2013-2015 written again
void SeedBenefit2017(rt::db::Database& db);       // at every run
void SeedBenefit2018(rt::db::Database& db);       // 2018-2021 hold exactly their table after every run
void SeedBenefit2019(rt::db::Database& db);
void SeedBenefit2020(rt::db::Database& db);
void SeedBenefit2021(rt::db::Database& db);
void FixBenefit2013(rt::db::Database& db); // an older 2013 table without a 94 g/km row, once
// 2010/11 and 2011/12 had the 5 % band (diesel 8 %) for 75 g/km or less (FA 2010 s.58), which an earlier
// release rewrote to 10 % (13 %): rows of 1 to 75 g/km in those years that hold another figure take it
// back, once per database (marker: the Yes/No column tblSystem.LowBandsRestored). tblSystem.Spare1 is
// that earlier release's marker slot: where it is empty or holds the "LowBands2010Restored" of the release
// before this one, it takes "LowBands2010", so that the earlier release never rewrites the rows again.
void RestoreLowBands2010(rt::db::Database& db);

} // namespace core
