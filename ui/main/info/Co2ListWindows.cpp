/*
 * Shows a Co2ListDocument through a column of fixed-height sheets inside a clipping frame,
 * scrolled by a vertical scroll bar. Each sheet shares the document and paints only the slice that
 * begins at its own page offset. A change in the scroll value goes through Co2SheetTops to new
 * sheet tops in twips. LayOut sets the scroll range and places OK. A single print port, set from
 * outside, serves the hidden Print button, and three subclasses fix the design numbers and choose
 * the list builder.
 */
#include "ui/main/info/Co2ListWindows.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace info {

namespace {

// A function-local static that stays null until SetCo2ListPrintPort stores a port; this code never
// deletes it.
Co2ListPrintPort*& PrintPort() {
    static Co2ListPrintPort* port = nullptr;
    return port;
}

constexpr int kEdge = 4;

// Draws a text in which the 2 of "CO2" is set as a subscript, at the left or right of the rectangle.
void DrawWithSubscript(QPainter& p, QRect rect, const QString& text, Qt::Alignment side = Qt::AlignLeft) {
    // Only the first "CO2" is split. The text keeps "CO" in before, and after starts past the "2".
    const int at = int(text.indexOf(QStringLiteral("CO2")));
    if (at < 0) {
        p.drawText(rect, side | Qt::AlignVCenter, text);
        return;
    }
    const QFont normal = p.font();
    QFont small = normal;
    small.setPointSizeF(normal.pointSizeF() * 0.7);
    const QString before = text.left(at + 2);
    const QString after = text.mid(at + 3);
    const QFontMetrics fm(normal);
    // The full width is measured so that right alignment can move the left edge inward, but never
    // past the rectangle's own left edge.
    const int whole = fm.horizontalAdvance(before) +
                      QFontMetrics(small).horizontalAdvance(QStringLiteral("2")) +
                      fm.horizontalAdvance(after);
    if (side & Qt::AlignRight)
        rect.setLeft(std::max(rect.left(), rect.right() + 1 - whole));
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, before);
    int x = rect.x() + fm.horizontalAdvance(before);
    p.setFont(small);
    // The "2" is drawn at 70% size and moved down by the font's descent plus two pixels.
    p.drawText(QRect(x, rect.y() + fm.descent() + 2, rect.width(), rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("2"));
    x += QFontMetrics(small).horizontalAdvance(QStringLiteral("2"));
    p.setFont(normal);
    p.drawText(QRect(x, rect.y(), rect.right() - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, after);
}

} // namespace

Co2ListPrintPort* Co2ListPrinter() {
    return PrintPort();
}

void SetCo2ListPrintPort(Co2ListPrintPort* port) {
    PrintPort() = port;
}

Co2ListSheet::Co2ListSheet(std::shared_ptr<const Co2ListDocument> document, int pageOffset, double widthTwips,
                           double heightTwips, QWidget* parent)
    : QWidget(parent), document_(std::move(document)), pageOffset_(pageOffset), heightTwips_(heightTwips) {
    // Twips are converted to pixels once; HeightTwips keeps the exact value for the scroll
    // arithmetic.
    setFixedSize(Px(widthTwips), Px(heightTwips));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
}

void Co2ListSheet::SetTopTwips(double top) {
    topTwips_ = top;
    // Only the vertical position changes; the sheet keeps its x inside the frame.
    move(x(), Px(top));
}

// Counts only lines whose top falls inside this sheet's slice, each shown as its cells joined by
// '|'.
QStringList Co2ListSheet::ShownLines() const {
    QStringList shown;
    for (const auto& line : document_->lines)
        if (line.y >= pageOffset_ && line.y < pageOffset_ + height())
            shown << line.cells.join(QLatin1Char('|'));
    return shown;
}

void Co2ListSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Shifts the painter so that document y pageOffset_ lands at the sheet's top edge.
    p.translate(0, -pageOffset_);
    const QFont base = font();
    const auto& cols = document_->columnX;
    const auto& widths = document_->columnWidth;
    // Relies on the document having columns, which every builder in Co2ListDocument.cpp adds.
    const int left = cols.front();
    const int right = cols.back() + widths.back();
    for (const auto& line : document_->lines) {
        // Lines that cross a sheet boundary are drawn on both sheets and clipped by each.
        if (line.y + line.height < pageOffset_ || line.y > pageOffset_ + height())
            continue;
        if (line.kind == Co2ListDocument::Line::Title) {
            QFont f = base;
            f.setBold(true);
            f.setPointSizeF(base.pointSizeF() * 1.3);
            p.setFont(f);
            DrawWithSubscript(p, QRect(left, line.y, right - left, line.height), line.cells.value(0));
            continue;
        }
        QFont f = base;
        f.setBold(line.kind == Co2ListDocument::Line::Heading);
        p.setFont(f);
        for (int c = 0; c < line.cells.size() && c < int(cols.size()); ++c) {
            // The fourth column of every block holds CO2 and is right-aligned.
            const bool co2Column = c % 4 == 3;
            // Three pixels of padding on each side of the cell.
            const QRect cell(cols[c] + 3, line.y, widths[c] - 6, line.height);
            const QString text = p.fontMetrics().elidedText(line.cells[c], Qt::ElideRight, cell.width());
            if (line.kind == Co2ListDocument::Line::Heading && co2Column)
                DrawWithSubscript(p, cell, text, Qt::AlignRight);
            else
                p.drawText(cell, (co2Column ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
        }
        p.setPen(QColor(0xc8, 0xc8, 0xc8));
        const int blocks = int(cols.size()) / 4;
        // A rule is drawn only under blocks that have cells. A final two-block row holding one car
        // therefore gets a rule only on its left.
        for (int b = 0; b < blocks && line.cells.size() > b * 4; ++b)
            p.drawLine(cols[b * 4], line.y + line.height - 1, cols[b * 4 + 3] + widths[b * 4 + 3],
                       line.y + line.height - 1);
        p.setPen(Qt::black);
    }
}

Co2ListWindow::Co2ListWindow(const char* name, const QString& caption, const Design& design,
                             std::shared_ptr<const Co2ListDocument> document)
    : InfoWindow(name, caption, design.widthTwips, design.heightTwips, Border::Fixed, Placement::Default) {
    frCO2 = new QFrame(this);
    frCO2->setObjectName(QStringLiteral("frCO2"));
    frCO2->setFrameShape(QFrame::NoFrame);
    // Adding up pixel heights makes each sheet start where the previous sheet's slice ended.
    int offset = 0;
    for (std::size_t i = 0; i < design.sheetHeights.size(); ++i) {
        auto* sheet = new Co2ListSheet(document, offset, design.sheetWidth, design.sheetHeights[i], frCO2);
        sheet->setObjectName(QStringLiteral("oleCO2(%1)").arg(i));
        offset += sheet->height();
        oleCO2.push_back(sheet);
    }
    fsbVert = new QScrollBar(Qt::Vertical, this);
    fsbVert->setObjectName(QStringLiteral("fsbVert"));
    // The scroll value is in tens of twips, and the page step converts the frame height into the
    // same unit.
    fsbVert->setSingleStep(24);
    fsbVert->setPageStep(int(design.frameHeight / 10));
    cmdOK = MakeOkButton("cmdOK", QStringLiteral("&OK"), false);
    cmdOK->setDefault(true);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    // Hidden, and its handler always opens the frmCO2_120 list through the port, whichever window
    // owns the button.
    cmdPrint->hide();
    connect(cmdPrint, &QPushButton::clicked, this, [] {
        if (Co2ListPrintPort* port = Co2ListPrinter())
            port->OpenCo2_120(true);
    });
    connect(fsbVert, &QScrollBar::valueChanged, this, &Co2ListWindow::ScrollOle);
    // Reacting to sliderMoved as well moves the sheets while the thumb is being dragged.
    connect(fsbVert, &QScrollBar::sliderMoved, this, &Co2ListWindow::ScrollOle);
    LayOut(design);
}

void Co2ListWindow::LayOut(const Design& design) {
    const int sbWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The frame width leaves room for the scroll bar and three edge gaps.
    const QRect frame(kEdge, kEdge, width() - 3 * kEdge - sbWidth, Px(design.frameHeight));
    frCO2->setGeometry(frame);
    fsbVert->setGeometry(frame.right() + 1 + kEdge, kEdge, sbWidth, Px(design.scrollBarHeight));

    std::vector<double> heights;
    for (Co2ListSheet* sheet : oleCO2) {
        heights.push_back(sheet->HeightTwips());
        sheet->move(oleCO2.front()->x(), sheet->y());
    }
    fsbVert->setMinimum(0);
    fsbVert->setMaximum(Co2ScrollMaximum(heights, design.scrollBarHeight));

    // OK is centred vertically in the space below the lower of the frame and the scroll bar.
    const int above = std::max(frame.bottom(), fsbVert->geometry().bottom()) + 1;
    const QSize ok(81, 23);
    const int y = above + std::max(0, (height() - above - ok.height()) / 2);
    const int x =
        design.okPlace == OkPlace::Centre ? (width() - ok.width()) / 2 : width() - ok.width() - 2 * kEdge;
    cmdOK->setGeometry(QRect(QPoint(x, y), ok));
    // Places the sheets for the current scroll value.
    ScrollOle();
}

void Co2ListWindow::ScrollOle() {
    std::vector<double> heights;
    for (Co2ListSheet* sheet : oleCO2)
        heights.push_back(sheet->HeightTwips());
    const std::vector<double> tops = Co2SheetTops(heights, int16_t(fsbVert->value()));
    for (std::size_t i = 0; i < oleCO2.size(); ++i)
        oleCO2[i]->SetTopTwips(tops[i]);
}

void Co2ListWindow::paintEvent(QPaintEvent* event) {
    InfoWindow::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // A one-pixel border drawn just outside the frame.
    p.drawRect(frCO2->geometry().adjusted(-1, -1, 0, 0));
}

void Co2ListWindow::keyPressEvent(QKeyEvent* event) {
    // Escape neither closes the list nor reaches the hidden Print button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    InfoWindow::keyPressEvent(event);
}

} // namespace info

using info::Co2ListWindow;

namespace {

QString ListTitle(int limit) {
    // The trailing space is part of the title text.
    return QStringLiteral("CARS WITH %1g/km CO2 OR LESS ").arg(limit);
}

} // namespace

// The document is built once and shared by every sheet; its width is the list width in pixels
// minus 24.
frmCO2_75::frmCO2_75()
    : Co2ListWindow("frmCO2_75", QStringLiteral("Cars with CO2 <= 75 g/km"),
                    {10200, 9990, 9435, 9435, 10065, {14550}, OkPlace::Centre},
                    std::make_shared<info::Co2ListDocument>(info::CarList(
                        ListTitle(75), info::CarsUpTo(info::SampleCars(), 75), info::Px(10065) - 24))) {}

frmCO2_95::frmCO2_95()
    : Co2ListWindow("frmCO2_95", QStringLiteral("Cars with CO2 <= 95 g/km"),
                    {14220, 11940, 11235, 11475, 13800, {18465}, OkPlace::Centre},
                    std::make_shared<info::Co2ListDocument>(info::TwoBlockCarList(
                        ListTitle(95), info::CarsUpTo(info::SampleCars(), 95), info::Px(13800) - 24))) {}

// dieselFrom is the first sheet's pixel height, so the diesel list begins at least kMargin into
// the second sheet.
frmCO2_120::frmCO2_120()
    : Co2ListWindow("frmCO2_120", QStringLiteral("Cars with CO2 <= 110 g/km"),
                    {10725, 6255, 5715, 5715, 10320, {15465, 15300, 13380}, OkPlace::Right},
                    std::make_shared<info::Co2ListDocument>(
                        info::FuelCarLists(info::CarsUpTo(info::SampleCars(), 110, QStringLiteral("Petrol")),
                                           info::CarsUpTo(info::SampleCars(), 110, QStringLiteral("Diesel")),
                                           info::Px(10320) - 24, info::Px(15465)))) {}
