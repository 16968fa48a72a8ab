#include "core/modDatePointFunctions.h"
#include "core/modMain.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

namespace modMain {

namespace {
// Rewrites a numeric text in the pattern; other text stays as it is.
void FormatBox(core::TextBoxPort& box, const QString& pattern) {
    const QString text = box.Text();
    if (rt::IsNumeric(text))
        box.SetText(rt::Format(rt::ParseNumber(text), pattern));
}

void ZeroWhenEmpty(core::TextBoxPort& box) {
    if (box.Text().isEmpty())
        box.SetText(QStringLiteral("0"));
}
} // namespace

void FormatMoneyBox(core::TextBoxPort& box) {
    if (!box.Text().isEmpty())
        FormatBox(box, QStringLiteral("##,0.00"));
}

void BlankToZero(core::TextBoxPort& box) {
    ZeroWhenEmpty(box);
}

void FormatWholeBox(core::TextBoxPort& box) {
    ZeroWhenEmpty(box);
    FormatBox(box, QStringLiteral("##,0"));
}

void FormatAmountBox(core::TextBoxPort& box) {
    ZeroWhenEmpty(box);
    FormatBox(box, QStringLiteral("##,0.00"));
}

void ShowDatePoint(int16_t DatePoint, core::DatePointPort& window) {
    if (DatePoint <= 0) {
        window.SelectActualDates();
        window.SetFromDate(window.CarAvailableFrom());
        window.SetToDate(window.CarAvailableTo());
        return;
    }
    const int16_t first = rt::CheckedInt16(modDatePointFunctions::GetDatePointStart(DatePoint));
    const int16_t last = rt::CheckedInt16(modDatePointFunctions::GetDatePointEnd(DatePoint));
    const int count = window.TaxYearBoxCount();
    for (int i = 0; i < count && i < 62; ++i) {
        const int64_t weight = int64_t{1} << i;
        if (first <= weight && weight <= last)
            window.TickTaxYearBox(i);
    }
}

} // namespace modMain
