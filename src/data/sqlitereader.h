#pragma once
// Reading a query: into a recordset of all its rows or one walked row by
// row, a pass over a table's rows in place, the rows of a save bound to
// one statement; straight from SQLite where it can, through Qt's driver
// otherwise.
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "data/dbstatement.h"

namespace platform {

class DbField {
public:
    DbField() = default;
    explicit DbField(QVariant v) : m_value(std::move(v)) {}
    const QVariant& Value() const { return m_value; }
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }
    // Text form of the value; null reads as "", a real number as Num writes it.
    QString toString() const;
    // The value as a number (StoredNumber): null gives 0; a stored text that
    // is not a number raises DbError.
    double toDouble() const;
    // Whole units after the one rounding rule (RoundAmount).
    qlonglong toLongLong() const;
    bool toBool() const;

private:
    QVariant m_value;
};

// Where a recordset walked row by row takes its next row from.
class DbRowSource {
public:
    virtual ~DbRowSource() = default;
    // The next row into `row` (sized to the columns); false after the last.
    virtual bool next(QVector<QVariant>& row) = 0;
};

class DbRecordset {
public:
    DbRecordset(QStringList names, QVector<QVector<QVariant>> rows);
    // Rows read one at a time as they are walked: only the current one is
    // held.
    DbRecordset(QStringList names, std::unique_ptr<DbRowSource> source);
    ~DbRecordset();
    bool Eof() const { return m_pos >= m_rows.size(); }
    void MoveNext();
    // By column name, without regard to case; an unknown name is an error.
    DbField Fields(const QString& name) const;
    DbField Fields(int position) const;
    // The position of a named column, for reading many rows by position.
    int FieldIndex(const QString& name) const;
    int columnCount() const { return m_names.size(); }
    // All the rows; for a recordset walked row by row, only whether one is
    // left (0 or 1).
    int rowCount() const { return m_rows.size(); }
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    std::unique_ptr<DbRowSource> m_source;
};

// A row of a pass made by DbConnection::ScanRows: its cells as the engine
// holds them, read in place, valid only while the row is handed over.
class DbScanRow {
public:
    explicit DbScanRow(void* const* cells) : m_cells(cells) {}
    // The current row of a statement being stepped (DbConnection::ReadRows).
    static DbScanRow ofStatement(void* statement);
    // What the cell holds, as the engine stored it.
    enum Kind { Null, Whole, Real, Text, Bytes };
    Kind kind(int column) const;
    bool isNull(int column) const;
    // As the engine's arithmetic reads the cell (a text by its leading
    // number, NULL as 0).
    double number(int column) const;
    qint64 whole(int column) const;
    // The cell as the engine's text functions see it, in UTF-8.
    QByteArrayView text(int column) const;

private:
    // The engine's own values of the row, or the statement whose row it is.
    void* const* m_cells = nullptr;
    void* m_statement = nullptr;
};

class DbReader : public DbStatements {
public:
    std::unique_ptr<DbRecordset> OpenRecordset(const QString& sql);
    // The same rows read as they are walked, for a list of the whole
    // catalogue: a hundred thousand rows are never all held as values at
    // once. The query holds its read until the recordset is destroyed, so
    // walk it straight through.
    std::unique_ptr<DbRecordset> OpenCursor(const QString& sql);
    // The first column of every row of a query as text (null as ""), in
    // the query's order, for a list of a hundred thousand names: on a file
    // read from the engine's own cells, on a server fetched a block of rows
    // at a time, never value by value.
    QStringList ReadTexts(const QString& sql);
    // One pass over every row of a table of a database file, in the
    // table's own order, for the rare pass over a whole big table: the
    // given columns (or expressions) of each row are handed to `row` in
    // place, never made into values. With a condition, the rows it holds
    // in the order the engine's plan for it walks them. Returns false,
    // having read nothing, on a server.
    bool ScanRows(const QString& table, const QStringList& columns, const std::function<void(const DbScanRow&)>& row,
                  const QString& where = QString());
    // The rows of a reading query on a database file in the query's own
    // order, each handed to `row` in place, never made into values: for
    // an export of a page of rows at a time. The query holds its read
    // until its last row, so keep it short. Returns false, having read
    // nothing, on a server.
    bool ReadRows(const QString& sql, const std::function<void(const DbScanRow&)>& row);
    // A statement with ?1, ?2 … run once for each row of values, prepared
    // once, on a database file (numbers as numbers, texts as texts, null
    // as null). Returns false, having run nothing, on a server.
    bool ExecuteEach(const QString& sql, const QVector<QVector<QVariant>>& rows);
    // Every cell of a query whose columns are whole numbers (row keys),
    // row after row, appended to `out` as the engine holds them, on a
    // database file. Returns false, having read nothing, on a server.
    bool ReadWholeNumbers(const QString& sql, std::vector<qint64>& out);

protected:
    DbReader() = default;
    ~DbReader() = default;

    // The failure a SQLite handle reports for the caller's statement.
    DbError sqliteFailure(void* handle, const QString& sql);
    // A statement prepared on a SQLite handle from the engine's text of
    // the caller's SQL; raises the engine's failure.
    void* prepareSqlite(void* handle, const QString& sql, const QByteArray& text);

private:
    // The rows of one reading statement on a SQLite handle, its column
    // names into `names`; null for any other statement, which goes through
    // Qt's driver.
    std::unique_ptr<DbRowSource> readSqlite(void* handle, const QString& sql, QStringList& names);
    // OpenRecordset (all rows at once) and OpenCursor (walked).
    std::unique_ptr<DbRecordset> readQuery(const QString& sql, bool walked);
    // The statement prepared on a database file, the file followed and the
    // statement counted as every statement is; nullptr on a server.
    void* prepareOnFile(const QString& sql);
};

} // namespace platform
