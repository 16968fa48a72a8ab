/*
 * Routes RunModal through a replaceable runner and falls back to QDialog::exec when none is set;
 * the test fake installs its non-blocking runner on construction and clears it on destruction.
 */
#include "ui/common/ModalRunner.h"

#include <QDialog>

namespace ui {

namespace {
std::function<int(QDialog&)>& Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}
} // namespace

int RunModal(QDialog& dialog) {
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

void SetModalRunner(std::function<int(QDialog&)> runner) {
    Runner() = std::move(runner);
}

NonBlockingModalRunner::NonBlockingModalRunner() {
    SetModalRunner([this](QDialog& dialog) {
        Shown.append(QPointer<QDialog>(&dialog));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        // Returns 0 at once, before any user answer.
        return 0;
    });
}

NonBlockingModalRunner::~NonBlockingModalRunner() {
    SetModalRunner({});
}

} // namespace ui
