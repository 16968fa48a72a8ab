#include "core/ColumnRetype.h"

#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace core {

namespace {

using rt::db::Database;
using rt::db::RecordsetType;

enum class Kind { Word, Quoted, Open, Close, Comma, Other };

struct Token {
    Kind kind;
    int begin;
    int end;
};

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Just enough of SQLite's lexer to walk a CREATE TABLE statement: words, quoted names and
// strings, parentheses and commas; comments are skipped.
std::vector<Token> Tokenize(const QString& s) {
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int begin = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int close = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else if (c == u'"' || c == u'\'' || c == u'`') {
            for (++i; i < n; ++i) {
                if (s[i] != c)
                    continue;
                if (i + 1 < n && s[i + 1] == c) {
                    ++i; // doubled quote
                    continue;
                }
                ++i;
                break;
            }
            out.push_back({Kind::Quoted, begin, i});
        } else if (c == u'[') {
            const int close = int(s.indexOf(u']', i));
            i = close < 0 ? n : close + 1;
            out.push_back({Kind::Quoted, begin, i});
        } else if (IsWordChar(c)) {
            while (i < n && IsWordChar(s[i]))
                ++i;
            out.push_back({Kind::Word, begin, i});
        } else {
            ++i;
            out.push_back({c == u'('   ? Kind::Open
                           : c == u')' ? Kind::Close
                           : c == u',' ? Kind::Comma
                                       : Kind::Other,
                           begin, i});
        }
    }
    return out;
}

QString NameOf(const QString& s, const Token& t) {
    const QString text = s.mid(t.begin, t.end - t.begin);
    if (t.kind != Kind::Quoted || text.size() < 2)
        return text;
    const QChar quote = text[0];
    QString inner = text.mid(1, text.size() - 2);
    if (quote != u'[')
        inner.replace(QString(2, quote), QString(quote));
    return inner;
}

bool IsConstraintWord(const QString& s, const Token& t) {
    static const QStringList kWords{"CONSTRAINT", "PRIMARY", "NOT",        "NULL",    "UNIQUE",    "CHECK",
                                    "DEFAULT",    "COLLATE", "REFERENCES", "FOREIGN", "GENERATED", "AS"};
    return t.kind == Kind::Word && kWords.contains(s.mid(t.begin, t.end - t.begin), Qt::CaseInsensitive);
}

// Index just past the parenthesis that closes the one at `open`.
std::size_t PastClose(const std::vector<Token>& t, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].kind == Kind::Open)
            ++depth;
        else if (t[i].kind == Kind::Close && --depth == 0)
            return i + 1;
    }
    return t.size();
}

struct Retyped {
    QString sql;        // the whole statement with the type replaced
    int columnsAt = -1; // where its column list begins
};

std::optional<Retyped> Retype(const QString& sql, const QString& column, const QString& declaredType) {
    const std::vector<Token> t = Tokenize(sql);
    std::size_t open = 0;
    while (open < t.size() && t[open].kind != Kind::Open)
        ++open;
    if (open == t.size())
        return std::nullopt;
    const std::size_t close = PastClose(t, open) - 1;

    // Column definitions and table constraints, split at the commas of the outer list.
    for (std::size_t from = open + 1, i = open + 1; i <= close; ++i) {
        if (t[i].kind == Kind::Open) {
            i = PastClose(t, i) - 1;
            continue;
        }
        if (t[i].kind != Kind::Comma && i != close)
            continue;
        const std::size_t s = from, e = i;
        from = i + 1;
        if (s >= e || (t[s].kind != Kind::Word && t[s].kind != Kind::Quoted) || IsConstraintWord(sql, t[s]) ||
            NameOf(sql, t[s]).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        std::size_t j = s + 1;
        while (j < e && t[j].kind == Kind::Word && !IsConstraintWord(sql, t[j]))
            ++j;
        if (j > s + 1 && j < e && t[j].kind == Kind::Open)
            j = PastClose(t, j);
        const int replaceFrom = t[s].end;
        const int replaceTo = j > s + 1 ? t[j - 1].end : t[s].end;
        return Retyped{sql.left(replaceFrom) + u' ' + declaredType + sql.mid(replaceTo), t[open].begin};
    }
    return std::nullopt;
}

[[noreturn]] void NotFound(const QString& what) {
    throw rt::RuntimeError(rt::db::errDbItemNotFound,
                           QStringLiteral("Item not found in this collection: ") + what);
}

} // namespace

QString WithColumnType(const QString& createTableSql, const QString& column, const QString& declaredType) {
    const auto r = Retype(createTableSql, column, declaredType);
    return r ? r->sql : QString();
}

void RetypeColumn(Database& db, const QString& table, const QString& column, int fieldType) {
    QString create;
    QStringList dependents; // indexes and triggers, dropped with the old table
    {
        auto rs =
            db.OpenRecordset(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name = ? COLLATE "
                                            "NOCASE AND sql IS NOT NULL ORDER BY rowid"),
                             RecordsetType::Snapshot, {table});
        for (; !rs->AtEOF(); rs->MoveNext()) {
            if (rs->FieldAt(0).AsString() == QLatin1String("table"))
                create = rs->FieldAt(1).AsString();
            else
                dependents << rs->FieldAt(1).AsString();
        }
    }
    if (create.isEmpty())
        NotFound(table);
    const auto retyped = Retype(create, column, rt::db::DeclaredTypeName(fieldType));
    if (!retyped)
        NotFound(table + u'.' + column);

    std::optional<qint64> counter;
    {
        auto rs =
            db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE type = 'table' AND "
                                            "name = 'sqlite_sequence'"),
                             RecordsetType::Snapshot);
        if (rs->FieldAt(0).AsLong() > 0) {
            auto seq = db.OpenRecordset(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                                        RecordsetType::Snapshot, {table});
            if (!seq->AtEOF() && !seq->FieldAt(0).IsNull())
                counter = seq->FieldAt(0).Value().toLongLong();
        }
    }

    QStringList columns;
    for (const rt::db::FieldDef& f : db.TableDefs(table).Fields())
        columns << rt::db::QuoteName(f.Name);
    const QString list = columns.join(QStringLiteral(", "));
    const QString rebuilt = rt::db::QuoteName(table + QStringLiteral("_retype"));

    db.Execute(QStringLiteral("CREATE TABLE ") + rebuilt + u' ' + retyped->sql.mid(retyped->columnsAt));
    db.Execute(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3 ORDER BY rowid")
                   .arg(rebuilt, list, rt::db::QuoteName(table)));
    db.Execute(QStringLiteral("DROP TABLE ") + rt::db::QuoteName(table));
    db.Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, rt::db::QuoteName(table)));
    for (const QString& sql : dependents)
        db.Execute(sql);
    if (counter) {
        db.Execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
        db.Execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                   {table, *counter});
    }
}

} // namespace core
