#pragma once

// The small "Creating report . . ." window shown while a report is built.

#include "report/ProgressWindowPort.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;

class frmProgressbar : public QWidget {
    Q_OBJECT
public:
    explicit frmProgressbar(QWidget* parent = nullptr);

    // Raises the bar to Value a step at a time, letting painting and timers (not input) run after each.
    void ShowProgress(int16_t Value);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
};

// The report engine's progress window: each run loads a fresh window and unloads it at the end.
class ProgressWindowService : public ProgressWindowPort {
public:
    ProgressWindowService();
    ~ProgressWindowService() override;
    void Show() override;
    void ShowProgress(int16_t Value) override;
    void Unload() override;
    frmProgressbar* Window() const { return window_.get(); }

private:
    std::unique_ptr<frmProgressbar> window_;
};
