#include "tests/ui/Screenshot.h"
#include "ui/main/frmDefaultSettings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Expected {
    int16_t topic;
    const char* caption;
    const char* heading;
    QStringList pieces; // the body as listed, joined with nothing between
};

// The four notes word for word.
const Expected kNotes[] = {
    {1,
     "Employer Employee Default Settings",
     "Employer & Employee Details",
     {"To save the current details entered on this ", "page (except for Names and Ref.) as the default ",
      "for all new plans click on the button Set as default."}},
    {2,
     "Employee with a disability",
     "Employee with a disability",
     {"If an employee has a disability and is required to drive an automatic he is ",
      "entitled to be assessed by reference to the CO2 emission figures for an ",
      "equivalent manual car (which will be lower). The program will prompt you ",
      "about this option at the point of selecting the car."}},
    {3,
     "NBV",
     "NBV",
     {"Tick Auto calc to enable the program to calculate the NBV, both employer and ",
      "employee, as at the start of the period of review. ",
      "This is calculated by applying the employers depreciation policy for the ",
      "period from the original employer purchase date up to the start of the ", "period of review. \r\n",
      "Note - all accounting years are assumed to end on 5th April. ",
      "You may un-tick the Auto calc box and enter your own known values if ",
      "required. The resulting values will be used as the starting point for the period of ", "review. "}},
    {4,
     "Tax WDV",
     "Tax WDV",
     {" ", "Tick Auto calc to enable the program to calculate the Tax written down value ",
      "as at the start of the period of review. ",
      "This is calculated by giving writing down allowances for the period from the ",
      "original employer purchase date up to the start of the period of review. \r\n",
      "Note - all accounting years are assumed to end on 5th April. ",
      "You may un-tick the Auto calc box and enter your own known values if required.",
      "The resulting values will be used as the starting point for the period of review. "}},
};

void Unload(frmDefaultSettings& window) {
    QTest::mouseClick(window.cmdok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NotesWindow, EachTopicShowsItsNote) {
    for (const Expected& e : kNotes) {
        frmDefaultSettings& window = frmDefaultSettings::Load();
        window.choose(e.topic);
        EXPECT_EQ(window.windowTitle(), QString::fromLatin1(e.caption)) << e.topic;
        EXPECT_EQ(window.Label1->text(), QString::fromLatin1(e.heading)) << e.topic;
        EXPECT_EQ(window.Label2->text(), e.pieces.join(QString())) << e.topic;
        window.show();
        test_support::Screenshot(window, QStringLiteral("frmDefaultSettings_%1").arg(e.topic));
        Unload(window);
        EXPECT_FALSE(frmDefaultSettings::Loaded()) << "OK unloads it";
    }
    frmDefaultSettings::Load().choose(dstTaxWDV);
    const QString body = frmDefaultSettings::Load().Label2->text();
    EXPECT_TRUE(body.startsWith(QLatin1Char(' ')));
    EXPECT_EQ(body.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(body.contains(QStringLiteral("required.The resulting")));
    Unload(frmDefaultSettings::Load());
}

// A number outside 1 to 4 changes nothing: a fresh window keeps the first note's design texts.
TEST(NotesWindow, OtherNumbersChangeNothing) {
    for (int16_t topic : {0, 5, -1}) {
        frmDefaultSettings& window = frmDefaultSettings::Load();
        window.choose(topic);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Employer Employee Default Settings")) << topic;
        EXPECT_EQ(window.Label1->text(), QStringLiteral("Employer & Employee Details"));
        EXPECT_EQ(window.Label2->text(), kNotes[0].pieces.join(QString()));
        window.choose(dstNBV);
        window.choose(topic);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("NBV")) << topic;
        Unload(window);
    }
}

} // namespace
