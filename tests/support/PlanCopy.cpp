// Another running copy of the program editing the plan database, as the program's own plan object does:
// it opens the file given, makes one change, saves it the way the program saves it, says "saved" on its
// output and ends.
// Usage: plan_copy <file> insurance <plan number> <pounds>   (the plan's car insurance, whole plan saved)
//        plan_copy <file> list-price <plan number> <pounds>  (its list price, in the prices row)
//        plan_copy <file> employer <plan number> <name>      (its employer's name, in the header row)
//        plan_copy <file> corp-tax <plan number> <percent>   (its employer's tax rate, in the header row)
//        plan_copy <file> insurance <plan number> 111 list-price 20000   (any of the four above, each
//                                                 further pair another change of the plan, one save for all)
//        plan_copy <file> insurance <plan number> 111 cue   (a plan's change ending with "cue": once the plan
//                                                 is read and changed it says "ready", and saves only when a
//                                                 line comes on its input)
//        plan_copy <file> firm-name <text>                    (the firm's name, the firm's row saved)
//        plan_copy <file> petrol <pounds per litre>           (the petrol price, the rates row saved)
//        plan_copy <file> delete <plan number>
//        plan_copy <file> cleanup                             (the clean-up of a start-up, File, Open or New)
//        plan_copy <file> older-release   (what the benefit steps of the releases before the 5 % band of
//                                          2010/11 and 2011/12 was restored write at each of their starts)
//        plan_copy <file> draft   (File, New's header: says "draft <number>", holds it until its input
//                                  closes, then ends without saving)

#include "core/BenefitSeeding.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "model/PlanDeletion.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <utility>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    gDatabasePath = args[1];
    const QString command = args[2];
    const bool planless = command == QLatin1String("cleanup") || command == QLatin1String("draft") ||
                          command == QLatin1String("older-release");
    if (args.size() < 4 && !planless)
        return 2;
    bool saved = false;
    try {
        if (command == QLatin1String("draft")) {
            clsTVN plan;
            if (!plan.SaveCustomerData())
                return 1;
            std::printf("draft %d\n", plan.Customer().ID());
            std::fflush(stdout);
            while (std::fgetc(stdin) != EOF) {
            }
            return 0;
        }
        if (command == QLatin1String("older-release")) {
            auto db = core::OpenPlanDatabase();
            rt::db::Transaction transaction(*db);
            // Its 2013 seeding writes the rows at 0, 50 and 94 g/km of 2010 to 2012 again, those at 50 g/km
            // of 2010 and 2011 with its 10 % (diesel 13 %).
            struct TopUp {
                int16_t yearId, year, co2, petrol, diesel;
            };
            static constexpr TopUp kTopUps[] = {{1213, 2010, 0, 0, 0},    {1002, 2010, 50, 10, 13},
                                                {1003, 2010, 94, 10, 13}, {1214, 2011, 0, 0, 0},
                                                {1004, 2011, 50, 10, 13}, {1005, 2011, 94, 10, 13},
                                                {1006, 2012, 50, 5, 8},   {1007, 2012, 94, 10, 13}};
            for (const TopUp& t : kTopUps) {
                auto count = db->OpenRecordset(
                    QStringLiteral("SELECT Count(*) FROM tblPostBenefit WHERE YearStart = ?"),
                    rt::db::RecordsetType::ForwardOnly, {t.year});
                if (count->FieldAt(0).AsLong() > 0)
                    core::SaveBenefitRow(*db, t.yearId, t.year, t.co2, t.petrol, t.diesel);
            }
            // Its low-band step, unless tblSystem.Spare1 holds its marker.
            auto system = db->OpenRecordset(QStringLiteral("SELECT Spare1 FROM tblSystem"));
            system->MoveFirst();
            const rt::db::Field& marker = system->Fields(QStringLiteral("Spare1"));
            const QString wrong = QStringLiteral(" WHERE YearStart IN (2010, 2011) AND Co2 BETWEEN 1 AND 75 "
                                                 "AND (TaxPetrol <> 10 OR TaxDiesel <> 13)");
            auto count = db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM tblPostBenefit") + wrong,
                                           rt::db::RecordsetType::ForwardOnly);
            const bool marked = !marker.IsNull() && marker.AsString() == QLatin1String("LowBands2010");
            if (!marked && count->FieldAt(0).AsLong() > 0) {
                count.reset();
                db->Execute(QStringLiteral("UPDATE tblPostBenefit SET TaxPetrol = 10, TaxDiesel = 13") +
                            wrong);
                system->Edit();
                system->Fields(QStringLiteral("Spare1")).SetValue(QStringLiteral("LowBands2010"));
                system->Update();
            }
            system.reset();
            count.reset();
            transaction.Commit();
            saved = true;
        } else if (command == QLatin1String("cleanup")) {
            clsTVN plan;
            plan.Cleanup();
            saved = true;
        } else if (command == QLatin1String("delete")) {
            auto db = core::OpenPlanDatabase();
            saved = PlanDeletion::DeletePlan(*db, args[3].toInt());
        } else {
            gPlanner = std::make_unique<clsTVN>();
            clsTVN& plan = *gPlanner;
            const QStringList planCommands{QStringLiteral("insurance"), QStringLiteral("list-price"),
                                           QStringLiteral("employer"), QStringLiteral("corp-tax")};
            // The first change, then each further pair of what and value.
            QStringList given = args;
            const bool onCue = given.size() > 5 && given.last() == QLatin1String("cue");
            if (onCue)
                given.removeLast();
            QList<std::pair<QString, QString>> changes;
            if (given.size() >= 5 && given.size() % 2 == 1) {
                changes.append({command, given[4]});
                for (qsizetype i = 5; i + 1 < given.size(); i += 2)
                    changes.append({given[i], given[i + 1]});
            }
            const bool planChanges =
                !changes.isEmpty() && std::all_of(changes.begin(), changes.end(), [&](const auto& c) {
                    return planCommands.contains(c.first);
                });
            if (planChanges) {
                const int32_t id = args[3].toInt();
                saved = plan.LoadCustomer(id);
                // The CO2 box of the plan window gives the car its figure.
                const clsTVN::StoredCo2 co2 = plan.LoadAssumptionsRow(id);
                clsVehicle& car = plan.Customer().Quote().Vehicle();
                if (co2.kind == clsTVN::StoredCo2::Figure)
                    car.setCO2EmissionActual(co2.figure);
                plan.LoadAccData(id);
                for (const auto& [what, value] : changes) {
                    if (what == QLatin1String("insurance"))
                        car.setCarInsurance(value.toDouble());
                    else if (what == QLatin1String("list-price"))
                        car.setListPrice(value.toDouble());
                    else if (what == QLatin1String("employer"))
                        plan.Customer().setCustomerName(value);
                    else
                        plan.Customer().setEmCorpTax(value.toFloat());
                }
                if (onCue) {
                    std::fputs("ready\n", stdout);
                    std::fflush(stdout);
                    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) {
                    }
                }
                saved = saved && plan.SaveEntirePlan();
            } else if (command == QLatin1String("firm-name")) {
                plan.Firm().setFirmName(args[3]);
                saved = plan.SaveUserDetails();
            } else if (command == QLatin1String("petrol")) {
                plan.Assumptions().setPetrol(args[3].toFloat());
                saved = plan.SaveUserAssumptions();
            } else {
                return 2;
            }
            gPlanner.reset();
        }
    } catch (const rt::RuntimeError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    if (!saved)
        return 1;
    std::fputs("saved\n", stdout);
    return 0;
}
