#include "runtime/db/DbInternal.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/text/Characters.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

// What a file's own SQL may do in this program: the library's settings that keep it from running, the bounds
// on what is left, and the check of the schema for what the program never makes.

namespace rt::db {

// A file others may write can carry SQL of its own into this program: a trigger runs in every write that
// sets it off, a view in every read of it, and a function the schema names runs as the schema is used.
// The program makes neither triggers nor views; a colleague's are refused at the open (SchemaIntruders)
// and, should one be put in the file after the open, never run. Set before anything of the file is read.
bool FenceOffFileSql(sqlite3* raw) {
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},             // no writable_schema, no page writes behind the library
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},        // the schema calls no function with side effects
        {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0}, // fts3_tokenizer never takes or tells an address
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& [option, value] : settings) {
        int now = -1;
        if (sqlite3_db_config(raw, option, value, &now) != SQLITE_OK || now != value)
            return false;
    }
    return true;
}

namespace {

// The longest string, blob or row the library makes or reads: well above the largest the program stores
// (a logo of 16,000,000 pixels kept as a BMP at 32 bits a pixel is 64 MB), and far below what would
// exhaust the memory of a computer it runs on.
constexpr int kLongestValue = 128 << 20;
// The longest SQL text, the schema's own statements among them; the program's are a few kilobytes.
constexpr int kLongestSql = 1'000'000;

} // namespace

// Bounds what a file's plain tables and indexes can make the library do.
void BoundWhatIsLeft(sqlite3* raw) {
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kLongestValue);
    sqlite3_limit(raw, SQLITE_LIMIT_SQL_LENGTH, kLongestSql);
    CapLibraryMemory();
}

namespace {

// The most memory the library may hold at once: a few of the longest values with room to spare, and
// never more than half the computer's, so that a statement a file makes costly fails with "out of memory"
// long before the system would end the process. The ceiling is the library's own: in Larkspur, that of
// its private copy, never its host's.
constexpr qint64 kMostLibraryMemory = qint64(1) << 30;

qint64 LibraryMemoryFor(qint64 physical) {
    return physical > 0 ? std::min(kMostLibraryMemory, physical / 2) : kMostLibraryMemory;
}

std::once_flag gMemoryCapped;

} // namespace

void CapLibraryMemory() {
    std::call_once(gMemoryCapped, [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGE_SIZE);
        sqlite3_hard_heap_limit64(LibraryMemoryFor(pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0));
    });
}

qint64 Database::LibraryMemoryCeiling(qint64 bytes) {
    const qint64 before = sqlite3_hard_heap_limit64(bytes);
    // A lower hard limit lowers the soft one with it, and a higher one leaves it: once a ceiling was
    // lowered and set back, the library would go on giving up its page cache under the old ceiling. The
    // soft limit follows the ceiling, as it did when the first open set it.
    sqlite3_soft_heap_limit64(bytes);
    return before;
}

QString Shortened(const QString& text) {
    constexpr qsizetype kShown = 200;
    return text.size() <= kShown ? text : rt::LeadingUnits(text, kShown) + QStringLiteral("...");
}

namespace {

// One piece of SQL text as SQLite's tokenizer cuts it: a name (bare or quoted), a literal, a variable or a
// mark; blanks and comments are none. Read as SQLite reads it to the last byte, so that nothing SQLite parses
// can pass for part of a string, a name or a comment here.
struct SqlToken {
    std::string_view text;
    bool bare = false; // an unquoted name, which a keyword is too
};

// The bytes SQLite lets into a name: letters, digits, '_', '$' and every byte of a UTF-8 sequence.
bool IsNameByte(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// SQLite's own blanks, whatever the locale: tab, newline, vertical tab, form feed, carriage return, space.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The length of the token that starts sql; whether it is a blank or a comment, or a bare name.
size_t TokenLength(std::string_view sql, bool* blank, bool* bare) {
    const auto at = [&](size_t i) { return i < sql.size() ? sql[i] : '\0'; };
    const unsigned char c = sql[0];
    *blank = false;
    *bare = false;
    // The first blank is one of these; a vertical tab may only follow one.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
        size_t i = 1;
        while (i < sql.size() && IsBlank(sql[i]))
            ++i;
        *blank = true;
        return i;
    }
    // A byte-order mark where a token would start is a blank; within a name it is part of the name.
    if (sql.substr(0, 3) == "\xEF\xBB\xBF") {
        *blank = true;
        return 3;
    }
    if (sql.substr(0, 2) == "--") {
        const size_t end = sql.find('\n');
        *blank = true;
        return end == std::string_view::npos ? sql.size() : end;
    }
    if (sql.substr(0, 2) == "/*") {
        const size_t end = sql.find("*/", 2);
        *blank = true;
        return end == std::string_view::npos ? sql.size() : end + 2;
    }
    if (c == '\'' || c == '"' || c == '`') {
        // A doubled quote stands for itself; an unclosed one runs to the end.
        size_t i = 1;
        while (i < sql.size() && !(sql[i] == char(c) && at(i + 1) != char(c)))
            i += sql[i] == char(c) ? 2 : 1;
        return std::min(i + 1, sql.size());
    }
    if (c == '[') {
        const size_t end = sql.find(']');
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    if ((c == 'x' || c == 'X') && at(1) == '\'') {
        // A blob runs to its closing quote, whatever stands before it.
        const size_t end = sql.find('\'', 2);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    if (IsDigit(char(c)) || (c == '.' && IsDigit(at(1)))) {
        size_t i = 0;
        const auto digits = [&](size_t from, bool (*digit)(char)) {
            while (digit(at(from)) || at(from) == '_')
                ++from;
            return from;
        };
        if (c == '0' && (at(1) == 'x' || at(1) == 'X') && IsHexDigit(at(2))) {
            i = digits(3, IsHexDigit);
        } else {
            i = digits(0, IsDigit);
            if (at(i) == '.')
                i = digits(i + 1, IsDigit);
            if ((at(i) == 'e' || at(i) == 'E') &&
                (IsDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && IsDigit(at(i + 2)))))
                i = digits(i + 2, IsDigit);
        }
        // Name bytes straight after a number make one token with it, which SQLite refuses.
        while (IsNameByte(static_cast<unsigned char>(at(i))))
            ++i;
        return i;
    }
    if (c == '?') {
        size_t i = 1;
        while (IsDigit(at(i)))
            ++i;
        return i;
    }
    if (c == '$' || c == '@' || c == ':' || c == '#') {
        // A variable: a name that may hold "::" and end in a bracket, inside which anything but a blank
        // (a quote too) belongs to the variable up to the first ')'.
        size_t i = 1;
        bool named = false;
        for (; i < sql.size(); ++i) {
            const char d = sql[i];
            if (IsNameByte(static_cast<unsigned char>(d))) {
                named = true;
            } else if (d == '(' && named) {
                ++i;
                while (i < sql.size() && !IsBlank(sql[i]) && sql[i] != ')')
                    ++i;
                return i < sql.size() && sql[i] == ')' ? i + 1 : i;
            } else if (d == ':' && at(i + 1) == ':') {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }
    if (IsNameByte(c)) {
        size_t i = 1;
        while (IsNameByte(static_cast<unsigned char>(at(i))))
            ++i;
        *bare = true;
        return i;
    }
    for (const std::string_view mark : {"->>", "->", "||", "<=", "<>", "<<", ">=", ">>", "==", "!="}) {
        if (sql.substr(0, mark.size()) == mark)
            return mark.size();
    }
    return 1;
}

std::vector<SqlToken> SqlTokens(std::string_view sql) {
    // SQLite stops at a NUL, which is read here as a mark: what follows one is looked at all the same.
    std::vector<SqlToken> tokens;
    while (!sql.empty()) {
        bool blank = false;
        bool bare = false;
        const size_t length = TokenLength(sql, &blank, &bare);
        if (!blank)
            tokens.push_back({sql.substr(0, length), bare});
        sql.remove_prefix(length);
    }
    return tokens;
}

bool IsKeyword(const SqlToken& t, std::initializer_list<std::string_view> words) {
    return t.bare && std::any_of(words.begin(), words.end(), [&](std::string_view w) {
               return t.text.size() == w.size() &&
                      std::equal(w.begin(), w.end(), t.text.begin(), [](char word, char text) {
                          return std::toupper(static_cast<unsigned char>(text)) == word;
                      });
           });
}

// Whether a CREATE TABLE statement holds a CHECK, which the program never writes: it is evaluated for every
// row written and checked, however long it takes.
bool HoldsACheck(const std::vector<SqlToken>& t) {
    return std::any_of(t.begin(), t.end(), [](const SqlToken& token) { return IsKeyword(token, {"CHECK"}); });
}

// The text of every DEFAULT a CREATE TABLE statement gives, as SQLite reads its value: a bracketed
// expression, a signed term or one term. A column may give several; SQLite keeps the last, but each is
// parsed.
std::vector<QString> EveryDefault(const std::vector<SqlToken>& t) {
    std::vector<QString> found;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!IsKeyword(t[i], {"DEFAULT"}) || i + 1 >= t.size())
            continue;
        const SqlToken& first = t[i + 1];
        const char* from = first.text.data();
        const char* to = first.text.data() + first.text.size();
        if (first.text == "(") {
            // The expression inside the brackets, as SQLite keeps it; an unclosed one runs to the end.
            from = to;
            int depth = 0;
            for (size_t j = i + 1; j < t.size(); ++j) {
                depth += t[j].text == "(" ? 1 : t[j].text == ")" ? -1 : 0;
                to = depth == 0 ? t[j].text.data() : t[j].text.data() + t[j].text.size();
                if (depth == 0)
                    break;
            }
        } else if ((first.text == "+" || first.text == "-") && i + 2 < t.size()) {
            to = t[i + 2].text.data() + t[i + 2].text.size();
        }
        found.push_back(QString::fromUtf8(from, to - from));
    }
    return found;
}

// Another's name for a message: one line, and no longer than a name need be.
QString ShownName(const unsigned char* text) {
    return rt::LeadingUnits(QString::fromUtf8(reinterpret_cast<const char*>(text)).simplified(), 80);
}

} // namespace

// What the file's schema holds that the program never makes, each as "a trigger, "name""; reading the
// schema is what checks the key. Beyond triggers and views (which never run here, see FenceOffFileSql),
// anything of the schema's own that runs as the tables are read or written: a virtual table, a generated
// column, an index on an expression or with a WHERE, a CHECK, a DEFAULT that is not a plain value or that
// its column cannot hold (as DefaultRefusal tells, from the text AddNew reads). Tables, columns and plain
// indexes an older file holds are left alone. The library refuses a schema it cannot parse, or whose stored
// type is not what its statement makes. The second read sees the schema as SQLite parsed it, in one
// statement with the schema cookie it was read under (cookie, when given).
// Once the file is open only what would run is looked for (runsOnly): triggers and views never do.
// Returns the library's result code of the reads.
int SchemaIntruders(sqlite3* raw, QStringList* found, int* cookie, bool runsOnly) {
    sqlite3_stmt* st = nullptr;
    int rc = runsOnly
                 ? SQLITE_DONE
                 : sqlite3_prepare_v2(
                       raw, "SELECT type, name FROM main.sqlite_master WHERE type NOT IN ('table', 'index')",
                       -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString what = type == QLatin1String("trigger") ? QStringLiteral("a trigger")
                             : type == QLatin1String("view")  ? QStringLiteral("a view")
                                                              : QStringLiteral("an entry of type ") + type;
        found->append(QStringLiteral("%1, \"%2\"").arg(what, ShownName(sqlite3_column_text(st, 1))));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE || !found->isEmpty())
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    // A table's columns and indexes are asked of ordinary tables only: a virtual table's module would be
    // started to answer.
    rc = sqlite3_prepare_v2(
        raw,
        "SELECT 0, schema_version, NULL, NULL FROM main.pragma_schema_version "
        "UNION ALL SELECT 1, l.name, NULL, NULL FROM pragma_table_list AS l "
        "WHERE l.schema = 'main' AND l.type NOT IN ('table', 'shadow', 'view') "
        "UNION ALL SELECT 2, l.name, x.name, NULL FROM pragma_table_list AS l, "
        "pragma_table_xinfo(CASE WHEN l.type IN ('table', 'shadow') THEN l.name END, 'main') AS x "
        "WHERE l.schema = 'main' AND x.hidden IN (2, 3) "
        "UNION ALL SELECT 3 + i.partial, i.name, NULL, NULL FROM pragma_table_list AS l, "
        "pragma_index_list(CASE WHEN l.type IN ('table', 'shadow') THEN l.name END, 'main') AS i "
        "WHERE l.schema = 'main' AND (i.partial OR EXISTS "
        "(SELECT 1 FROM pragma_index_xinfo(i.name, 'main') WHERE cid = -2)) "
        "UNION ALL SELECT 6, l.name, x.dflt_value, x.type FROM pragma_table_list AS l, "
        "pragma_table_xinfo(CASE WHEN l.type IN ('table', 'shadow') THEN l.name END, 'main') AS x "
        "WHERE l.schema = 'main' AND x.dflt_value IS NOT NULL "
        "UNION ALL SELECT 5, name, sql, NULL FROM main.sqlite_master WHERE type = 'table' AND sql IS NOT "
        "NULL",
        -1, &st, nullptr);
    const auto refuseDefault = [&](const QString& refusal, const QString& name) {
        const QString what = QStringLiteral("%1, on \"%2\"").arg(refusal, name);
        if (!refusal.isEmpty() && !found->contains(what))
            found->append(what);
    };
    const auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                 sqlite3_column_bytes(st, column));
    };
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        const QString name = ShownName(sqlite3_column_text(st, 1));
        switch (sqlite3_column_int(st, 0)) {
        case 0:
            if (cookie)
                *cookie = sqlite3_column_int(st, 1);
            break;
        case 1:
            found->append(QStringLiteral("a virtual table, \"%1\"").arg(name));
            break;
        case 2:
            found->append(QStringLiteral("a generated column, \"%1\" of \"%2\"")
                              .arg(ShownName(sqlite3_column_text(st, 2)), name));
            break;
        case 3:
            found->append(QStringLiteral("an index on an expression, \"%1\"").arg(name));
            break;
        case 4:
            found->append(QStringLiteral("a partial index, \"%1\"").arg(name));
            break;
        case 5: {
            const std::vector<SqlToken> tokens =
                SqlTokens(std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                           size_t(sqlite3_column_bytes(st, 2))));
            if (HoldsACheck(tokens))
                found->append(QStringLiteral("a CHECK, on \"%1\"").arg(name));
            // SQLite tells only the last DEFAULT of a column; the others are parsed all the same.
            for (const QString& given : EveryDefault(tokens))
                refuseDefault(DefaultRefusal(given), name);
            break;
        }
        default:
            // The default's text as AddNew will read it, and the column it fills: what it cannot give, or
            // the column cannot hold, the open refuses.
            refuseDefault(DefaultRefusal(text(2), text(3)), name);
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What a refused schema holds, for the message: a few are enough to tell what happened to the file.
QString Listed(const QStringList& found) {
    QString listed = found.mid(0, 3).join(QStringLiteral("; "));
    if (found.size() > 3)
        listed += QStringLiteral(" and %1 more").arg(found.size() - 3);
    return listed;
}

void RecheckSchema(Connection& c, int cookie) {
    if (c.checkedSchema == cookie)
        return;
    QStringList found;
    int now = -1;
    int rc = SQLITE_OK;
    {
        const Connection::Timed timed(c);
        rc = SchemaIntruders(c.Handle(), &found, &now, true);
        if (rc != SQLITE_OK)
            c.RaiseLast(rc);
    }
    if (!found.isEmpty())
        RaiseDb(
            rt::errPathFileAccess,
            QStringLiteral("The database %1 now holds %2, which Torvane never puts in a database: another "
                           "program has changed it since it was opened here. Nothing in it was run.")
                .arg(c.Path(), Listed(found)));
    c.checkedSchema = now;
}

} // namespace rt::db
