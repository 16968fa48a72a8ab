#include "ui/main/frmAbout.h"

#include "runtime/app/AppInfo.h"
#include "runtime/settings/Settings.h"
#include "ui/common/Twips.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

#include <functional>

namespace modMain {

bool IsOnline() {
    return false;
}

} // namespace modMain

namespace {

std::function<void(const QString&)>& UrlOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

QRect Twips(int left, int top, int width, int height) {
    return QRect(ui::Px(left), ui::Px(top), ui::Px(width), ui::Px(height));
}

// The about picture: the product name over a band of the main window's blue.
QPixmap AboutPicture(const QSize& size) {
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(8, 75, 140));
    sky.setColorAt(0.55, QColor(60, 130, 200));
    sky.setColorAt(1, QColor(235, 242, 250));
    p.fillRect(picture.rect(), sky);

    QFont title = p.font();
    title.setPointSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 30, size.width(), 60), Qt::AlignCenter, QStringLiteral("Torvane"));
    QFont subtitle = p.font();
    subtitle.setPointSize(10);
    subtitle.setBold(false);
    p.setFont(subtitle);
    p.drawText(QRect(0, 92, size.width(), 24), Qt::AlignCenter,
               QStringLiteral("Company car and cash alternative planning"));

    // A plain car outline along the bottom.
    p.setPen(QPen(QColor(8, 75, 140), 2));
    p.setBrush(QColor(255, 255, 255, 150));
    const double y = size.height() - 60;
    QPainterPath body;
    body.moveTo(110, y + 30);
    body.lineTo(110, y + 16);
    body.quadTo(130, y + 10, 160, y + 8);
    body.lineTo(185, y - 6);
    body.lineTo(245, y - 6);
    body.lineTo(270, y + 8);
    body.quadTo(295, y + 10, 300, y + 18);
    body.lineTo(300, y + 30);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(8, 75, 140));
    p.drawEllipse(QPointF(145, y + 30), 9, 9);
    p.drawEllipse(QPointF(265, y + 30), 9, 9);
    return picture;
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Torvane"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::Px(6105), ui::Px(4755));
    QPalette text = palette();
    text.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    setPalette(text);

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setGeometry(Twips(60, 60, 6015, 4245));
    Image1_->setScaledContents(true);
    Image1_->setPixmap(AboutPicture(Image1_->size()));

    lblVersion_ = new QLabel(QStringLiteral("Version "), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblVersion_->setGeometry(Twips(2160, 2400, 3000, 225));
    lblVersion_->setAttribute(Qt::WA_TranslucentBackground);
    lblVersion_->setStyleSheet(QStringLiteral("color: rgb(1, 75, 142); background: transparent;"));

    Label1_ = new QLabel(WebAddress(), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(Twips(2000, 4440, 3015, 255));
    Label1_->setCursor(Qt::PointingHandCursor);
    Label1_->setStyleSheet(QStringLiteral("color: rgb(1, 75, 142); text-decoration: underline;"));
    Label1_->installEventFilter(this);

    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(Twips(4980, 4380, 1095, 315));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    // Load.
    const rt::Version v = rt::AppVersion();
    lblVersion_->setText(QStringLiteral(" Version ") + QString::number(v.Major) + QLatin1Char('.') +
                         QString::number(v.Minor) + QLatin1Char('.') + QString::number(v.Revision));
}

QString frmAbout::WebAddress() {
    return rt::settings::GetSetting(QStringLiteral("Torvane"), QStringLiteral("About"),
                                    QStringLiteral("WebAddress"), QStringLiteral("www.orvsoftware.co.uk"))
        .toUpper();
}

void frmAbout::SetUrlOpener(std::function<void(const QString&)> opener) {
    UrlOpener() = std::move(opener);
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::Label1_Click() {
    modMain::IsOnline();
    const QString address = Label1_->text();
    if (UrlOpener()) {
        UrlOpener()(address);
        return;
    }
    // A failure of the desktop to open it is not reported.
    QDesktopServices::openUrl(QUrl::fromUserInput(address.toLower()));
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
