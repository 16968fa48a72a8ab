/*
 * Keeps the two process-wide host hooks, the trace sink and the busy-pointer hook, behind one
 * mutex, and exposes them to the component through hooks::ShowTrace and hooks::ShowBusyPointer.
 * The setters replace a hook under the lock; the callers copy it out under the lock and call the
 * copy outside it. The extern "C" functions give dlopen hosts an object factory keyed by
 * programmatic identifier and adapters that wrap C function pointers and their context as hooks.
 */
#include "updatecheck/Larkspur.h"

#include "updatecheck/HostHooks.h"
#include "updatecheck/clsADOX.h"
#include "updatecheck/clsMain.h"

#include <cstring>
#include <mutex>

namespace larkspur {

namespace {

std::mutex gHookMutex;
TraceSink gTraceSink;
BusyPointerHook gBusyPointerHook;

// Copied out under the lock so a host may replace a hook from inside one.
template <typename Hook> Hook Current(const Hook& hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    return hook;
}

} // namespace

void SetTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gTraceSink = std::move(sink);
}

void SetBusyPointerHook(BusyPointerHook hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gBusyPointerHook = std::move(hook);
}

namespace hooks {

void ShowTrace(const QString& text) {
    // An empty std::function converts to false, so with no sink set nothing is called.
    if (const TraceSink sink = Current(gTraceSink))
        sink(text);
}

void ShowBusyPointer(bool busy) noexcept {
    // The function is noexcept, so an exception escaping the hook would end the process; it is
    // caught here instead.
    try {
        if (const BusyPointerHook hook = Current(gBusyPointerHook))
            hook(busy);
    } catch (...) {
        // The pointer is the host's business; a failing hook must not fail a check or a release.
    }
}

} // namespace hooks

} // namespace larkspur

extern "C" {

void* LarkspurCreateObject(const char* progId) {
    if (!progId)
        return nullptr;
    try {
        if (std::strcmp(progId, "Larkspur.clsMain") == 0)
            return static_cast<larkspur::_clsMain*>(new larkspur::clsMain);
        if (std::strcmp(progId, "Larkspur.clsADOX") == 0)
            return static_cast<larkspur::_clsADOX*>(new larkspur::clsADOX);
    } catch (...) {
    }
    return nullptr;
}

void LarkspurSetTraceSink(LarkspurTraceFn fn, void* context) {
    if (!fn)
        return larkspur::SetTraceSink({});
    // The UTF-8 bytes live only until the end of this call, so fn must copy the text if it keeps
    // it.
    larkspur::SetTraceSink([fn, context](const QString& text) { fn(context, text.toUtf8().constData()); });
}

void LarkspurSetBusyPointerHook(LarkspurBusyPointerFn fn, void* context) {
    if (!fn)
        return larkspur::SetBusyPointerHook({});
    // The bool reaches the C function as 1 or 0.
    larkspur::SetBusyPointerHook([fn, context](bool busy) { fn(context, busy ? 1 : 0); });
}
}
