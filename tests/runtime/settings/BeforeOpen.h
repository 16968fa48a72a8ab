#pragma once

// Runs a step once, just before the next openat() of the name given that is no O_PATH look: the moment
// between a program's look at a file and its open of it.

#include <functional>

namespace test_support {

void BeforeNextOpenOf(const char* name, std::function<void()> step);

} // namespace test_support
