// The stored plans in each order the plan dialogs ask for, each with its cells, and the employer names
// the name boxes offer.

#include "PlanFixture.h"

#include "model/PlanLists.h"
#include "tests/support/RaisedError.h"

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

TEST_F(PlanListsTest, AStoredDateThatIsNoDateStopsTheListAfterThePlansBeforeIt) {
    auto db = Db();
    Stock(*db);
    db->Execute("UPDATE tblCustomer SET CuCreated = 'soon' WHERE CuID = 1");
    std::vector<int32_t> handedOn;
    EXPECT_EQ(test_support::RaisedError([&] {
                  PlanLists::ForEachPlan(*db, Order::CreatedNewestFirst,
                                         [&](const PlanLists::PlanRow& row) { handedOn.push_back(row.id); });
              }),
              13);
    EXPECT_TRUE(handedOn.empty()) << "'soon' sorts after every date, so it comes first";
    handedOn.clear();
    EXPECT_EQ(test_support::RaisedError([&] {
                  PlanLists::ForEachPlan(*db, Order::CreatedOldestFirst,
                                         [&](const PlanLists::PlanRow& row) { handedOn.push_back(row.id); });
              }),
              13);
    EXPECT_EQ(handedOn, (std::vector<int32_t>{5, 2, 4, 3}));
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
