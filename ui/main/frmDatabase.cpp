#include "ui/main/frmDatabase.h"

#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain_Database.h"
#include "core/modMain_Startup.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/file/PlainFile.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"
#include "ui/main/MainWindowAccess.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

constexpr int kFileNameLength = 7; // "tvn.mdb"

frmDatabase::FileChooser& Chooser() {
    static frmDatabase::FileChooser chooser;
    return chooser;
}

QString ChooseFile(QWidget* owner, const QString& initial, const QString& filter) {
    if (Chooser())
        return Chooser()(owner, initial, filter);
    return QFileDialog::getOpenFileName(owner, QString(), initial, filter);
}

// Why the folder typed is not there to be checked, as the walk to it found it: gone (or a file), shut to this
// user (a folder on the way or itself), or reached through a link that leads nowhere; empty when it stands
// and lets the user in, or when the walk refused the way, which the folder check then names.
QString FolderNotThere(const QString& folder) {
    if (folder.isEmpty())
        return {};
    const QString gone =
        QStringLiteral("The folder ") + QDir::toNativeSeparators(folder) + QStringLiteral(" does not exist.");
    const rt::file::WalkedPath way(folder);
    if (!way.Resolution().refusal.isEmpty())
        return {};
    if (way.Target() >= 0) {
        struct stat st {};
        return ::fstat(way.Target(), &st) == 0 && S_ISDIR(st.st_mode) ? way.ShutOut() : gone;
    }
    const QString why = way.Blocked();
    return why.isEmpty() ? gone : why;
}

} // namespace

frmDatabase::frmDatabase(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmDatabase"));
    setWindowTitle(QStringLiteral("Database Location"));
    setFixedSize(ui::Px(6585), ui::Px(1470));

    lblMsg = new QLabel(QStringLiteral("Click on path to locate the database"), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    txtdbPath = new QLineEdit(this);
    txtdbPath->setObjectName(QStringLiteral("txtdbPath"));
    cmdPath = new QPushButton(QStringLiteral("Path..."), this);
    cmdPath->setObjectName(QStringLiteral("cmdPath"));
    cmdClose = new QPushButton(QStringLiteral("&OK"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(txtdbPath, 1);
    pathRow->addWidget(cmdPath);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addWidget(lblMsg);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);

    connect(cmdPath, &QPushButton::clicked, this, &frmDatabase::cmdPath_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmDatabase::cmdClose_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDatabase::cmdCancel_Click);
    ShowDatabasePath();
}

void frmDatabase::SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

void frmDatabase::ShowDatabasePath() {
    // An empty path offers the default; gDatabasePath itself changes only when OK succeeds.
    txtdbPath->setText(gDatabasePath.isEmpty() ? core::DefaultDatabasePath() : gDatabasePath);
}

void frmDatabase::cmdPath_Click() {
    const QString initial = gDatabasePath.isEmpty() ? core::DefaultDatabasePath() : gDatabasePath;
    const QString chosen = ChooseFile(this, initial, QStringLiteral("Database (*.mdb)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    if (chosen.right(kFileNameLength).toLower() != QLatin1String("tvn.mdb")) {
        rt::ui::MsgBox(QStringLiteral("The Company Car database you are looking should be called tvn.mdb"),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QStringLiteral("Data Location"));
        return;
    }
    txtdbPath->setText(QFileInfo(chosen).absoluteFilePath());
}

void frmDatabase::cmdClose_Click() {
    try {
        VirtualisationChecker& checker = TheVirtualisationChecker();
        if (!rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("TVN"),
                                      QStringLiteral("Virt Debug"))
                 .isEmpty())
            checker.setDebugMode(true);

        const QString path = txtdbPath->text();
        const QString folder = core::DatabaseFolderOf(path);
        if (const QString why = FolderNotThere(folder); !why.isEmpty()) {
            rt::ui::MsgBox(why + QStringLiteral(" Please choose the folder of tvn.mdb."),
                           rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                           QStringLiteral("Data Location"));
            return;
        }
        if (!checker.CheckFolder(folder, static_cast<quintptr>(QCoreApplication::applicationPid()), true,
                                 QStringLiteral("Please select a non-virtualised database location.")))
            return;

        if (!QFileInfo(path).isFile()) {
            // A link at the file's name that leads nowhere is the link's to tell, not a file unlocated.
            if (const QString why = rt::file::WalkedPath(path).Blocked(); !why.isEmpty()) {
                rt::ui::MsgBox(why + QStringLiteral(" Please choose the file tvn.mdb."),
                               rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                               QStringLiteral("Data Location"));
                return;
            }
            rt::ui::MsgBox(QStringLiteral("The correct database has not been located."),
                           rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, QStringLiteral("Database"));
            return;
        }
        try {
            core::OpenCheckedPlanDatabase(path)->Close();
        } catch (const rt::RuntimeError& e) {
            core::ShowPlanDatabaseRefused(e, path);
            return;
        }

        gDatabasePath = path;
        modMain::KeepDatabasePath();
        modMain::CheckForUpgrade();
        accept();
    } catch (const rt::RuntimeError& e) {
        if (e.Number() == core::errCorruptDatabase)
            core::ShowCorruptDatabase(e);
        else
            rt::ui::MsgBox(QStringLiteral("Database error- ") + QString::number(e.Number()),
                           rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QStringLiteral("Database error"));
    }
}

void frmDatabase::cmdCancel_Click() {
    reject();
}

namespace ui {

core::DatabaseLocationResult DatabaseLocationDialog::ShowModal() {
    frmDatabase dialog(QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? core::DatabaseLocationResult::Confirmed
                                              : core::DatabaseLocationResult::Cancelled;
}

} // namespace ui
