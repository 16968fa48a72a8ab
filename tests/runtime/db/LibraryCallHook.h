#pragma once

#include <sqlite3.h>

#include <functional>
#include <utility>

namespace test_support {

// Runs a step in place of each of the library's system calls of one name: the step is given the call as it
// was and the call's arguments. The call is set back as it was when the hook goes. One hook of a signature
// at a time.
template <typename R, typename... Args> class AtLibraryCall {
public:
    using Call = R (*)(Args...);
    AtLibraryCall(const char* name, std::function<R(Call, Args...)> step) : name_(name) {
        vfs_ = sqlite3_vfs_find(nullptr);
        Before() = reinterpret_cast<Call>(vfs_->xGetSystemCall(vfs_, name));
        Step() = std::move(step);
        vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(&Run));
    }
    ~AtLibraryCall() {
        vfs_->xSetSystemCall(vfs_, name_, reinterpret_cast<sqlite3_syscall_ptr>(Before()));
        Step() = {};
    }
    AtLibraryCall(const AtLibraryCall&) = delete;
    AtLibraryCall& operator=(const AtLibraryCall&) = delete;

private:
    static Call& Before() {
        static Call before = nullptr;
        return before;
    }
    static std::function<R(Call, Args...)>& Step() {
        static std::function<R(Call, Args...)> step;
        return step;
    }
    static R Run(Args... args) { return Step()(Before(), args...); }
    sqlite3_vfs* vfs_;
    const char* name_;
};

// Runs a step at the instant the library opens a file, before it does.
class AtLibraryOpen : public AtLibraryCall<int, const char*, int, int> {
public:
    explicit AtLibraryOpen(std::function<void(const char*)> step)
        : AtLibraryCall("open", [step = std::move(step)](Call open, const char* path, int flags, int mode) {
              step(path);
              return open(path, flags, mode);
          }) {}
};

} // namespace test_support
