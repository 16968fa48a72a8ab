/*
 * Sends help requests to a replaceable viewer, or by default to the single help window, and holds
 * small form helpers: finishing the spin-box entry that holds the focus, fitting a form to its
 * picture, and enabling the controls inside frTab containers.
 */
#include "ui/common/FormHelpers.h"

#include "ui/common/HelpWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>

namespace ui {

namespace {
// A function-local static, so the viewer exists before any caller reads or sets it; it stays empty
// until SetHelpViewer installs one.
std::function<void(int)>& Viewer() {
    static std::function<void(int)> viewer;
    return viewer;
}

void OpenHelp(int topic) {
    if (Viewer()) {
        Viewer()(topic);
        return;
    }
    HelpWindow::Instance().ShowTopic(topic);
}

} // namespace

void SetHelpViewer(std::function<void(int topic)> viewer) {
    Viewer() = std::move(viewer);
}

void FinishEntryInHand() {
    // Walks up from the focused widget, because the focus can sit in a spin box's inner line edit;
    // only the nearest spin box is finished.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
            emit box->editingFinished();
            return;
        }
}

} // namespace ui

namespace StandardFunctions {

void FitFormToPicture(QWidget& TheForm, QLabel& Picture) {
    Picture.adjustSize();
    TheForm.resize(TheForm.width(), Picture.height());
    TheForm.resize(Picture.width(), TheForm.height());
}

void ShowHelpTopic(int HelpContextID, QWidget& Owner) {
    Q_UNUSED(Owner);
    ui::OpenHelp(HelpContextID);
}

} // namespace StandardFunctions

namespace modMain {

void EnableTabControls(bool Enabled, QWidget& MainWindow) {
    for (QWidget* w : MainWindow.findChildren<QWidget*>()) {
        QWidget* container = w->parentWidget();
        // Only direct children of an frTab container change; controls nested deeper keep their
        // state.
        if (container && container->objectName() == QLatin1String("frTab"))
            w->setEnabled(Enabled);
    }
}

} // namespace modMain
