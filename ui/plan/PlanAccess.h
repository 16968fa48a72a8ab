#pragma once

// The open plan's objects as the plan windows reach them: through gPlanner, afresh on every use.
// Without a plan object each raises 91.

#include "calc/clsCalculations.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Parse.h"

#include <QString>

namespace ui::plan {

inline clsTVN& Plan() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return *gPlanner;
}
inline clsCustomer& Customer() {
    return Plan().Customer();
}
inline clsVehicle& Car() {
    return Customer().Quote().Vehicle();
}
inline clsCusAssumptions& Terms() {
    return Customer().Quote().Assumptions();
}
inline clsFirm& Firm() {
    return Plan().Firm();
}
inline clsSystemAssumptions& Rates() {
    return Plan().Assumptions();
}
inline clsCalculations& Engine() {
    return Plan().Calculations();
}

// A stored or set text read as a Boolean: "True" or a number other than 0; anything else is False.
inline bool TextIsTrue(const QString& text) {
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    return rt::IsNumeric(text) && rt::ParseNumber(text) != 0;
}

} // namespace ui::plan
