#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace rt::db {
class Database;
}

// The stored plans as the plan dialogs list them, and the employer names the name boxes offer.
namespace PlanLists {

enum class Order { CreatedOldestFirst, CreatedNewestFirst, ModifiedOldestFirst, ModifiedNewestFirst };

// One stored plan: a text column without a value reads empty, a date column without one has no date.
struct PlanRow {
    int32_t id = 0;
    QString reference, employer, employee;
    std::optional<QDateTime> modified, created;
};

// Hands each stored plan to each, in the order given (plans without the date come first when oldest
// come first). Errors rise; the plans handed on before stay handed on.
void ForEachPlan(rt::db::Database& db, Order order, const std::function<void(const PlanRow&)>& each);

// Every distinct employer name stored with a plan, in the order the database gives them; a plan without
// a name adds none.
QStringList EmployerNames(rt::db::Database& db);

} // namespace PlanLists
