#include "outside/VirtualisationChecker.h"

#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

bool CanWriteIn(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // Permission bits say little on shared or mounted folders; a real file says it all.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("vcheck_XXXXXX.tmp")));
    return probe.open();
}

void Trace(const QString& text) {
    rt::ui::MsgBox(text, rt::ui::Buttons::OKOnly, rt::ui::Icon::Information,
                   QStringLiteral("VirtualisationChecker"));
}

} // namespace

bool VirtualisationChecker::CheckFolder(const QString& Folder, quintptr hInstance, bool ShowMessage,
                                        const QString& Message) {
    Q_UNUSED(hInstance);
    if (debugMode_)
        Trace(QStringLiteral("Checking folder: ") + Folder);
    const bool usable = Folder.isEmpty() || CanWriteIn(Folder);
    if (debugMode_)
        Trace(usable ? QStringLiteral("Folder accepted: ") + Folder
                     : QStringLiteral("Folder refused: ") + Folder);
    if (!usable && ShowMessage) {
        const QString text = Message.isEmpty() ? QStringLiteral("The folder ") + Folder +
                                                     QStringLiteral(" is missing or cannot be written to.")
                                               : Message;
        rt::ui::MsgBox(text, rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation);
    }
    return usable;
}

VirtualisationChecker& TheVirtualisationChecker() {
    static VirtualisationChecker checker;
    return checker;
}
