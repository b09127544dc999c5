// Reading a query into a recordset: straight from SQLite where the statement
// only reads, through Qt's driver otherwise; all rows at once, or one at a
// time as the recordset is walked; the fields a row gives.
#include "data/db.h"

#include "data/owntext.h"
#include "data/sqltext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <exception>
#include <functional>
#include <sqlite3.h>

namespace platform {

QString DbField::toString() const
{
    // NULL gives a null, empty string. A double goes through Num rather than QVariant's own text.
    if (isNull())
        return QString();
    if (m_value.typeId() == QMetaType::Double)
        return Num(m_value.toDouble());
    return m_value.toString();
}

double DbField::toDouble() const
{
    return StoredNumber(m_value);
}

qlonglong DbField::toLongLong() const
{
    // Goes through the numeric reading and RoundAmount, so text or real cells also give a whole
    // number.
    return static_cast<qlonglong>(RoundAmount(toDouble()));
}

bool DbField::toBool() const
{
    if (isNull())
        return false;
    // "true" or "false" in any letter case, with surrounding spaces, is read as such. Anything
    // else is true when its numeric reading is nonzero.
    const QString s = m_value.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return toDouble() != 0;
}

DbRecordset::DbRecordset(QStringList names, QVector<QVector<QVariant>> rows)
    : m_names(std::move(names)), m_rows(std::move(rows))
{
}

// The walked form holds only the current row, in m_rows[0], and m_pos stays 0. An empty m_rows
// means the end. The first row is fetched here so that a query without rows is at its end before
// any MoveNext.
DbRecordset::DbRecordset(QStringList names, std::unique_ptr<DbRowSource> source)
    : m_names(std::move(names)), m_source(std::move(source))
{
    m_rows.resize(1);
    m_rows[0].resize(m_names.size());
    if (!m_source->next(m_rows[0]))
        m_rows.clear();
}

DbRecordset::~DbRecordset() = default;

void DbRecordset::MoveNext()
{
    // Eager form: only the position moves.
    if (!m_source) {
        ++m_pos;
        return;
    }
    // Walked form: the next row overwrites row 0 in place, and the end clears it. Once cleared,
    // further calls do nothing.
    if (!m_rows.isEmpty() && !m_source->next(m_rows[0]))
        m_rows.clear();
}

int DbRecordset::FieldIndex(const QString& name) const
{
    int col = -1;
    // Whole names are tried first, ignoring case. For example, "total" against ["c.total",
    // "total"] picks index 1; only if no whole name matches does the last-part pass below pick
    // "c.total".
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
            col = i;
            break;
        }
    }
    // "table.column" names come back as the bare column.
    if (col < 0) {
        for (int i = 0; i < m_names.size(); ++i) {
            // section('.', -1) keeps what follows the last dot; a name without a dot stays whole.
            const QString bare = m_names[i].section(QLatin1Char('.'), -1);
            if (bare.compare(name, Qt::CaseInsensitive) == 0) {
                col = i;
                break;
            }
        }
    }
    // An unknown column raises rather than giving -1, so callers never index with it.
    if (col < 0)
        throw DbError(OwnText("cNoColumn", QStringLiteral("Kolom '%1' tidak ada di hasil query")).arg(name));
    return col;
}

DbField DbRecordset::Fields(const QString& name) const
{
    return Fields(FieldIndex(name));
}

DbField DbRecordset::Fields(int position) const
{
    // The row is checked before the column, so reading past the end reports no row even for a bad
    // position.
    if (Eof())
        throw DbError(OwnText("cNoRow", QStringLiteral("Tidak ada baris data")));
    if (position < 0 || position >= m_names.size())
        throw DbError(OwnText("cNoColumnAt", QStringLiteral("Kolom ke-%1 tidak ada di hasil query")).arg(position));
    return DbField(m_rows[m_pos][position]);
}

namespace {

// A column's name as Qt's driver gives it: without quotes or a table name.
QString columnName(sqlite3_stmt* st, int i)
{
    // Quotes are removed wherever they stand and only the part after the last dot is kept, so
    // FieldIndex sees the same names on both read paths.
    QString name = QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// A cell with the types Qt's driver gives: whole numbers as qlonglong,
// reals as double, NULL as a null text.
QVariant cellOf(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        // Text is read with its byte length, so NUL bytes inside it are kept.
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    }
}

// A statement stepped row by row.
class SqliteRows : public DbRowSource {
public:
    // Owns the statement, which is finalized when the source is destroyed. fail builds the error
    // from the engine's state at the step that failed.
    SqliteRows(sqlite3_stmt* st, std::function<DbError()> fail) : m_st(st), m_fail(std::move(fail)) {}
    ~SqliteRows() override { sqlite3_finalize(m_st); }
    bool next(QVector<QVariant>& row) override
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_DONE)
            return false;
        // Any result other than a row or the end, such as busy or an error, raises the engine's
        // current message.
        if (rc != SQLITE_ROW)
            throw m_fail();
        // row must already be sized to the column count; only that many cells are read.
        for (int i = 0; i < row.size(); ++i)
            row[i] = cellOf(m_st, i);
        return true;
    }

private:
    sqlite3_stmt* m_st;
    std::function<DbError()> m_fail;
};

// A forward-only query of Qt's driver, read row by row.
class QueryRows : public DbRowSource {
public:
    QueryRows(QSqlQuery q, std::function<DbError(const QSqlError&)> fail) : m_q(std::move(q)), m_fail(std::move(fail))
    {
    }
    bool next(QVector<QVariant>& row) override
    {
        // QSqlQuery::next gives false both at the end and on an error; lastError tells them apart.
        if (!m_q.next()) {
            if (m_q.lastError().isValid())
                throw m_fail(m_q.lastError());
            return false;
        }
        for (int i = 0; i < row.size(); ++i)
            row[i] = m_q.value(i);
        return true;
    }

private:
    QSqlQuery m_q;
    std::function<DbError(const QSqlError&)> m_fail;
};

} // namespace

// A query on the program's own engine is read straight from it: through
// Qt's driver every cell is cached and copied twice, which a month's
// journal feels.
std::unique_ptr<DbRowSource> DbReader::readSqlite(void* handle, const QString& sql, QStringList& names)
{
    // Gives nullptr, leaving names untouched, when Qt's driver must run the statement instead. A
    // statement that does not prepare raises.
    auto* h = static_cast<sqlite3*>(handle);
    const QByteArray text = translate(sql, false).toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // sql is captured by value because the returned source outlives this call and may fail on a
    // later step.
    auto fail = [this, h, sql] {
        return failure(QString::fromUtf8(sqlite3_errmsg(h)), sql, QString::number(sqlite3_extended_errcode(h)));
    };
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, &tail) != SQLITE_OK) {
        const DbError e = fail();
        // sqlite3_finalize on a null statement is a no-op, so this also covers a prepare that made
        // none.
        sqlite3_finalize(st);
        throw e;
    }
    // An empty statement, text left after the first statement, or one that may write goes back to
    // Qt's path. For example, "select 1; select 2" leaves a tail and is not read here.
    if (!st || QByteArray(tail).trimmed().size() > 0 || !sqlite3_stmt_readonly(st)) {
        // Not one statement that only reads: Qt's way, as before.
        sqlite3_finalize(st);
        return nullptr;
    }
    const int n = sqlite3_column_count(st);
    // Names come from the prepared statement before any step, so they are known even when it
    // returns no rows.
    for (int i = 0; i < n; ++i)
        names << columnName(st, i);
    return std::make_unique<SqliteRows>(st, fail);
}

std::unique_ptr<DbRecordset> DbReader::readQuery(const QString& sql, bool walked)
{
    followFile(sql);
    QStringList names;
    std::unique_ptr<DbRowSource> source;
    if (void* h = sqliteHandle()) {
        beforeStatement(sql);
        source = readSqlite(h, sql, names);
        if (!source)
            --m_statements; // counted again below
    }
    if (!source) {
        // false: the named connection is looked up, not opened; it must already be open.
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        // Forward-only, so the driver need not keep rows already passed.
        q.setForwardOnly(true);
        run(q, sql);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            names << rec.fieldName(i);
        source = std::make_unique<QueryRows>(
            std::move(q), [this, sql](const QSqlError& e) { return failure(e.text(), sql, e.nativeErrorCode()); });
    }
    // A walked recordset keeps its source, and with it the statement, open until the recordset is
    // destroyed.
    if (walked)
        return std::make_unique<DbRecordset>(std::move(names), std::move(source));
    // Read everything at once so the file's read lock is released at once:
    // another workstation may be waiting to write.
    QVector<QVector<QVariant>> rows;
    // Each row is read into a fresh vector, since the previous one was moved into rows.
    for (QVector<QVariant> row(names.size()); source->next(row); row = QVector<QVariant>(names.size()))
        rows.append(std::move(row));
    return std::make_unique<DbRecordset>(std::move(names), std::move(rows));
}

DbScanRow DbScanRow::ofStatement(void* statement)
{
    // This form reads the current columns of a stepped statement rather than an aggregate's
    // argument values.
    DbScanRow row(nullptr);
    row.m_statement = statement;
    return row;
}

DbScanRow::Kind DbScanRow::kind(int column) const
{
    // The type comes from the statement or from the value array, whichever form this row has.
    const int type = m_statement ? sqlite3_column_type(static_cast<sqlite3_stmt*>(m_statement), column)
                                 : sqlite3_value_type(static_cast<sqlite3_value*>(m_cells[column]));
    switch (type) {
    case SQLITE_NULL: return Null;
    case SQLITE_INTEGER: return Whole;
    case SQLITE_FLOAT: return Real;
    case SQLITE_BLOB: return Bytes;
    default: return Text;
    }
}

bool DbScanRow::isNull(int column) const
{
    return kind(column) == Null;
}

double DbScanRow::number(int column) const
{
    // The engine converts other types: text is parsed as a number, NULL gives 0.
    if (m_statement)
        return sqlite3_column_double(static_cast<sqlite3_stmt*>(m_statement), column);
    return sqlite3_value_double(static_cast<sqlite3_value*>(m_cells[column]));
}

qint64 DbScanRow::whole(int column) const
{
    if (m_statement)
        return sqlite3_column_int64(static_cast<sqlite3_stmt*>(m_statement), column);
    return sqlite3_value_int64(static_cast<sqlite3_value*>(m_cells[column]));
}

QByteArrayView DbScanRow::text(int column) const
{
    // The view points into the engine's own buffer and holds only until the statement steps again.
    // NULL gives an empty view.
    if (m_statement) {
        auto* st = static_cast<sqlite3_stmt*>(m_statement);
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return t ? QByteArrayView(t, sqlite3_column_bytes(st, column)) : QByteArrayView();
    }
    auto* v = static_cast<sqlite3_value*>(m_cells[column]);
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? QByteArrayView(t, sqlite3_value_bytes(v)) : QByteArrayView();
}

DbError DbReader::sqliteFailure(void* handle, const QString& sql)
{
    auto* h = static_cast<sqlite3*>(handle);
    return failure(QString::fromUtf8(sqlite3_errmsg(h)), sql, QString::number(sqlite3_extended_errcode(h)));
}

void* DbReader::prepareSqlite(void* handle, const QString& sql, const QByteArray& text)
{
    sqlite3_stmt* st = nullptr;
    // Unlike readSqlite, there is no tail or read-only check; text after the first statement is
    // not looked at.
    if (sqlite3_prepare_v2(static_cast<sqlite3*>(handle), text.constData(), int(text.size()), &st, nullptr) !=
            SQLITE_OK ||
        !st) {
        const DbError e = sqliteFailure(handle, sql);
        sqlite3_finalize(st);
        throw e;
    }
    return st;
}

namespace {

// A pass handed to the engine: every row is given to the pass by the engine
// itself, as the argument values of an aggregate over the table, so that a
// row costs no step of the statement and no read of a cell through it.
struct ScanPass {
    // Points at the caller's callback. The pass lives on ScanRows' stack for the whole statement.
    const std::function<void(const DbScanRow&)>* row;
    std::exception_ptr failed;
};

void scanStep(sqlite3_context* context, int, sqlite3_value** values)
{
    // Called by the engine once for each row, with the scanned columns as its arguments. After a
    // failure, later calls return at once.
    auto* pass = static_cast<ScanPass*>(sqlite3_user_data(context));
    if (pass->failed)
        return;
    try {
        (*pass->row)(DbScanRow(reinterpret_cast<void* const*>(values)));
    } catch (...) {
        // An exception cannot cross the engine's C frames, so it is kept in the pass, and the step
        // is failed, which ends the statement.
        pass->failed = std::current_exception();
        sqlite3_result_error(context, "pass stopped", -1);
    }
}

void scanFinal(sqlite3_context* context)
{
    // The aggregate's single result is NULL, and ScanRows never reads it.
    sqlite3_result_null(context);
}

} // namespace

bool DbReader::ScanRows(const QString& table, const QStringList& columns,
                        const std::function<void(const DbScanRow&)>& row, const QString& where)
{
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    // No engine handle means a server; false lets the caller read another way.
    if (!h)
        return false;
    static const char kName[] = "orv_scan";
    // A whole table never in an index's order, even where one would cover
    // the columns.
    const QString sql =
        QStringLiteral("select %1(%2) from %3 ").arg(QLatin1String(kName), columns.join(QStringLiteral(", ")), table) +
        (where.isEmpty() ? QStringLiteral("not indexed") : QStringLiteral("where ") + where);
    followFile(sql);
    beforeStatement(sql);
    ScanPass pass{&row, nullptr};
    // Registered for each call, with one argument per column, and with the stack pass as its user
    // data.
    if (sqlite3_create_function_v2(h, kName, int(columns.size()), SQLITE_UTF8, &pass, nullptr, &scanStep, &scanFinal,
                                   nullptr) != SQLITE_OK)
        throw sqliteFailure(h, sql);
    // Registering again with no callbacks removes the function, so the engine never keeps a
    // pointer to the finished pass.
    const auto forget = [h, &columns] {
        sqlite3_create_function_v2(h, kName, int(columns.size()), SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    };
    try {
        auto* st = static_cast<sqlite3_stmt*>(prepareSqlite(h, sql, sql.toUtf8()));
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
        // Without a group by the aggregate gives one row, and stepping until it stops runs every
        // selected row through scanStep.
        int rc = sqlite3_step(st);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        // The callback's own exception is raised in preference to the engine's "pass stopped"
        // error.
        if (pass.failed)
            std::rethrow_exception(pass.failed);
        if (rc != SQLITE_DONE)
            throw sqliteFailure(h, sql);
    } catch (...) {
        forget();
        throw;
    }
    forget();
    return true;
}

void* DbReader::prepareOnFile(const QString& sql)
{
    followFile(sql);
    auto* h = static_cast<sqlite3*>(sqliteHandle());
    // nullptr on a server; the callers then report false.
    if (!h)
        return nullptr;
    beforeStatement(sql);
    return prepareSqlite(h, sql, translate(sql, false).toUtf8());
}

bool DbReader::ExecuteEach(const QString& sql, const QVector<QVector<QVariant>>& rows)
{
    auto* st = static_cast<sqlite3_stmt*>(prepareOnFile(sql));
    if (!st)
        return false;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    auto* h = sqlite3_db_handle(st);
    auto fail = [this, h, &sql] { return sqliteFailure(h, sql); };
    for (const QVector<QVariant>& row : rows) {
        // Reset lets the statement run again, but the engine keeps earlier bindings. A row shorter
        // than the parameter list reuses the previous row's values for the rest.
        sqlite3_reset(st);
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            int rc = SQLITE_OK;
            // NULL or invalid binds NULL, Double binds a real, Int and LongLong bind 64-bit
            // integers, and anything else binds its text as UTF-8.
            if (v.isNull() || !v.isValid()) {
                rc = sqlite3_bind_null(st, i + 1);
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
            } else {
                const QByteArray t = v.toString().toUtf8();
                // SQLITE_TRANSIENT makes the engine copy t before it goes out of scope.
                rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                throw fail();
        }
        // A statement that returns a row also raises here; each row must run to its end.
        if (sqlite3_step(st) != SQLITE_DONE)
            throw fail();
    }
    return true;
}

bool DbReader::ReadWholeNumbers(const QString& sql, std::vector<qint64>& out)
{
    auto* st = static_cast<sqlite3_stmt*>(prepareOnFile(sql));
    if (!st)
        return false;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    const int columns = sqlite3_column_count(st);
    int rc = sqlite3_step(st);
    // Cells are appended row by row: two rows of (a, b) give a1, b1, a2, b2. out is not cleared
    // first.
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
        for (int i = 0; i < columns; ++i)
            out.push_back(sqlite3_column_int64(st, i));
    if (rc != SQLITE_DONE)
        throw sqliteFailure(sqlite3_db_handle(st), sql);
    return true;
}

bool DbReader::ReadRows(const QString& sql, const std::function<void(const DbScanRow&)>& row)
{
    auto* st = static_cast<sqlite3_stmt*>(prepareOnFile(sql));
    if (!st)
        return false;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    int rc = sqlite3_step(st);
    // One DbScanRow serves every row. It reads the statement's current columns, so its values
    // change with each step.
    for (const DbScanRow cells = DbScanRow::ofStatement(st); rc == SQLITE_ROW; rc = sqlite3_step(st))
        row(cells);
    if (rc != SQLITE_DONE)
        throw sqliteFailure(sqlite3_db_handle(st), sql);
    return true;
}

std::unique_ptr<DbRecordset> DbReader::OpenRecordset(const QString& sql)
{
    // Read whole at once, releasing the file's read lock before returning.
    return readQuery(sql, false);
}

std::unique_ptr<DbRecordset> DbReader::OpenCursor(const QString& sql)
{
    // Read row by row as the recordset is walked.
    return readQuery(sql, true);
}

} // namespace platform
