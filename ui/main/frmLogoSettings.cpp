#include "ui/main/frmLogoSettings.h"

#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/FirmLogo.h"
#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "report/workbook/ImageInfo.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"
#include "ui/main/MainWindowAccess.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

using rt::ui::Buttons;
using rt::ui::Icon;

QPointer<frmLogoSettings>& Instance() {
    static QPointer<frmLogoSettings> instance;
    return instance;
}

std::function<QString(QWidget&)>& FileChooser() {
    static std::function<QString(QWidget&)> chooser;
    return chooser;
}

// The preview's own unit, in twips across and down.
constexpr double kUnitAcross = 19.21874;
constexpr double kUnitDown = 19.22725;

// A size box: the bounds of its whole number and its buttons.
struct SizeBox {
    QLineEdit* frmLogoSettings::*box;
    int low;
    int high;
};
constexpr SizeBox kHeight{&frmLogoSettings::txtHeight, 10, 110};
constexpr SizeBox kWidth{&frmLogoSettings::txtWidth, 10, 300};

clsFirm& Firm() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return gPlanner->Firm();
}

QString ErrorText(const QString& lead, const rt::RuntimeError& e) {
    return lead + e.Description() + QStringLiteral(" ") + QString::number(e.Number());
}

QString TempPicturePath(const QString& extension) {
    return QDir(frmLogoSettings::TempFolder()).filePath(QStringLiteral("TempPic.") + extension);
}

void RaiseFileError(const QFile& file) {
    rt::Raise(file.exists() ? rt::errPathFileAccess : rt::errFileNotFound,
              file.fileName() + QStringLiteral(": ") + file.errorString());
}

// Writes the stored picture of the firm row to the temporary picture afresh; its path.
QString WriteStoredPicture(const FirmLogo::Stored& logo) {
    const QString path = TempPicturePath(frmLogoSettings::ImageExtension(logo.path));
    const QString folderFault = rt::MakeUserDataPath();
    if (!folderFault.isEmpty())
        rt::Raise(rt::errPathNotFound, folderFault);
    QFile file(path);
    if (file.exists() && !file.remove())
        RaiseFileError(file);
    if (!file.open(QIODevice::WriteOnly))
        RaiseFileError(file);
    const QByteArray& picture = logo.picture;
    constexpr qsizetype kPiece = 100;
    for (qsizetype offset = 0; offset < picture.size(); offset += kPiece) {
        if (file.write(picture.mid(offset, kPiece)) < 0)
            RaiseFileError(file);
    }
    file.close();
    return path;
}

// The decoder refuses a picture whose pixels need more memory than its allocation limit (128 MB, at up
// to 8 bytes a pixel); below this a logo is never refused for its size, and above it the box says so.
constexpr qint64 kMostLogoPixels = 16'000'000;

// Why a picture is too large to use, from the size its decoder reads in its header (only a header the
// decoder takes for sound gives one); empty when it is not.
QString TooLargeReason(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (!size.isValid() || qint64(size.width()) * size.height() <= kMostLogoPixels)
        return QString();
    return QStringLiteral("The picture is too large: %1 x %2 pixels, and a logo may have at most "
                          "16,000,000 pixels (4,000 x 4,000).")
        .arg(rt::Format(size.width(), QStringLiteral("#,0")),
             rt::Format(size.height(), QStringLiteral("#,0")));
}

// The picture a file holds; raises "Invalid picture" when it holds none, saying so when it is too large.
QPixmap LoadPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseFileError(file);
    const QByteArray bytes = file.readAll();
    if (const QString tooLarge = TooLargeReason(bytes); !tooLarge.isEmpty())
        rt::Raise(rt::errInvalidPicture, QStringLiteral("Invalid picture. ") + tooLarge);
    QPixmap picture;
    if (!picture.loadFromData(bytes))
        rt::Raise(rt::errInvalidPicture, QStringLiteral("Invalid picture"));
    return picture;
}

// The bytes of a file that can be the logo, read whole: one the preview shows and the report inserts.
// Otherwise why not, for the box.
std::optional<QByteArray> ReadLogoFile(const QString& path, QString& whyNot) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        whyNot = QStringLiteral("The file \"") + path + QStringLiteral("\" does not exist.");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        whyNot =
            QStringLiteral("The file \"") + path + QStringLiteral("\" cannot be read: ") + file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (const QString tooLarge = TooLargeReason(bytes); !tooLarge.isEmpty()) {
        whyNot = QStringLiteral("The file \"") + path + QStringLiteral("\" cannot be used. ") + tooLarge;
        return std::nullopt;
    }
    QPixmap picture;
    if (!wb::ReadImageInfo(bytes) || !picture.loadFromData(bytes)) {
        whyNot =
            QStringLiteral("The file \"") + path + QStringLiteral("\" is not a JPEG, GIF or BMP picture.");
        return std::nullopt;
    }
    return bytes;
}

QPushButton* SizeButton(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont font = button->font();
    font.setBold(true);
    font.setPointSizeF(9.75);
    button->setFont(font);
    button->setGeometry(ui::Px(left), ui::Px(top), ui::Px(255), ui::Px(255));
    return button;
}

QLabel* Label(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(ui::Px(left), ui::Px(top), ui::Px(width), ui::Px(height));
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(ui::Px(left), ui::Px(top), ui::Px(1215), ui::Px(285));
    return button;
}

QLineEdit* SizeBoxControl(QWidget* parent, const char* name, const char* text, int top) {
    auto* box = new QLineEdit(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setGeometry(ui::Px(6360), ui::Px(top), ui::Px(495), ui::Px(285));
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
    return box;
}

} // namespace

frmLogoSettings& frmLogoSettings::Load() {
    if (!Instance())
        Instance() = new frmLogoSettings();
    return *Instance();
}

frmLogoSettings* frmLogoSettings::Loaded() {
    return Instance().data();
}

void frmLogoSettings::SetFileChooser(std::function<QString(QWidget&)> chooser) {
    FileChooser() = std::move(chooser);
}

QString frmLogoSettings::TempFolder() {
    return rt::UserDataPath();
}

QString frmLogoSettings::ImageExtension(const QString& path) {
    const QString extension = path.right(3).trimmed().toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("gif") ||
        extension == QLatin1String("bmp"))
        return extension;
    return QStringLiteral("jpg");
}

frmLogoSettings::frmLogoSettings()
    : QDialog(ui::MainWindowWidget(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmLogoSettings"));
    setWindowTitle(QStringLiteral("Logo settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::Px(7590), ui::Px(3930));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(0, ui::Px(-50), ui::Px(7575), ui::Px(3975));

    Label(frame, QStringLiteral("Add your company logo to the front sheet of the report."), 240, 240, 4095,
          255)
        ->adjustSize();
    Picture1 = new QFrame(frame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setGeometry(ui::Px(240), ui::Px(600), ui::Px(5775), ui::Px(2160));
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->setGeometry(0, 0, qRound(160 * kUnitAcross / 15), qRound(110 * kUnitDown / 15));

    Label(frame, QStringLiteral("Height"), 6360, 495, 615, 255);
    txtHeight = SizeBoxControl(frame, "txtHeight", "110", 735);
    Label(frame, QStringLiteral("px"), 6960, 780, 375, 255);
    cmdHMinus = SizeButton(frame, "cmdHMinus", "-", 6360, 1095);
    cmdHPlus = SizeButton(frame, "cmdHPlus", "+", 6615, 1095);
    Label(frame, QStringLiteral("Width"), 6360, 1575, 615, 255);
    txtWidth = SizeBoxControl(frame, "txtWidth", "160", 1815);
    Label(frame, QStringLiteral("px"), 6960, 1860, 375, 255);
    cmdWMinus = SizeButton(frame, "cmdWMinus", "-", 6360, 2175);
    cmdWPlus = SizeButton(frame, "cmdWPlus", "+", 6630, 2175);

    QLabel* location = Label(frame, QStringLiteral("Original Image location"), 240, 2880, 1815, 255);
    location->adjustSize();
    txtlogopath = new QLineEdit(frame);
    txtlogopath->setObjectName(QStringLiteral("txtlogopath"));
    // The box starts after its label, which the font may make wider than designed; its right edge stays.
    const int pathLeft = std::max(ui::Px(2040), location->geometry().right() + 6);
    txtlogopath->setGeometry(pathLeft, ui::Px(2880), ui::Px(2040 + 3975) - pathLeft, ui::Px(285));
    cmdBrowse = Button(frame, "cmdBrowse", QStringLiteral("Open"), 6120, 2880);
    cmdDelete = Button(frame, "cmdDelete", QStringLiteral("Remove"), 6120, 3240);
    cmdOK = Button(frame, "cmdOK", QStringLiteral("OK"), 2760, 3480);
    cmdSave = Button(frame, "cmdSave", QStringLiteral("Apply"), 4200, 3480);
    cmdSave->setEnabled(false);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(130);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmLogoSettings::cmdBrowse_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmLogoSettings::cmdSave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLogoSettings::cmdDelete_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogoSettings::cmdOK_Click);
    connect(Timer2, &QTimer::timeout, this, &frmLogoSettings::Timer2_Timer);
    connect(txtHeight, &QLineEdit::textChanged, this, &frmLogoSettings::txtHeight_Change);
    connect(txtWidth, &QLineEdit::textChanged, this, &frmLogoSettings::txtWidth_Change);
    const std::pair<QPushButton*, QString> sizeButtons[] = {{cmdHMinus, QStringLiteral("HMinus")},
                                                            {cmdHPlus, QStringLiteral("HPlus")},
                                                            {cmdWMinus, QStringLiteral("WMinus")},
                                                            {cmdWPlus, QStringLiteral("WPlus")}};
    for (const auto& [button, name] : sizeButtons) {
        connect(button, &QPushButton::clicked, this, [this, name = name] { SizeClick(name); });
        connect(button, &QPushButton::pressed, this, [this, name = name] {
            held_ = name;
            Timer2->start();
        });
        connect(button, &QPushButton::released, Timer2, &QTimer::stop);
    }
    OpenFirmRow();
}

frmLogoSettings::~frmLogoSettings() {
    CloseFirmRow();
}

// Apply and Remove work on the firm's row, opened here on a connection of the window's own.
void frmLogoSettings::OpenFirmRow() {
    try {
        db_ = core::OpenPlanDatabase();
        FirmLogo::Read(*db_); // a firm table that cannot be read is reported now
    } catch (const rt::RuntimeError& e) {
        db_.reset();
        rt::ui::MsgBox(ErrorText(QStringLiteral("Error occurred while opening the stored logo "), e));
    }
}

void frmLogoSettings::CloseFirmRow() {
    db_.reset();
}

void frmLogoSettings::closeEvent(QCloseEvent* event) {
    Timer2->stop();
    CloseFirmRow();
    QDialog::closeEvent(event);
}

void frmLogoSettings::SetPreview(const QPixmap& picture) {
    Image1->setPixmap(picture);
}

void frmLogoSettings::cmdBrowse_Click() {
    pending_ = true;
    cmdSave->setEnabled(true);
    QString chosen;
    if (FileChooser()) {
        chosen = FileChooser()(*this);
    } else {
        chosen = QFileDialog::getOpenFileName(this, QString(), QString(),
                                              QStringLiteral("Image Files (*.jpg *.bmp *.gif)"));
    }
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.isFile() || info.isHidden())
        return;
    cmdDelete->setEnabled(true);
    txtlogopath->setText(chosen);
    try {
        SetPreview(LoadPicture(chosen));
    } catch (const rt::RuntimeError& e) {
        if (e.Number() == rt::errInvalidPicture) {
            rt::ui::MsgBox(QStringLiteral("Error occurred - ") + e.Description());
            txtlogopath->clear();
        } else {
            rt::ui::MsgBox(ErrorText(QStringLiteral("Error occurred while opening image "), e));
        }
    }
}

void frmLogoSettings::cmdSave_Click() {
    pending_ = false;
    cmdSave->setEnabled(false);
    const QString path = txtlogopath->text();
    const bool newPicture = !path.trimmed().isEmpty();
    if (!newPicture && Image1->pixmap().isNull()) {
        rt::ui::MsgBox(QStringLiteral("No image was selected for applying..."), Buttons::OKOnly,
                       Icon::Exclamation, QStringLiteral("Invalid Image"));
        return;
    }
    // A file that is not a usable picture is refused before anything is stored.
    QByteArray picture;
    if (newPicture) {
        QString whyNot;
        const std::optional<QByteArray> bytes = ReadLogoFile(path, whyNot);
        if (!bytes) {
            rt::ui::MsgBox(whyNot + QStringLiteral("\nThe stored logo is kept."), Buttons::OKOnly,
                           Icon::Exclamation, QStringLiteral("Invalid Image"));
            return;
        }
        picture = *bytes;
    }
    try {
        if (!db_)
            rt::Raise(rt::errObjectNotSet);
        const int32_t height = rt::CLng(rt::ParseNumber(txtHeight->text()));
        const int32_t width = rt::CLng(rt::ParseNumber(txtWidth->text()));
        clsFirm& firm = Firm();
        FirmLogo::Save(*db_, height, width,
                       newPicture ? std::optional<FirmLogo::Picture>({path, picture}) : std::nullopt);
        firm.setLogoHeight(height);
        firm.setLogoWidth(width);
        ShowStoredLogo();
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(ErrorText(QStringLiteral("Error occurred while saving logo image "), e));
    }
}

void frmLogoSettings::ShowStoredLogo() {
    const std::optional<FirmLogo::Stored> logo = db_ ? FirmLogo::Read(*db_) : std::nullopt;
    if (!logo)
        return;
    if (logo->path.trimmed().isEmpty()) {
        cmdDelete->setEnabled(false);
        return;
    }
    cmdDelete->setEnabled(true);
    const QString path = WriteStoredPicture(*logo);
    SetPreview(LoadPicture(path));
    Firm().setLogoPath(path);
}

void frmLogoSettings::cmdDelete_Click() {
    try {
        if (db_ && FirmLogo::Remove(*db_)) {
            SetPreview(QPixmap());
            txtlogopath->clear();
        }
        Firm().setLogoPath(QString());
        for (const char* extension : {"jpg", "gif", "bmp"}) {
            QFile file(TempPicturePath(QString::fromLatin1(extension)));
            if (file.exists() && !file.remove())
                RaiseFileError(file);
        }
        cmdSave->setEnabled(false);
        pending_ = false;
        cmdDelete->setEnabled(false);
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(ErrorText(QStringLiteral("Error occurred while removing the logo image "), e));
    }
}

void frmLogoSettings::cmdOK_Click() {
    if (pending_ && rt::ui::MsgBox(QStringLiteral(" Apply changes?  "), Buttons::YesNo, Icon::Question,
                                   QStringLiteral("Apply")) == rt::ui::Answer::Yes)
        cmdSave_Click();
    close();
}

bool frmLogoSettings::SizeStep(const QString& button) {
    const SizeBox& size = button.startsWith(QLatin1Char('H')) ? kHeight : kWidth;
    QLineEdit& box = *(this->*size.box);
    const int step = button.endsWith(QLatin1String("Plus")) ? 1 : -1;
    const int value = static_cast<int>(rt::Val(box.text())) + step;
    box.setText(QString::number(value));
    if (value < size.low || value > size.high) {
        box.setText(QString::number(value < size.low ? size.low : size.high));
        return true;
    }
    return false;
}

void frmLogoSettings::SizeClick(const QString& button) {
    pending_ = true;
    cmdSave->setEnabled(true);
    SizeStep(button);
}

void frmLogoSettings::Timer2_Timer() {
    pending_ = true;
    cmdSave->setEnabled(true);
    if (SizeStep(held_))
        Timer2->stop();
}

void frmLogoSettings::txtHeight_Change() {
    const int height = static_cast<int>(rt::Val(txtHeight->text()));
    Image1->resize(Image1->width(), qRound(height * kUnitDown / 15));
    cmdHPlus->setEnabled(height != kHeight.high);
    cmdHMinus->setEnabled(height != kHeight.low);
}

void frmLogoSettings::txtWidth_Change() {
    const int width = static_cast<int>(rt::Val(txtWidth->text()));
    Image1->resize(qRound(width * kUnitAcross / 15), Image1->height());
    cmdWPlus->setEnabled(width != kWidth.high);
    cmdWMinus->setEnabled(width != kWidth.low);
}

void frmLogoSettings::CreateTempImage() {
    QString step = QStringLiteral("True Step 2");
    std::unique_ptr<rt::db::Database> db;
    try {
        db = core::OpenPlanDatabase();
        step = QStringLiteral("True Step 3");
        const std::optional<FirmLogo::Stored> logo = FirmLogo::Read(*db);
        if (logo && !logo->path.trimmed().isEmpty()) {
            const QString path = WriteStoredPicture(*logo);
            clsFirm& firm = Firm();
            firm.setLogoPath(path);
            if (logo->height)
                firm.setLogoHeight(*logo->height);
            if (logo->width)
                firm.setLogoWidth(*logo->width);
        }
    } catch (const rt::RuntimeError& e) {
        // Reported once; what follows a failed step would only fail again.
        const QString text = QStringLiteral("Error occurred while checking logo ") +
                             QString::number(e.Number()) + QStringLiteral(" ") + e.Description();
        rt::ui::MsgBox(text);
        modMain::WriteErrorLog(text);
        modMain::WriteErrorLog(db ? QStringLiteral("Ado version-") + rt::db::Database::EngineVersion() +
                                        QStringLiteral(" Provider-SQLCipher Ado Set") + step
                                  : QStringLiteral("Ado has not been set  Ado Set") + step);
    }
}
