#pragma once

// A saved plan read back into a fresh plan object, as closing a plan and opening it again does.

#include "runtime/db/Database.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace enginetest {

// Replaces gPlanner with a new plan object and loads plan id into it: the header, the accessories and what
// the plan entry window reads back from the plan's assumptions row, with the price totals the engine holds.
::testing::AssertionResult ReloadPlan(int32_t id, rt::db::Database& db);

} // namespace enginetest
