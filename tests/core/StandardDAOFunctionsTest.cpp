#include "core/StandardDAOFunctions.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

namespace {

using test_support::RaisedError;

class StandardDAOFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = plan.Open();
        db->Execute(QStringLiteral("INSERT INTO tblCustomer (cuName) VALUES ('A'), ('B')"));
    }
    void TearDown() override { db.reset(); }
    test_support::PlanDbFixture plan;
    std::unique_ptr<rt::db::Database> db;
    const QString table = QStringLiteral("tblCustomer");
};

TEST_F(StandardDAOFunctionsTest, FieldExistsIgnoresLetterCase) {
    struct Case {
        const char* field;
        bool exists;
    };
    for (const Case c :
         {Case{"cuName", true}, Case{"CUNAME", true}, Case{"cuname", true}, Case{"cuNames", false}})
        EXPECT_EQ(StandardDAOFunctions::FieldExists(*db, table, QString::fromLatin1(c.field)), c.exists)
            << c.field;
}

TEST_F(StandardDAOFunctionsTest, AddFieldWithDefaultCountsOnlyTheExactName) {
    EXPECT_FALSE(StandardDAOFunctions::AddFieldWithDefault(*db, table, QStringLiteral("cuName"),
                                                           rt::db::dbText, QStringLiteral("'x'"), true));
    // Another letter case is not the same name here, but the engine will not hold both.
    EXPECT_EQ(RaisedError([&] {
                  StandardDAOFunctions::AddFieldWithDefault(*db, table, QStringLiteral("CUNAME"),
                                                            rt::db::dbText, QVariant(), true);
              }),
              rt::db::errDbFieldExists);
}

TEST_F(StandardDAOFunctionsTest, DefaultsFillExistingRows) {
    struct Case {
        const char* field;
        int type;
        QVariant given;
        std::optional<QString> columnDefault;
        QVariant rowValue;
    };
    const std::vector<Case> cases = {
        {"EmptyText", rt::db::dbText, QString(""), QStringLiteral("''"), QString("")},
        {"QuotedText", rt::db::dbText, QStringLiteral("'none'"), QStringLiteral("'none'"), QString("none")},
        {"Flag", rt::db::dbBoolean, QStringLiteral("0"), QStringLiteral("0"), false},
        {"Rate", rt::db::dbDouble, QStringLiteral("2.5"), QStringLiteral("2.5"), 2.5},
        {"NoDefault", rt::db::dbBoolean, QVariant(), std::nullopt, QVariant()},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        EXPECT_TRUE(StandardDAOFunctions::AddFieldWithDefault(*db, table, field, c.type, c.given, true))
            << c.field;
        const auto def = db->TableDefs(table).FieldByName(field);
        ASSERT_TRUE(def.has_value()) << c.field;
        EXPECT_EQ(def->Type, c.type) << c.field;
        EXPECT_EQ(def->DefaultValue, c.columnDefault) << c.field;
        auto rs = db->OpenRecordset(table);
        for (; !rs->AtEOF(); rs->MoveNext())
            EXPECT_EQ(rs->Fields(field).Value(), c.rowValue) << c.field;
    }
}

TEST_F(StandardDAOFunctionsTest, AddFieldAppendsWithoutLooking) {
    StandardDAOFunctions::AddField(*db, table, QStringLiteral("cuNotes"), rt::db::dbText, 40);
    const auto def = db->TableDefs(table).FieldByName(QStringLiteral("cuNotes"));
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->Size, 40);
    EXPECT_EQ(RaisedError([&] {
                  StandardDAOFunctions::AddField(*db, table, QStringLiteral("cuNotes"), rt::db::dbText, 40);
              }),
              rt::db::errDbFieldExists);
}

} // namespace
