// What a file holds: the format earlier copies wrote, and SQL of another program's refused and never run.

#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "tests/runtime/db/DatabaseOpenFixture.h"
#include "tests/support/RaisedError.h"
#include "tests/support/RawDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QTime>

#include <functional>
#include <string>

using namespace rt::db;
using dbtest::DatabaseOpenTest;
using dbtest::RawCount;
using test_support::RaisedError;

namespace {

// A plan database as every earlier copy of the program wrote it (SQLCipher 3.4.1: see
// sqlcipher3_plan.sql), and a file made now, open, read and save in that one format: SQLCipher 4's own
// format does not read them ("hmac check failed"), SQLCipher 4 told to use SQLCipher 3's does.
TEST_F(DatabaseOpenTest, FilesStayInTheFormatEarlierCopiesWrote) {
    const QString older = PathOf("older.mdb");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORVANE_OLDER_PLAN_DB), older));
    ASSERT_TRUE(QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner));
    const QString made = MakeKeyed("new.mdb", "gopher");
    for (const QString& p : {older, made}) {
        SCOPED_TRACE(p.toStdString());
        {
            auto db = Database::Open(p, "gopher");
            if (p == older) {
                EXPECT_EQ(db->OpenRecordset("SELECT fmName FROM tblFirm")->Fields("fmName").AsString(),
                          "Older Firm");
            }
            db->Execute("CREATE TABLE saved (n LONG)");
            db->Execute("INSERT INTO saved VALUES (7)");
        }
        Database::ReleaseFile(p);
        EXPECT_EQ(RawCount(p, "gopher", false, "SELECT count(*) FROM sqlite_master"), -1);
        EXPECT_EQ(RawCount(p, "gopher", true, "SELECT n FROM saved"), 7);
    }
    EXPECT_EQ(
        RawCount(older, "gopher", true, "SELECT count(*) FROM tblCustomer WHERE cuName = 'Older Client'"), 1);
}

// What another program may have put in a file (keyed as the program keys its files): SQL of its own, or a
// schema no SQLite writes. The open refuses it with a message naming the file and what it holds, and
// runs none of it: the trigger below would mark its run in the table Marker.
TEST_F(DatabaseOpenTest, AFileHoldingSqlOfItsOwnIsRefusedAtTheOpenAndNothingOfItRuns) {
    // 1,001 bytes of value, the quotes counted.
    const std::string kLongDefault =
        "CREATE TABLE d (n LONG, s TEXT DEFAULT '" + std::string(999, 'x') + "');";
    // A name is quoted in the message up to 80 UTF-16 units, cut before a character the cut would part
    // (U+1F600, two units, the 80th and 81st).
    const std::string kLongName = std::string(79, 'n');
    const std::string kLongNamedTrigger = "CREATE TRIGGER \"" + kLongName +
                                          "\xF0\x9F\x98\x80x\" AFTER UPDATE ON t BEGIN INSERT INTO Marker "
                                          "VALUES (1); END;";
    const std::string kLongNameSaid = "holds a trigger, \"" + kLongName + "\",";
    const char* const base = "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT(20));"
                             "CREATE TABLE Marker (n LONG);"
                             "INSERT INTO t (name) VALUES ('first');";
    const struct {
        const char* what;
        const char* script;
        int number;
        const char* says;
    } rows[] = {
        {"trigger", "CREATE TRIGGER colleague AFTER UPDATE ON t BEGIN INSERT INTO Marker VALUES (1); END;",
         rt::errPathFileAccess, "holds a trigger, \"colleague\", which Torvane never puts in a database"},
        {"view", "CREATE VIEW v AS SELECT * FROM t;", rt::errPathFileAccess, "holds a view, \"v\""},
        {"trigger of a long name", kLongNamedTrigger.c_str(), rt::errPathFileAccess, kLongNameSaid.c_str()},
        {"fts3_tokenizer trigger",
         "CREATE TRIGGER leak AFTER INSERT ON t BEGIN INSERT INTO Marker SELECT fts3_tokenizer('simple'); "
         "END;",
         rt::errPathFileAccess, "holds a trigger, \"leak\""},
        // A trigger stored as if it were a table: the library tells the schema malformed.
        {"trigger passed off as a table",
         "CREATE TRIGGER hidden AFTER UPDATE ON t BEGIN INSERT INTO Marker VALUES (1); END;"
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'table' WHERE name = 'hidden';",
         errDbUnrecognizedFormat, "malformed database schema (hidden)"},
        {"rewritten schema",
         "CREATE TABLE t9 (a LONG); PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET sql = 'CREATE TABLE t9 AS SELECT 1' WHERE name = 't9';",
         errDbUnrecognizedFormat, "malformed database schema"},
        // What runs as a table is read or written. Each would make the update below allocate a gigabyte
        // (and a generated column each read), were it run.
        {"virtual table", "CREATE VIRTUAL TABLE tblFirm USING fts5(fmName);", rt::errPathFileAccess,
         "holds a virtual table, \"tblFirm\", which Torvane never puts in a database"},
        {"index on an expression",
         "CREATE INDEX costly ON t (length(printf('%.*c', CASE name WHEN 'second' THEN 999999999 ELSE 1 END, "
         "'x')));",
         rt::errPathFileAccess, "holds an index on an expression, \"costly\""},
        {"partial index",
         "CREATE INDEX costly ON t (id) WHERE "
         "length(printf('%.*c', CASE name WHEN 'second' THEN 999999999 ELSE 1 END, 'x')) > 0;",
         rt::errPathFileAccess, "holds a partial index, \"costly\""},
        {"generated column",
         "ALTER TABLE t ADD COLUMN costly AS "
         "(length(printf('%.*c', CASE name WHEN 'second' THEN 999999999 ELSE 1 END, 'x')));",
         rt::errPathFileAccess, "holds a generated column, \"costly\" of \"t\""},
        {"stored generated column",
         "CREATE TABLE g (n LONG, costly LONG GENERATED ALWAYS AS (length(zeroblob(n))) STORED);",
         rt::errPathFileAccess, "holds a generated column, \"costly\" of \"g\""},
        // A CHECK runs for every row written and checked, however long it takes, with or without a call
        // in it: the one with none below makes a value of 20 kB a row, and could be made to take hours.
        {"CHECK calling a function",
         "ALTER TABLE t ADD COLUMN c LONG "
         "CHECK (length(randomblob(CASE name WHEN 'second' THEN 999999999 ELSE 1 END)) > 0);",
         rt::errPathFileAccess, "holds a CHECK, on \"t\""},
        {"CHECK calling no function",
         "CREATE TABLE q (big TEXT DEFAULT 'xxxxxxxxxx', CHECK ((big || big || big || big) <> ''));",
         rt::errPathFileAccess, "holds a CHECK, on \"q\""},
        // A comment hides nothing after it, on its line or in brackets.
        {"CHECK after comments", "CREATE TABLE q (n LONG, -- a note (\n c LONG /* ( */ CHECK (c > 0));",
         rt::errPathFileAccess, "holds a CHECK, on \"q\""},
        {"DEFAULT calling a function", "CREATE TABLE d (n LONG, b BLOB DEFAULT (randomblob(999999999)));",
         rt::errPathFileAccess, "holds a DEFAULT that is not a plain value, on \"d\""},
        {"DEFAULT calling no function", "CREATE TABLE d (n LONG, b TEXT DEFAULT ('x' || 'y'));",
         rt::errPathFileAccess, "holds a DEFAULT that is not a plain value, on \"d\""},
        {"DEFAULT with an operator that calls a function",
         "CREATE TABLE d (n LONG, b TEXT DEFAULT ('{\"a\": 1}' ->> '$.a'));", rt::errPathFileAccess,
         "holds a DEFAULT that is not a plain value, on \"d\""},
        {"DEFAULT longer than a field", kLongDefault.c_str(), rt::errPathFileAccess,
         "holds a DEFAULT of more than 1000 bytes, on \"d\""},
        {"several",
         "CREATE INDEX i1 ON t (abs(id)); CREATE INDEX i2 ON t (id) WHERE id > 0;"
         "CREATE INDEX i3 ON t (-id); CREATE INDEX i4 ON t (+id);",
         rt::errPathFileAccess, " and 1 more"},
        {"generated column rewritten past parsing",
         "CREATE TABLE g (n LONG, costly AS (n + 1)); PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET sql = 'CREATE TABLE g (n LONG, costly AS (n +' WHERE name = 'g';",
         errDbUnrecognizedFormat, "malformed database schema"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString p = PathOf(QString::fromLatin1(r.what) + ".mdb");
        ASSERT_EQ(test_support::RunRaw(p, "gopher", (std::string(base) + r.script).c_str()), QString());
        QString said;
        const int number = RaisedError([&] {
            try {
                Database::Open(p, "gopher")->Execute("UPDATE t SET name = 'second'");
            } catch (const rt::RuntimeError& e) {
                said = e.Description();
                throw;
            }
        });
        EXPECT_EQ(number, r.number);
        EXPECT_TRUE(said.contains(p)) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(r.says))) << said.toStdString();
        EXPECT_EQ(RawCount(p, "gopher", true, "SELECT count(*) FROM t WHERE name = 'first'"),
                  r.number == errDbUnrecognizedFormat ? -1 : 1);
        EXPECT_EQ(RawCount(p, "gopher", true, "SELECT count(*) FROM Marker"),
                  r.number == errDbUnrecognizedFormat ? -1 : 0);
        Database::ReleaseFile(p);
    }
}

// A CHECK that SQLite parses is refused at the open wherever it stands and whatever stands before it: behind
// a variable that carries a quote in its bracket (which SQLite reads as part of the variable, not as the
// start of a string), or after a byte-order mark (which SQLite reads as a blank where a token would start).
// Each table is written in by hand as a colleague's shell could; SQLite's own check of the file evaluates
// each CHECK, which the row already there breaks.
TEST_F(DatabaseOpenTest, ACheckIsRefusedAtTheOpenWhateverStandsBeforeIt) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string columns; // after "id INTEGER PRIMARY KEY, "
    } rows[] = {
        {"a $ variable inside a DEFAULT", "name TEXT(20) DEFAULT ($a(')) CHECK (id > 1) DEFAULT ('x')"},
        {"a @ variable inside a DEFAULT", "name TEXT(20) DEFAULT (@a(')) CHECK (id > 1) DEFAULT ('x')"},
        {"a : variable inside a DEFAULT", "name TEXT(20) DEFAULT (:a(')) CHECK (id > 1) DEFAULT ('x')"},
        {"a # variable inside a DEFAULT", "name TEXT(20) DEFAULT (#a(')) CHECK (id > 1) DEFAULT ('x')"},
        {"a variable of :: parts", "name TEXT(20) DEFAULT ($a::b(')) CHECK (id > 1) DEFAULT ('x')"},
        {"after a COLLATE", "name TEXT(20) COLLATE NOCASE " + bom + "CHECK (id > 1)"},
        {"in a column's type", "name TEXT(20)" + bom + "CHECK (id > 1)"},
        {"for the table, after a DEFAULT", "name TEXT(20) DEFAULT 'x', " + bom + "CHECK (id > 1)"},
    };
    const auto quoted = [](std::string text) {
        for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
            text.insert(at, 1, '\'');
        return text;
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString p = PathOf(QString::fromLatin1(r.what) + ".mdb");
        const std::string script = "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT(20));"
                                   "INSERT INTO t (name) VALUES ('first');"
                                   "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                                   "'CREATE TABLE t (id INTEGER PRIMARY KEY, " +
                                   quoted(r.columns) + ")' WHERE name = 't';";
        ASSERT_EQ(test_support::RunRaw(p, "gopher", script.c_str()), QString());
        ASSERT_EQ(dbtest::RawText(p, "gopher", true, "PRAGMA quick_check", SQLITE_OPEN_READWRITE),
                  QStringLiteral("CHECK constraint failed in t"));
        QString said;
        EXPECT_EQ(RaisedError([&] { Database::Open(p, "gopher"); }, &said), rt::errPathFileAccess);
        EXPECT_TRUE(said.contains(p) && said.contains(QStringLiteral("holds a CHECK, on \"t\"")))
            << said.toStdString();
        Database::ReleaseFile(p);
    }
}

// A CHECK another program puts in the file after the open, which no look at the schema has met yet, is never
// evaluated by the checks of the file for damage: the row there breaks it, and a costly one would hold the
// checks up. Nor by a write: the write's look at the schema refuses the file first, and were that look to
// miss it, the row is stored as though there were none. (A handle for reading never parses a CHECK.)
TEST_F(DatabaseOpenTest, ACheckNoLookHasMetIsNeverEvaluated) {
    const QString p = MakeKeyed("k.db", "gopher");
    auto db = Database::Open(p, "gopher");
    ASSERT_EQ(db->QuickCheck(), Database::Soundness::Sound);
    // SQLite checks the rows there against a CHECK it adds unless told to leave CHECKs alone.
    ASSERT_EQ(test_support::RunRaw(
                  p, "gopher",
                  "PRAGMA ignore_check_constraints = ON; ALTER TABLE t ADD COLUMN c LONG CHECK (id < 0);"),
              QString());
    ASSERT_EQ(dbtest::RawText(p, "gopher", true, "PRAGMA quick_check", SQLITE_OPEN_READWRITE),
              QStringLiteral("CHECK constraint failed in t"));
    EXPECT_EQ(db->QuickCheck(), Database::Soundness::Sound);
    EXPECT_EQ(db->IntegrityCheck(), Database::Soundness::Sound);
    QString said;
    const int number = RaisedError([&] { db->Execute("INSERT INTO t (name) VALUES ('second')"); }, &said);
    EXPECT_TRUE(number == 0 ||
                (number == rt::errPathFileAccess && said.contains("now holds a CHECK, on \"t\"")))
        << number << " " << said.toStdString();
    db.reset();
    Database::ReleaseFile(p);
}

// What the program's own files hold, a DEFAULT of any plain value up to 1,000 bytes, and SQL that only
// looks like a call, opens and writes as before.
TEST_F(DatabaseOpenTest, PlainConstraintsDefaultsAndIndexesOpen) {
    const QString p = PathOf("plain.mdb");
    const std::string script = "CREATE TABLE k (id INTEGER PRIMARY KEY AUTOINCREMENT, n LONG DEFAULT -1, "
                               "s TEXT(5) DEFAULT 'f(x)', \"u(\" DOUBLE DEFAULT (2.5), "
                               "c LONG NOT NULL DEFAULT ((+2)), y YESNO DEFAULT TRUE, "
                               "e TEXT DEFAULT NULL, l MEMO DEFAULT '" +
                               std::string(998, 'x') +
                               "', UNIQUE (s, n));"
                               "CREATE INDEX kn ON k (n COLLATE NOCASE DESC, \"u(\");";
    ASSERT_EQ(test_support::RunRaw(p, "gopher", script.c_str()), QString());
    auto db = Database::Open(p, "gopher");
    EXPECT_EQ(db->Execute("INSERT INTO k (e) VALUES (NULL)"), 1);
    EXPECT_EQ(db->OpenRecordset("SELECT s FROM k")->Fields("s").AsString(), "f(x)");
    EXPECT_EQ(db->OpenRecordset("SELECT l FROM k")->Fields("l").AsString(), QString(998, QLatin1Char('x')));
    db.reset();
    Database::ReleaseFile(p);
}

// Every DEFAULT a file may hold is one a new row takes at AddNew, as SQLite stores it when the column is left
// out; any other is refused at the open with the schema's refusal (75), never met at a save. The program
// writes only plain values (a number, a string in single quotes, TRUE, FALSE, NULL). Each value is worked
// out by hand with SQLite's own text of it (quote()) beside.
TEST_F(DatabaseOpenTest, EveryDefaultAFileHoldsIsOneAddNewGivesOrTheOpenRefuses) {
    const char* const notPlain = "a DEFAULT that is not a plain value, on \"d\"";
    const char* const wider = "a DEFAULT wider than its column, on \"d\"";
    const char* const ofAnotherKind = "a DEFAULT not of its column's kind, on \"d\"";
    const std::string longest = "'" + std::string(998, 'x') + "'"; // 1,000 bytes, the quotes counted
    const struct {
        const char* what;
        std::string column;  // v's type and DEFAULT
        const char* refused; // what the open's message says; none where the file opens
        QVariant value;
        const char* quoted;
    } rows[] = {
        {"whole number", "LONG DEFAULT 42", nullptr, 42, "42"},
        {"signed", "LONG DEFAULT -7", nullptr, -7, "-7"},
        {"plus sign", "LONG DEFAULT +7", nullptr, 7, "7"},
        {"in brackets", "LONG DEFAULT ((-3))", nullptr, -3, "-3"},
        {"real", "DOUBLE DEFAULT 2.5", nullptr, 2.5, "2.5"},
        {"exponent", "DOUBLE DEFAULT 1e2", nullptr, 100.0, "100.0"},
        // One past the largest whole number SQLite holds, 2^63: a real.
        {"past the largest whole number", "DOUBLE DEFAULT 9223372036854775808", nullptr,
         9223372036854775808.0, "9.223372036854775808e+18"},
        {"string", "TEXT DEFAULT 'it''s'", nullptr, QStringLiteral("it's"), "'it''s'"},
        {"string in brackets", "TEXT DEFAULT ('f(x)')", nullptr, QStringLiteral("f(x)"), "'f(x)'"},
        {"empty string", "TEXT DEFAULT ''", nullptr, QString(""), "''"},
        {"TRUE", "YESNO DEFAULT TRUE", nullptr, true, "1"},
        {"false", "YESNO DEFAULT false", nullptr, false, "0"},
        {"NULL", "TEXT DEFAULT NULL", nullptr, QVariant(), "NULL"},
        {"1,000 bytes", "MEMO DEFAULT " + longest, nullptr, QString(998, QLatin1Char('x')), longest.c_str()},
        // SQLite reads a name as its text; a field definition's Yes is True.
        {"string in double quotes", "TEXT DEFAULT \"word\"", notPlain, {}, nullptr},
        {"bare name", "TEXT DEFAULT abc", notPlain, {}, nullptr},
        {"Yes", "YESNO DEFAULT Yes", notPlain, {}, nullptr},
        // The clock of the moment the row is stored, in UTC.
        {"CURRENT_TIMESTAMP", "DATETIME DEFAULT CURRENT_TIMESTAMP", notPlain, {}, nullptr},
        {"CURRENT_DATE", "DATETIME DEFAULT CURRENT_DATE", notPlain, {}, nullptr},
        {"CURRENT_TIME", "TEXT DEFAULT CURRENT_TIME", notPlain, {}, nullptr},
        {"blob", "LONGBINARY DEFAULT x'00'", notPlain, {}, nullptr},
        {"hexadecimal", "LONG DEFAULT 0x10", notPlain, {}, nullptr},
        {"digit separator", "LONG DEFAULT 1_000", notPlain, {}, nullptr},
        {"infinite", "DOUBLE DEFAULT 1e999", notPlain, {}, nullptr},
        {"sign apart", "LONG DEFAULT - 1", notPlain, {}, nullptr},
        {"sign before brackets", "LONG DEFAULT (-(1))", notPlain, {}, nullptr},
        {"sum", "LONG DEFAULT (1+1)", notPlain, {}, nullptr},
        {"two brackets", "LONG DEFAULT ((1) + (2))", notPlain, {}, nullptr},
        {"function", "LONG DEFAULT (abs(-1))", notPlain, {}, nullptr},
        {"1,001 bytes",
         "MEMO DEFAULT '" + std::string(999, 'x') + "'",
         "a DEFAULT of more than 1000 bytes, on \"d\"",
         {},
         nullptr},
        // SQLite keeps a column's last DEFAULT, but parses each.
        {"a DEFAULT before the last", "TEXT(20) DEFAULT (abs(-1)) DEFAULT 'x'", notPlain, {}, nullptr},
        // A value the column holds, as typing it into the field would: as wide as the column at most,
        // counted in characters, and of its kind.
        {"as wide as its column", "TEXT(5) DEFAULT 'abcde'", nullptr, QStringLiteral("abcde"), "'abcde'"},
        {"as wide in characters", "TEXT(5) DEFAULT '\xC3\xA9t\xC3\xA9s!'", nullptr,
         QString::fromUtf8("\xC3\xA9t\xC3\xA9s!"), "'\xC3\xA9t\xC3\xA9s!'"},
        {"the largest Long", "LONG DEFAULT 2147483647", nullptr, 2147483647, "2147483647"},
        {"the least Long", "LONG DEFAULT -2147483648", nullptr, -2147483647 - 1, "-2147483648"},
        {"the least Integer", "SHORT DEFAULT -32768", nullptr, -32768, "-32768"},
        {"a date as stored", "DATETIME DEFAULT '2024-04-06'", nullptr,
         QDateTime(QDate(2024, 4, 6), QTime(0, 0)), "'2024-04-06'"},
        {"no picture", "LONGBINARY DEFAULT NULL", nullptr, QVariant(), "NULL"},
        {"wider than its column", "TEXT(5) DEFAULT 'abcdefghij'", wider, {}, nullptr},
        {"a number wider than its column", "TEXT(5) DEFAULT 123456", wider, {}, nullptr},
        {"wider than a column of no width",
         "TEXT DEFAULT '" + std::string(256, 'x') + "'",
         wider,
         {},
         nullptr},
        {"text in a number column", "LONG DEFAULT 'abc'", ofAnotherKind, {}, nullptr},
        {"a number as text", "LONG DEFAULT '12'", ofAnotherKind, {}, nullptr},
        {"a fraction in a whole-number column", "LONG DEFAULT 2.5", ofAnotherKind, {}, nullptr},
        {"past the largest Long", "LONG DEFAULT 2147483648", ofAnotherKind, {}, nullptr},
        {"past the largest Integer", "SHORT DEFAULT 32768", ofAnotherKind, {}, nullptr},
        {"below the least Long", "LONG DEFAULT -2147483649", ofAnotherKind, {}, nullptr},
        {"below the least Integer", "SHORT DEFAULT -32769", ofAnotherKind, {}, nullptr},
        {"text in a Double column", "DOUBLE DEFAULT 'abc'", ofAnotherKind, {}, nullptr},
        {"past the largest Single", "SINGLE DEFAULT 1e39", ofAnotherKind, {}, nullptr},
        {"neither yes nor no", "YESNO DEFAULT 2", ofAnotherKind, {}, nullptr},
        {"a date as typed", "DATETIME DEFAULT '06/04/2024'", ofAnotherKind, {}, nullptr},
        {"a number in a date column", "DATETIME DEFAULT 45000", ofAnotherKind, {}, nullptr},
        {"text in a picture column", "LONGBINARY DEFAULT 'abc'", ofAnotherKind, {}, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString p = PathOf(QString::fromLatin1(r.what) + ".mdb");
        const std::string script =
            "CREATE TABLE d (id INTEGER PRIMARY KEY AUTOINCREMENT, n LONG, v " + r.column + ");";
        ASSERT_EQ(test_support::RunRaw(p, "gopher", script.c_str()), QString());
        if (r.refused) {
            QString said;
            EXPECT_EQ(RaisedError([&] { Database::Open(p, "gopher"); }, &said), rt::errPathFileAccess);
            EXPECT_TRUE(said.contains(QString::fromLatin1(r.refused))) << said.toStdString();
            Database::ReleaseFile(p);
            continue;
        }
        auto db = Database::Open(p, "gopher");
        auto rs = db->OpenRecordset("d");
        rs->AddNew();
        EXPECT_EQ(rs->Fields("v").Value(), r.value);
        rs->Fields("n").SetValue(1);
        rs->Update();
        auto stored = db->OpenRecordset("SELECT v, quote(v) AS q FROM d");
        EXPECT_EQ(stored->Fields("v").Value(), r.value);
        EXPECT_EQ(stored->Fields("q").AsString(), QString::fromUtf8(r.quoted));
        db.reset();
        Database::ReleaseFile(p);
    }
}

// The file's schema changed by another program while it is open here: the next write and the next read
// are refused naming what it now holds, and none of it runs (each would allocate a gigabyte).
TEST_F(DatabaseOpenTest, WhatAnotherProgramPutsInTheSchemaAfterTheOpenNeverRuns) {
    const std::string kLongDefault =
        "ALTER TABLE t ADD COLUMN big TEXT DEFAULT '" + std::string(5000, 'x') + "';";
    const struct {
        const char* what;
        const char* script;
        const char* says;
    } rows[] = {
        {"index on an expression",
         "CREATE INDEX costly ON t (length(printf('%.*c', CASE name WHEN 'first' THEN 1 ELSE 999999999 END, "
         "'x')));",
         "an index on an expression, \"costly\""},
        {"generated column",
         "ALTER TABLE t ADD COLUMN costly AS "
         "(length(printf('%.*c', CASE name WHEN 'first' THEN 1 ELSE 999999999 END, 'x')));",
         "a generated column, \"costly\" of \"t\""},
        {"CHECK",
         "ALTER TABLE t ADD COLUMN c LONG "
         "CHECK (length(randomblob(CASE name WHEN 'first' THEN 1 ELSE 999999999 END)) > 0);",
         "a CHECK, on \"t\""},
        {"long DEFAULT", kLongDefault.c_str(), "a DEFAULT of more than 1000 bytes, on \"t\""},
        {"DEFAULT of a name", "ALTER TABLE t ADD COLUMN stamp TEXT DEFAULT abc;",
         "a DEFAULT that is not a plain value, on \"t\""},
        {"DEFAULT of the clock", "CREATE TABLE stamps (n LONG, at DATETIME DEFAULT CURRENT_TIMESTAMP);",
         "a DEFAULT that is not a plain value, on \"stamps\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString p = MakeKeyed(QString::fromLatin1(r.what) + ".db", "gopher");
        auto db = Database::Open(p, "gopher");
        ASSERT_EQ(test_support::RunRaw(p, "gopher", r.script), QString());
        const auto says = [&](const std::function<void()>& step) {
            QString said;
            EXPECT_EQ(RaisedError([&] {
                          try {
                              step();
                          } catch (const rt::RuntimeError& e) {
                              said = e.Description();
                              throw;
                          }
                      }),
                      rt::errPathFileAccess);
            EXPECT_TRUE(said.contains(p) && said.contains(QString::fromLatin1(r.says))) << said.toStdString();
        };
        says([&] {
            Transaction save(*db);
            db->Execute("UPDATE t SET name = 'second'");
            db->Execute("INSERT INTO t (name) VALUES ('third')");
            save.Commit();
        });
        says([&] { db->OpenRecordset("SELECT * FROM t"); });
        db.reset();
        Database::ReleaseFile(p);
        EXPECT_EQ(RawCount(p, "gopher", true, "SELECT count(*) FROM t WHERE name = 'first'"), 1);
        EXPECT_EQ(RawCount(p, "gopher", true, "SELECT count(*) FROM t"), 1);
    }
}

// A message repeats little of what the file holds: the library's own message naming a table of 5,000
// characters is cut to its first 200 characters.
TEST_F(DatabaseOpenTest, AMessageRepeatsLittleOfTheFilesText) {
    const QString p = PathOf("named.mdb");
    const std::string name(5000, 'n');
    const std::string script = "CREATE TABLE " + name +
                               " (n LONG); PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                               "'CREATE TABLE t9 AS SELECT 1';";
    ASSERT_EQ(test_support::RunRaw(p, "gopher", script.c_str()), QString());
    QString said;
    EXPECT_EQ(RaisedError([&] { Database::Open(p, "gopher"); }, &said), errDbUnrecognizedFormat);
    EXPECT_TRUE(said.contains(QStringLiteral("malformed database schema (nnnnn")) &&
                said.endsWith(QStringLiteral("....")))
        << said.toStdString();
    EXPECT_LT(said.size(), p.size() + 300) << said.toStdString();
    Database::ReleaseFile(p);
}

// A trigger or a view another program puts in the file while it is open here never runs in this program:
// the write goes on as written, the view is not read.
TEST_F(DatabaseOpenTest, ATriggerOrViewPutInTheFileAfterTheOpenNeverRuns) {
    const QString p = MakeKeyed("k.db", "gopher");
    auto db = Database::Open(p, "gopher");
    db->Execute("CREATE TABLE Marker (n LONG)");
    ASSERT_EQ(test_support::RunRaw(p, "gopher",
                                   "CREATE TRIGGER colleague AFTER INSERT ON t BEGIN INSERT INTO Marker "
                                   "VALUES (1); END; CREATE VIEW v AS SELECT name FROM t;"),
              QString());
    EXPECT_EQ(db->Execute("INSERT INTO t (name) VALUES ('second')"), 1);
    EXPECT_EQ(db->OpenRecordset("SELECT count(*) AS n FROM Marker")->Fields("n").AsLong(), 0);
    EXPECT_NE(RaisedError([&] { db->OpenRecordset("SELECT name FROM v"); }), 0);
    db.reset();
    Database::ReleaseFile(p);
}

} // namespace
