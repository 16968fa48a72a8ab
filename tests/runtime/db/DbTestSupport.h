#pragma once

#include "runtime/error/RuntimeError.h"

#include <functional>

// The run-time error number a call raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}
