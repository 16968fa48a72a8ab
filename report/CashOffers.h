#pragma once

// The cash alternatives the summary weighs. Each is found by running the plan's whole-period totals again
// with that cash paid, so every tax year counts at its own rates and every cost the cash moves counts too
// (National Insurance, tax relief, a company car taxed on the cash given up for it). Cash goes in whole
// pence, as the plan entry window's cash box keeps it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace offers {

// The four whole-period totals of one run of the figures.
struct Totals {
    double employeeCC = 0, employeeCO = 0, employerCC = 0, employerCO = 0;
    // What the own car saves each side; below 0 it costs them more.
    double EmployeeSaving() const { return employeeCC - employeeCO; }
    double EmployerSaving() const { return employerCC - employerCO; }
};

// One cash alternative and the totals with it paid.
struct Cash {
    double increase = 0; // a year, on top of the cash alternative in use
    double annual = 0;   // the cash alternative it makes, a year
    Totals totals;
};

// Employee parity, employer parity and equal shares; each leaves both sides no worse off with the own car
// than with the company car.
struct SharedOffers {
    double inUse = 0; // the cash alternative the offers add to
    Totals atInUse;
    Cash employeeParity, employerParity, equalShares;
};

class CashSearch {
public:
    // Runs the figures with an annual cash alternative and returns their totals.
    using Run = std::function<Totals(double annualCash)>;

    CashSearch(double inUse, const Totals& atInUse, Run run);

    // The most cash that leaves the employer no worse off with the own car; none when even no cash at
    // all leaves the employer worse off.
    std::optional<Cash> EmployerParity();
    // The three offers, or none when no cash leaves both sides no worse off.
    std::optional<SharedOffers> Offers();
    // Runs the figures at the cash in use again when any other cash was tried, so that what the figures
    // keep between runs belongs to the plan as it stands.
    void Restore();

private:
    using Test = std::function<bool(const Totals&)>;
    using Measure = std::function<double(const Totals&)>;

    double CashFor(int64_t pence) const;
    const Totals& At(int64_t pence);
    Cash CashAt(int64_t pence);
    std::optional<int64_t> EmployerParityPence();
    // Where measure, taken as straight between the cash in use and a trial cash, reaches 0.
    int64_t Guess(const Measure& measure);
    // The least pence in [lo, hi] at which test holds, test failing below that and holding from it on;
    // hi + 1 when it holds nowhere.
    int64_t FirstHolding(int64_t lo, int64_t hi, int64_t guess, const Test& test);

    double inUse_;
    Run run_;
    std::map<int64_t, Totals> runs_; // by pence added to the cash in use
    bool tried_ = false;
    int64_t lowest_; // the pence that bring the cash to nothing
};

} // namespace offers
