#pragma once

#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

// The statement raises run-time error number.
#define EXPECT_RAISES(statement, number) EXPECT_EQ(test_support::RaisedError([&] { statement; }), (number))
