#include "runtime/db/Recordset.h"

#include "runtime/db/DbInternal.h"

#include "runtime/error/RuntimeError.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <limits>
#include <map>

namespace rt::db {

namespace {

struct Row {
    qint64 rowid = 0;
    bool hasRowid = false;
    bool deleted = false;
    std::vector<QVariant> values;
};

enum class Mode { None, Add, Edit };

// A TEXT(n) column's value is read as at most n characters, however much another program stored there, so
// that no window, list or report ever carries more. A memo, a computed column and a text column declared
// without a width (SQLite's own tables: the schema's SQL text) are read whole.
int TextWidth(const ResultColumn& col) {
    return col.declared ? col.textWidth : 0;
}

qint64 ScalarInt(Connection& c, const QString& sql, const QVariantList& params = {}, bool* found = nullptr) {
    Statement st(c, sql);
    st.Bind(params);
    const bool has = st.Step();
    if (found)
        *found = has;
    return has ? st.Column(0).toLongLong() : 0;
}

// Takes the next AutoNumber value now, as the engine hands it out when a new row is begun:
// a number once taken is not given again, even when the new row is never stored. An AutoNumber is a Long:
// past the largest one (or past a row numbered beyond it) no number is taken and nothing is written.
int32_t ReserveKey(Connection& c, const QString& table) {
    const bool own = sqlite3_get_autocommit(c.Handle()) != 0;
    if (own)
        c.Exec("BEGIN IMMEDIATE");
    try {
        bool has = false;
        const qint64 seq =
            ScalarInt(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}, &has);
        const qint64 top = ScalarInt(c, QStringLiteral("SELECT max(rowid) FROM %1").arg(QuoteIdent(table)));
        const qint64 last = std::max(seq, top);
        if (last >= std::numeric_limits<int32_t>::max())
            RaiseDb(rt::errOverflow,
                    QStringLiteral("The next number of %1, %2, is more than the largest it can hold (%3): "
                                   "no row was added.")
                        .arg(table, QString::number(quint64(last) + 1),
                             QString::number(std::numeric_limits<int32_t>::max())));
        const int32_t next = int32_t(last + 1);
        Statement st(c, has ? QStringLiteral("UPDATE sqlite_sequence SET seq = ?1 WHERE name = ?2")
                            : QStringLiteral("INSERT INTO sqlite_sequence (seq, name) VALUES (?1, ?2)"));
        st.Bind({next, table});
        st.Step();
        if (own)
            c.Exec("COMMIT");
        return next;
    } catch (...) {
        if (own && !sqlite3_get_autocommit(c.Handle()))
            sqlite3_exec(c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

QVariant ValueOrNull(const std::optional<QString>& literal) {
    return literal ? DefaultValue(*literal) : QVariant();
}

} // namespace

struct Recordset::Impl {
    std::shared_ptr<Connection> conn;
    QString table; // base table for writes; empty when read only
    bool forwardOnly = false;
    std::vector<ResultColumn> cols;
    std::vector<Row> rows;
    std::ptrdiff_t deletedRows = 0; // counted as they go, so that the end of a long set is found at once
    std::ptrdiff_t pos = 0;
    Mode mode = Mode::None;
    std::vector<Field> fields;
    QVariant lastModified;
    std::optional<qint64> newKey;
    bool closed = false;

    Connection& C() const {
        if (closed || !conn)
            RaiseDb(errDbClosed, QStringLiteral("Object invalid or no longer set."));
        return *conn;
    }
    void EnsureOpen() const { C(); }
    void EnsureWritable() const {
        EnsureOpen();
        if (table.isEmpty())
            RaiseDb(errDbReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    }
    std::ptrdiff_t Size() const { return std::ptrdiff_t(rows.size()); }
    bool OnRow() const { return pos >= 0 && pos < Size(); }
    int LiveCount() const { return int(Size() - deletedRows); }
    Row& Current() {
        if (!OnRow())
            RaiseDb(errDbNoCurrentRecord, QStringLiteral("No current record."));
        if (rows[size_t(pos)].deleted)
            RaiseDb(errDbRecordDeleted, QStringLiteral("Record is deleted."));
        return rows[size_t(pos)];
    }
    void Load() {
        const bool live = OnRow() && !rows[size_t(pos)].deleted;
        for (size_t i = 0; i < fields.size(); ++i) {
            fields[i].value_ = live ? rows[size_t(pos)].values[i] : QVariant();
            fields[i].dirty_ = false;
            fields[i].editable_ = false;
        }
    }
    void Cancel() {
        mode = Mode::None;
        newKey.reset();
        Load();
    }
    void SetEditable() {
        for (Field& f : fields) {
            f.editable_ = true;
            f.dirty_ = false;
        }
    }
    Row ReadRow(qint64 rowid, const Row* previous) {
        QStringList exprs{QStringLiteral("rowid")};
        for (const ResultColumn& col : cols)
            exprs << (col.origin.isEmpty() ? QStringLiteral("NULL") : QuoteIdent(col.origin));
        Statement st(C(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                              .arg(exprs.join(QStringLiteral(", ")), QuoteIdent(table)));
        st.Bind({rowid});
        if (!st.Step())
            RaiseDb(errDbRecordDeleted, QStringLiteral("Record is deleted."));
        Row row;
        row.rowid = rowid;
        row.hasRowid = true;
        for (size_t i = 0; i < cols.size(); ++i) {
            if (cols[i].origin.isEmpty() && previous)
                row.values.push_back(previous->values[i]);
            else
                row.values.push_back(FromStorage(st.Column(int(i) + 1, TextWidth(cols[i])), cols[i].type));
        }
        return row;
    }
    int FindField(const QString& name) const {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].name_.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        RaiseDb(errDbItemNotFound, QStringLiteral("Item not found in this collection."));
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

namespace {

// How a table name or SQL text opens: a table name reads every row with its rowid; a single-table
// query is made updatable by carrying each row's rowid along with it.
OpenPlan PlanOpen(Connection& c, const QString& text, bool byName, bool writable,
                  std::unique_ptr<Statement>& st) {
    static const QRegularExpression plainSelect(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    OpenPlan plan;
    if (byName) {
        plan.base = FindTable(c, text);
        if (plan.base.isEmpty())
            RaiseDb(errDbSqlError, QStringLiteral("Cannot find the input table or query '%1'.").arg(text));
        plan.sql = QStringLiteral("SELECT rowid, * FROM %1").arg(QuoteIdent(plan.base));
        st = std::make_unique<Statement>(c, plan.sql);
        return plan;
    }
    if (writable && plainSelect.match(text).hasMatch()) {
        QString withRowid = text;
        withRowid.replace(plainSelect, QStringLiteral("SELECT rowid, "));
        if (auto candidate = Statement::TryPrepare(c, withRowid)) {
            if (const char* t = sqlite3_column_table_name(candidate->Raw(), 0)) {
                plan.base = QString::fromUtf8(t);
                plan.sql = withRowid;
                st = std::move(candidate);
                return plan;
            }
        }
    }
    plan.sql = text;
    st = std::make_unique<Statement>(c, plan.sql);
    return plan;
}

// The result columns as the statement declares them; read after its first step, when a statement
// compiled under an older schema has been compiled again.
std::vector<ResultColumn> DeclaredColumns(Connection& c, sqlite3_stmt* raw, int first, const QString& base) {
    std::vector<ResultColumn> cols;
    const int count = sqlite3_column_count(raw);
    for (int i = first; i < count; ++i) {
        ResultColumn col;
        col.name = QString::fromUtf8(sqlite3_column_name(raw, i));
        if (const char* decl = sqlite3_column_decltype(raw, i)) {
            col.type = TypeFromDeclared(QString::fromUtf8(decl), &col.size, &col.textWidth);
            col.declared = true;
        }
        const char* table = sqlite3_column_table_name(raw, i);
        const char* origin = sqlite3_column_origin_name(raw, i);
        if (table && origin) {
            const QString tableName = QString::fromUtf8(table);
            const QString originName = QString::fromUtf8(origin);
            col.autoNumber = IsAutoNumber(c, tableName, originName);
            if (tableName == base)
                col.origin = originName;
        }
        cols.push_back(col);
    }
    return cols;
}

} // namespace

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& tableOrSql, RecordsetType type,
                                                   const QVariantList& params) {
    Connection& c = d->C();
    std::unique_ptr<Recordset> rs(new Recordset());
    Recordset::Impl& r = *rs->d;
    r.conn = d->conn;
    r.forwardOnly = type == RecordsetType::ForwardOnly;
    const bool writable = type != RecordsetType::Snapshot && type != RecordsetType::ForwardOnly;

    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QString text = tableOrSql.trimmed();
    const bool byName = !text.contains(blank);
    if (byName && !params.isEmpty())
        RaiseDb(errDbSqlError, QStringLiteral("Cannot find the input table or query '%1'.").arg(text));

    // The lookups, the query and the schema they were planned under all read in one transaction.
    ReadSnapshot snapshot(c);
    const QString planKey = QLatin1Char(byName ? 'T' : writable ? 'W' : 'R') + text;
    std::unique_ptr<Statement> st;
    OpenPlan plan;
    if (std::optional<OpenPlan> kept = c.FindPlan(planKey)) {
        plan = std::move(*kept);
        st = std::make_unique<Statement>(c, plan.sql);
    } else {
        plan = PlanOpen(c, text, byName, writable, st);
        c.KeepPlan(planKey, plan);
    }
    QString base = plan.base;
    sqlite3_stmt* raw = st->Raw();
    const bool readOnly = sqlite3_stmt_readonly(raw) != 0;
    if (!readOnly)
        snapshot.Release();
    st->Bind(params);

    const int first = base.isEmpty() ? 0 : 1;
    bool more = st->Step();
    PreparedStatement& prepared = st->Prepared();
    const bool columnsKnown = readOnly && prepared.columnsCookie == snapshot.Cookie() &&
                              int(prepared.columns.size()) == st->ColumnCount() - first;
    if (!columnsKnown) {
        prepared.columns = DeclaredColumns(c, raw, first, base);
        prepared.columnsCookie.reset();
        if (readOnly)
            prepared.columnsCookie = snapshot.Cookie();
    }
    r.cols = prepared.columns;
    for (; more; more = st->Step()) {
        Row row;
        if (first == 1) {
            const QVariant id = st->Column(0);
            row.hasRowid = !id.isNull();
            row.rowid = id.toLongLong();
        }
        for (int i = first; i < st->ColumnCount(); ++i)
            row.values.push_back(st->Column(i, TextWidth(r.cols[size_t(i - first)])));
        r.rows.push_back(std::move(row));
    }
    st.reset();
    snapshot.Release();
    // Computed columns take their type from what they hold.
    for (size_t i = 0; i < r.cols.size(); ++i) {
        ResultColumn& col = r.cols[i];
        if (!col.declared) {
            for (const Row& row : r.rows) {
                const QVariant& v = row.values[i];
                if (v.isNull())
                    continue;
                col.type = v.typeId() == QMetaType::LongLong ? dbLong
                           : v.typeId() == QMetaType::Double ? dbDouble
                                                             : dbText;
                break;
            }
        }
        for (Row& row : r.rows)
            row.values[i] = FromStorage(row.values[i], col.type);
    }
    if (!writable)
        base.clear();
    r.table = base;
    for (const ResultColumn& col : r.cols) {
        Field f;
        f.name_ = col.name;
        f.type_ = col.type;
        f.size_ = col.size;
        f.autoNumber_ = col.autoNumber;
        r.fields.push_back(f);
    }
    r.pos = 0;
    r.Load();
    return rs;
}

bool Recordset::AtEOF() const {
    d->EnsureOpen();
    return d->LiveCount() == 0 || d->pos >= d->Size();
}

bool Recordset::AtBOF() const {
    d->EnsureOpen();
    return d->LiveCount() == 0 || d->pos < 0;
}

void Recordset::MoveFirst() {
    d->EnsureOpen();
    d->mode = Mode::None;
    d->newKey.reset();
    std::ptrdiff_t p = 0;
    while (p < d->Size() && d->rows[size_t(p)].deleted)
        ++p;
    if (p >= d->Size())
        RaiseDb(errDbNoCurrentRecord, QStringLiteral("No current record."));
    d->pos = p;
    d->Load();
}

void Recordset::MoveNext() {
    d->EnsureOpen();
    if (d->pos >= d->Size())
        RaiseDb(errDbNoCurrentRecord, QStringLiteral("No current record."));
    d->mode = Mode::None;
    d->newKey.reset();
    ++d->pos;
    while (d->pos < d->Size() && d->rows[size_t(d->pos)].deleted)
        ++d->pos;
    d->Load();
}

void Recordset::MoveLast() {
    d->EnsureOpen();
    d->mode = Mode::None;
    d->newKey.reset();
    std::ptrdiff_t p = d->Size() - 1;
    while (p >= 0 && d->rows[size_t(p)].deleted)
        --p;
    if (p < 0)
        RaiseDb(errDbNoCurrentRecord, QStringLiteral("No current record."));
    d->pos = p;
    d->Load();
}

int32_t Recordset::RecordCount() const {
    d->EnsureOpen();
    return d->LiveCount();
}

void Recordset::AddNew() {
    d->EnsureWritable();
    d->Cancel();
    Connection& c = d->C();
    std::map<QString, ColumnInfo> info;
    for (const ColumnInfo& ci : TableColumns(c, d->table))
        info[ci.name] = ci;
    for (size_t i = 0; i < d->cols.size(); ++i) {
        const ResultColumn& col = d->cols[i];
        QVariant v;
        if (!col.origin.isEmpty()) {
            const ColumnInfo& ci = info[col.origin];
            if (ci.autoNumber) {
                d->newKey = ReserveKey(c, d->table);
                v = QVariant(int32_t(*d->newKey));
            } else {
                v = FromStorage(ValueOrNull(ci.defaultLiteral), col.type);
            }
        }
        d->fields[i].value_ = v;
    }
    d->SetEditable();
    d->mode = Mode::Add;
}

void Recordset::Edit() {
    d->EnsureWritable();
    d->Cancel();
    const Row& row = d->Current();
    if (!row.hasRowid)
        RaiseDb(errDbReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    d->SetEditable();
    d->mode = Mode::Edit;
}

void Recordset::Update() {
    d->EnsureOpen();
    if (d->mode == Mode::None)
        RaiseDb(errDbUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    Connection& c = d->C();
    QStringList names;
    QVariantList values;
    for (size_t i = 0; i < d->fields.size(); ++i) {
        const Field& f = d->fields[i];
        if (!f.dirty_)
            continue;
        if (d->cols[i].origin.isEmpty())
            RaiseDb(errDbFieldNotUpdatable, QStringLiteral("Field '%1' cannot be updated.").arg(f.name_));
        names << QuoteIdent(d->cols[i].origin);
        values << f.value_;
    }
    if (d->mode == Mode::Add) {
        if (d->newKey) {
            for (size_t i = 0; i < d->cols.size(); ++i) {
                if (d->cols[i].autoNumber && !d->cols[i].origin.isEmpty()) {
                    names << QuoteIdent(d->cols[i].origin);
                    values << QVariant(*d->newKey);
                    break;
                }
            }
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdent(d->table))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QuoteIdent(d->table), names.join(QStringLiteral(", ")),
                                           marks.join(QStringLiteral(", ")));
        Statement st(c, sql);
        st.Bind(values);
        st.Step();
        const qint64 rowid = st.LastRowid();
        Row row = d->ReadRow(rowid, nullptr);
        const bool atEnd = d->pos >= d->Size();
        d->rows.push_back(std::move(row));
        if (atEnd)
            d->pos = d->Size();
        d->lastModified = QVariant(rowid);
    } else {
        Row& current = d->Current();
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral(" = ?");
            values << QVariant(current.rowid);
            Statement st(c, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(QuoteIdent(d->table), sets.join(QStringLiteral(", "))));
            st.Bind(values);
            st.Step();
            if (st.Changes() == 0)
                RaiseDb(errDbRecordDeleted, QStringLiteral("Record is deleted."));
            current = d->ReadRow(current.rowid, &current);
        }
        d->lastModified = QVariant(current.rowid);
    }
    d->Cancel();
}

void Recordset::Delete() {
    d->EnsureWritable();
    d->Cancel();
    Row& row = d->Current();
    if (!row.hasRowid)
        RaiseDb(errDbReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    Statement st(d->C(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdent(d->table)));
    st.Bind({row.rowid});
    st.Step();
    row.deleted = true;
    ++d->deletedRows;
    d->Load();
}

void Recordset::Close() {
    d->closed = true;
    d->conn.reset();
    d->rows.clear();
    d->deletedRows = 0;
}

Field& Recordset::Fields(const QString& name) {
    d->EnsureOpen();
    const int i = d->FindField(name);
    if (d->mode == Mode::None)
        d->Current();
    return d->fields[size_t(i)];
}

const Field& Recordset::Fields(const QString& name) const {
    return const_cast<Recordset*>(this)->Fields(name);
}

int Recordset::FieldCount() const {
    d->EnsureOpen();
    return int(d->fields.size());
}

Field& Recordset::FieldAt(int index) {
    d->EnsureOpen();
    if (index < 0 || index >= int(d->fields.size()))
        RaiseDb(errDbItemNotFound, QStringLiteral("Item not found in this collection."));
    if (d->mode == Mode::None)
        d->Current();
    return d->fields[size_t(index)];
}

QVariant Recordset::LastModified() const {
    d->EnsureOpen();
    return d->lastModified;
}

void Recordset::SetBookmark(const QVariant& bookmark) {
    d->EnsureOpen();
    const qint64 id = bookmark.toLongLong();
    for (std::ptrdiff_t p = 0; p < d->Size(); ++p) {
        const Row& row = d->rows[size_t(p)];
        if (!bookmark.isNull() && row.hasRowid && row.rowid == id && !row.deleted) {
            d->mode = Mode::None;
            d->newKey.reset();
            d->pos = p;
            d->Load();
            return;
        }
    }
    RaiseDb(errDbInvalidBookmark, QStringLiteral("Not a valid bookmark."));
}

} // namespace rt::db
