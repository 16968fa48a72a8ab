// The guides (the quick-start window and the help pages) say what the windows do, in the captions the
// windows show.

#include "tests/ui/PlanTabFixture.h"
#include "ui/common/Twips.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmCustomerDetails.h"
#include "ui/main/frmOpenFiles.h"
#include "ui/main/frmQuickStart.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString PlainText(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

QString QuickStartGuide() {
    frmQuickStart& window = frmQuickStart::Load();
    const QString text = PlainText(window.OLE1->text());
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text;
}

QString HelpPage(int topic) {
    QFile page(QStringLiteral(TORVANE_SCHEMA_SQL).section('/', 0, -2) +
               QStringLiteral("/help/%1.html").arg(topic));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    return PlainText(QString::fromUtf8(page.readAll()));
}

// The paragraph of the guide that starts "<caption> holds".
QString ParagraphOf(const QString& guide, const QString& caption) {
    for (const QString& line : guide.split(QLatin1Char('\n')))
        if (line.startsWith(caption + QStringLiteral(" holds")))
            return line;
    return {};
}

QString WithoutMnemonic(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

// Each guide against what the program does: the claims on the left were made of another program (an Open
// button, a new plan asking for names, statutory rates applied unasked, mileage on the fuel tab); the
// right names the steps the windows take.
TEST(Guides, SayWhatTheProgramDoes) {
    struct Row {
        const char* guide;
        QString text;
        QStringList untrue;
        QStringList steps;
    };
    const Row rows[] = {
        {"quick start",
         QuickStartGuide(),
         {"click Open", "Open button", "asks for the employer and employee", "applied automatically",
          "offered, business and private mileage"},
         {"\"New Company Car Plan\"", "New tab", "double-click \"New Plan\"", "press Enter",
          "\"Add New Plan ?\"", "Existing", "Recent", "\"Apply Statutory rates to all Tax Years (AMAP)\"",
          "a new plan starts without the tick", "business and private mileage", "except the names"}},
        {"help 101",
         HelpPage(101),
         {"you confirm the employer and employee", "lowest emissions"},
         {"\"Add New Plan ?\"", "Existing tab", "double-click a plan", "press Enter", "\"New Plan\""}},
        {"help 610", HelpPage(610), {}, {"Pre-existing Company Car", "Auto calc"}},
        {"help 620",
         HelpPage(620),
         {},
         {"\"Gross Cash Alternative (annual )\"", "\"Car allowance unused - paid as salary (annual)\"",
          "\"Contribution to Running Costs (annual)\"", "over 75 g/km", "from 6 April 2021",
          "on or after 6 April 2017", "taken as made on the first day of the period of review",
          "pre-existing company car, on the original employer purchase date"}},
    };
    for (const Row& row : rows) {
        ASSERT_FALSE(row.text.isEmpty()) << row.guide;
        const QString text = row.text.simplified();
        for (const QString& claim : row.untrue)
            EXPECT_FALSE(text.contains(claim, Qt::CaseInsensitive))
                << row.guide << " still says: " << claim.toStdString();
        for (const QString& step : row.steps)
            EXPECT_TRUE(text.contains(step)) << row.guide << " does not say: " << step.toStdString();
    }
}

// Every word of the quick-start guide can be scrolled into view: at the scroll bar's last step the pane
// shows the guide down to 10400 twips from its top (it starts 400 twips above the sheet).
TEST(Guides, QuickStartGuideFitsTheScrollRange) {
    frmQuickStart& window = frmQuickStart::Load();
    const int needed = window.OLE1->heightForWidth(window.OLE1->width());
    EXPECT_LE(needed, ui::Px(10400));
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The captions the guides quote are those of the windows, and the guide puts each box on the tab that
// holds it.
class GuideCaptions : public plantest::PlanTabFixture {};

TEST_F(GuideCaptions, AreTheWindowsOwn) {
    const QString paragraphs = QuickStartGuide();
    const QString guide = paragraphs.simplified();
    const QString help = HelpPage(101).simplified();

    const auto open = std::make_unique<frmOpenFiles>(); // never shown, so never closed
    auto* tabs = open->findChild<QTabBar*>();
    auto* list = open->findChild<PlanListView*>();
    ASSERT_TRUE(tabs && list);
    EXPECT_TRUE(guide.contains(QStringLiteral("\"%1\"").arg(open->windowTitle())));
    EXPECT_TRUE(guide.contains(tabs->tabText(tabs->currentIndex()) + QStringLiteral(" tab")))
        << "the tab the dialog opens on";
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(guide.contains(tabs->tabText(i))) << tabs->tabText(i).toStdString();
    ASSERT_EQ(list->Count(), 1);
    EXPECT_TRUE(guide.contains(QStringLiteral("\"%1\"").arg(list->Text(0))));
    EXPECT_TRUE(help.contains(QStringLiteral("\"%1\"").arg(list->Text(0))));

    frmCustomerDetails confirm;
    confirm.Start(ui::pdmAdd);
    const QString question = confirm.findChild<QLabel*>(QStringLiteral("Label12"))->text();
    const QString answer = WithoutMnemonic(confirm.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text());
    for (const QString& text : {guide, help})
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(question)));
    EXPECT_TRUE(guide.contains(QStringLiteral("answer ") + answer));
    EXPECT_TRUE(help.contains(answer + QStringLiteral(" opens")));

    QTabWidget* planTabs = w->SSTab1;
    auto tabOf = [planTabs](QWidget* control) {
        for (QWidget* p = control; p; p = p->parentWidget())
            if (planTabs->indexOf(p) >= 0)
                return WithoutMnemonic(planTabs->tabText(planTabs->indexOf(p)));
        return QString();
    };
    const QString mileageTab = tabOf(w->txtBusinessMiles);
    ASSERT_EQ(tabOf(w->txtPrivateMiles), mileageTab);
    for (int i = 0; i < planTabs->count(); ++i) {
        const QString tab = WithoutMnemonic(planTabs->tabText(i));
        EXPECT_FALSE(ParagraphOf(paragraphs, tab).isEmpty())
            << "no paragraph for the tab " << tab.toStdString();
        EXPECT_EQ(ParagraphOf(paragraphs, tab).contains(QStringLiteral("business and private mileage")),
                  tab == mileageTab)
            << tab.toStdString();
    }

    const QString tick = w->chkStatutoryRateApplied->text();
    EXPECT_FALSE(w->chkStatutoryRateApplied->isChecked()) << "a new plan starts without the tick";
    EXPECT_TRUE(ParagraphOf(paragraphs, tabOf(w->chkStatutoryRateApplied))
                    .contains(QStringLiteral("tick \"%1\"").arg(tick)));

    for (QPushButton* button : {w->cmdModel, w->cmdPrice, w->cmdDetailDefaults})
        EXPECT_TRUE(guide.contains(QStringLiteral("\"%1\"").arg(WithoutMnemonic(button->text()))))
            << button->text().toStdString();
}

} // namespace
