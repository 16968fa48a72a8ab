#include "ui/main/frmProgressbar.h"

#include "runtime/ui/EventPump.h"
#include "ui/common/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

frmProgressbar::frmProgressbar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmProgressbar"));
    setWindowTitle(QStringLiteral(" Torvane"));
    setFixedSize(ui::Px(2430), ui::Px(1260));

    Label1 = new QLabel(QStringLiteral("Creating report . . ."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmProgressbar::ShowProgress(int16_t Value) {
    raise();
    while (ProgressBar1->value() < Value) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        rt::ui::DoEvents();
    }
}

ProgressWindowService::ProgressWindowService() = default;
ProgressWindowService::~ProgressWindowService() = default;

void ProgressWindowService::Show() {
    window_ = std::make_unique<frmProgressbar>();
    window_->show();
}

void ProgressWindowService::ShowProgress(int16_t Value) {
    if (window_)
        window_->ShowProgress(Value);
}

void ProgressWindowService::Unload() {
    window_.reset();
}
