#pragma once

#include <QList>
#include <QPointer>

#include <functional>

class QDialog;

namespace ui {

// Shows a dialog modally and returns once it is closed or hidden (QDialog::exec by default). The
// dialog may have been deleted by the time this returns.
int RunModal(QDialog& dialog);

// Replaces what RunModal does; an empty function restores exec().
void SetModalRunner(std::function<int(QDialog&)> runner);

// Test fake: RunModal shows the dialog without waiting and returns at once, so a test drives the
// shown dialog as a user would. Installs itself while it lives.
class NonBlockingModalRunner {
public:
    NonBlockingModalRunner();
    ~NonBlockingModalRunner();
    NonBlockingModalRunner(const NonBlockingModalRunner&) = delete;
    NonBlockingModalRunner& operator=(const NonBlockingModalRunner&) = delete;

    QList<QPointer<QDialog>> Shown; // every dialog shown, in order
};

} // namespace ui
