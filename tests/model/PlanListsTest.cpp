// The stored plans in each order the plan dialogs ask for, each with its cells, and the employer names
// the name boxes offer.

#include "PlanFixture.h"

#include "core/modMain.h"
#include "model/PlanLists.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using modeltest::PlanFixture;
using PlanLists::Order;

class PlanListsTest : public PlanFixture {
protected:
    // Plan 2 has nothing but its creation date; plan 4 an empty reference and employee; plan 5 an empty
    // employer; plan 3 was created in the afternoon.
    static void Stock(rt::db::Database& db) {
        db.Execute("DELETE FROM tblCustomer");
        db.Execute("INSERT INTO tblCustomer (CuID, CuCreated, CuModified, cuRef, cuName, EmName) VALUES "
                   "(1, '2024-01-05', '2024-02-01', 'A', 'Acme', 'Ann'), "
                   "(2, '2023-06-01', NULL, NULL, NULL, NULL), "
                   "(3, '2024-03-12 14:30:00', '2024-03-13', 'C', 'Cole', 'Cy'), "
                   "(4, '2023-12-10', '2024-02-15', '', 'Acme', ''), "
                   "(5, '2022-01-01', '2022-01-02', 'E', '', 'Eve')");
    }
    static std::vector<PlanLists::PlanRow> Rows(rt::db::Database& db, Order order) {
        std::vector<PlanLists::PlanRow> rows;
        PlanLists::ForEachPlan(db, order, [&rows](const PlanLists::PlanRow& row) { rows.push_back(row); });
        return rows;
    }
    static QString Ids(const std::vector<PlanLists::PlanRow>& rows) {
        QStringList ids;
        for (const auto& row : rows)
            ids << QString::number(row.id);
        return ids.join(',');
    }
};

TEST_F(PlanListsTest, EachOrderPutsPlansWithoutTheDateFirstWhenOldestComeFirst) {
    const struct {
        Order order;
        const char* ids;
    } rows[] = {
        {Order::CreatedOldestFirst, "5,2,4,1,3"},
        {Order::CreatedNewestFirst, "3,1,4,2,5"},
        {Order::ModifiedOldestFirst, "2,5,1,4,3"},
        {Order::ModifiedNewestFirst, "3,4,1,5,2"},
    };
    auto db = Db();
    Stock(*db);
    for (const auto& row : rows)
        EXPECT_EQ(Ids(Rows(*db, row.order)), row.ids) << static_cast<int>(row.order);
}

TEST_F(PlanListsTest, EachPlanCarriesItsTextsAndDates) {
    const QDateTime none;
    const auto Date = [](const QDateTime& d) { return d.isValid() ? std::optional(d) : std::nullopt; };
    const struct {
        int32_t id;
        const char *reference, *employer, *employee;
        QDateTime modified, created; // invalid: no date
    } expected[] = {
        {5, "E", "", "Eve", QDateTime(QDate(2022, 1, 2), QTime(0, 0)),
         QDateTime(QDate(2022, 1, 1), QTime(0, 0))},
        {2, "", "", "", none, QDateTime(QDate(2023, 6, 1), QTime(0, 0))},
        {4, "", "Acme", "", QDateTime(QDate(2024, 2, 15), QTime(0, 0)),
         QDateTime(QDate(2023, 12, 10), QTime(0, 0))},
        {1, "A", "Acme", "Ann", QDateTime(QDate(2024, 2, 1), QTime(0, 0)),
         QDateTime(QDate(2024, 1, 5), QTime(0, 0))},
        {3, "C", "Cole", "Cy", QDateTime(QDate(2024, 3, 13), QTime(0, 0)),
         QDateTime(QDate(2024, 3, 12), QTime(14, 30))},
    };
    auto db = Db();
    Stock(*db);
    const auto rows = Rows(*db, Order::CreatedOldestFirst);
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& want = expected[i];
        EXPECT_EQ(row.id, want.id);
        EXPECT_EQ(row.reference, QString::fromLatin1(want.reference)) << "plan " << want.id;
        EXPECT_EQ(row.employer, QString::fromLatin1(want.employer)) << "plan " << want.id;
        EXPECT_EQ(row.employee, QString::fromLatin1(want.employee)) << "plan " << want.id;
        EXPECT_EQ(row.modified, Date(want.modified)) << "plan " << want.id;
        EXPECT_EQ(row.created, Date(want.created)) << "plan " << want.id;
    }
}

// A stored date that cannot be read as one (a number beyond any date, a text, a blob) hides no plan: every
// plan is listed in each order, that plan without the date, and the error log names the row and column.
TEST_F(PlanListsTest, AStoredValueThatIsNoDateHidesNoPlan) {
    const struct {
        const char* column;
        const char* value; // as SQL
        int error;         // what reading it as a date raises
    } rows[] = {
        {"CuCreated", "-1e20", 6},       // Overflow: no date lies that far from 30/12/1899
        {"CuCreated", "1e20", 6},        //
        {"CuModified", "X'00FF10'", 13}, // a blob: Type mismatch
        {"CuModified", "'soon'", 13},    // a text that is no date
        {"CuCreated", "'31/02/2024'", 13},
    };
    const QString log = modMain::ErrorLogPath();
    for (const auto& row : rows) {
        const QString what = QStringLiteral("%1 = %2").arg(row.column, row.value);
        SCOPED_TRACE(what.toStdString());
        QFile::remove(log);
        auto db = Db();
        Stock(*db);
        db->Execute(
            QStringLiteral("UPDATE tblCustomer SET %1 = %2 WHERE CuID = 4").arg(row.column, row.value));
        for (const Order order : {Order::CreatedOldestFirst, Order::CreatedNewestFirst,
                                  Order::ModifiedOldestFirst, Order::ModifiedNewestFirst}) {
            const auto plans = Rows(*db, order);
            QStringList ids = Ids(plans).split(',');
            ids.sort();
            EXPECT_EQ(ids.join(','), "1,2,3,4,5") << "order " << static_cast<int>(order);
            for (const auto& plan : plans) {
                if (plan.id != 4)
                    continue;
                const bool created = QString::fromLatin1(row.column) == "CuCreated";
                EXPECT_EQ(plan.created.has_value(), !created);
                EXPECT_EQ(plan.modified.has_value(), created);
                EXPECT_EQ(plan.employer, "Acme");
            }
        }
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(
            QStringLiteral("tblCustomer row CuID 4 holds in %1 a value that is no date (error %2 ")
                .arg(row.column)
                .arg(row.error)))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("CuID 1 "))) << text.toStdString();
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
    }
}

// A row whose number no plan can have (beyond 32 bits either way) is left out of every list and logged; every
// other plan is listed, and no box is shown.
TEST_F(PlanListsTest, ARowThatIsNoPlanNumberIsLeftOutAndLogged) {
    const QString log = modMain::ErrorLogPath();
    for (const char* number : {"4294967296", "-2147483649"}) {
        SCOPED_TRACE(number);
        QFile::remove(log);
        auto db = Db();
        Stock(*db);
        db->Execute(QStringLiteral("INSERT INTO tblCustomer (CuID, CuCreated, CuModified, cuRef) VALUES (%1, "
                                   "'2024-01-01', '2024-01-02', 'Odd')")
                        .arg(number));
        for (const Order order : {Order::CreatedOldestFirst, Order::CreatedNewestFirst,
                                  Order::ModifiedOldestFirst, Order::ModifiedNewestFirst}) {
            QStringList ids = Ids(Rows(*db, order)).split(',');
            ids.sort();
            EXPECT_EQ(ids.join(','), "1,2,3,4,5") << "order " << static_cast<int>(order);
        }
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(
            QStringLiteral("tblCustomer row CuID %1 is no plan number").arg(QString::fromLatin1(number))))
            << text.toStdString();
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
    }
}

TEST_F(PlanListsTest, EmployerNamesOnceEachWithoutPlansThatHaveNone) {
    auto db = Db();
    Stock(*db);
    QStringList names = PlanLists::EmployerNames(*db);
    names.sort(); // the database's order is its own
    EXPECT_EQ(names, (QStringList{"", "Acme", "Cole"}));

    db->Execute("DELETE FROM tblCustomer");
    EXPECT_TRUE(PlanLists::EmployerNames(*db).isEmpty());
}

} // namespace
