#pragma once

// The engine's three ways of failing. A figure with a handler shows the engine's box
// ("Error occurred at property <name>- <description>", critical icon, OK, the error number as title)
// and either leaves (BoxAndLeave) or carries on with its next statement (ResumeSteps); a figure
// without a handler simply lets the rt::RuntimeError rise to its caller.

#include "runtime/error/RuntimeError.h"

#include <QString>

#include <utility>

namespace calc {

// The box with the engine's usual prompt for a member.
void ShowPropertyError(const QString& member, const rt::RuntimeError& e);

// The same box with a prompt of the caller's own making.
void ShowErrorBox(const QString& prompt, const rt::RuntimeError& e);

// Runs body; on a run-time error shows the member's box. Returns false when the body failed, so that
// the caller leaves with whatever result it had reached.
template <class Body> bool BoxAndLeave(const QString& member, Body&& body) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const rt::RuntimeError& e) {
        ShowPropertyError(member, e);
        return false;
    }
}

// Runs a member statement by statement: a failing statement shows the member's box and the next
// statement still runs.
class ResumeSteps {
public:
    explicit ResumeSteps(QString member) : member_(std::move(member)) {}

    template <class Step> ResumeSteps& operator()(Step&& step) {
        BoxAndLeave(member_, std::forward<Step>(step));
        return *this;
    }

private:
    QString member_;
};

} // namespace calc
