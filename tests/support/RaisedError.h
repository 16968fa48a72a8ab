#pragma once

#include "runtime/error/RuntimeError.h"

#include <functional>

namespace test_support {

// The run-time error number a call raises, 0 when it raises none.
inline int RaisedError(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace test_support
