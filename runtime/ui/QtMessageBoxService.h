#pragma once

#include "runtime/ui/MessageBox.h"

namespace rt::ui {

// Boxes as QMessageBox dialogs, modal to the active window; beeps through QApplication.
class QtMessageBoxService : public MessageBoxService {
public:
    Answer Show(const MessageBoxRequest& request) override;
    void Beep() override;
};

} // namespace rt::ui
