#include "InfoWindowTestKit.h"

#include "ui/main/info/Co2Cars.h"
#include "ui/main/info/Co2ListDocument.h"
#include "ui/main/info/Co2ListWindows.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

using info::Co2ListWindow;
using info_test::InfoWindowsTest;
using info_test::Settle;
constexpr auto Cars = info_test::Texts;

// The scroll arithmetic, with the three windows' stored sheet sizes: the overhang in tens of twips with
// halves to even (5,115 / 10 = 511.5 gives 512), and the sheets end to end below the first.
TEST(Co2ListScroll, MaximaAndSheetTops) {
    struct Row {
        std::vector<double> heights;
        double scrollBar;
        int16_t maximum;
        int16_t value;
        std::vector<double> tops;
    };
    const Row rows[] = {
        {{14550}, 9435, 512, 0, {0}},
        {{14550}, 9435, 512, 100, {-1000}},
        {{18465}, 11475, 699, 0, {0}},
        {{15465, 15300, 13380}, 5715, 3843, 0, {0, 15465, 30765}},
        {{15465, 15300, 13380}, 5715, 3843, 100, {-1000, 14465, 29765}},
        {{15465, 15300, 13380}, 5715, 3843, 3843, {-38430, -22965, -7665}},
        {{100, 100}, 150, 5, 0, {0, 100}}, // 50 / 10: no rounding
        {{100}, 75, 2, 0, {0}},            // 2.5 goes to 2, the even neighbour
    };
    for (const Row& r : rows) {
        EXPECT_EQ(info::Co2ScrollMaximum(r.heights, r.scrollBar), r.maximum) << "scroll bar " << r.scrollBar;
        EXPECT_EQ(info::Co2SheetTops(r.heights, r.value), r.tops) << "value " << r.value;
    }
}

struct ListRow {
    const char* name;
    void (*show)(QMdiArea&);
    int maximum;
    double scrollBarTwips;
};
const ListRow kLists[] = {
    {"frmCO2_75", info::ShowCO2_75, 512, 9435},
    {"frmCO2_95", info::ShowCO2_95, 699, 11475},
    {"frmCO2_120", info::ShowCO2_120, 3843, 5715},
};

Co2ListWindow* List(const char* name) {
    return qobject_cast<Co2ListWindow*>(info::LoadedWindow(QString::fromLatin1(name)));
}

// Each list window lays out its sheets on load and moves them with its scroll bar, ten twips a step, with the
// foot of the last sheet one scroll-bar height below the frame's top at the end.
TEST_F(InfoWindowsTest, ListWindowsScrollTheirSheets) {
    for (const ListRow& row : kLists) {
        SCOPED_TRACE(row.name);
        row.show(Area());
        Co2ListWindow* w = List(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->fsbVert->minimum(), 0);
        EXPECT_EQ(w->fsbVert->maximum(), row.maximum);
        EXPECT_EQ(w->fsbVert->height(), info::Px(row.scrollBarTwips));
        EXPECT_EQ(w->oleCO2.front()->TopTwips(), 0);
        EXPECT_EQ(w->oleCO2.front()->y(), 0);
        for (auto* sheet : w->oleCO2)
            EXPECT_EQ(sheet->parentWidget(), w->frCO2);

        QTest::mouseClick(w->fsbVert, Qt::LeftButton, {},
                          QPoint(w->fsbVert->width() / 2, w->fsbVert->height() - 3));
        EXPECT_GT(w->fsbVert->value(), 0) << "clicking the down arrow scrolls";
        w->fsbVert->setValue(100);
        EXPECT_EQ(w->oleCO2.front()->TopTwips(), -1000);
        for (std::size_t i = 1; i < w->oleCO2.size(); ++i)
            EXPECT_EQ(w->oleCO2[i]->TopTwips(),
                      w->oleCO2[i - 1]->TopTwips() + w->oleCO2[i - 1]->HeightTwips());

        w->fsbVert->triggerAction(QAbstractSlider::SliderToMaximum);
        const auto* last = w->oleCO2.back();
        EXPECT_NEAR(last->TopTwips() + last->HeightTwips(), row.scrollBarTwips, 5);
        EXPECT_EQ(last->geometry().bottom() + 1, info::Px(last->TopTwips() + last->HeightTwips()));
    }
}

// The three sheets of the 110 g/km list start at 0, 15,465 and 30,765 twips below the first one's top.
TEST_F(InfoWindowsTest, ThreeSheetsLieEndToEnd) {
    info::ShowCO2_120(Area());
    Co2ListWindow* w = List("frmCO2_120");
    ASSERT_EQ(w->oleCO2.size(), 3u);
    EXPECT_EQ(w->oleCO2[1]->TopTwips(), 15465);
    EXPECT_EQ(w->oleCO2[2]->TopTwips(), 30765);
    EXPECT_EQ(w->oleCO2[2]->y(), 2051);
    EXPECT_EQ(w->oleCO2[2]->objectName(), QStringLiteral("oleCO2(2)"));
}

// A list laid out afresh when it is opened again after OK; opened again while it is open, it keeps its place.
TEST_F(InfoWindowsTest, ListStartsAtTheTopOnlyWhenReopenedAfterOk) {
    info::ShowCO2_75(Area());
    Co2ListWindow* w = List("frmCO2_75");
    w->fsbVert->setValue(100);
    info::ShowCO2_75(Area());
    EXPECT_EQ(List("frmCO2_75"), w);
    EXPECT_EQ(w->fsbVert->value(), 100);
    EXPECT_EQ(Area().subWindowList().size(), 1);

    QTest::keyClick(w, Qt::Key_Return); // OK is the default button
    Settle();
    EXPECT_EQ(List("frmCO2_75"), nullptr);
    info::ShowCO2_75(Area());
    EXPECT_EQ(List("frmCO2_75")->fsbVert->value(), 0);
    EXPECT_EQ(List("frmCO2_75")->oleCO2.front()->TopTwips(), 0);
}

struct RecordingPrinter : info::Co2ListPrintPort {
    RecordingPrinter() { info::SetCo2ListPrintPort(this); }
    ~RecordingPrinter() override { info::SetCo2ListPrintPort(nullptr); }
    void OpenCo2_120(bool PrintReport) override { calls.push_back(PrintReport); }
    std::vector<bool> calls;
};

// The hidden Print button of every list asks the report engine to print the CO2 list workbook; Escape neither
// prints nor closes the list.
TEST_F(InfoWindowsTest, PrintAsksTheReportEngine) {
    RecordingPrinter printer;
    for (const ListRow& row : kLists) {
        SCOPED_TRACE(row.name);
        row.show(Area());
        Co2ListWindow* w = List(row.name);
        EXPECT_FALSE(w->cmdPrint->isVisible());
        EXPECT_EQ(w->cmdPrint->text(), QStringLiteral("&Print"));
        QTest::keyClick(w, Qt::Key_Escape);
        Settle();
        EXPECT_TRUE(printer.calls.empty());
        ASSERT_EQ(List(row.name), w);
        w->cmdPrint->click();
        EXPECT_EQ(printer.calls, std::vector<bool>{true});
        printer.calls.clear();
        EXPECT_EQ(List(row.name), w) << "printing leaves the window as it was";
    }
}

// Filtering keeps the vehicle data's order, takes the limit itself, and matches the fuel whatever its case.
TEST(Co2Cars, CarsUpToALimitAndFuel) {
    const std::vector<info::Co2Car> cars = {
        {"A", "a", "1", 1000, 49, "Petrol"},  {"B", "b", "2", 1200, 75, "petrol"},
        {"C", "c", "3", 1400, 76, "Diesel"},  {"D", "d", "4", 1600, 110, "DIESEL"},
        {"E", "e", "5", 1800, 111, "Petrol"},
    };
    auto makes = [](const std::vector<info::Co2Car>& list) {
        QString s;
        for (const auto& c : list)
            s += c.Make;
        return s;
    };
    EXPECT_EQ(makes(info::CarsUpTo(cars, 75)), QStringLiteral("AB"));
    EXPECT_EQ(makes(info::CarsUpTo(cars, 110, QStringLiteral("Petrol"))), QStringLiteral("AB"));
    EXPECT_EQ(makes(info::CarsUpTo(cars, 110, QStringLiteral("Diesel"))), QStringLiteral("CD"));
    EXPECT_EQ(makes(info::CarsUpTo(cars, 10)), QString());
}

// The build compiles the sample vehicle data in, by rising CO2, with make, model, derivative, engine and
// fuel.
TEST(Co2Cars, SampleCarsComeFromTheVehicleData) {
    const auto& cars = info::SampleCars();
    ASSERT_FALSE(cars.empty());
    for (std::size_t i = 1; i < cars.size(); ++i)
        EXPECT_LE(cars[i - 1].CO2, cars[i].CO2);
    const auto& first = cars.front();
    EXPECT_EQ(first.Make, QStringLiteral("Velda"));
    EXPECT_EQ(first.Model, QStringLiteral("Aura"));
    EXPECT_EQ(first.Derivative, QStringLiteral("1.4 Eco Hybrid"));
    EXPECT_EQ(first.EngineCapacity, 1395);
    EXPECT_EQ(first.CO2, 49);
    EXPECT_EQ(first.Fuel, QStringLiteral("Petrol"));
}

// Two blocks: the list runs down the left block and continues at the top of the right one.
TEST(Co2ListDocument, TwoBlocksContinueAtTheTopOfTheRightOne) {
    std::vector<info::Co2Car> cars;
    for (int i = 0; i < 5; ++i)
        cars.push_back({QString(QChar('A' + i)), "m", "d", 1000, 60 + i, "Petrol"});
    const auto doc = info::TwoBlockCarList(QStringLiteral("T"), cars, 900);
    QStringList lines;
    for (const auto& l : doc.lines)
        lines << l.cells.join(QLatin1Char('|'));
    EXPECT_EQ(lines, Cars({"T", "Make|Model|Derivative|CO2|Make|Model|Derivative|CO2", "A|m|d|60|D|m|d|63",
                           "B|m|d|61|E|m|d|64", "C|m|d|62"}));
    EXPECT_EQ(doc.columnX.size(), 8u);
    EXPECT_LE(doc.columnX.back() + doc.columnWidth.back(), 900);
}

// The window lists: only cars within the limit, each once; the 110 g/km list puts petrol cars on the first
// sheet and starts the diesel cars on the second.
TEST_F(InfoWindowsTest, ListsShowTheVehicleDataWithinTheirLimits) {
    info::ShowCO2_75(Area());
    EXPECT_EQ(
        List("frmCO2_75")->oleCO2[0]->ShownLines(),
        Cars({"CARS WITH 75g/km CO2 OR LESS ", "Make|Model|Derivative|CO2", "Velda|Aura|1.4 Eco Hybrid|49"}));
    info::ShowCO2_95(Area());
    EXPECT_EQ(List("frmCO2_95")->oleCO2[0]->ShownLines().first(),
              QStringLiteral("CARS WITH 95g/km CO2 OR LESS "));

    info::ShowCO2_120(Area());
    Co2ListWindow* w = List("frmCO2_120");
    EXPECT_EQ(w->oleCO2[0]->ShownLines(),
              Cars({"PETROL VEHICLES WITH 110g/km CO2 OR LESS", "Manufacturer|Model|Engine Size|CO2",
                    "Velda|Aura|1395cc|49", "Brisco|Metro Five|998cc|99"}));
    EXPECT_EQ(w->oleCO2[1]->ShownLines(),
              Cars({"DEISEL VEHICLES WITH 110g/km CO2 OR LESS", "Manufacturer|Model|Engine Size|CO2",
                    "Arlen|Sprite|1560cc|104", "Brisco|Metro Five|1499cc|109"}));
    EXPECT_TRUE(w->oleCO2[2]->ShownLines().isEmpty());
}

} // namespace
