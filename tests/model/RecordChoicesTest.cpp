// The lists the record selector offers: each list's columns as the selector shows them (a plain column
// under its stored name, whatever case the list asks it in), its key column, and the stored rows with
// Null where a row holds nothing.

#include "PlanFixture.h"

#include "model/RecordChoices.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

namespace {

using modeltest::PlanFixture;

class RecordChoicesTest : public PlanFixture {
protected:
    static void Stock(rt::db::Database& db) {
        db.Execute("DELETE FROM tblCustomerAssumptions");
        db.Execute("DELETE FROM tblCustomer");
        db.Execute("INSERT INTO tblCustomer (CuID, cuRef, cuName, cuBusiness) VALUES "
                   "(7, 'Ac713', 'Acme Ltd', 'Widgets'), (8, NULL, 'Bell', NULL)");
        db.Execute("INSERT INTO tblCustomerAssumptions (caID, CuID, caName, CustomerAssumptionID, caCreated, "
                   "caModified) VALUES (10, 7, 'Standard', 41, '2024-01-05', '2024-02-01'), "
                   "(11, 8, NULL, NULL, NULL, NULL)");
        db.Execute("INSERT INTO tblVehicle (VehicleID, vSaveName, vCreated, vModified) VALUES "
                   "(3, 'Saloon', '2023-06-01', '2023-07-01')");
    }
    // The column names, then each row's values as text ("-" for Null), one line a row.
    static std::string Shown(RecordChoices::Choices choices) {
        rt::db::Recordset& rs = *choices.records;
        QStringList names;
        for (int i = 0; i < rs.FieldCount(); ++i)
            names << rs.FieldAt(i).Name();
        QStringList lines{names.join('|')};
        for (; !rs.AtEOF(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.FieldAt(i).Value();
                cells << (v.isNull() ? QStringLiteral("-") : rt::db::Field::TextOf(v));
            }
            lines << cells.join('|');
        }
        rs.Close();
        return lines.join('\n').toStdString();
    }
};

TEST_F(RecordChoicesTest, EachListShowsItsColumnsAndKey) {
    const struct {
        const char* what;
        RecordChoices::Choices (*list)(rt::db::Database&);
        const char* key;
        const char* shown;
    } rows[] = {
        {"plans", RecordChoices::Plans, "cuID",
         "CuID|Ref|Name|Business\n7|Ac713|Acme Ltd|Widgets\n8|-|Bell|-"},
        {"assumption rows", RecordChoices::AssumptionRows, "caID", "caID|Name\n10|Standard\n11|-"},
        {"quote assumptions", RecordChoices::QuoteAssumptions, "CustomerAssumptionID",
         "CustomerAssumptionID|Name|Modified|Created\n41|Standard|01/02/2024|05/01/2024\n-|-|-|-"},
        {"quote cars", RecordChoices::QuoteCars, "VehicleID",
         "VehicleID|Name|Modified|Created\n3|Saloon|01/07/2023|01/06/2023"},
    };
    auto db = Db();
    Stock(*db);
    for (const auto& row : rows) {
        RecordChoices::Choices choices = row.list(*db);
        EXPECT_EQ(choices.keyField, QString::fromLatin1(row.key)) << row.what;
        EXPECT_EQ(Shown(std::move(choices)), row.shown) << row.what;
    }
}

TEST_F(RecordChoicesTest, AMissingTableRaises) {
    auto db = Db();
    db->Execute("DROP TABLE tblVehicle");
    EXPECT_NE(test_support::RaisedError([&] { RecordChoices::QuoteCars(*db); }), 0);
}

} // namespace
