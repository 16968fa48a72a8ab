#include "report/CashOffers.h"

#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace offers {
namespace {

// A trial of 1,000 a year shows how the totals move with the cash.
constexpr int64_t kTrial = 100000;
// No search goes past 10 million a year.
constexpr int64_t kHighest = 1000000000;

double EmployeeSaving(const Totals& t) {
    return t.EmployeeSaving();
}
double EmployerSaving(const Totals& t) {
    return t.EmployerSaving();
}
// How far the employee's saving is ahead of the employer's.
double Gap(const Totals& t) {
    return t.EmployeeSaving() - t.EmployerSaving();
}
bool BothNoWorseOff(const Totals& t) {
    return t.EmployeeSaving() >= 0 && t.EmployerSaving() >= 0;
}

} // namespace

CashSearch::CashSearch(double inUse, const Totals& atInUse, Run run)
    : inUse_(inUse), run_(std::move(run)), lowest_(-std::llround(inUse * 100)) {
    runs_[0] = atInUse;
}

double CashSearch::CashFor(int64_t pence) const {
    // As the cash box takes the amount an option button puts into it: to the penny.
    const double cash =
        rt::ParseNumber(rt::Format(inUse_ + static_cast<double>(pence) / 100, QStringLiteral("0.00")));
    return std::max(0.0, cash);
}

const Totals& CashSearch::At(int64_t pence) {
    auto found = runs_.find(pence);
    if (found == runs_.end()) {
        tried_ = true;
        found = runs_.emplace(pence, run_(CashFor(pence))).first;
    }
    return found->second;
}

Cash CashSearch::CashAt(int64_t pence) {
    return Cash{static_cast<double>(pence) / 100, CashFor(pence), At(pence)};
}

int64_t CashSearch::Guess(const Measure& measure) {
    const double atInUse = measure(At(0));
    const double slope = (measure(At(kTrial)) - atInUse) / kTrial;
    if (slope == 0 || !std::isfinite(slope))
        return 0;
    const double pence = -atInUse / slope;
    if (!std::isfinite(pence))
        return 0;
    return std::llround(std::clamp(pence, static_cast<double>(lowest_), static_cast<double>(kHighest)));
}

int64_t CashSearch::FirstHolding(int64_t lo, int64_t hi, int64_t guess, const Test& test) {
    if (lo > hi)
        return hi + 1;
    guess = std::clamp(guess, lo, hi);
    // test fails at below (or below is lo - 1, not tried) and holds at above; steps double away from the
    // guess until they straddle the change, then halve.
    int64_t below = 0, above = 0;
    int64_t step = 1;
    if (test(At(guess))) {
        above = guess;
        for (;;) {
            const int64_t next = above - step;
            if (next < lo) {
                below = lo - 1;
                break;
            }
            if (!test(At(next))) {
                below = next;
                break;
            }
            above = next;
            step *= 2;
        }
    } else {
        below = guess;
        for (;;) {
            const int64_t next = below + step;
            if (next > hi) {
                if (below == hi || !test(At(hi)))
                    return hi + 1;
                above = hi;
                break;
            }
            if (test(At(next))) {
                above = next;
                break;
            }
            below = next;
            step *= 2;
        }
    }
    while (above - below > 1) {
        const int64_t middle = below + (above - below) / 2;
        (test(At(middle)) ? above : below) = middle;
    }
    return above;
}

std::optional<int64_t> CashSearch::EmployerParityPence() {
    const int64_t hurt = FirstHolding(lowest_, kHighest, Guess(EmployerSaving),
                                      [](const Totals& t) { return EmployerSaving(t) < 0; });
    if (hurt <= lowest_)
        return std::nullopt;
    return hurt - 1;
}

std::optional<Cash> CashSearch::EmployerParity() {
    const std::optional<int64_t> pence = EmployerParityPence();
    if (!pence)
        return std::nullopt;
    return CashAt(*pence);
}

std::optional<SharedOffers> CashSearch::Offers() {
    if (At(0).EmployeeSaving() >= 0)
        return std::nullopt;
    const int64_t employee = FirstHolding(1, kHighest, Guess(EmployeeSaving),
                                          [](const Totals& t) { return EmployeeSaving(t) >= 0; });
    const std::optional<int64_t> employer = EmployerParityPence();
    // Cash enough for the employee must leave the employer no worse off, and the employer's most the
    // employee; otherwise tax and NI on the cash take more than the own car saves.
    if (employee > kHighest || !employer || *employer < employee || !BothNoWorseOff(At(employee)) ||
        !BothNoWorseOff(At(*employer)))
        return std::nullopt;

    // Equal shares: the penny either side of where the employee's saving overtakes the employer's that
    // leaves them nearer equal.
    const int64_t overtakes =
        FirstHolding(employee, *employer, Guess(Gap), [](const Totals& t) { return Gap(t) >= 0; });
    int64_t shared = std::abs(Gap(At(employee))) <= std::abs(Gap(At(*employer))) ? employee : *employer;
    double nearest = std::numeric_limits<double>::infinity();
    for (const int64_t pence : {overtakes - 1, overtakes}) {
        if (pence < employee || pence > *employer || !BothNoWorseOff(At(pence)))
            continue;
        if (std::abs(Gap(At(pence))) < nearest) {
            nearest = std::abs(Gap(At(pence)));
            shared = pence;
        }
    }
    return SharedOffers{inUse_, At(0), CashAt(employee), CashAt(*employer), CashAt(shared)};
}

void CashSearch::Restore() {
    if (tried_)
        run_(inUse_);
    tried_ = false;
}

} // namespace offers
