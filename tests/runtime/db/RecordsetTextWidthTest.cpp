// A TEXT(n) column's value never reaches the program longer than n characters, whatever another program
// stored in it and whichever way it is read; a memo column is read whole.

#include "runtime/db/Database.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>

using namespace rt::db;

namespace {

class RecordsetTextWidthTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    void SetUp() override {
        db = Database::Create(dir.filePath("w.mdb"), "pw");
        db->CreateTableDef("tblNames", {{"nID", dbLong, 0, true, std::nullopt, true},
                                        {"Name", dbText, 10, true, std::nullopt, false},
                                        {"Age", dbInteger, 0, true, std::nullopt, false},
                                        {"Notes", dbMemo, 0, true, std::nullopt, false}});
    }
    void TearDown() override {
        db.reset();
        Database::ReleaseFile(dir.filePath("w.mdb"));
    }
    // Stores the value as another program would: bound straight into the row, past the column's width.
    int Store(const QVariant& name, const QVariant& notes = QVariant()) {
        db->Execute("INSERT INTO tblNames (Name, Age, Notes) VALUES (?, 30, ?)", {name, notes});
        return db->OpenRecordset("SELECT Max(nID) AS k FROM tblNames")->Fields("k").AsLong();
    }
};

// Every way the layer offers to read a row's text.
struct Reader {
    const char* how;
    std::function<QVariant(Database&, int)> read;
};

const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"a table opened by name",
         [](Database& db, int id) {
             auto rs = db.OpenRecordset("tblNames");
             while (rs->Fields("nID").AsLong() != id)
                 rs->MoveNext();
             return rs->Fields("Name").Value();
         }},
        {"an updatable query",
         [](Database& db, int id) {
             return db.OpenRecordset("SELECT * FROM tblNames WHERE nID = ?", RecordsetType::Dynaset, {id})
                 ->Fields("Name")
                 .Value();
         }},
        {"a snapshot under another name, as the record selector reads",
         [](Database& db, int id) {
             return db
                 .OpenRecordset("SELECT nID, Name as [Who] FROM tblNames WHERE nID = ?",
                                RecordsetType::Snapshot, {id})
                 ->Fields("Who")
                 .Value();
         }},
        {"a forward-only distinct list, as the employer names are read",
         [](Database& db, int id) {
             return db
                 .OpenRecordset("SELECT DISTINCT Name FROM tblNames WHERE nID = ?",
                                RecordsetType::ForwardOnly, {id})
                 ->FieldAt(0)
                 .Value();
         }},
        {"the row read again after an edit of another column",
         [](Database& db, int id) {
             auto rs = db.OpenRecordset("SELECT * FROM tblNames WHERE nID = ?", RecordsetType::Dynaset, {id});
             rs->Edit();
             rs->Fields("Age").SetValue(31);
             rs->Update();
             return rs->Fields("Name").Value();
         }},
    };
    return readers;
}

TEST_F(RecordsetTextWidthTest, ATextIsReadAsNoMoreThanItsColumnsWidth) {
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600: two UTF-16 units, four UTF-8 bytes
    const struct {
        const char* what;
        QVariant stored;
        QVariant read;
    } cases[] = {
        {"under the width", QString("Ann"), QString("Ann")},
        {"at the width", QString("abcdefghij"), QString("abcdefghij")},
        {"one over", QString("abcdefghijk"), QString("abcdefghij")},
        {"several megabytes", QString(4'000'000, QChar('z')), QString("zzzzzzzzzz")},
        {"two-byte letters", QString(12, QChar(0x00E9)), QString(10, QChar(0x00E9))},
        {"three-byte signs", QString(3'000'000, QChar(0x20AC)), QString(10, QChar(0x20AC))},
        {"a pair that fits", QString("abcdefgh") + grin + "x", QString("abcdefgh") + grin},
        {"a pair the width would cut", QString("abcdefghi") + grin, QString("abcdefghi")},
        {"a pair throughout", grin.repeated(1'000'000), grin.repeated(5)},
        // One character to the reader: cut before it, not after its first part.
        {"a letter and the accent the width would part", QString("abcdefghie\u0301"), QString("abcdefghi")},
        {"a flag the width would part",
         QString("abcdefgh") + QString::fromUtf8("\xF0\x9F\x87\xAC\xF0\x9F\x87\xA7"), QString("abcdefgh")},
        {"a blob in the text column", QByteArray(2'000'000, 'q'), QString("qqqqqqqqqq")},
        {"Null", QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        const int id = Store(c.stored);
        for (const Reader& r : Readers())
            EXPECT_EQ(r.read(*db, id), c.read) << c.what << ", read through " << r.how;
    }
}

// Megabytes of bytes that are no UTF-8 stored as text: each becomes a replacement character, and no more
// of them are read than the width holds.
TEST_F(RecordsetTextWidthTest, MalformedTextIsCutToTheWidthToo) {
    db->Execute("INSERT INTO tblNames (Name) VALUES (CAST(? AS TEXT))", {QByteArray(3'000'000, '\x80')});
    for (const Reader& r : Readers()) {
        const QString name = r.read(*db, 1).toString();
        EXPECT_LE(name.size(), 10) << r.how;
        EXPECT_FALSE(name.isEmpty()) << r.how;
    }
}

// Only a width the column's type declares cuts: a memo, an expression, and a text column declared without
// one, as SQLite's own tables declare theirs, are read whole.
TEST_F(RecordsetTextWidthTest, ColumnsWithoutADeclaredWidthAreReadWhole) {
    const QString big(2'000'000, QChar('m'));
    Store(QString("abcdefghijk"), big);
    auto rs = db->OpenRecordset("SELECT Notes, Name || '' AS Joined FROM tblNames", RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields("Notes").AsString().size(), 2'000'000);
    EXPECT_EQ(rs->Fields("Joined").AsString(), "abcdefghijk");

    db->ExecuteScript("CREATE TABLE tblPlain (Plain TEXT)");
    db->Execute("INSERT INTO tblPlain (Plain) VALUES (?)", {QString(300, QChar('p'))});
    EXPECT_EQ(db->OpenRecordset("tblPlain")->Fields("Plain").AsString().size(), 300);

    // The upgrades read a table's SQL text to rebuild it.
    QStringList columns;
    for (int i = 0; i < 40; ++i)
        columns << QString("RatherLongColumnName%1 DOUBLE").arg(i);
    db->ExecuteScript("CREATE TABLE tblWide (" + columns.join(", ") + ")");
    const QString sql =
        db->OpenRecordset("SELECT sql FROM sqlite_master WHERE name = 'tblWide'", RecordsetType::Snapshot)
            ->Fields("sql")
            .AsString();
    EXPECT_TRUE(sql.endsWith("RatherLongColumnName39 DOUBLE)")) << sql.size() << " characters";
}

// What was cut can be written back: a save after the read stores the value as read.
TEST_F(RecordsetTextWidthTest, TheCutValueWritesBack) {
    const int id = Store(QString(5'000'000, QChar('w')));
    auto rs = db->OpenRecordset("SELECT * FROM tblNames WHERE nID = ?", RecordsetType::Dynaset, {id});
    EXPECT_EQ(rs->Fields("Name").Size(), 10);
    rs->Edit();
    rs->Fields("Name").SetValue(rs->Fields("Name").Value());
    rs->Update();
    auto length = db->OpenRecordset("SELECT length(Name) AS n FROM tblNames WHERE nID = ?",
                                    RecordsetType::Snapshot, {id});
    EXPECT_EQ(length->Fields("n").AsLong(), 10);
}

} // namespace
