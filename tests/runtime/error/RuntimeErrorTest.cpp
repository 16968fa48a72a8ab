#include "runtime/error/RuntimeError.h"

#include <gtest/gtest.h>

TEST(RuntimeError, CarriesNumberAndStandardDescription) {
    try {
        rt::Raise(rt::errInvalidUseOfNull);
        FAIL() << "no error raised";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 94);
        EXPECT_EQ(e.Description(), QStringLiteral("Invalid use of Null"));
    }
}
