#pragma once

// What one test may change that outlives it: program globals, stored settings, windows left open, the
// application font and the mouse and keyboard state. Every test program saves it when a test starts and
// puts it back when the test ends (its fixture included), so a test may set any of it freely and every
// order of tests runs alike. A layer whose state the test kit cannot see adds a keeper of its own.

#include <functional>

namespace test_support {

struct StateKeeper {
    std::function<void()> save;    // when a test starts
    std::function<void()> restore; // when it has ended, in the reverse order of adding
};

// Adds a keeper for every later test; call it before the tests run (a static initializer will do).
void AddStateKeeper(StateKeeper keeper);

// Saves and restores every keeper; the test main calls these around each test.
void SaveKeptState();
void RestoreKeptState();

} // namespace test_support
