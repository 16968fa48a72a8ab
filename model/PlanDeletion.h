#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace rt::db {
class Database;
}

// Removing a plan from the plan database: its row and every row of its assumptions and prices go together
// or not at all.
namespace PlanDeletion {

// The reference of the plan with this key (empty when it has none); nothing when no such plan is stored.
std::optional<QString> PlanReference(rt::db::Database& db, int32_t planId);

enum class Only { AnyPlan, NeverSaved };

// Deletes the plan's row, its assumptions rows and its prices rows in one transaction, and says whether the
// plan was deleted. With Only::NeverSaved a plan that has been saved meanwhile (perhaps by another
// workstation) is kept with all its rows. Errors rise, leaving the database as it was.
bool DeletePlan(rt::db::Database& db, int32_t planId, Only which = Only::AnyPlan);

} // namespace PlanDeletion
