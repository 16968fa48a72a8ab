// The summary sheet: the four whole-period totals, the three comparison rows, the offer decision, the plan's
// identity, the gross cash alternative the employer could pay, and the page footer. Every statement runs
// on its own: a failing one shows the builder's box and the next one still runs.

#include "report/CashOffers.h"
#include "report/ReportEngine.h"
#include "report/SummaryPorts.h"
#include "report/workbook/TextFit.h"

#include "calc/EngineErrors.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/app/Clock.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/text/Characters.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// Our workbooks are written for current spreadsheet applications, which all take a page footer.
constexpr double kSpreadsheetVersion = 16.0;

const QString kTie = QStringLiteral("0.00");

const QString kSharedNote = QStringLiteral(
    "Tax and NI on the extra cash the employee needs take part of this saving: the offers below show what "
    "each side keeps.");
const QString kNoSharedNote = QStringLiteral(
    "No cash alternative leaves both the employer and the employee no worse off with an Own Car: tax and NI "
    "on the extra cash would take more than this saving.");

const QString kSearchFailed = QStringLiteral(
    "The figures failed with another cash alternative: no other cash alternative is offered or shown as what "
    "the employer could pay.");

// A text put into a footer literally: "&" starts the footer's own codes.
QString FooterLiteral(const QString& text) {
    QString out = text;
    return out.replace(u'&', QStringLiteral("&&"));
}

// A page footer holds at most this many characters, its codes included; a longer one fails the save.
constexpr qsizetype kFooterLimit = 255;
const QString kEllipsis = QStringLiteral("\u2026");

// The widest line of a footer's left part at its 8 pt, in points.
double WidestLeftLine(const QString& footer) {
    QString left = footer.left(footer.indexOf(QStringLiteral("&R")));
    left.remove(QStringLiteral("&L&8")).replace(QStringLiteral("&&"), QStringLiteral("&"));
    double widest = 0;
    for (const QString& line : left.split(u'\n'))
        widest = std::max(widest, wb::TextPoints(line, 8));
    return widest;
}

// The footer compose() makes of the names, the longest name shortened (ending in an ellipsis) a character
// at a time until the footer fits, in characters and, line by line, in the room points left of the page
// number, rather than the whole report failing on a long firm or employer name.
QString FittedFooter(QStringList names, double room,
                     const std::function<QString(const QStringList&)>& compose) {
    QString footer = compose(names);
    while (footer.size() > kFooterLimit || WidestLeftLine(footer) > room) {
        qsizetype longest = 0;
        for (qsizetype i = 1; i < names.size(); ++i)
            if (FooterLiteral(names[i]).size() > FooterLiteral(names[longest]).size())
                longest = i;
        QString& name = names[longest];
        if (name.endsWith(kEllipsis))
            name.chop(kEllipsis.size());
        if (name.isEmpty())
            break;
        name = rt::LeadingCharacters(name, rt::CharacterCount(name) - 1) + kEllipsis;
        footer = compose(names);
    }
    return footer;
}

} // namespace

void ReportEngine::CreateSummarySheet() {
    calc::ResumeSteps step(QStringLiteral("CreateSummarySheet"));
    SummaryFiguresPort& figures = SummaryFigures();
    auto sheet = [this]() -> wb::Worksheet& { return ExcelApp().ActiveSheet(); };
    // Every figure of the sheet is money: its cell holds the pence it shows.
    auto number = [&](const char* name, int col, double value) {
        step([&] { sheet().SetNumber(sheet().Row(QLatin1String(name)), col, rt::Pence(value)); });
    };
    auto typed = [&](const char* name, int col, const QString& text) {
        step([&] { sheet().Enter(sheet().Row(QLatin1String(name)), col, text); });
    };
    auto perYear = [&](const char* name, double saving, double days) {
        step([&] {
            sheet().SetNumber(sheet().Row(QLatin1String(name)), 7,
                              rt::Pence(rt::CheckedDivide(saving, days) * 365));
        });
    };

    step([&] { figures.ClearEmployeeNI(); });
    double days = 0;
    step([&] { days = figures.PeriodDaysOn365Basis(); });
    const uint64_t boxesBefore = rt::ui::BoxesShown();
    double eeCC = 0, eeCO = 0, erCC = 0, erCO = 0;
    step([&] { eeCC = figures.EmployeeTotalCC(); });
    step([&] { eeCO = figures.EmployeeTotalCO(); });
    step([&] { erCC = figures.EmployerTotalCC(); });
    step([&] { erCO = figures.EmployerTotalCO(); });
    const double combCC = eeCC + erCC;
    const double combCO = eeCO + erCO;

    // Other cash alternatives are weighed by running the totals again with each; totals that failed
    // aloud are no ground for an offer, nor for the cash the employer could pay.
    double inUse = 0;
    const bool weighable =
        rt::ui::BoxesShown() == boxesBefore &&
        calc::BoxAndLeave(QStringLiteral("CreateSummarySheet"), [&] { inUse = figures.CashAlternative(); });
    // The plan holds its own cash again as soon as each run is read.
    bool searchFailed = false;
    offers::CashSearch search(inUse, offers::Totals{eeCC, eeCO, erCC, erCO},
                              [&figures, &searchFailed, inUse](double cash) {
                                  const uint64_t boxes = rt::ui::BoxesShown();
                                  figures.setCashAlternative(cash);
                                  offers::Totals t;
                                  try {
                                      figures.ClearEmployeeNI();
                                      t.employeeCC = figures.EmployeeTotalCC();
                                      t.employeeCO = figures.EmployeeTotalCO();
                                      t.employerCC = figures.EmployerTotalCC();
                                      t.employerCO = figures.EmployerTotalCO();
                                  } catch (...) {
                                      figures.setCashAlternative(inUse);
                                      searchFailed = true;
                                      throw;
                                  }
                                  figures.setCashAlternative(inUse);
                                  // A run that failed, aloud or by a box of its own, ends the search: no
                                  // other trial may fail again.
                                  if (rt::ui::BoxesShown() != boxes) {
                                      searchFailed = true;
                                      rt::Raise(rt::errApplicationDefined, kSearchFailed);
                                  }
                                  return t;
                              });

    step([&] { ExcelApp().Select(QStringLiteral("Summary")); });
    number("SmEmployeeCC", 5, eeCC);
    number("SmEmployeeCO", 6, eeCO);
    number("SmEmployerCC", 5, erCC);
    number("SmEmployerCO", 6, erCO);

    if (eeCC > eeCO) {
        number("SmEmployeeBenefit", 6, eeCC - eeCO);
        typed("SmEmployeeBenefit", 3, QStringLiteral("Having their own car will save the Employee"));
        perYear("SmEmployeeBenefit", eeCC - eeCO, days);
    }
    if (eeCO > eeCC) {
        number("SmEmployeeBenefit", 6, eeCO - eeCC);
        step([&] { Report().setOptEmployeeDifference(eeCO - eeCC); });
        typed("SmEmployeeBenefit", 3, QStringLiteral("Having a Company Car will save the Employee"));
        perYear("SmEmployeeBenefit", eeCO - eeCC, days);
    }
    if (eeCO == eeCC) {
        typed("SmEmployeeBenefit", 6, kTie);
        typed("SmEmployeeBenefit", 3, QStringLiteral("The employee has no preference"));
        typed("SmEmployeeBenefit", 7, kTie);
    }

    if (erCC > erCO) {
        number("SmEmployerBenefit", 6, erCC - erCO);
        typed("SmEmployerBenefit", 3,
              QStringLiteral("If the Employee has his own car, the Employer will save"));
        perYear("SmEmployerBenefit", erCC - erCO, days);
        step([&] { Report().setOptEmployerDifference(erCC - erCO); });
    }
    if (erCO > erCC) {
        number("SmEmployerBenefit", 6, erCO - erCC);
        typed("SmEmployerBenefit", 3,
              QStringLiteral("If the Employee has a company car the Employer will save"));
        perYear("SmEmployerBenefit", erCO - erCC, days);
        step([&] { Report().setOptEmployerDifference(erCO - erCC); });
    }
    if (erCO == erCC) {
        typed("SmEmployerBenefit", 6, kTie);
        typed("SmEmployerBenefit", 3, QStringLiteral("The employer has no preference"));
        typed("SmEmployerBenefit", 7, kTie);
    }

    if (combCC > combCO) {
        number("SmCombinedBenefit", 6, combCC - combCO);
        typed("SmCombinedBenefit", 3, QStringLiteral("The combined saving is in favour of an Own Car"));
        perYear("SmCombinedBenefit", combCC - combCO, days);
        // The own car wins overall but costs the employee more: offer cash that leaves both no worse off,
        // where there is any.
        if (eeCO > eeCC) {
            step([&] { Report().setOptCEmployeeVariance(eeCO - eeCC); });
            std::optional<offers::SharedOffers> shared;
            bool weighed = false;
            if (weighable)
                step([&] {
                    shared = search.Offers();
                    weighed = true;
                });
            if (shared) {
                step([&] {
                    clsCusAssumptions& assumptions = gPlanner->Customer().Quote().Assumptions();
                    assumptions.setEmpGrossOriginal(inUse);
                });
                step([&] {
                    bool visible = true;
                    ShowOptionsButtons(visible);
                });
                step([&] { CreateOptimisation(*shared); });
                typed("SmOfferNote", 3, kSharedNote);
            } else if (weighed) {
                typed("SmOfferNote", 3, kNoSharedNote);
            }
        }
    }
    if (combCO > combCC) {
        number("SmCombinedBenefit", 6, combCO - combCC);
        typed("SmCombinedBenefit", 3, QStringLiteral("Combined costs will benefit from a Company car"));
        perYear("SmCombinedBenefit", combCO - combCC, days);
    }
    if (combCO == combCC) {
        typed("SmCombinedBenefit", 6, kTie);
        typed("SmCombinedBenefit", 3, QStringLiteral("The combined saving is in favour of a Company Car"));
        typed("SmCombinedBenefit", 7, kTie);
    }

    clsCustomer* customer = gPlanner ? &gPlanner->Customer() : nullptr;
    auto identity = [&](const char* name, auto text) {
        // Names and references as the user typed them: never taken as a number or a formula.
        step([&] {
            if (!customer)
                rt::Raise(rt::errObjectNotSet);
            sheet().SetText(sheet().Row(QLatin1String(name)), 4, text());
        });
    };
    identity("SmEmployee", [&] { return customer->EmployeeName(); });
    identity("SmEmployer", [&] { return customer->CustomerName(); });
    identity("SmPeriod", [&] {
        const clsVehicle& car = customer->Quote().Vehicle();
        return rt::Format(car.CarAvailableFrom(), QStringLiteral("dd/mm/yyyy")) + QStringLiteral(" - ") +
               rt::Format(car.CarAvailableTo(), QStringLiteral("dd/mm/yyyy"));
    });
    identity("SmUser", [&] { return gPlanner->Firm().BusinessName(); });
    identity("SmCarModel", [&] { return customer->Quote().Vehicle().MakeModel(); });
    step([&] { sheet().Select(1, 1); });

    // The cash that leaves the employer's two sides equal, every cost of the own car the employer bears
    // counted; nothing where even no cash leaves the employer worse off.
    if (weighable && !searchFailed)
        step([&] {
            const std::optional<offers::Cash> parity = search.EmployerParity();
            const double annual = parity ? parity->annual : 0;
            sheet().SetNumber(sheet().Row(QStringLiteral("SmGrossCash")), 6, rt::Pence(annual / 365 * days));
            sheet().SetNumber(sheet().Row(QStringLiteral("SmGrossCash")), 7, rt::Pence(annual));
        });
    step([&] { search.Restore(); });

    QStringList names; // the firm, the employer, the reference and the employee
    step([&] {
        if (!customer)
            rt::Raise(rt::errObjectNotSet);
        names = {gPlanner->Firm().BusinessName(), customer->CustomerName(), customer->CustomerRef(),
                 customer->EmployeeName()};
    });
    step([&] {
        if (kSpreadsheetVersion > 10) {
            // The left part is ours; the template's right part (page numbers) stays.
            wb::PageSetup& page = sheet().Page();
            const qsizetype right = page.footer.indexOf(QStringLiteral("&R"));
            const QString rightPart = right >= 0 ? page.footer.mid(right) : QString();
            const QString today = rt::Format(rt::Today(), QStringLiteral("dd-mmm-yyyy"));
            // The page number, at the right, takes its width and a gap from the printed width.
            const double room =
                page.PrintableWidth() - wb::TextPoints(QStringLiteral("Page 99 of 99"), 8) - 12;
            page.footer = FittedFooter(names, room, [&](const QStringList& n) {
                // Lines of a footer are parted by a line feed in the saved workbook.
                return QStringLiteral("&L&8Prepared by ") + FooterLiteral(n.value(0)) +
                       QStringLiteral("    ") + today + u'\n' + QStringLiteral("Employer: ") +
                       FooterLiteral(n.value(1)) + QStringLiteral("  Ref:") + FooterLiteral(n.value(2)) +
                       u'\n' + QStringLiteral("Employee: ") + FooterLiteral(n.value(3)) + rightPart;
            });
        }
    });
    // A line of text longer than the page is wide wraps within the text columns, C to G, where it stands
    // alone on its row.
    step([&] {
        wb::Worksheet& ws = sheet();
        for (int row = 1; row <= ws.LastRow(); ++row) {
            bool alone = true;
            for (int col = 4; col <= 7; ++col)
                alone = alone && ws.IsEmpty(row, col);
            if (alone)
                wb::WrapWithin(ws, row, 3, 7);
        }
    });
    step([&] { sheet().Select(1, 1); });
}

void ReportEngine::ShowOptionsButtons(bool& visibleTog) {
    OptionButtonsPort* window = OptionButtons();
    if (!window)
        return;
    if (window->WindowVisible())
        visibleTog = true;
    for (auto option :
         {OptionButtonsPort::B, OptionButtonsPort::C, OptionButtonsPort::D, OptionButtonsPort::Original})
        window->setOptionVisible(option, visibleTog);
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    window->setOptionCaption(OptionButtonsPort::Original,
                             QStringLiteral("Option A - £") +
                                 rt::Format(gPlanner->Customer().Quote().Assumptions().EmpGrossOriginal(),
                                            QStringLiteral("##,0.00")));
    for (int16_t label = 0; label < 4; ++label)
        window->setLabelVisible(label, visibleTog);
}
