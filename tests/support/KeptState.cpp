#include "tests/support/KeptState.h"

#include "runtime/settings/Settings.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QtGui/private/qguiapplication_p.h>

#include <vector>

namespace test_support {

namespace {

std::vector<StateKeeper>& Keepers() {
    static std::vector<StateKeeper> keepers;
    return keepers;
}

// The files of the folders the program stores its settings and its logo copy in, by path.
class StoredFiles {
public:
    void Save() { files_ = Read(); }
    void Restore() {
        const QHash<QString, QByteArray> now = Read();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            if (!files_.contains(it.key()))
                QFile::remove(it.key());
        }
        for (auto it = files_.cbegin(); it != files_.cend(); ++it) {
            if (now.value(it.key()) == it.value() && now.contains(it.key()))
                continue;
            QDir().mkpath(QFileInfo(it.key()).path());
            QFile file(it.key());
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(it.value());
        }
    }

private:
    static QStringList Folders() {
        return {rt::settings::StoreFolder(),
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                    QStringLiteral("/Orv Software")};
    }
    static QHash<QString, QByteArray> Read() {
        QHash<QString, QByteArray> out;
        for (const QString& folder : Folders()) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly))
                    out.insert(file.fileName(), file.readAll());
            }
        }
        return out;
    }
    QHash<QString, QByteArray> files_;
};

// Windows a test left open go; single-instance windows load afresh for the next test.
class Windows {
public:
    void Save() {
        before_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            before_.push_back(w);
        font_ = QApplication::font();
    }
    void Restore() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        if (QWidget* grabber = QWidget::keyboardGrabber())
            grabber->releaseKeyboard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!Existed(w))
                w->deleteLater();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (QApplication::font() != font_)
            QApplication::setFont(font_);
    }

private:
    bool Existed(QWidget* w) const {
        for (const QPointer<QWidget>& p : before_) {
            if (p == w)
                return true;
        }
        return false;
    }
    std::vector<QPointer<QWidget>> before_;
    QFont font_;
};

// Buttons a test pressed and never let go, modifiers held, hidden or changed cursors, and where the
// cursor was.
class Input {
public:
    void Save() { cursor_ = QCursor::pos(); }
    void Restore() {
        QGuiApplicationPrivate::mouse_buttons = Qt::NoButton;
        QGuiApplicationPrivate::modifier_buttons = Qt::NoModifier;
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (QCursor::pos() != cursor_)
            QCursor::setPos(cursor_);
    }

private:
    QPoint cursor_;
};

// The kit's own state: windows go first, before the globals they may use are put back by the keepers
// the layers add.
StoredFiles& Files() {
    static StoredFiles files;
    return files;
}
Windows& OpenWindows() {
    static Windows windows;
    return windows;
}
Input& InputState() {
    static Input input;
    return input;
}

} // namespace

void AddStateKeeper(StateKeeper keeper) {
    Keepers().push_back(std::move(keeper));
}

void SaveKeptState() {
    Files().Save();
    OpenWindows().Save();
    InputState().Save();
    for (StateKeeper& k : Keepers())
        k.save();
}

void RestoreKeptState() {
    OpenWindows().Restore();
    InputState().Restore();
    for (auto it = Keepers().rbegin(); it != Keepers().rend(); ++it)
        it->restore();
    Files().Restore();
}

} // namespace test_support
