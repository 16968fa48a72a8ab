#pragma once

#include "ui/main/info/Co2Cars.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace info {

// A car list laid out as one long page (pixels): titles, heading rows and one row a car (or a pair of cars
// when two blocks stand side by side). The sheets of a list window show slices of it one below the other.
struct Co2ListDocument {
    struct Line {
        enum Kind { Title, Heading, Car } kind = Car;
        int y = 0;
        int height = 0;
        QStringList cells; // a title has one cell spanning the page
    };
    std::vector<int> columnX;
    std::vector<int> columnWidth;
    std::vector<Line> lines;
};

// One block: make, model, the detail column and CO2.
Co2ListDocument CarList(const QString& title, const std::vector<Co2Car>& cars, int width);
// Two blocks side by side: the list runs down the left block and on at the top of the right one.
Co2ListDocument TwoBlockCarList(const QString& title, const std::vector<Co2Car>& cars, int width);
// The petrol list, then the diesel list starting no higher than dieselFrom; the detail column is the engine
// size.
Co2ListDocument FuelCarLists(const std::vector<Co2Car>& petrol, const std::vector<Co2Car>& diesel, int width,
                             int dieselFrom);

// The scroll bar's maximum for sheets of these heights in a scroll bar of that height (twips): the overhang
// in tens of twips, halves to even.
int16_t Co2ScrollMaximum(const std::vector<double>& sheetHeights, double scrollBarHeight);
// The sheets' tops (twips) at a scroll value: the first at minus ten times the value, each further one at
// the foot of the one before.
std::vector<double> Co2SheetTops(const std::vector<double>& sheetHeights, int16_t value);

} // namespace info
