// The test program's own openat() stands before the C library's for every call in it. <fcntl.h> is left
// out: its declarations may rename or wrap openat.
#include "tests/runtime/settings/BeforeOpen.h"

#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <utility>

namespace {

constexpr int kCreate = 0100;        // O_CREAT
constexpr int kTmpFile = 020200000;  // O_TMPFILE
constexpr int kPathOnly = 010000000; // O_PATH

std::mutex gMutex;
std::string gName;
std::function<void()> gStep;

using RealOpenat = int (*)(int, const char*, int, ...);

int Forward(const char* symbol, int folder, const char* path, int flags, mode_t mode) {
    std::function<void()> step;
    {
        std::lock_guard lock(gMutex);
        // The name must equal the whole path string given to openat, so "Torvane.ini" matches only
        // an open relative to a folder descriptor. The step is taken out under the lock and run
        // after it is released, so a step that calls BeforeNextOpenOf again to arm the next open
        // does not deadlock.
        if (gStep && !(flags & kPathOnly) && path && gName == path)
            step = std::exchange(gStep, nullptr);
    }
    if (step)
        step();
    // RTLD_NEXT finds the next definition after this program's, the C library's; the lookup runs
    // once.
    static const auto real = reinterpret_cast<RealOpenat>(::dlsym(RTLD_NEXT, symbol));
    return real(folder, path, flags, mode);
}

mode_t ModeArgument(int flags, va_list args) {
    // The variadic mode is read only when these flags make the caller pass one; otherwise 0.
    return (flags & kCreate) || (flags & kTmpFile) == kTmpFile ? mode_t(va_arg(args, int)) : 0;
}

} // namespace

namespace test_support {

// Arms a single open: a later call replaces the name and step still waiting.
void BeforeNextOpenOf(const char* name, std::function<void()> step) {
    std::lock_guard lock(gMutex);
    gName = name;
    gStep = std::move(step);
}

} // namespace test_support

extern "C" int openat(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return Forward("openat", folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeArgument(flags, args);
    va_end(args);
    return Forward("openat64", folder, path, flags, mode);
}
