#include "outside/VirtualisationChecker.h"

#include "runtime/file/PlainFile.h"
#include "runtime/ui/MessageBox.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> gNoUnnamedFiles{false};

int OpenUnnamedFile(int folder) {
    if (gNoUnnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Nothing when a file can be written in the folder; otherwise the box that tells why not: what the walk to
// it met (a link or a folder on the way that others could have put there, a folder missing, one that does
// not let this user in, the folder itself among them, a link that leads nowhere), or that it is missing or
// not writable. Permission bits say little on shared or mounted folders; a real file says it all. The file
// is made in the folder the walk checked, never by its path, and where the file system allows it has no
// name at all.
std::optional<QString> WriteRefusal(const QString& folder) {
    const QString unusable =
        QStringLiteral("The folder ") + folder + QStringLiteral(" is missing or cannot be written to.");
    const rt::file::WalkedPath way(folder);
    if (!way.Resolution().refusal.isEmpty())
        return QStringLiteral("The folder ") + folder + QStringLiteral(" was not used. ") +
               way.Resolution().refusal;
    if (way.Target() < 0) {
        const QString why = way.NotReached();
        return why.isEmpty() ? unusable : why;
    }
    struct stat st {};
    if (::fstat(way.Target(), &st) != 0 || !S_ISDIR(st.st_mode))
        return unusable;
    if (const QString shut = way.ShutOut(); !shut.isEmpty())
        return shut;
    int probe = OpenUnnamedFile(way.Target());
    if (probe < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        const QByteArray name = QStringLiteral("vcheck_%1.tmp")
                                    .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                                    .toLatin1();
        probe = ::openat(way.Target(), name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC,
                         0600);
        if (probe >= 0)
            ::unlinkat(way.Target(), name.constData(), 0);
    }
    if (probe < 0)
        return unusable;
    ::close(probe);
    return std::nullopt;
}

void Trace(const QString& text) {
    rt::ui::MsgBox(text, rt::ui::Buttons::OKOnly, rt::ui::Icon::Information,
                   QStringLiteral("VirtualisationChecker"));
}

} // namespace

void SetUnnamedFilesUnsupportedForTests(bool unsupported) {
    gNoUnnamedFiles = unsupported;
}

bool VirtualisationChecker::CheckFolder(const QString& Folder, quintptr hInstance, bool ShowMessage,
                                        const QString& Message) {
    Q_UNUSED(hInstance);
    if (debugMode_)
        Trace(QStringLiteral("Checking folder: ") + Folder);
    const std::optional<QString> refusal = Folder.isEmpty() ? std::nullopt : WriteRefusal(Folder);
    const bool usable = !refusal;
    if (debugMode_)
        Trace(usable ? QStringLiteral("Folder accepted: ") + Folder
                     : QStringLiteral("Folder refused: ") + Folder);
    if (!usable && ShowMessage)
        rt::ui::MsgBox(Message.isEmpty() ? *refusal : Message, rt::ui::Buttons::OKOnly,
                       rt::ui::Icon::Exclamation);
    return usable;
}

VirtualisationChecker& TheVirtualisationChecker() {
    static VirtualisationChecker checker;
    return checker;
}
