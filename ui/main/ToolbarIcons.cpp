#include "ui/main/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {

namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kBlue(8, 75, 140);
const QColor kYellow(236, 196, 72);

void Page(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

void Draw(QPainter& p, const QString& key) {
    p.setPen(QPen(kInk, 1));
    if (key == QLatin1String("New")) {
        Page(p, QRectF(3.5, 1.5, 9, 13));
        p.setPen(QPen(kYellow, 2));
        p.drawLine(QPointF(11, 9), QPointF(15, 9));
        p.drawLine(QPointF(13, 7), QPointF(13, 11));
    } else if (key == QLatin1String("Open")) {
        p.setBrush(kYellow);
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.drawRect(QRectF(1.5, 3.5, 5, 2));
        p.setBrush(QColor(250, 222, 120));
        QPolygonF flap({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
        p.drawPolygon(flap);
    } else if (key == QLatin1String("Save")) {
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5, 1.5, 9, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    } else if (key == QLatin1String("Replicate")) {
        Page(p, QRectF(1.5, 1.5, 8, 10));
        Page(p, QRectF(6.5, 4.5, 8, 10));
    } else if (key == QLatin1String("Grid")) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        for (double x : {5.5, 9.5})
            p.drawLine(QPointF(x, 2.5), QPointF(x, 13.5));
        for (double y : {6.5, 10.5})
            p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
    } else if (key == QLatin1String("Print")) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(160, 160, 160));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
    } else if (key == QLatin1String("Report")) {
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 139, 87));
        p.drawRect(QRectF(3.5, 8.5, 2, 5));
        p.setBrush(kBlue);
        p.drawRect(QRectF(7, 5.5, 2, 8));
        p.setBrush(QColor(200, 60, 50));
        p.drawRect(QRectF(10.5, 3.5, 2, 10));
    } else if (key == QLatin1String("Help")) {
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(kPaper);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(11);
        p.setFont(f);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
    } else if (key == QLatin1String("Preview")) {
        Page(p, QRectF(1.5, 1.5, 9, 12));
        p.setBrush(QColor(200, 230, 255));
        p.setPen(QPen(kInk, 1.5));
        p.drawEllipse(QRectF(6, 6, 6, 6));
        p.drawLine(QPointF(11.5, 11.5), QPointF(14.5, 14.5));
    }
}

} // namespace

QIcon ToolbarIcon(const QString& key) {
    static const QStringList keys{
        QStringLiteral("New"),       QStringLiteral("Open"), QStringLiteral("Save"),
        QStringLiteral("Replicate"), QStringLiteral("Grid"), QStringLiteral("Print"),
        QStringLiteral("Report"),    QStringLiteral("Help"), QStringLiteral("Preview")};
    if (!keys.contains(key))
        return QIcon();
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        Draw(p, key);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace ui
