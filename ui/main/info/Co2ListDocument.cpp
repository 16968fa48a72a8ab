/*
 * Lays out CO2 car lists as pixel documents. AddBlockColumns appends four column positions for
 * each block. AddLine appends a line at a running y and advances y by that line's height, so
 * sections stack without gaps. The three builders differ only in their blocks and sections. The
 * two scroll helpers work in twips for the list windows.
 */
#include "ui/main/info/Co2ListDocument.h"

#include "runtime/num/Rounding.h"

#include <algorithm>

namespace info {

namespace {

constexpr int kMargin = 16;
constexpr int kTitleHeight = 34;
constexpr int kHeadingHeight = 22;
constexpr int kCarHeight = 19;
constexpr int kBlockGap = 16;

// Column shares of one block: make, model, detail, CO2.
void AddBlockColumns(Co2ListDocument& doc, int x, int width) {
    // The shares sum to one, and the last column takes the remainder so pixels lost to truncation
    // go to CO2. For example, a width of 600 gives 132, 162, 234 and 72.
    const double shares[] = {0.22, 0.27, 0.39, 0.12};
    int used = 0;
    for (int i = 0; i < 4; ++i) {
        const int w = i == 3 ? width - used : int(width * shares[i]);
        doc.columnX.push_back(x + used);
        doc.columnWidth.push_back(w);
        used += w;
    }
}

QStringList CarCells(const Co2Car& car, bool engineDetail) {
    return {car.Make, car.Model,
            engineDetail ? QString::number(car.EngineCapacity) + QStringLiteral("cc") : car.Derivative,
            QString::number(car.CO2)};
}

// y is shared by reference, so each line starts exactly where the one before ended.
void AddLine(Co2ListDocument& doc, int& y, Co2ListDocument::Line::Kind kind, int height, QStringList cells) {
    doc.lines.push_back({kind, y, height, std::move(cells)});
    y += height;
}

const QStringList kMakeHeadings = {QStringLiteral("Make"), QStringLiteral("Model"),
                                   QStringLiteral("Derivative"), QStringLiteral("CO2")};
const QStringList kManufacturerHeadings = {QStringLiteral("Manufacturer"), QStringLiteral("Model"),
                                           QStringLiteral("Engine Size"), QStringLiteral("CO2")};

void AddSection(Co2ListDocument& doc, int& y, const QString& title, const std::vector<Co2Car>& cars,
                const QStringList& headings, bool engineDetail) {
    AddLine(doc, y, Co2ListDocument::Line::Title, kTitleHeight, {title});
    AddLine(doc, y, Co2ListDocument::Line::Heading, kHeadingHeight, headings);
    for (const Co2Car& car : cars)
        AddLine(doc, y, Co2ListDocument::Line::Car, kCarHeight, CarCells(car, engineDetail));
}

} // namespace

Co2ListDocument CarList(const QString& title, const std::vector<Co2Car>& cars, int width) {
    Co2ListDocument doc;
    AddBlockColumns(doc, kMargin, width - 2 * kMargin);
    int y = kMargin;
    AddSection(doc, y, title, cars, kMakeHeadings, false);
    return doc;
}

Co2ListDocument TwoBlockCarList(const QString& title, const std::vector<Co2Car>& cars, int width) {
    Co2ListDocument doc;
    // For example, a width of 800 gives blocks of (800 - 32 - 16) / 2 = 376 pixels.
    const int block = (width - 2 * kMargin - kBlockGap) / 2;
    AddBlockColumns(doc, kMargin, block);
    AddBlockColumns(doc, kMargin + block + kBlockGap, block);
    int y = kMargin;
    AddLine(doc, y, Co2ListDocument::Line::Title, kTitleHeight, {title});
    // Eight heading cells, one set of four over each block.
    AddLine(doc, y, Co2ListDocument::Line::Heading, kHeadingHeight, kMakeHeadings + kMakeHeadings);
    // The left block gets the larger half. With 5 cars, rows pair cars 0 and 3 and cars 1 and 4,
    // and the last row holds only car 2 in four cells.
    const std::size_t left = (cars.size() + 1) / 2;
    for (std::size_t i = 0; i < left; ++i) {
        QStringList cells = CarCells(cars[i], false);
        if (left + i < cars.size())
            cells += CarCells(cars[left + i], false);
        AddLine(doc, y, Co2ListDocument::Line::Car, kCarHeight, cells);
    }
    return doc;
}

Co2ListDocument FuelCarLists(const std::vector<Co2Car>& petrol, const std::vector<Co2Car>& diesel, int width,
                             int dieselFrom) {
    Co2ListDocument doc;
    AddBlockColumns(doc, kMargin, width - 2 * kMargin);
    int y = kMargin;
    AddSection(doc, y, QStringLiteral("PETROL VEHICLES WITH 110g/km CO2 OR LESS"), petrol,
               kManufacturerHeadings, true);
    // Leaves at least one empty car row after the petrol list and starts the diesel title no
    // higher than kMargin below dieselFrom.
    y = std::max(y + kCarHeight, dieselFrom + kMargin);
    AddSection(doc, y, QStringLiteral("DEISEL VEHICLES WITH 110g/km CO2 OR LESS"), diesel,
               kManufacturerHeadings, true);
    return doc;
}

int16_t Co2ScrollMaximum(const std::vector<double>& sheetHeights, double scrollBarHeight) {
    double total = 0;
    for (double h : sheetHeights)
        total += h;
    // For example, sheets of 15465, 15300 and 13380 in a bar of 5715 give (44145 - 5715) / 10 =
    // 3843.
    return rt::CInt((total - scrollBarHeight) / 10);
}

std::vector<double> Co2SheetTops(const std::vector<double>& sheetHeights, int16_t value) {
    std::vector<double> tops;
    for (std::size_t i = 0; i < sheetHeights.size(); ++i)
        tops.push_back(i == 0 ? -10.0 * value : tops[i - 1] + sheetHeights[i - 1]);
    return tops;
}

} // namespace info
